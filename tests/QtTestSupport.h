// Helpers for the widget tests: a temporary game folder, pictures, indexed controls, answering modal windows, the game's fonts.
#pragma once

#include "JapaneseFont.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace surabe::testsupport {

// A fresh current directory for one test, like the folder the game is started in.
class GameFolder {
public:
    GameFolder() : previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
    }
    ~GameFolder() { QDir::setCurrent(previous_); }
    QString Path(const QString &name) const { return dir_.filePath(name); }

    QByteArray Read(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// A picture where every pixel differs from its neighbours, so any shift of a piece shows.
inline QImage NoisyPicture(int width = 211, int height = 157)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
    return image;
}

inline void SavePicture(const QString &path, const QImage &image = NoisyPicture())
{
    QVERIFY(image.save(path, "BMP"));
}

// Types text the way an input method delivers it (Japanese cannot come as single key presses).
inline void TypeText(QWidget *widget, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// Presses a half-width kana key, as a kana keyboard layout delivers it.
inline void PressKana(QWidget *widget, QChar kana, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(kana.unicode()), QString(kana), modifiers);
}

template <typename T = QWidget>
T *FindIndexed(QObject *root, const char *name, int index)
{
    const auto all = root->findChildren<T *>(QString::fromLatin1(name));
    for (T *widget : all)
        if (widget->property("index").toInt() == index)
            return widget;
    return nullptr;
}

namespace detail {

// Whether a test function of the program skipped.
inline bool &Skipped()
{
    static bool skipped = false;
    return skipped;
}

// How many modal windows tests have asked to answer and are still waiting for.
inline int &AwaitedModals()
{
    static int awaited = 0;
    return awaited;
}

// How many modal windows tests have answered: a window behind them is being worked with.
inline int &AnsweredModals()
{
    static int answered = 0;
    return answered;
}

} // namespace detail

// The window that holds the game up: a modal one, or the window that shows how far a picture's
// read has come, which is no modal window, so that the main window's close button stays free.
inline QWidget *HoldingWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QProgressDialog *>(window))
            return window;
    return nullptr;
}

// Runs `answer` on the next window that holds the game up as soon as it is shown (call before the
// code that opens it). The answer must close the window.
inline void AnswerNextModal(std::function<void(QWidget *)> answer)
{
    ++detail::AwaitedModals();
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        QWidget *modal = HoldingWindow();
        if (!modal || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        --detail::AwaitedModals();
        ++detail::AnsweredModals();
        answer(modal);
    });
    poll->start();
}

// A modal window that no test is waiting for would hold its test until the time limit: it
// fails the test at once, saying what it showed, and is closed (a progress window after a while). A test that answers a window
// with a timer of its own has a second to do so, and the window behind one that a test answered
// a second from then. Only a window that runs an event loop of its own (exec) can hold a test: one
// that a test shows and works with itself, waiting on it with QTRY, is left to that test.
inline void FailOnUnexpectedModals()
{
    auto *watch = new QTimer(qApp);
    watch->setInterval(50);
    auto seen = std::make_shared<QPointer<QWidget>>();
    auto since = std::make_shared<QElapsedTimer>();
    auto answered = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, watch, [seen, since, answered] {
        QWidget *modal = HoldingWindow();
        if (!modal || !modal->isVisible() || QThread::currentThread()->loopLevel() == 0 || detail::AwaitedModals() > 0 ||
            detail::AnsweredModals() != *answered) {
            *answered = detail::AnsweredModals();
            *seen = nullptr;
            return;
        }
        if (*seen != modal) {
            *seen = modal;
            since->start();
            return;
        }
        // A picture's progress window closes by itself when the read ends, which a slow run (under
        // memcheck, say) may draw out: it fails the test only when it is held far longer.
        if (since->elapsed() < (qobject_cast<QProgressDialog *>(modal) ? 20000 : 1000))
            return;
        QString shown = modal->objectName() + QStringLiteral(" \"") + modal->windowTitle() + u'"';
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            shown += QStringLiteral(": ") + box->text();
        *seen = nullptr;
        QTest::qFail(qPrintable(QStringLiteral("an unexpected modal window: ") + shown), __FILE__, __LINE__);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    watch->start();
}

Q_COREAPP_STARTUP_FUNCTION(FailOnUnexpectedModals)

// The fonts as the game sets them up at its start.
Q_COREAPP_STARTUP_FUNCTION(PreferJapaneseFaces)

} // namespace surabe::testsupport

// Skips the test function where what it needs is not there. A program that skipped and failed
// nothing ends with 77, which ctest reports as a skip; a failure, or a leak found at its end, is
// still a failure.
#define SURABE_SKIP(why)                                                                             \
    do {                                                                                             \
        surabe::testsupport::detail::Skipped() = true;                                               \
        QSKIP(why);                                                                                  \
    } while (false)

// A widget test program's main. Its plain tests run by default; the tests that only the set-up of
// their own ctest entry can run (a second screen, a mount that never answers) run when that entry
// starts the program with "--own-entry" first, so that the plain run never reports them skipped.
#define SURABE_TEST_MAIN(PlainTests, OwnEntryTests)                                                  \
    int main(int argc, char *argv[])                                                                 \
    {                                                                                                \
        QApplication app(argc, argv);                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                     \
        std::vector<char *> arguments(argv, argv + argc);                                            \
        const bool ownEntry = argc > 1 && qstrcmp(argv[1], "--own-entry") == 0;                      \
        if (ownEntry)                                                                                \
            arguments.erase(arguments.begin() + 1);                                                  \
        PlainTests plain;                                                                            \
        OwnEntryTests own;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                   \
        const int failures = QTest::qExec(ownEntry ? static_cast<QObject *>(&own) : &plain,          \
                                          int(arguments.size()), arguments.data());                  \
        return failures == 0 && surabe::testsupport::detail::Skipped() ? 77 : failures;              \
    }
