#pragma once

#include <QListView>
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

signals:
    // The local paths of a drop, in the drop's order; never empty.
    void itemsDropped(const std::vector<std::u16string>& items);

protected:
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace quorvane
