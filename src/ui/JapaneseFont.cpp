// Japanese letter forms for Han characters whatever the default font: the system's Japanese UI faces, preferred.
#include "JapaneseFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#ifdef Q_OS_WIN
#include <QSettings>
#else
#include <fontconfig/fontconfig.h>
#endif

namespace surabe {

#ifdef Q_OS_WIN

QStringList JapaneseFaces()
{
    // The faces of Japanese Windows' own dialogs, newest first. A Windows without one may name
    // another face for it among its font substitutes, as it does for "MS Shell Dlg 2": then that
    // face, which Qt's list of faces holds where the name alone is unknown to it.
    const QSettings substitutes(
        QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes"),
        QSettings::NativeFormat);
    QStringList faces;
    for (const QString &face : {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"), QStringLiteral("MS UI Gothic")}) {
        QString installed = face;
        if (!QFontDatabase::hasFamily(face))
            installed = substitutes.value(face).toString().section(u',', 0, 0);
        if (!installed.isEmpty() && QFontDatabase::hasFamily(installed) && !faces.contains(installed))
            faces << installed;
    }
    return faces;
}

#else

namespace {

// The families fontconfig's rules put first for a pattern, in their order.
QStringList RuleFamilies(const char *pattern)
{
    QStringList families;
    FcPattern *asked = FcNameParse(reinterpret_cast<const FcChar8 *>(pattern));
    if (!asked)
        return families;
    FcConfigSubstitute(nullptr, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcChar8 *family = nullptr;
    for (int i = 0; FcPatternGetString(asked, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        families << QString::fromUtf8(reinterpret_cast<const char *>(family));
    FcPatternDestroy(asked);
    return families;
}

// The installed family fontconfig answers for Japanese text in `family`, when that face covers Japanese.
QString JapaneseMatch(const QString &family)
{
    QString answer;
    FcPattern *asked = FcPatternCreate();
    if (!asked)
        return answer;
    FcPatternAddString(asked, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcPatternAddString(asked, FC_LANG, reinterpret_cast<const FcChar8 *>("ja"));
    FcConfigSubstitute(nullptr, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, asked, &result);
    FcPatternDestroy(asked);
    if (!match)
        return answer;
    FcLangSet *languages = nullptr;
    FcChar8 *matched = nullptr;
    if (FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
        FcLangSetHasLang(languages, reinterpret_cast<const FcChar8 *>("ja")) == FcLangEqual &&
        FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
        answer = QString::fromUtf8(reinterpret_cast<const char *>(matched));
    FcPatternDestroy(match);
    return answer;
}

} // namespace

QStringList JapaneseFaces()
{
    // fontconfig adds the user's own language to every pattern, and a Chinese locale's rules
    // would put a Chinese face first for Japanese too: the faces are those the rules add for
    // Japanese alone, or, where no rule does, whatever fontconfig matches for it.
    const QStringList neutral = RuleFamilies("sans-serif:lang=en");
    QStringList faces;
    for (const QString &family : RuleFamilies("sans-serif:lang=ja")) {
        if (neutral.contains(family, Qt::CaseInsensitive) || faces.contains(family, Qt::CaseInsensitive))
            continue;
        const QString installed = JapaneseMatch(family);
        if (installed.compare(family, Qt::CaseInsensitive) == 0)
            faces << installed;
    }
    const QString matched = faces.isEmpty() ? JapaneseMatch(QStringLiteral("sans-serif")) : QString();
    if (!matched.isEmpty())
        faces << matched;
    return faces;
}

#endif

void PreferJapaneseFaces()
{
    const QStringList faces = JapaneseFaces();
    if (faces.isEmpty())
        return;
    // Any installed family may be the first of a font (the application's, a menu's, a message
    // box's), and the default's name may be an alias of none.
    QStringList firsts = QFontDatabase::families();
    firsts += QGuiApplication::font().families();
    for (const QString &family : firsts) {
        QStringList others = faces;
        others.removeAll(family);
        QFont::insertSubstitutions(family, others);
    }
}

} // namespace surabe
