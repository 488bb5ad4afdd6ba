// Writes the program's icon as hicolor PNGs for the desktop entry:
//   quorvane_icons <folder>  ->  <folder>/hicolor/<n>x<n>/apps/quorvane.png
#include "gui/window/AppIcon.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvane_icons <folder>\n");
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
