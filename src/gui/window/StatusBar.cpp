/*
 * Gives the status bar its texts and its behaviour: the credit line, the hint shown for a status
 * text, and the command a click starts, which is the maker's page for the credit line and the
 * shown path otherwise. The StatusBar label only shows the text, keeps its tooltip and accessible
 * description in step with it, and reports left clicks for the window to act on.
 */
#include "gui/window/StatusBar.h"

#include "gui/window/PlainToolTip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

namespace quorvane {

QString CreditLine()
{
    return QCoreApplication::translate("StatusBar", "程序制作:Zarnoth  QQ:%1  <点此打开作者空间>")
        .arg(QStringLiteral(QUORVANE_MAKER_CONTACT));
}

QString MakerPage()
{
    return QStringLiteral(QUORVANE_MAKER_PAGE);
}

QString StatusHint(const QString& statusText)
{
    // The credit line already carries its own hint, so it is not prefixed again.
    if (statusText == CreditLine())
        return statusText;
    return QCoreApplication::translate("StatusBar", "<点此打开路径>  %1").arg(statusText);
}

QString StatusCommand(const QString& statusText)
{
    // A text is told apart as the credit line only by comparing it with the credit line's current
    // translation.
    return QStringLiteral("explorer ") + (statusText == CreditLine() ? MakerPage() : statusText);
}

StatusBar::StatusBar(QWidget* parent) : QLabel(parent)
{
    // Paths and the credit line's "<...>" are shown as they are, never as markup.
    setTextFormat(Qt::PlainText);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setIndent(4);
    setCursor(Qt::PointingHandCursor);
}

void StatusBar::setStatusText(const QString& statusText)
{
    setText(statusText);
    setAccessibleName(statusText);
    setAccessibleDescription(StatusHint(statusText));
}

bool StatusBar::event(QEvent* event)
{
    // Built at each tooltip event from the text shown at that moment, so it never lags a change of
    // text.
    if (event->type() == QEvent::ToolTip)
        setToolTip(PlainToolTip(StatusHint(text())));
    return QLabel::event(event);
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the bar counts as no click, as on a button the pointer has been dragged
    // off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace quorvane
