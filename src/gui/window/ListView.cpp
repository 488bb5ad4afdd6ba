#include "gui/window/ListView.h"

#include "gui/desktop/DroppedItems.h"
#include "gui/window/ListModel.h"

#include <QDropEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>

namespace quorvane {

namespace {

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

void ListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!carriesLocalItems(event->mimeData()) || !acceptWithoutMove(event))
        event->ignore();
}

void ListView::dragMoveEvent(QDragMoveEvent* event)
{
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
    std::vector<std::u16string> items = DroppedItems(*data);
    if (items.empty() || !acceptWithoutMove(event)) {
        event->ignore();
        return;
    }
    emit itemsDropped(items);
}

} // namespace quorvane
