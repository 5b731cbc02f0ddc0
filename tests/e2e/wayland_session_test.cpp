// The game as a native Wayland client: its window, every dialog from the menus, a game, and the
// exit that saves, with no warning from Qt. Run by wayland_start.sh inside a headless compositor.
#include "FakeScreen.h"
#include "MainWindow.h"
#include "QtTestSupport.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QSignalSpy>

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace surabe {

using namespace testsupport;

namespace {

// Mesa's EGL loads its driver into a Wayland client (swrast_dri.so on a machine without a GPU;
// libgallium from mesa 24.1 on)
// and unloads it when the display ends, at the application's end, before the leak checker looks:
// the little that driver keeps for the process's life is then reported from frames of no library,
// which no suppression can name. Kept loaded, they carry its name, which the leak checker's
// suppressions give. Every other leak of the program is still reported.
void KeepMesaDriversLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info *library, size_t, void *found) {
            const std::string path = library->dlpi_name ? library->dlpi_name : "";
            const bool driver = path.find("/dri/") != std::string::npos && path.ends_with("_dri.so");
            const bool gallium = path.find("/libgallium") != std::string::npos; // mesa 24.1 and later
            if (driver || gallium)
                static_cast<std::vector<std::string> *>(found)->push_back(path);
            return 0;
        },
        &drivers);
    for (const std::string &path : drivers)
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

class WaylandSessionTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { KeepMesaDriversLoaded(); }

    void init()
    {
        // Any warning, from Qt's Wayland plugin or from the game, fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void opensEveryDialogPlaysAndLeavesThroughTheMenu()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        GameFolder folder;
        SavePicture(folder.Path(QStringLiteral("auto.bmp")));
        GameState state;
        fakes::ScriptedRandom random({}, 0.76f); // every step down, which the bottom row blocks: the board stays solved
        MainWindow window(state, &random);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto choose = [&window](const char *item) {
            window.findChild<QAction *>(QString::fromLatin1(item))->trigger();
        };

        // Each dialog shows as a Wayland window of its own, then is closed as a player would.
        const QList<QPair<const char *, const char *>> dialogs{
            {"SETTEI", "Form2"}, {"FSET", "Form3"}, {"HISCO", "Form4"}, {"HISCLR", "Form5"}};
        for (const auto &[item, form] : dialogs) {
            QString shown;
            bool exposed = false;
            AnswerNextModal([&](QWidget *dialog) {
                shown = dialog->objectName();
                exposed = QTest::qWaitForWindowExposed(dialog);
                qobject_cast<QDialog *>(dialog)->reject();
            });
            choose(item);
            QCOMPARE(shown, QString::fromLatin1(form));
            QVERIFY(exposed);
        }

        // A game: a move away and back solves it at once, and the record asks for a name (Form6).
        choose("GAMES");
        QVERIFY(window.findChild<QWidget *>(QStringLiteral("Image1"))->isVisible());
        QString entry;
        AnswerNextModal([&](QWidget *dialog) {
            entry = dialog->objectName();
            qobject_cast<QDialog *>(dialog)->accept();
        });
        const int n = state.BoardSize;
        for (int cell : {n * n - 1, n * n}) {
            QWidget *box = FindIndexed(&window, "Picture1", state.Board[cell]);
            QWidget *image = FindIndexed(&window, "Image2", state.Board[cell]);
            const QPoint middle = image->mapFrom(box, box->rect().center());
            QTest::mousePress(image, Qt::LeftButton, {}, middle);
            QTest::mouseRelease(image, Qt::LeftButton, {}, middle);
        }
        QTRY_COMPARE(entry, QStringLiteral("Form6"));

        QSignalSpy ended(&window, &MainWindow::exitChosen);
        choose("GAMEE");
        QCOMPARE(ended.count(), 1);
        QCOMPARE(folder.Read(QStringLiteral("Surabeset.dat")).count("\r\n"), 14);
    }
};

} // namespace surabe

QTEST_MAIN(surabe::WaylandSessionTest)
#include "wayland_session_test.moc"
