#pragma once

#include <QColor>

namespace quorvane {

// The contrast of two colours as WCAG 2 defines it: from 1 (none) to 21 (black on white).
double ContrastRatio(const QColor& first, const QColor& second);

// `colour` itself where it reaches `ratio` against `background`; otherwise the same hue and
// saturation, lightened on a dark background (darkened on a light one) just until it does.
QColor ReadableOn(const QColor& colour, const QColor& background, double ratio);

} // namespace quorvane
