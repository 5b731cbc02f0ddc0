// The game's start on Windows' own platform, as a player's Windows starts it: the themed Windows
// style, and a default font that is a real face (Wine's Tahoma behind "MS Shell Dlg 2" in the tests).
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>

namespace surabe {

class WindowsDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void startsWithTheThemedWindowsStyle()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        // Windows 11 gets its own style, every other Windows (and Wine) Vista's themed one; the
        // plain "windows" style is what a program without the style plugin falls back to.
        const QString style = QApplication::style()->name().toLower();
        QVERIFY2(style == QLatin1String("windowsvista") || style == QLatin1String("windows11"),
                 qPrintable(style));
    }

    // The dialog face Windows names resolves to a face of its own, not to whatever Qt falls back
    // on (a math face's line is several times its size, and a text box draws nothing of it).
    void theDefaultFontIsARealFaceWithAnOrdinaryLine()
    {
        const QFont font = QApplication::font();
        const QFontInfo shown(font);
        QVERIFY2(QFontDatabase::families().contains(shown.family()), qPrintable(shown.family()));
        const QFontMetrics metrics(font);
        QVERIFY2(metrics.height() <= 2 * shown.pixelSize(),
                 qPrintable(QStringLiteral("%1: a line of %2 pixels for %3-pixel letters")
                                .arg(shown.family()).arg(metrics.height()).arg(shown.pixelSize())));
    }
};

} // namespace surabe

QTEST_MAIN(surabe::WindowsDesktopTest)
#include "windows_desktop_test.moc"
