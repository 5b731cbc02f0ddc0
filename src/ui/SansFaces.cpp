// A sans face for the interface whatever fonts the system has: the Japanese UI faces, else any sans face installed.
#include "SansFaces.h"

#include "JapaneseFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace surabe {

namespace {

#ifdef Q_OS_WIN

// The faces Windows draws its own dialogs in: the ones its font substitutes name for the dialog
// face, then those of its releases since XP.
QStringList SystemSansFaces()
{
    const QSettings substitutes(
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes"),
        QSettings::NativeFormat);
    QStringList faces;
    for (const QString &dialog : {QStringLiteral("MS Shell Dlg 2"), QStringLiteral("MS Shell Dlg")})
        faces << substitutes.value(dialog).toString().section(u',', 0, 0);
    faces << QStringLiteral("Segoe UI") << QStringLiteral("Tahoma") << QStringLiteral("Microsoft Sans Serif")
          << QStringLiteral("Arial");
    return faces;
}

#else

// The face fontconfig's rules give for sans serif text.
QStringList SystemSansFaces()
{
    QFont font(QStringLiteral("sans-serif"));
    font.setStyleHint(QFont::SansSerif);
    return {QFontInfo(font).family()};
}

#endif

} // namespace

bool DrawnSans(const QFont &font)
{
    const QByteArray table = QRawFont::fromFont(font).fontTable("OS/2");
    if (table.size() < 42)
        return false;
    const auto byte = [&table](int at) { return quint8(table.at(at)); };
    // The PANOSE of a Latin text face (kind 2, at 32) gives its serifs at 33, 11 to 15 being
    // none, and its proportion at 35, 9 being monospaced; where it gives no serifs, the IBM
    // family class, whose high byte at 30 is 8 for sans serif.
    if (byte(32) == 2 && byte(33) >= 2)
        return byte(33) >= 11 && byte(33) <= 15 && byte(35) != 9;
    return byte(30) == 8;
}

QStringList SansFaces()
{
    QStringList faces = JapaneseFaces();
    const auto take = [&faces](const QString &family) {
        if (family.isEmpty() || faces.contains(family, Qt::CaseInsensitive) ||
            QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isSmoothlyScalable(family))
            return;
        // Not an alias, which stands for whichever face the system's rules give.
        const QFont font(family);
        if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0 && DrawnSans(font))
            faces << family;
    };
    for (const QString &family : SystemSansFaces())
        if (QFontDatabase::hasFamily(family))
            take(family);
    for (const QString &family : QFontDatabase::families(QFontDatabase::Latin))
        take(family);
    return faces;
}

void PreferSansFaces()
{
    QFont font = QApplication::font();
    if (DrawnSans(font))
        return;
    const QStringList faces = SansFaces();
    if (faces.isEmpty())
        return;
    font.setFamilies(faces);
    // Without a class name the fonts the platform gives menus, lists and message boxes go too,
    // and every widget takes this one.
    QApplication::setFont(font);
}

} // namespace surabe
