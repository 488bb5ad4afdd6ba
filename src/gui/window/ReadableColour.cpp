/*
 * Measures contrast by WCAG 2's relative luminance, and raises a colour that falls short of a
 * wanted ratio against a background by moving its HSL lightness away from the background one 1/255
 * step at a time.
 */
#include "gui/window/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

double linear(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // The 0.05 keeps black finite: white on black gives 1.05 / 0.05 = 21, and two equal colours
    // give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double ratio)
{
    if (ContrastRatio(colour, background) >= ratio)
        return colour;
    // Away from the background: towards white where white stands out more than black.
    const double ground = luminance(background);
    // Compares the contrast white would reach with the contrast black would reach: a ground of
    // luminance 0.2 gives 4.2 and 5, so the colour darkens.
    const bool lighten = (1.05 / (ground + 0.05)) >= ((ground + 0.05) / 0.05);
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    colour.toHsl().getHslF(&hue, &saturation, &lightness);
    hue = std::max(hue, 0.0f); // a grey has no hue
    constexpr int steps = 255;
    for (int step = 1; step <= steps; ++step) {
        const float shift = static_cast<float>(step) / steps;
        const float next =
            lighten ? std::min(1.0f, lightness + shift) : std::max(0.0f, lightness - shift);
        // Going through rgb() rounds to 8-bit channels, so the ratio is checked on the colour
        // exactly as it is returned.
        const QColor candidate = QColor::fromRgb(QColor::fromHslF(hue, saturation, next).rgb());
        if (ContrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    // Reached only when even full lightness or full darkness misses the ratio.
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace quorvane
