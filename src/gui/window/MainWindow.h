#pragma once

#include "core/filesystem/FileSystem.h"
#include "core/ports/Desktop.h"
#include "core/ports/PhotoDates.h"
#include "core/renaming/PlanWorker.h"
#include "core/renaming/RenamePlan.h"
#include "core/renaming/RenameRun.h"
#include "core/renaming/TimeStamps.h"
#include "core/state/ChosenOrder.h"
#include "core/state/RenameState.h"
#include "gui/window/ListModel.h"
#include "gui/window/NumberFormatDialog.h"

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvane {

class FindBox;
class ListModel;
class ListView;
class StatusBar;

// Form1: the one window. It owns the RenameState; each slot runs one core procedure on it and
// then shows what changed.
class MainWindow final : public QWidget {
    Q_OBJECT

public:
    // `clock` paces long work: when its progress shows. `photoDates` tells when photos were
    // taken.
    MainWindow(Desktop& desktop, FileSystem& fileSystem, PhotoDates& photoDates,
               const Clock& clock = SteadyClock(), QWidget* parent = nullptr);
    ~MainWindow() override;

    const RenameState& state() const { return m_state; }
    // The plan of the run as the chosen list shows it; empty while it is being worked out.
    const RenamePlan& plan() const { return m_plan; }
    // Whether the plan shown is the plan of the state as it is.
    bool planKnown() const { return m_planKnown; }
    // Plans of at most this many chosen entries are made at once, on the window's thread; a
    // larger one is worked out on a thread of its own while the window shows the names in view,
    // and its marks follow (planShown).
    static constexpr std::size_t plannedAtOnce = 20000;
    void setPlannedAtOnce(std::size_t entries) { m_plannedAtOnce = entries; }

    // Whether a run can be undone.
    bool canUndo() const;
    QString statusText() const;

    // The folders named when the program was started: the last folder among the paths loads
    // as a drop of them would load it. When none is a folder, the window stays as it was and
    // says why for the last path. Call it once the window is shown.
    void openFolders(const std::vector<std::u16string>& paths);

signals:
    // The plan of the state as it is now shows in the chosen list.
    void planShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void setTabOrderOfControls();

    void chooseFolder();
    void refreshFolder();
    // Loads FolderPath afresh and tells when it could not be read.
    void loadFolder();
    void runRename();
    void undoLastRun();
    void showListMenu(ListView* view, const QPoint& position);
    void sortChosen(ChosenOrder order);
    void reverseChosen();
    void moveChosenEntry(int from, int to);
    void chooseNumberFormat();
    bool numbersByTime() const;
    // With numbers by the time taken: reads the times of chosen files that have none yet (a
    // stop goes back to numbering by sequence), then makes the stamps afresh and, with
    // `preview`, the preview.
    void keepStampsCurrent(bool preview);
    void toggleSharedShotNumbers();
    void dropItems(const std::vector<std::u16string>& items);
    // The last folder among dropped or given paths; empty when there is none.
    std::u16string lastFolderAmong(const std::vector<std::u16string>& items);
    // Makes `folder` the chosen folder and loads it.
    void showFolder(const std::u16string& folder);
    void openStatusText();
    void newNameEdited(const QString& text);
    // The find or replace text, or a switch of the find box, changed: the pattern is compiled
    // once for the change.
    void findChanged();

    // One of the six moves, with the preview following the list's new order.
    void moveEntries(void (*move)(RenameState&));
    // Runs a move of the chosen entries, then the preview in the list's new order.
    template <typename Move> void moveThenPreview(Move&& move);
    // Reads the times of chosen files that have none yet, written in `format`, under the
    // progress of long work; false when stopped.
    bool readStamps(const NumberFormat& format);
    // The clocks the names by the time taken may be written on, the chosen files' times read.
    StampClocks stampClocks();
    // Two entries of 列表2 selected, the one with the focus first, unless their devices are
    // known to be one.
    std::optional<std::pair<std::size_t, std::size_t>> selectedPair() const;
    void correctDeviceClocks();
    void alignTimes(std::size_t reference, std::size_t other);
    // Sorts 列表2 and keeps, by file name, the time that placed each entry; false when stopped.
    bool sortAndPlace(ChosenOrder order, Progress* progress);
    // The tooltips' times and the order by the time taken no longer hold.
    void forgetPlacements();
    // After a device's correction: the order by the time taken and the preview follow.
    void followCorrections();
    class ListRebuild;
    // Runs one list operation and shows both lists afresh.
    template <typename Operation> void changeLists(Operation&& operation);
    template <typename Operation> void changeListsAcrossDialogs(Operation&& operation);
    // The state's selections in the views, and the plan made afresh.
    void showSelections();
    void showPlan();
    // The plan in hand no longer fits the state about to change: its marks go, and a plan being
    // worked out stops.
    void forgetPlan();
    void planArrived(std::uint64_t ticket, RenamePlan plan);
    // Waits, under the progress of long work, for the plan being worked out; false when stopped.
    bool awaitPlan();
    void showTexts();
    void takeSelection(const ListView* view, Selection& selection);
    void setStatusText(const std::u16string& text);
    // No exception may leave a slot: a failed operation is told, and the window shows the state.
    template <typename Handler> void handle(Handler&& handler) noexcept;
    void reportFailure() noexcept;

    Desktop& m_desktop;
    FileSystem& m_fileSystem;
    PhotoDates& m_photoDates;
    const Clock& m_clock;
    RenameState m_state;
    RenamePlan m_plan;
    std::optional<RenameReport> m_lastRun;
    // What placed each chosen file in the last sort by time, for its tooltip.
    Placements m_placements;
    // 列表2 is in the order of the times taken, as the last sort left it: corrections re-sort it.
    bool m_orderedByDateTaken = false;

    ListView* m_candidateView = nullptr; // List4
    ListView* m_chosenView = nullptr;    // List1
    ListModel* m_candidateModel = nullptr;
    ListModel* m_chosenModel = nullptr;
    QLineEdit* m_newName = nullptr;   // Text2
    QLineEdit* m_newSuffix = nullptr; // Text3
    QLineEdit* m_find = nullptr;      // Text4
    QLineEdit* m_replace = nullptr;   // Text5
    FindBox* m_findBox = nullptr;
    QRadioButton* m_prefixOption = nullptr;
    QRadioButton* m_suffixOption = nullptr;
    QRadioButton* m_replaceOption = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    StatusBar* m_statusBar = nullptr;
    bool m_showingLists = false;
    bool m_loaded = false;
    bool m_planKnown = true;
    std::size_t m_plannedAtOnce = plannedAtOnce;
    std::uint64_t m_planTicket = 0;
    PlanWorker m_planner; // last: its thread stops before the rest goes
};

} // namespace quorvane
