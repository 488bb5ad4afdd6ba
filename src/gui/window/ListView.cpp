#include "gui/window/ListView.h"

#include "gui/desktop/DroppedItems.h"
#include "gui/window/ListModel.h"

#include <QAccessible>
#include <QDrag>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>

namespace quorvane {

namespace {

const QString rowFormat = QStringLiteral("application/x-quorvane-list-row");

bool carriesLocalItems(const QMimeData* data)
{
    return data != nullptr && !DroppedItems(*data).empty();
}

// The program only reads the dropped paths. Accepting a move would tell the file manager that
// the files were taken and may be deleted at their source, so a drop is always a copy or a link.
bool acceptWithoutMove(QDropEvent* event)
{
    const Qt::DropActions possible = event->possibleActions();
    if (possible.testFlag(Qt::CopyAction))
        event->setDropAction(Qt::CopyAction);
    else if (possible.testFlag(Qt::LinkAction))
        event->setDropAction(Qt::LinkAction);
    else
        return false;
    event->accept();
    return true;
}

} // namespace

ListView::ListView(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

void ListView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    if (auto* listModel = qobject_cast<ListModel*>(model))
        listModel->followPalette(palette());
}

QSize ListView::firstRowSize() const
{
    if (model() == nullptr || model()->rowCount(rootIndex()) == 0)
        return {};
    return sizeHintForIndex(model()->index(0, modelColumn(), rootIndex()));
}

void ListView::doItemsLayout()
{
    QListView::doItemsLayout();
    m_rowSize = firstRowSize();
}

void ListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles)
{
    // Every row takes the first row's size. While that keeps its height and, like the rows
    // laid out last, fits the view's width, new texts move no row: a repaint of the view is
    // enough, where QListView would lay out every row again and QAbstractItemView would
    // measure each changed row, a million of them in a large folder. The list edits nothing.
    const QSize size = firstRowSize();
    const int width = viewport()->width();
    if (topLeft == bottomRight || size.height() != m_rowSize.height() || size.width() > width ||
        m_rowSize.width() > width) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    viewport()->update();
#if QT_CONFIG(accessibility)
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
#endif
}

void ListView::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    // A desktop switched to a dark scheme while the window is open.
    if (event->type() == QEvent::PaletteChange) {
        if (auto* listModel = qobject_cast<ListModel*>(model()))
            listModel->followPalette(palette());
    }
}

bool ListView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QListView::viewportEvent(event);
    // The item delegate hides the tip for an entry without a hint of its own, and the list's
    // hint then shows it again: the tip flickered on every move. One decision, one tip.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    QString hint;
    if (index.isValid())
        hint = index.data(Qt::ToolTipRole).toString();
    if (hint.isEmpty())
        hint = toolTip();
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, viewport());
    return true;
}

void ListView::setReorderable(bool reorderable)
{
    m_reorderable = reorderable;
    setDragEnabled(reorderable);
    setDragDropMode(reorderable ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
}

QMimeData* ListView::rowDragData(int row) const
{
    auto* data = new QMimeData;
    // The list's own address tells its drags from another list's, or another program's.
    data->setData(rowFormat, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(row));
    return data;
}

std::optional<int> ListView::draggedRow(const QMimeData* data) const
{
    if (!m_reorderable || data == nullptr || !data->hasFormat(rowFormat) || model() == nullptr)
        return std::nullopt;
    const QList<QByteArray> parts = data->data(rowFormat).split(' ');
    bool listOk = false;
    bool rowOk = false;
    if (parts.size() != 2 || parts[0].toULongLong(&listOk) != quintptr(this) || !listOk)
        return std::nullopt;
    const int row = parts[1].toInt(&rowOk);
    if (!rowOk || row < 0 || row >= model()->rowCount())
        return std::nullopt;
    return row;
}

int ListView::insertionRow(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return model()->rowCount();
    const QRect rect = visualRect(index);
    return position.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void ListView::startDrag(Qt::DropActions)
{
    const QModelIndex current = currentIndex();
    if (!m_reorderable || !current.isValid())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(rowDragData(current.row()));
    drag->exec(Qt::MoveAction);
}

void ListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (draggedRow(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (!carriesLocalItems(event->mimeData()) || !acceptWithoutMove(event))
        event->ignore();
}

void ListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (draggedRow(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    if (!carriesLocalItems(event->mimeData()) || !acceptWithoutMove(event))
        event->ignore();
}

void ListView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (data == nullptr) {
        event->ignore();
        return;
    }
    if (const std::optional<int> from = draggedRow(data)) {
        const int insertion = insertionRow(event->position().toPoint());
        // Nothing else may act on the drop: the window moves the entry in its state.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        setState(NoState);
        viewport()->update();
        const int to = insertion > *from ? insertion - 1 : insertion;
        if (to != *from)
            emit rowMoved(*from, to);
        return;
    }
    std::vector<std::u16string> items = DroppedItems(*data);
    if (items.empty() || !acceptWithoutMove(event)) {
        event->ignore();
        return;
    }
    emit itemsDropped(items);
}

} // namespace quorvane
