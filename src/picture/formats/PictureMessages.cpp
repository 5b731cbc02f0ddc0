// What the player is told when a picture file cannot be shown: every such message, in one place.
#include "PictureMessages.h"

namespace surabe::messages {

QString NotFound()
{
    return QStringLiteral("ファイルが見つかりません。");
}

QString NotARegularFile()
{
    return QStringLiteral("ふつうのファイルではありません（フォルダーや装置など）。");
}

QString CannotOpen()
{
    return QStringLiteral("ファイルを開けません。");
}

QString CannotRead()
{
    return QStringLiteral("ファイルを読めません。");
}

QString NotABitmap()
{
    return QStringLiteral("ビットマップとして読めません。");
}

QString CutOff()
{
    return QStringLiteral("ファイルが途中で切れています。");
}

QString TooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("画像が大きすぎます（%1×%2）。").arg(width).arg(height);
}

} // namespace surabe::messages
