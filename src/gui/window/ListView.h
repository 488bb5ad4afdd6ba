#pragma once

#include <QListView>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// A list that takes drops of files and folders, and nothing else. Its model's colours follow
// the list's palette, whenever that changes.
class ListView final : public QListView {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void doItemsLayout() override;

    // Lets an entry be dragged to another place in the list.
    void setReorderable(bool reorderable);
    // What a drag of `row` carries; only this list takes it.
    QMimeData* rowDragData(int row) const;

signals:
    // The local paths of a drop, in the drop's order; never empty.
    void itemsDropped(const std::vector<std::u16string>& items);
    // An entry dragged inside the list: the one at `from` belongs at `to`.
    void rowMoved(int from, int to);

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // The row a drag of this list carries, or nothing.
    std::optional<int> draggedRow(const QMimeData* data) const;
    // Where a dragged row lands when dropped at `position`: before the row under the pointer's
    // upper half, after it on its lower half, at the end below the last.
    int insertionRow(const QPoint& position) const;

    QSize firstRowSize() const;

    bool m_reorderable = false;
    // The size every row took at the last layout: the first row's.
    QSize m_rowSize;
};

} // namespace quorvane
