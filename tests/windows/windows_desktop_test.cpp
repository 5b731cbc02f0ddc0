// The game's start on Windows' own platform, as a player's Windows starts it: the themed Windows
// style, and a default font that is a real face (Wine's Tahoma behind "MS Shell Dlg 2" in the tests).
#include <QApplication>
#include <QFontInfo>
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

    void theDefaultFontIsTheSystemsDialogFace()
    {
        const QFontInfo shown(QApplication::font());
        QCOMPARE(shown.family(), QStringLiteral("Tahoma"));
    }
};

} // namespace surabe

QTEST_MAIN(surabe::WindowsDesktopTest)
#include "windows_desktop_test.moc"
