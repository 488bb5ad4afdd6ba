#pragma once

#include <QStyledItemDelegate>

namespace quorvane {

// Draws an entry's mark (its decoration) at the end of its row, so that the names stay aligned
// and a long name is cut before the mark rather than under it.
class MarkDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int MarkSize = 14;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The same for a row with a mark and one without: a list of uniform rows whose first row
    // changed size would lay every row out again, a million of them on each key.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the mark of a row whose rectangle is `row` is drawn.
    static QRect markRect(const QRect& row);
};

} // namespace quorvane
