// Writes the game's icon as the PNG sizes a desktop's icon theme asks for, and as one Windows .ico.
#include "AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

void AppendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xff);
}

// An icon file whose images are PNGs, as Windows reads them since Vista; 256 is written as 0.
QByteArray IconFile(const QList<std::pair<int, QByteArray>> &images)
{
    QByteArray header, data;
    AppendLittleEndian(header, 0, 2);
    AppendLittleEndian(header, 1, 2); // an icon
    AppendLittleEndian(header, quint32(images.size()), 2);
    quint32 offset = 6 + 16 * quint32(images.size());
    for (const auto &[side, png] : images) {
        header += char(side >= 256 ? 0 : side);
        header += char(side >= 256 ? 0 : side);
        AppendLittleEndian(header, 0, 2); // no palette, reserved
        AppendLittleEndian(header, 1, 2); // planes
        AppendLittleEndian(header, 32, 2);
        AppendLittleEndian(header, quint32(png.size()), 4);
        AppendLittleEndian(header, offset, 4);
        offset += quint32(png.size());
        data += png;
    }
    return header + data;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [ICON_FILE]\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QList<std::pair<int, QByteArray>> images;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!surabe::DrawAppIcon(side).save(&buffer, "PNG"))
            return 1;
        QFile file(folder.filePath(QStringLiteral("surabe-%1.png").arg(side)));
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size())
            return 1;
        images.append({side, png});
    }
    if (argc == 3) {
        QFile icon(QString::fromLocal8Bit(argv[2]));
        const QByteArray bytes = IconFile(images);
        if (!icon.open(QIODevice::WriteOnly) || icon.write(bytes) != bytes.size())
            return 1;
    }
    return 0;
}
