// A picture's colours as its file describes them (an embedded ICC profile, or PNG's gamma and primaries), made sRGB.
#include "SrgbConversion.h"

#include <lcms2.h>

namespace surabe {

namespace {

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

// Blue, green, red and alpha as QImage holds RGB32 and ARGB32 in memory; grey read from the
// blue byte, the other three passed over.
constexpr cmsUInt32Number kBgra = TYPE_BGRA_8;
constexpr cmsUInt32Number kGreyInBgra = COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3);

// The transform from the profile into sRGB, in place where the pixels are RGB32 or ARGB32 (their
// fourth byte left as it is); none where the profile does not describe the pixels.
std::shared_ptr<void> ToSrgb(const Profile &profile, PixelColours colours)
{
    if (!profile)
        return nullptr;
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    const bool fits = (colours == PixelColours::Rgb && space == cmsSigRgbData) ||
                      (colours == PixelColours::Grey && space == cmsSigGrayData) ||
                      (colours == PixelColours::InvertedCmyk && space == cmsSigCmykData);
    if (!fits)
        return nullptr;
    const Profile srgb(cmsCreate_sRGBProfile(), cmsCloseProfile);
    const cmsUInt32Number input = colours == PixelColours::InvertedCmyk ? TYPE_CMYK_8_REV
                                  : colours == PixelColours::Grey      ? kGreyInBgra
                                                                       : kBgra;
    const cmsUInt32Number output = colours == PixelColours::InvertedCmyk ? TYPE_BGR_8 : kBgra;
    cmsHTRANSFORM transform = cmsCreateTransform(profile.get(), input, srgb.get(), output, INTENT_PERCEPTUAL, 0);
    if (!transform)
        return nullptr;
    return std::shared_ptr<void>(transform, cmsDeleteTransform);
}

} // namespace

SrgbConversion SrgbConversion::FromProfile(QByteArrayView icc, PixelColours colours)
{
    SrgbConversion conversion;
    if (icc.isEmpty())
        return conversion;
    const Profile profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())), cmsCloseProfile);
    conversion.transform_ = ToSrgb(profile, colours);
    conversion.colours_ = colours;
    return conversion;
}

SrgbConversion SrgbConversion::FromGammaAndPrimaries(double gamma, const double *primaries)
{
    SrgbConversion conversion;
    // sRGB's own primaries and white where the file gives none; its curve where it gives no gamma.
    static constexpr double kSrgb[8] = {0.3127, 0.3290, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
    const double *xy = primaries ? primaries : kSrgb;
    if (gamma < 0 || gamma > 10 || !(gamma > 0 || primaries))
        return conversion;
    const cmsCIExyY white{xy[0], xy[1], 1.0};
    const cmsCIExyYTRIPLE rgb{{xy[2], xy[3], 1.0}, {xy[4], xy[5], 1.0}, {xy[6], xy[7], 1.0}};
    std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> curve(nullptr, cmsFreeToneCurve);
    if (gamma > 0) {
        curve.reset(cmsBuildGamma(nullptr, 1.0 / gamma));
    } else { // sRGB's curve: a power of 2.4 with a straight piece near black
        const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
        curve.reset(cmsBuildParametricToneCurve(nullptr, 4, parameters));
    }
    if (!curve)
        return conversion;
    cmsToneCurve *curves[3] = {curve.get(), curve.get(), curve.get()};
    const Profile profile(cmsCreateRGBProfile(&white, &rgb, curves), cmsCloseProfile);
    conversion.transform_ = ToSrgb(profile, PixelColours::Rgb);
    return conversion;
}

void SrgbConversion::Convert(QImage &image) const
{
    if (!transform_ || colours_ == PixelColours::InvertedCmyk)
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return;
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        cmsDoTransform(transform_.get(), line, line, cmsUInt32Number(image.width()));
    }
}

void SrgbConversion::ConvertCmyk(const uchar *cmyk, uchar *bgr, qint64 width) const
{
    if (transform_ && colours_ == PixelColours::InvertedCmyk)
        cmsDoTransform(transform_.get(), cmyk, bgr, cmsUInt32Number(width));
}

} // namespace surabe
