// The dialogs' single-line text box: its whole line of text shows within the box's fixed height, whatever the font.
#include "TextBox.h"

#include "JapaneseFont.h"

#include <QEvent>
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

// The font with the largest pixel size, up to its own, whose line fits in `room`.
QFont LargestFitting(QFont font, int room)
{
    int pixels = qMax(1, QFontInfo(font).pixelSize());
    // A first guess in proportion to the line, which a font of a fraction of a point has none of,
    // and which a box with no room at all cannot hold at any size.
    const int tall = QFontMetrics(font).height();
    if (room <= 0)
        pixels = 1;
    else if (tall > room)
        pixels = qBound(1, pixels * room / tall + 2, pixels);
    font.setPixelSize(pixels);
    while (pixels > 1 && !LineFits(font, room))
        font.setPixelSize(--pixels);
    return font;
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
    // Else the largest font whose line fits: the default faces made smaller, or, where their line
    // is far taller than their letters (a math face's is), the Japanese faces, which draw Latin
    // too and whose line is as tall as a UI face's.
    static const QStringList japanese = JapaneseFaces();
    QFont best = LargestFitting(font(), room);
    if (!japanese.isEmpty()) {
        QFont sane = font();
        sane.setFamilies(japanese);
        const QFont other = LargestFitting(sane, room);
        if (other.pixelSize() > best.pixelSize())
            best = other;
    }
    QFont chosen;
    if (best.families() != font().families())
        chosen.setFamilies(best.families());
    chosen.setPixelSize(best.pixelSize());
    setFont(chosen);
}

} // namespace surabe
