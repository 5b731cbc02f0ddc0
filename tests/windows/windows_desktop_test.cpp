// The game's start on Windows' own platform, as a player's Windows starts it: the themed Windows
// style, and a default font that is a real face (Wine's Tahoma behind "MS Shell Dlg 2" in the tests).
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSettings>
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

    // The dialog face resolves as Windows resolves it: to the face its font substitutes name
    // for it ("MS Shell Dlg 2" is Tahoma, or a Japanese UI face on Japanese Windows), with an
    // ordinary line; not to whatever face Qt falls back on.
    void theDefaultFontIsTheFaceWindowsNamesForIt()
    {
        const QFont font = QApplication::font();
        const QSettings substitutes(
            QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes"),
            QSettings::NativeFormat);
        const QString named = substitutes.value(font.family(), font.family()).toString().section(u',', 0, 0);
        const QFontInfo shown(font);
        QCOMPARE(shown.family(), named);
        const QFontMetrics metrics(font);
        QVERIFY2(metrics.height() <= 2 * shown.pixelSize(),
                 qPrintable(QStringLiteral("%1: a line of %2 pixels for %3-pixel letters")
                                .arg(shown.family()).arg(metrics.height()).arg(shown.pixelSize())));
    }
};

} // namespace surabe

QTEST_MAIN(surabe::WindowsDesktopTest)
#include "windows_desktop_test.moc"
