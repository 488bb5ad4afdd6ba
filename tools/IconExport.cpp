// Writes the program's icon, drawn by the code that draws the window's:
//   quorvane_icons <folder>       ->  <folder>/hicolor/<n>x<n>/apps/quorvane.png (desktop entry)
//   quorvane_icons --ico <file>   ->  one Windows icon with 16, 24, 32, 48 and 256 pixels
#include "gui/window/AppIcon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstdio>

namespace {

// An ICO file whose images are PNGs, as Windows reads them since Vista; the 256-pixel size is
// written as 0 in the directory, as the format asks.
bool writeIco(const QString& path)
{
    const int sizes[] = {16, 24, 32, 48, 256};
    QList<QByteArray> images;
    for (const int size : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!quorvane::AppIconImage(size).save(&buffer, "PNG"))
            return false;
        images << png;
    }
    QByteArray ico;
    const auto append16 = [&ico](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        ico.append(reinterpret_cast<const char*>(&little), 2);
    };
    const auto append32 = [&ico](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        ico.append(reinterpret_cast<const char*>(&little), 4);
    };
    append16(0); // reserved
    append16(1); // an icon
    append16(quint16(images.size()));
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const char side = char(sizes[i] >= 256 ? 0 : sizes[i]);
        ico.append(side).append(side).append('\0').append('\0'); // no palette
        append16(1);                                             // colour planes
        append16(32);                                            // bits a pixel
        append32(quint32(images[i].size()));
        append32(offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        ico.append(image);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--ico") {
        if (!writeIco(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "quorvane_icons: cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_icons <folder> | --ico <file>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : quorvane::AppIconSizes) {
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder) ||
            !quorvane::AppIconImage(size).save(folder + QStringLiteral("/quorvane.png"), "PNG")) {
            std::fprintf(stderr, "quorvane_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
