// The dialogs' single-line text box: its whole line shows in the box's fixed height, at the labels' size where any face allows.
#pragma once

#include <QLineEdit>

namespace surabe {

class TextBox : public QLineEdit {
public:
    explicit TextBox(QWidget *parent = nullptr);

    // Where the line of text is drawn and clipped, inside the frame, in logical pixels.
    QRect TextRect() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void FitFont();

    bool fitting_ = false;
};

// Whether a line of this font, Latin or Japanese, stands whole in `room` pixels when a text box
// centres it.
bool LineFits(const QFont &font, int room);

} // namespace surabe
