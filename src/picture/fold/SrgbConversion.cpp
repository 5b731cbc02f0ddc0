// A picture's colours as its file describes them (an embedded ICC profile, or PNG's gamma and primaries), made sRGB.
#include "SrgbConversion.h"

#include <lcms2.h>

namespace surabe {

namespace {

std::shared_ptr<void> Owned(cmsHPROFILE profile)
{
    return profile ? std::shared_ptr<void>(profile, cmsCloseProfile) : nullptr;
}

std::shared_ptr<void> Transform(const std::shared_ptr<void> &profile, cmsUInt32Number input, cmsUInt32Number output)
{
    const std::shared_ptr<void> srgb = Owned(cmsCreate_sRGBProfile());
    cmsHTRANSFORM transform = cmsCreateTransform(profile.get(), input, srgb.get(), output, INTENT_PERCEPTUAL, 0);
    return transform ? std::shared_ptr<void>(transform, cmsDeleteTransform) : nullptr;
}

} // namespace

SrgbConversion SrgbConversion::FromProfile(QByteArrayView icc, PixelColours colours)
{
    SrgbConversion conversion;
    if (icc.isEmpty())
        return conversion;
    const std::shared_ptr<void> profile = Owned(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
    if (!profile)
        return conversion;
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    const bool fits = (colours == PixelColours::Rgb && space == cmsSigRgbData) ||
                      (colours == PixelColours::Grey && space == cmsSigGrayData) ||
                      (colours == PixelColours::InvertedCmyk && space == cmsSigCmykData);
    if (!fits)
        return conversion;
    conversion.colours_ = colours;
    if (colours == PixelColours::InvertedCmyk) {
        conversion.transform_ = Transform(profile, TYPE_CMYK_8_REV, TYPE_BGR_8);
        if (!conversion.transform_)
            return conversion;
    }
    conversion.profile_ = profile;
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
    conversion.profile_ = Owned(cmsCreateRGBProfile(&white, &rgb, curves));
    return conversion;
}

void SrgbConversion::Prepare(int bytesPerPixel)
{
    if (!profile_ || colours_ == PixelColours::InvertedCmyk)
        return;
    // In place: grey is read from the blue byte, and the bytes after it are passed over; a fourth
    // byte is left as it was.
    const cmsUInt32Number extra = cmsUInt32Number(bytesPerPixel - 3);
    const cmsUInt32Number output = extra ? TYPE_BGRA_8 : TYPE_BGR_8;
    const cmsUInt32Number input = colours_ == PixelColours::Grey
                                      ? COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(2 + extra)
                                      : output;
    transform_ = Transform(profile_, input, output);
    if (!transform_)
        profile_.reset();
}

void SrgbConversion::ConvertRow(uchar *row, qint64 width) const
{
    if (transform_ && colours_ != PixelColours::InvertedCmyk)
        cmsDoTransform(transform_.get(), row, row, cmsUInt32Number(width));
}

void SrgbConversion::ConvertCmyk(const uchar *cmyk, uchar *bgr, qint64 width) const
{
    if (transform_ && colours_ == PixelColours::InvertedCmyk)
        cmsDoTransform(transform_.get(), cmyk, bgr, cmsUInt32Number(width));
}

} // namespace surabe
