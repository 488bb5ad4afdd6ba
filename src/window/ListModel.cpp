/*
 * Shows one EntryList to Qt views by reference, so the list and its colour must outlive the model.
 * Changes appear only after the owner calls reload, which resets the view, or rewritten, which
 * repaints every row when the count has not changed.
 */
#include "window/ListModel.h"

#include <QBrush>
#include <QColor>
#include <limits>

namespace quorvane {

ListModel::ListModel(const EntryList& entries, const ListColour& colour, QObject* parent)
    : QAbstractListModel(parent), m_entries(entries), m_colour(colour)
{
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // A view counts rows in int; entries beyond that are kept but not shown.
    constexpr std::size_t shown = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return static_cast<int>(std::min(m_entries.size(), shown));
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    // Rejects a row index that lies past the current end of the list.
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_entries.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdU16String(m_entries[static_cast<std::size_t>(index.row())]);
    case Qt::ForegroundRole:
        // When the colour tests false, no brush is returned and the view keeps its default text
        // colour.
        if (m_colour)
            return QBrush(QColor(m_colour->red, m_colour->green, m_colour->blue));
        return {};
    default:
        return {};
    }
}

void ListModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ListModel::rewritten()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0), index(rows - 1), {Qt::DisplayRole, Qt::ForegroundRole});
}

} // namespace quorvane
