// The player's input to one window held back for a while, as a modal window would, but for its close button.
#pragma once

#include <QObject>

class QWidget;

namespace surabe {

// While one lives, the mouse, the keys and the shortcuts do nothing in `window` and its controls;
// painting, timers and the window system's close go on. A modal window would hold that close
// back as well, and the player could not end the program.
class HeldInput : public QObject {
public:
    explicit HeldInput(QWidget *window);
    ~HeldInput() override;
    HeldInput(const HeldInput &) = delete;
    HeldInput &operator=(const HeldInput &) = delete;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override;

private:
    QWidget *window_;
};

} // namespace surabe
