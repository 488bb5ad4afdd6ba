#include "gui/window/PlainToolTip.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStringTokenizer>
#include <QToolTip>
#include <limits>

namespace quorvane {

namespace {

// A plain tip keeps each line whole unless the line is wider than the screen, when it wraps at
// its blanks; a rich one would wrap even short lines, at widths of its own.
bool fitsTheScreen(const QString& text)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int room =
        screen != nullptr ? screen->availableGeometry().width() : std::numeric_limits<int>::max();
    const QFontMetrics metrics(QToolTip::font());
    for (const QStringView line : QStringTokenizer(text, u'\n')) {
        if (metrics.horizontalAdvance(line.toString()) > room)
            return false;
    }
    return true;
}

} // namespace

QString PlainToolTip(const QString& text)
{
    // An empty tip shows no tip.
    if (text.isEmpty())
        return text;
    const QLatin1String whiteSpace =
        fitsTheScreen(text) ? QLatin1String("pre") : QLatin1String("pre-wrap");
    return QStringLiteral("<p style='white-space:%1'>").arg(whiteSpace) + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace quorvane
