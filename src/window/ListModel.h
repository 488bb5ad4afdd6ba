#pragma once

#include "state/RenameState.h"

#include <QAbstractListModel>

namespace quorvane {

// One list of RenameState as the view sees it, in the list's colour. The model only reads the
// state; the window tells it when the list has changed.
class ListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    ListModel(const EntryList& entries, const ListColour& colour, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list was rebuilt: entries came, went or moved.
    void reload();
    // The entries were rewritten in place (a preview); the count is unchanged.
    void rewritten();

private:
    const EntryList& m_entries;
    const ListColour& m_colour;
};

} // namespace quorvane
