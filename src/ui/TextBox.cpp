// The dialogs' single-line text box: its whole line shows in the box's fixed height, at the labels' size where any face allows.
#include "TextBox.h"

#include "SansFaces.h"

#include <QEvent>
#include <QHash>
#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>

namespace surabe {

namespace {

// Descenders, ascenders, accents, digits and the Japanese the boxes hold, brackets and rules
// included, which fill a Japanese face's whole em: a fallback face drawing the Japanese may reach
// higher than the font itself.
const QString kSample = QStringLiteral("ÉAgjy09ｱｶﾞ漢字かなカナ【│】");

// The boxes hold numbers: their digits are what must stand as tall as the labels' beside them.
const QString kDigits = QStringLiteral("0123456789");

QFont AtPixels(QFont font, int pixels)
{
    font.setPixelSize(qMax(1, pixels));
    return font;
}

int DigitsTall(const QFont &font)
{
    return QFontMetrics(font).tightBoundingRect(kDigits).height();
}

// The largest pixel size, up to `pixels`, at which the font's line fits in `room`; 0 where none does.
int LargestFitting(const QFont &font, int pixels, int room)
{
    if (room <= 0)
        return 0;
    // A first guess in proportion to the line, which a font of a fraction of a point has none of.
    const int tall = QFontMetrics(AtPixels(font, pixels)).height();
    if (tall > room && tall > 0)
        pixels = qMin(pixels, pixels * room / tall + 2);
    for (; pixels >= 1; --pixels)
        if (LineFits(AtPixels(font, pixels), room))
            return pixels;
    return 0;
}

// The font, of those given in the order given, that draws the digits at least as tall as
// `standard` does, at its size or the least above it that does so, in a line that fits in
// `room`; else, the box too small for that, the one whose line fits with the tallest digits.
QFont Fitting(const QFont &standard, const QList<QFont> &faces, int room)
{
    const int pixels = qMax(1, QFontInfo(standard).pixelSize());
    const int digits = DigitsTall(standard);
    for (const QFont &face : faces) {
        int size = pixels;
        while (DigitsTall(AtPixels(face, size)) < digits && size < 2 * pixels)
            ++size;
        if (LineFits(AtPixels(face, size), room))
            return AtPixels(face, size);
    }
    QFont best = AtPixels(standard, 1);
    int tallest = -1;
    for (const QFont &face : faces) {
        const int size = LargestFitting(face, pixels, room);
        const QFont fitting = AtPixels(face, size);
        if (size > 0 && DigitsTall(fitting) > tallest) {
            best = fitting;
            tallest = DigitsTall(fitting);
        }
    }
    return best;
}

} // namespace

bool LineFits(const QFont &font, int room)
{
    // A line edit centres a box as tall as the font's line, or as the text's bounds where those
    // are taller (a fallback face's line), and puts the baseline the font's ascent below that box's
    // top, whatever faces draw the text: the line sits highest with Japanese in it, lowest without.
    const QFontMetrics metrics(font);
    const int tallest = qMax(metrics.height(), metrics.boundingRect(kSample).height());
    const QRect ink = metrics.tightBoundingRect(kSample); // from the baseline
    const int highest = (room - tallest + 1) / 2 + metrics.ascent();
    const int lowest = (room - metrics.height() + 1) / 2 + metrics.ascent();
    return tallest <= room && highest + ink.top() >= 0 && lowest + ink.bottom() < room;
}

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    FitFont();
}

QRect TextBox::TextRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    FitFont();
}

void TextBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitFont();
}

void TextBox::FitFont()
{
    if (fitting_)
        return;
    const QScopedValueRollback<bool> busy(fitting_, true);
    setFont(QFont());
    const int room = TextRect().height();
    if (LineFits(font(), room))
        return; // the default font wherever it fits
    // Else its size in a face whose line fits there: its own faces or, where their line is far
    // taller than their letters (a math face's is), the sans faces, Japanese first, whose line
    // is as tall as a UI face's. Smaller only in a box too small for that size in any face. The
    // boxes of a dialog share their font and their height, and one fitting serves them all.
    static QHash<QPair<QString, int>, QPair<QStringList, int>> fitted; // families and pixel size
    const QPair<QString, int> key(font().families().join(u',') + u';' + font().key(), room);
    auto found = fitted.constFind(key);
    if (found == fitted.constEnd()) {
        static const QStringList sans = SansFaces();
        QList<QFont> faces{font()};
        for (const QString &family : sans) {
            QFont face = font();
            face.setFamilies({family});
            faces << face;
        }
        const QFont best = Fitting(font(), faces, room);
        // Its own faces are left to inherit.
        const QStringList families = best.families() != font().families() ? best.families() : QStringList();
        found = fitted.insert(key, {families, best.pixelSize()});
    }
    QFont chosen;
    if (!found->first.isEmpty())
        chosen.setFamilies(found->first);
    chosen.setPixelSize(found->second);
    setFont(chosen);
}

} // namespace surabe
