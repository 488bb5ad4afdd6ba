#include "gui/window/StatusBar.h"

#include <QEvent>
#include <QMouseEvent>

namespace quorvane {

QString CreditLine()
{
    return QStringLiteral("程序制作:Zarnoth  QQ:") + QStringLiteral(QUORVANE_MAKER_CONTACT) +
           QStringLiteral("  <点此打开作者空间>");
}

QString MakerPage()
{
    return QStringLiteral(QUORVANE_MAKER_PAGE);
}

QString StatusHint(const QString& statusText)
{
    if (statusText == CreditLine())
        return statusText;
    return QStringLiteral("<点此打开路径>  ") + statusText;
}

QString StatusCommand(const QString& statusText)
{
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
    if (event->type() == QEvent::ToolTip)
        setToolTip(StatusHint(text()));
    return QLabel::event(event);
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace quorvane
