// Conversion between the program's strings and code page 932 (Shift-JIS), the settings file's encoding:
// ICU's on Linux, the system's on Windows.
#include "Cp932.h"

#ifdef Q_OS_WIN
#include <algorithm>

#include <windows.h>
#else
#include <QStringDecoder>
#include <QStringEncoder>
#endif

namespace surabe {

#ifdef Q_OS_WIN

namespace {

// Windows gives the single bytes that Shift-JIS leaves unused (80, A0, FD to FF) characters of
// their own, a control and private-use ones, where ICU and the Linux game refuse them: they are
// no text here either, so that both games read and write the same files.
bool HasUnusedByteCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == 0x0080 || (c.unicode() >= 0xF8F0 && c.unicode() <= 0xF8F3);
    });
}

} // namespace

// Qt for Windows has no ICU: the system's own code page 932 converts, refusing what has no
// exact code there (no best-fit "similar" character) and bytes that are no valid text.
std::optional<QByteArray> EncodeCp932(const QString &text)
{
    if (text.isEmpty())
        return QByteArray();
    if (HasUnusedByteCharacter(text))
        return std::nullopt;
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    BOOL defaulted = FALSE;
    const int size = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0, nullptr, &defaulted);
    if (size <= 0 || defaulted)
        return std::nullopt;
    QByteArray bytes(size, Qt::Uninitialized);
    if (WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(), size, nullptr, &defaulted) !=
            size ||
        defaulted)
        return std::nullopt;
    return bytes;
}

std::optional<QString> DecodeCp932(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QString();
    const int size = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    QString text(size, Qt::Uninitialized);
    if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()),
                            reinterpret_cast<wchar_t *>(text.data()), size) != size ||
        HasUnusedByteCharacter(text))
        return std::nullopt;
    return text;
}

#else

namespace {

// ICU knows Microsoft's variant of Shift-JIS by this name; it maps "？" to 81 48 and
// covers the NEC and IBM extensions that Japanese Windows names may hold.
constexpr const char *kCodePage932 = "windows-31j";

} // namespace

std::optional<QByteArray> EncodeCp932(const QString &text)
{
    QStringEncoder encoder(kCodePage932, QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

std::optional<QString> DecodeCp932(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodePage932, QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

#endif

QString WhyNameDoesNotFit(const QString &name)
{
    if (name.contains(u'"'))
        return QStringLiteral("名前に「\"」（ダブルクォート）は使えません。");
    if (name.contains(u'\r') || name.contains(u'\n'))
        return QStringLiteral("名前に改行は使えません。");
    if (!EncodeCp932(name))
        return QStringLiteral("名前にシフトJISで表せない文字が含まれています。");
    return {};
}

} // namespace surabe
