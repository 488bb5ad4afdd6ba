#pragma once

#include <QIcon>
#include <QImage>

namespace quorvane {

// The window's icon: a black square outline with a plus sign in it, on a transparent ground,
// drawn at 16 × 16 and scaled up pixel for pixel (so sizes are multiples of 16).
QImage AppIconImage(int size = 16);

// Every size of the icon, for the window and the desktop entry.
inline constexpr int AppIconSizes[] = {16, 32, 48, 64, 128, 256};

QIcon AppIcon();

} // namespace quorvane
