#pragma once

#include "core/renaming/RenamePlan.h"
#include "core/state/ChosenOrder.h"
#include "core/state/RenameState.h"

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvane {

// The time that placed each chosen file in the last sort by time, by the file's name.
using Placements = std::unordered_map<std::u16string, PlacedBy, TextHash, std::equal_to<>>;

// "拍摄于 2024-05-01 18:10:00 (UTC+09:00)", "拍摄于 2024-05-01 18:15:00 (取自文件名)", or
// "修改于 2024-07-20 10:00:00".
QString PlacedByText(const PlacedBy& placed);

// One list of RenameState as the view sees it, in the list's colour, each entry's whole text
// as its tooltip (never read as markup) and, where it says more than the name, as its
// accessible description. The model only reads the state; the window tells it when the list
// has changed. The chosen list also shows the plan of the run: each entry under the name the
// run gives it, a changing name in the preview colour, a mark on each entry that the run would
// fail or leave unchanged, and "old → new" with the reason in its tooltip. The colours are
// kept readable on the list's background.
class ListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    // The plan's verdict of an entry, as an int; nothing where there is no plan.
    static constexpr int VerdictRole = Qt::UserRole + 1;

    ListModel(const EntryList& entries, const ListColour& colour, QObject* parent = nullptr);

    // Shows the plan of the run made from `state`, or, while `plan` is null, the names the run
    // would give without the verdicts; both outlive the model.
    void showPlan(const RenameState& state, const RenamePlan* plan);
    // Adds to each entry's tooltip the time that placed its file, where `placements` has one;
    // it outlives the model.
    void showPlacements(const Placements& placements);
    // The palette of the list that shows the model, whose background the colours must suit.
    void followPalette(const QPalette& palette);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list is about to be rebuilt, and has been: entries came, went or moved.
    void beginRebuild();
    void endRebuild();
    // The texts, the mode or the entries in place (a preview) changed, or the plan was made
    // afresh: the names and marks shown follow. The count is unchanged.
    void planChanged();

private:
    const Verdict* verdictAt(int row) const;
    std::u16string_view fileName(std::size_t row) const;
    QString shownName(std::size_t row) const;
    QVariant foreground(std::size_t row) const;
    QVariant listColour() const;
    QString planTip(int row, const Verdict* verdict) const;
    QString toolTip(int row) const;

    const EntryList& m_entries;
    const ListColour& m_colour;
    const RenameState* m_state = nullptr;
    const RenamePlan* m_plan = nullptr;
    // Why the run would not start, as the state last told stands.
    std::optional<NoticeKind> m_refusal;
    const Placements* m_placements = nullptr;
    QColor m_background;
    QColor m_preview;
    QIcon m_unchangedMark;
};

} // namespace quorvane
