// The dialogs' single-line text box: its whole line of text shows within the box's fixed height, whatever the font.
#include "TextBox.h"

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

int TextBox::TextRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins()).height();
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
    // The default font wherever it fits; else the same faces, as large as the box allows.
    setFont(QFont());
    const int room = TextRoom();
    QFont fitted = font();
    if (LineFits(fitted, room))
        return;
    int pixels = QFontInfo(fitted).pixelSize();
    const int tall = QFontMetrics(fitted).height();
    if (tall > room)
        pixels = qBound(1, pixels * room / tall + 2, pixels);
    fitted.setPixelSize(pixels);
    while (pixels > 1 && !LineFits(fitted, room))
        fitted.setPixelSize(--pixels);
    QFont size;
    size.setPixelSize(pixels);
    setFont(size);
}

} // namespace surabe
