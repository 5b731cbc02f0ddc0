// A picture's colours as its file describes them (an embedded ICC profile, or PNG's gamma and primaries), made sRGB.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <memory>

namespace surabe {

// The colours a picture's pixels are in, as the decoder gives them.
enum class PixelColours { Rgb, Grey, InvertedCmyk };

// Turns a picture's colours into sRGB, the colours a screen is taken to show, a row at a time as
// the decoder makes them; or, where the file says nothing or what it says cannot be used, leaves
// them as they are: a broken profile never costs the player the picture.
class SrgbConversion {
public:
    SrgbConversion() = default; // the picture is sRGB

    // An ICC profile for pixels of the given colours; none where it does not describe them.
    static SrgbConversion FromProfile(QByteArrayView icc, PixelColours colours);
    // PNG's own description: `gamma` the file's encoding exponent (as gAMA, 0 if absent) and, if
    // `primaries` is set, cHRM's white point and red, green and blue primaries as x, y pairs.
    static SrgbConversion FromGammaAndPrimaries(double gamma, const double *primaries);

    bool Converts() const { return profile_ != nullptr; }
    // Whether rows of blue, green and red are converted (inks are, as they are decoded).
    bool ConvertsRows() const { return Converts() && colours_ != PixelColours::InvertedCmyk; }
    // Makes ready for rows of blue, green and red bytes, `bytesPerPixel` 3 or 4 (a fourth byte,
    // alpha or filler, is left as it is); for grey pixels the three are alike. Inks need nothing.
    void Prepare(int bytesPerPixel);
    // A row, in place.
    void ConvertRow(uchar *row, qint64 width) const;
    // A row of inverted CMYK (as Adobe's JPEGs store it) into blue, green and red bytes.
    void ConvertCmyk(const uchar *cmyk, uchar *bgr, qint64 width) const;

private:
    std::shared_ptr<void> profile_;
    std::shared_ptr<void> transform_;
    PixelColours colours_ = PixelColours::Rgb;
};

} // namespace surabe
