/*
 * Draws list rows whose icon, called the mark, sits at the right end of the row instead of the
 * left. paint and sizeHint both remove the decoration from the style option, so the style lays out
 * the text alone. paint then narrows the text's rectangle and paints the mark into markRect.
 * sizeHint adds the same room to every row, whether it has a mark or not.
 */
#include "gui/window/MarkDelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <algorithm>

namespace quorvane {

namespace {

constexpr int markMargin = 3;

} // namespace

QRect MarkDelegate::markRect(const QRect& row)
{
    // The mark is right-aligned with markMargin to spare and centred vertically. For example, a
    // row with left 0, width 200 (right 199), top 10 and height 20 puts the mark at x 183 and y
    // 13, 14 by 14, which leaves 3 pixels before the edge.
    return QRect(row.right() - markMargin - MarkSize + 1, row.top() + (row.height() - MarkSize) / 2,
                 MarkSize, MarkSize);
}

void MarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    // The icon is kept as the mark and then taken out of the option, so the style leaves no icon
    // gap at the left of the name.
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QIcon mark = item.icon;
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    item.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    if (mark.isNull()) {
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        return;
    }
    // The row's background spans it whole; only the text gives way to the mark.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    // The text stops a mark and two margins before the row's right edge, so the style elides a
    // long name before it reaches the mark.
    item.rect.setRight(option.rect.right() - MarkSize - 2 * markMargin);
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    mark.paint(painter, markRect(option.rect));
}

QSize MarkDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    item.features &= ~QStyleOptionViewItem::HasDecoration;
    item.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The row is measured without the icon, then widened by the mark and its margins and made at
    // least 16 pixels high.
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), widget);
    size.rwidth() += MarkSize + 2 * markMargin;
    size.setHeight(std::max(size.height(), MarkSize + 2));
    return size;
}

} // namespace quorvane
