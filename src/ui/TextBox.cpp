// The dialogs' single-line text box: its whole line of text shows within the box's fixed height, whatever the font.
#include "TextBox.h"

#include "JapaneseFont.h"

#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QtMath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace surabe {

namespace {

// Descenders, ascenders, digits and the Japanese the boxes hold: a fallback face drawing the
// Japanese may have a taller line than the font itself.
const QString kSample = QStringLiteral("Agjy09ｱｶﾞ漢字かなカナ");

// The font with the largest pixel size, up to its own, whose line fits in `room`.
QFont LargestFitting(QFont font, int room)
{
    int pixels = QFontInfo(font).pixelSize();
    const int tall = QFontMetrics(font).height();
    if (tall > room)
        pixels = qBound(1, pixels * room / tall + 2, pixels);
    font.setPixelSize(pixels);
    while (pixels > 1 && !LineFits(font, room))
        font.setPixelSize(--pixels);
    return font;
}

} // namespace

bool LineFits(const QFont &font, int room)
{
    // A line edit centres a line as tall as the font's, or as the text's box where that is
    // taller, and draws the laid-out line, as tall as its tallest face, from there.
    const QFontMetrics metrics(font);
    const int centred = qMax(metrics.height(), metrics.boundingRect(kSample).height());
    QTextLayout layout(kSample, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const int drawn = qCeil(line.ascent() + line.descent());
    const int top = (room - centred + 1) / 2;
    return centred <= room && top + drawn <= room;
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
