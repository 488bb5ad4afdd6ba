#include "gui/window/AppIcon.h"

#include <QPixmap>

namespace quorvane {

namespace {

constexpr int baseSize = 16;
constexpr int outlineFirst = 2; // the square spans columns and rows 2 to 12
constexpr int outlineLast = 12;
constexpr int crossCentre = 7; // the plus crosses at column 7, row 7
constexpr int crossReach = 2;  // and is 5 pixels across

bool isInked(int x, int y)
{
    const bool inSquare =
        x >= outlineFirst && x <= outlineLast && y >= outlineFirst && y <= outlineLast;
    const bool onOutline = inSquare && (x == outlineFirst || x == outlineLast ||
                                        y == outlineFirst || y == outlineLast);
    const bool onCross =
        (y == crossCentre && x >= crossCentre - crossReach && x <= crossCentre + crossReach) ||
        (x == crossCentre && y >= crossCentre - crossReach && y <= crossCentre + crossReach);
    return onOutline || onCross;
}

QImage baseImage()
{
    // Two colours of a 16-colour palette: transparent ground and black ink.
    QImage image(baseSize, baseSize, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 255)});
    for (int y = 0; y < baseSize; ++y) {
        for (int x = 0; x < baseSize; ++x)
            image.setPixel(x, y, isInked(x, y) ? 1 : 0);
    }
    return image;
}

} // namespace

QImage AppIconImage(int size)
{
    const QImage image = baseImage().convertToFormat(QImage::Format_ARGB32);
    if (size == baseSize)
        return image;
    return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QIcon AppIcon()
{
    QIcon icon;
    for (const int size : AppIconSizes)
        icon.addPixmap(QPixmap::fromImage(AppIconImage(size)));
    return icon;
}

} // namespace quorvane
