// The player's input to one window held back for a while, as a modal window would, but for its close button.
#include "HeldInput.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace surabe {

namespace {

bool IsPlayerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

} // namespace

HeldInput::HeldInput(QWidget *window) : window_(window)
{
    qApp->installEventFilter(this);
}

HeldInput::~HeldInput()
{
    qApp->removeEventFilter(this);
}

bool HeldInput::eventFilter(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && !IsPlayerInput(type))
        return false;
    // The window system's input reaches the window first, then the control under it.
    const auto *widget = qobject_cast<QWidget *>(receiver);
    const auto *window = qobject_cast<QWindow *>(receiver);
    if (!(widget && widget->window() == window_) && !(window && window == window_->windowHandle()))
        return false;
    // A key that a control takes for itself is no shortcut: none fires, and the key is held back.
    // The key itself is left to the window system, whose own keys (Alt+F4) go on working.
    if (type == QEvent::ShortcutOverride)
        event->accept();
    else if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        event->ignore();
    return true;
}

} // namespace surabe
