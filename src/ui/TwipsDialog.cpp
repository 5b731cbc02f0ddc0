// Base of the modal dialogs: a client area and controls placed in twips, in tab order, with the design's colours.
#include "TwipsDialog.h"

#include "AccessKeys.h"
#include "TextBox.h"
#include "Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace surabe {

// Sets up a fixed-size modal dialog and supplies the makers for its labels, text boxes and
// buttons. The makers parent each control to the dialog, which deletes it, but give it no
// position. PlaceInTabOrder then sets geometry and focus order together, so it needs the controls
// already made.
TwipsDialog::TwipsDialog(QWidget *parent, const char *objectName, const QString &caption, ClientArea area,
                         const QColor &background)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    PaintColours(this, background, palette().color(QPalette::WindowText));
    const QRect client = TwipsRectToPixels(area.left, area.top, area.width, area.height);
    // Geometry leaves out the window frame, so the title bar lies outside this area.
    setGeometry(client);
    setFixedSize(client.size());
}

void TwipsDialog::PlaceInTabOrder(std::initializer_list<ControlPlace> controls)
{
    QWidget *previous = nullptr;
    for (const ControlPlace &place : controls) {
        // Edges are rounded, not sizes: left 100 and width 100 give pixels 7 to 13, 6 wide, though
        // 100 twips alone round to 7.
        place.control->setGeometry(TwipsRectToPixels(place.left, place.top, place.width, place.height));
        if (previous && place.control->focusPolicy() != Qt::NoFocus)
            setTabOrder(previous, place.control);
        // Labels take no focus and are skipped, so box, label, button chains box to button.
        if (place.control->focusPolicy() != Qt::NoFocus)
            previous = place.control;
    }
}

QLabel *TwipsDialog::MakeLabel(const char *objectName, const QString &caption, const QColor &background,
                               const QColor &text)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PaintColours(label, background, text);
    return label;
}

QLineEdit *TwipsDialog::MakeTextBox(const char *objectName)
{
    // The box refits its font when placing resizes it.
    auto *box = new TextBox(this);
    box->setObjectName(QString::fromLatin1(objectName));
    PaintBlackOnWhite(box);
    return box;
}

void TwipsDialog::SetBuddy(QLabel *label, QWidget *control)
{
    // QLabel treats an ampersand as an access key only once it has a buddy.
    label->setBuddy(control);
    AddKanaAccessKey(label);
}

QPushButton *TwipsDialog::MakeButton(const char *objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(objectName));
    // Enter presses this button while it has the focus.
    button->setAutoDefault(true);
    return button;
}

} // namespace surabe
