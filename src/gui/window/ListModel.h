#pragma once

#include "core/renaming/RenamePlan.h"
#include "core/state/RenameState.h"

#include <QAbstractListModel>

namespace quorvane {

// One list of RenameState as the view sees it, in the list's colour, each entry's whole text
// as its tooltip. The model only reads the state; the window tells it when the list has
// changed. The chosen list also shows the plan of the run: a mark on each entry that the run
// would fail or leave unchanged, and "old → new" with the reason in its tooltip.
class ListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The plan's verdict of an entry, as an int; nothing where there is no plan.
    static constexpr int VerdictRole = Qt::UserRole + 1;

    ListModel(const EntryList& entries, const ListColour& colour, QObject* parent = nullptr);

    // Shows the plan of the run made from `state`; both outlive the model.
    void showPlan(const RenameState& state, const RenamePlan& plan);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list is about to be rebuilt, and has been: entries came, went or moved.
    void beginRebuild();
    void endRebuild();
    // The entries were rewritten in place (a preview), and the plan with them; the count is
    // unchanged.
    void rewritten();
    // The plan was made afresh.
    void planChanged();

private:
    const Verdict* verdictAt(int row) const;
    QString planTip(int row, Verdict verdict) const;

    const EntryList& m_entries;
    const ListColour& m_colour;
    const RenameState* m_state = nullptr;
    const RenamePlan* m_plan = nullptr;
};

} // namespace quorvane
