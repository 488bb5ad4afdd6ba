/*
 * Builds and runs the main window of a batch renamer: fixed-size controls placed in twips, two
 * list views whose ListModels read m_state, and text boxes and option buttons that write their
 * values back into m_state. Every user action goes through handle(), so an exception ends in
 * reportFailure() and never leaves a Qt slot. Any change to the lists goes through changeLists or
 * changeListsAcrossDialogs: they wrap the models in begin/endRebuild through ListRebuild, drop the
 * current plan, and afterwards restore the selections and plan again. A plan is made at once when
 * the chosen list has at most m_plannedAtOnce entries or when a run would be refused; otherwise
 * m_planner makes it on its own thread, and it comes back through a queued call matched by ticket.
 * Long work shows a ProgressDialogReporter, and undo keeps one RenameReport in m_lastRun.
 */
#include "gui/window/MainWindow.h"

#include "core/renaming/NameRules.h"
#include "core/renaming/RenameRun.h"
#include "core/state/DeviceClocks.h"
#include "core/state/FolderScan.h"
#include "core/state/HeldTimes.h"
#include "core/state/ListMoves.h"
#include "core/state/TimeInName.h"
#include "gui/window/AccessibleNames.h"
#include "gui/window/AppIcon.h"
#include "gui/window/ButtonKeys.h"
#include "gui/window/DeviceClockDialog.h"
#include "gui/window/FindBox.h"
#include "gui/window/ListModel.h"
#include "gui/window/ListView.h"
#include "gui/window/MarkDelegate.h"
#include "gui/window/NumberFormatDialog.h"
#include "gui/window/PlainToolTip.h"
#include "gui/window/ProgressDialogReporter.h"
#include "gui/window/StampFormat.h"
#include "gui/window/StatusBar.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolTip>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

// The layout is kept in twips, the unit it was designed in, and shown at 15 twips a pixel.
constexpr int twipsPerPixel = 15;

// Rounds to the nearest pixel by adding half a pixel's twips first (15 / 2 is 7): 642 twips give
// (642 + 7) / 15 = 43 pixels, where plain division would give 42.
constexpr int pixels(int twips)
{
    return (twips + twipsPerPixel / 2) / twipsPerPixel;
}

// Each of the four values is rounded on its own, so a rectangle's right edge can differ by a pixel
// from rounding left + width together.
QRect twipRect(int left, int top, int width, int height)
{
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

// At 15 twips a pixel the client area comes to 496 × 354 pixels.
constexpr int clientWidthTwips = 7440;
constexpr int clientHeightTwips = 5310;

// The move buttons' glyphs read best bold in a Song face; the others are CJK faces that Linux
// desktops have, so that "<<" and ">>" keep their weight and width there too.
QFont arrowFont()
{
    // Qt tries the families in the order given and uses the first one that is installed, so the
    // Song face wins wherever it exists.
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    font.setBold(true);
    return font;
}

// The object name set here is how connectControls and setTabOrderOfControls find the widget later,
// so a name changed here must change there too. The fixed size keeps the widget from growing or
// shrinking with its contents.
template <typename Widget> Widget* place(Widget* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    widget->setFixedSize(geometry.size());
    return widget;
}

// With autoDefault off, Qt does not make a button the default one just because it has the focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QRect& geometry)
{
    auto* result = place(new QPushButton(caption, parent), name, geometry);
    result->setAutoDefault(false);
    return result;
}

QLineEdit* textBox(QWidget* parent, const char* name, const QRect& geometry)
{
    return place(new QLineEdit(parent), name, geometry);
}

QGroupBox* frame(QWidget* parent, const char* name, const QRect& geometry)
{
    return place(new QGroupBox(parent), name, geometry);
}

// `selection` is an optional row index; an empty one, or one at or beyond the model's row count,
// clears the view's selection. ClearAndSelect leaves exactly one row selected, and scrollTo brings
// it into view. The selection-changed signals this causes are ignored by takeSelection while
// m_showingLists is set.
void showSelection(ListView* view, const ListModel* model, const Selection& selection)
{
    QItemSelectionModel* selectionModel = view->selectionModel();
    if (selection && *selection < static_cast<std::size_t>(model->rowCount())) {
        const QModelIndex index = model->index(static_cast<int>(*selection));
        selectionModel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
    } else {
        selectionModel->clearSelection();
    }
}

// setText emits textChanged, which runs the box's edit handler and replans, and it also moves the
// cursor; writing only a different value avoids both for a box that already shows the state.
void showText(QLineEdit* box, const std::u16string& text)
{
    const QString value = QString::fromStdU16String(text);
    if (box->text() != value)
        box->setText(value);
}

} // namespace

// The planner's callback runs on the planner's thread and must not touch the window; it posts
// planArrived to the window's thread instead.
MainWindow::MainWindow(Desktop& desktop, FileSystem& fileSystem, PhotoDates& photoDates,
                       const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_desktop(desktop), m_fileSystem(fileSystem), m_photoDates(photoDates), m_clock(clock),
      m_planner([this](std::uint64_t ticket, RenamePlan plan) {
          // Made on the planner's thread, shown on the window's.
          auto arrived = std::make_shared<RenamePlan>(std::move(plan));
          // The plan is moved into a shared_ptr so the posted lambda carries a pointer to it
          // rather than the plan itself; QueuedConnection makes planArrived run later from the
          // window's event loop.
          QMetaObject::invokeMethod(
              this, [this, ticket, arrived] { planArrived(ticket, std::move(*arrived)); },
              Qt::QueuedConnection);
      })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvane V4.0     By：Zarnoth"));
    setWindowIcon(AppIcon());
    // Fixes the client area at 496 × 354 pixels.
    setFixedSize(pixels(clientWidthTwips), pixels(clientHeightTwips));
    // The layout was drawn for 9-point text; a desktop's larger default would clip captions.
    QFont text = font();
    text.setPointSize(9);
    setFont(text);
    // The order matters: connectControls and setTabOrderOfControls look the widgets up by the
    // object names that buildControls gives them, so the controls must exist first.
    buildControls();
    connectControls();
    setTabOrderOfControls();
    LetEnterPressButtons(*this);
    NameControlsForScreenReaders(*this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    QGroupBox* lists = frame(this, "Frame2", twipRect(150, 30, 7155, 2625));
    m_candidateView = place(new ListView(lists), "List4", twipRect(180, 240, 2865, 2190));
    m_candidateView->setToolTip(tr("列表1：显示路径中的文件 <支持文件夹拖放>"));

    const QFont arrows = arrowFont();
    // A table of the six move buttons, one per row; their tops step down by 372 twips. Hints are
    // marked with QT_TR_NOOP and translated with tr() when the button is made; a null hint means
    // no tooltip.
    struct Mover {
        const char* name;
        const char* caption;
        int top;
        bool inArrowFont;
        const char* hint;
    };
    static constexpr Mover movers[] = {
        {"Command5", ">", 270, true, QT_TR_NOOP("文件单选")},
        {"Command4", ">>", 642, true, QT_TR_NOOP("文件全选")},
        {"Command6", "<", 1014, true, QT_TR_NOOP("单项去除")},
        {"Command7", "<<", 1386, true, QT_TR_NOOP("全部去除")},
        {"Command9", "↑", 1758, false, nullptr},
        {"Command10", "↓", 2130, false, nullptr},
    };
    // These buttons are not kept in members; connectControls finds each one by its name.
    for (const Mover& mover : movers) {
        QPushButton* moverButton = button(lists, mover.name, QString::fromUtf8(mover.caption),
                                          twipRect(3270, mover.top, 450, 280));
        if (mover.inArrowFont)
            moverButton->setFont(arrows);
        if (mover.hint != nullptr)
            moverButton->setToolTip(tr(mover.hint));
    }
    // Only the chosen list takes several rows at once; the candidate list keeps QListView's
    // default single selection.
    m_chosenView = place(new ListView(lists), "List1", twipRect(3960, 240, 3000, 2190));
    // Two entries of two devices are picked to set one device's clock by the other's.
    m_chosenView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_chosenView->setToolTip(tr("列表2：显示要更名及已更名的文件 <支持文件夹拖放>"));

    // Each model reads its list and colour from m_state. The chosen model is also given the plan
    // and the placements before its view receives it, so the first paint already shows them.
    m_candidateModel = new ListModel(m_state.CandidateList, m_state.CandidateColour, this);
    m_chosenModel = new ListModel(m_state.ChosenList, m_state.ChosenColour, this);
    m_chosenModel->showPlan(m_state, &m_plan);
    m_chosenModel->showPlacements(m_placements);
    m_candidateView->setModel(m_candidateModel);
    m_chosenView->setModel(m_chosenModel);
    m_chosenView->setItemDelegate(new MarkDelegate(m_chosenView));

    QGroupBox* actions = frame(this, "Frame1", twipRect(150, 2700, 7155, 2145));
    m_prefixOption = place(new QRadioButton(tr("修改前缀为"), actions), "Option1",
                           twipRect(240, 360, 1275, 350));
    m_newName = textBox(actions, "Text2", twipRect(1620, 360, 1800, 315));
    m_suffixOption = place(new QRadioButton(tr("修改后缀为"), actions), "Option2",
                           twipRect(3660, 360, 1245, 350));
    m_newSuffix = textBox(actions, "Text3", twipRect(5070, 360, 1800, 315));
    m_replaceOption = place(new QRadioButton(tr("将文件名中的字符"), actions), "Option3",
                            twipRect(240, 900, 1785, 350));
    m_find = textBox(actions, "Text4", twipRect(2160, 900, 1890, 315));
    place(new QLabel(tr("替换为"), actions), "Label1", twipRect(4230, 960, 615, 255));
    m_replace = textBox(actions, "Text5", twipRect(4950, 900, 1920, 315));
    // The FindBox works on both the find and the replace box and is what compileInto later reads
    // when the find text changes.
    m_findBox = new FindBox(m_find, m_replace, this);

    // The buttons' ids are RenameMode values cast to int, so idToggled's id can be cast straight
    // back in connectControls.
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->addButton(m_prefixOption, static_cast<int>(RenameMode::Prefix));
    m_modeGroup->addButton(m_suffixOption, static_cast<int>(RenameMode::Suffix));
    m_modeGroup->addButton(m_replaceOption, static_cast<int>(RenameMode::Replace));
    // This is checked before connectControls runs, so no handler fires for it and m_state is not
    // written.
    m_prefixOption->setChecked(true);

    button(actions, "Command1", tr("选择文件夹"), twipRect(240, 1470, 1470, 420));
    button(actions, "Command2", tr("刷新文件列表"), twipRect(1950, 1470, 1515, 420))
        ->setToolTip(tr("当路径中的文件改变时可更新到列表1"));
    button(actions, "Command8", tr("清空列表"), twipRect(3690, 1470, 1470, 420))
        ->setToolTip(tr("清空所有已操作的项目"));
    button(actions, "Command3", tr("执行"), twipRect(5400, 1470, 1470, 420))
        ->setToolTip(tr("执行更名操作"));

    // The status bar spans the full client width along the bottom edge.
    m_statusBar = place(new StatusBar(this), "StatusBar1", twipRect(0, 4950, 7440, 360));
}

// noexcept with a catch-all: whatever the handler throws ends in reportFailure, so no exception
// ever leaves a Qt slot or event handler that calls this.
template <typename Handler> void MainWindow::handle(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        reportFailure();
    }
}

// Both lists are rebuilt between the guard's start and end, as Qt's model contract asks; the
// views' selection changes in between are the window's own, not the user's.
class MainWindow::ListRebuild {
public:
    // forgetPlan comes first: it zeroes the ticket, so a plan already queued from before the
    // change is dropped in planArrived instead of being shown against rebuilt lists.
    // m_showingLists makes takeSelection ignore the selection changes that the model resets cause.
    explicit ListRebuild(MainWindow& window) : m_window(window)
    {
        m_window.forgetPlan();
        m_window.m_showingLists = true;
        m_window.m_candidateModel->beginRebuild();
        m_window.m_chosenModel->beginRebuild();
    }
    // Runs also when the operation throws, so the models always leave their reset. showSelections
    // then puts the state's selections back on the views and plans again.
    ~ListRebuild()
    {
        m_window.m_candidateModel->endRebuild();
        m_window.m_chosenModel->endRebuild();
        m_window.m_showingLists = false;
        m_window.showSelections();
    }
    // A guard that ran twice would end each model's rebuild twice.
    ListRebuild(const ListRebuild&) = delete;
    ListRebuild& operator=(const ListRebuild&) = delete;

private:
    MainWindow& m_window;
};

// The guard's lifetime brackets the operation: the models are in their reset for exactly as long
// as it runs.
template <typename Operation> void MainWindow::changeLists(Operation&& operation)
{
    const ListRebuild rebuild(*this);
    operation();
}

// The operation runs with the models out of their reset; the empty changeLists afterwards resets
// both lists so they show what the operation left, and restores selections and the plan.
template <typename Operation> void MainWindow::changeListsAcrossDialogs(Operation&& operation)
{
    // A modal dialog runs inside the operation and repaints the lists, so they may not stay
    // in a reset until it ends: they are told afterwards.
    forgetPlan();
    operation();
    changeLists([] {});
}

// Takes any RenameState move that needs nothing but the state, such as the button moves and
// ReverseChosen.
void MainWindow::moveEntries(void (*move)(RenameState&))
{
    moveThenPreview([this, move] { move(m_state); });
}

// Any manual move breaks an order by time taken, so the flag is cleared, though the placements
// stay. When numbering by time, the preview is left to keepStampsCurrent after the rebuild, since
// reading times can show a progress dialog.
template <typename Move> void MainWindow::moveThenPreview(Move&& move)
{
    m_orderedByDateTaken = false;
    // Names from the time taken read the times of files new to 列表2 first, which may show
    // the progress of long work: no dialog may show while the lists are being rebuilt.
    const bool byTime = numbersByTime();
    changeLists([this, &move, byTime] {
        move();
        if (!byTime)
            PreviewAfterMove(m_state, PreviewTiming::Later);
    });
    if (byTime)
        keepStampsCurrent(true);
}

bool MainWindow::numbersByTime() const
{
    return m_state.Numbering.kind == NumberingKind::TimeTaken;
}

// readStamps returning false (stopped or failed) drops numbering back to Sequence and rederives
// the shots. `preview` is true after moves, sorts and corrections, false after a run or undo,
// where only the stamps are derived again.
void MainWindow::keepStampsCurrent(bool preview)
{
    changeListsAcrossDialogs([this, preview] {
        if (!readStamps(m_state.Numbering)) {
            m_state.Numbering.kind = NumberingKind::Sequence;
            DeriveShots(m_state);
        }
        if (preview)
            PreviewAfterMove(m_state);
        else
            DeriveStamps(m_state);
    });
}

// The progress dialog lives only for this call; the stamp writer is built from the format's own
// time format, which may differ from the one in m_state while a dialog is open.
bool MainWindow::readStamps(const NumberFormat& format)
{
    ProgressDialogReporter progress(this, m_clock);
    return ReadStamps(m_state, m_fileSystem, m_photoDates, format,
                      StampWriterFor(QString::fromStdU16String(format.timeFormat)), &progress);
}

// By the time this runs, any ListRebuild inside the failed operation has already ended during
// unwinding. The lists and text boxes are redrawn from m_state as the operation left it; a second
// failure here is swallowed because this is already inside handle's catch.
void MainWindow::reportFailure() noexcept
{
    // Whatever the operation left behind is what the window must show.
    try {
        changeLists([] {});
        showTexts();
        m_desktop.ShowNotice({NoticeKind::OperationFailed, {}, {}});
    } catch (...) {
    }
}

void MainWindow::connectControls()
{
    // The generic lambda copies each operation into the click slot, so every button gets its own
    // handler type.
    const auto onClick = [this](const char* name, auto operation) {
        auto* target = findChild<QPushButton*>(QString::fromLatin1(name));
        connect(target, &QPushButton::clicked, this, [this, operation] { handle(operation); });
    };
    onClick("Command1", [this] { chooseFolder(); });
    onClick("Command2", [this] { refreshFolder(); });
    onClick("Command3", [this] { runRename(); });
    onClick("Command4", [this] { moveEntries(&MoveAllToChosen); });
    onClick("Command5", [this] { moveEntries(&MoveSelectedToChosen); });
    onClick("Command6", [this] { moveEntries(&MoveSelectedToCandidates); });
    onClick("Command7", [this] { moveEntries(&MoveAllToCandidates); });
    // Placements are dropped before the clear; showTexts afterwards writes into the boxes whatever
    // ClearAll left in m_state.
    onClick("Command8", [this] {
        forgetPlacements();
        changeLists([this] { ClearAll(m_state); });
        showTexts();
    });
    onClick("Command9", [this] { moveEntries(&MoveSelectedUp); });
    onClick("Command10", [this] { moveEntries(&MoveSelectedDown); });

    // The new-name box has its own handler because newNameEdited skips unchanged text and defers
    // the name preview. Capturing `text` by reference holds because handle runs the lambda before
    // the slot returns.
    connect(m_newName, &QLineEdit::textChanged, this,
            [this](const QString& text) { handle([this, &text] { newNameEdited(text); }); });
    // The pointer to member picks which RenameState field the box writes; here only the suffix box
    // uses it.
    const auto onEdit = [this](QLineEdit* box, std::u16string RenameState::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            handle([this, field, &text] {
                m_state.*field = text.toStdU16String();
                showPlan();
            });
        });
    };
    onEdit(m_newSuffix, &RenameState::NewSuffixText);
    // Find and replace edits go through findChanged, so the FindBox compiles both into m_state
    // before planning.
    const auto onFindEdit = [this](QLineEdit* box, std::u16string RenameState::*field) {
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            handle([this, field, &text] {
                m_state.*field = text.toStdU16String();
                findChanged();
            });
        });
    };
    onFindEdit(m_find, &RenameState::FindText);
    onFindEdit(m_replace, &RenameState::ReplaceText);
    // A switch from the FindBox recompiles the same way as an edit.
    connect(m_findBox, &FindBox::switched, this, [this] { handle([this] { findChanged(); }); });
    // idToggled fires for the button turned off as well as the one turned on; acting only on
    // `checked` writes the mode and replans once per change.
    connect(m_modeGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        handle([this, id, checked] {
            if (checked) {
                m_state.RenameMode = static_cast<RenameMode>(id);
                showPlan();
            }
        });
    });

    // Ctrl+Z undoes the last run; a focused text box keeps it for its own typing.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [this] { handle([this] { undoLastRun(); }); });

    // A user's selection change is copied into the state's Selection; during a rebuild
    // takeSelection ignores it.
    connect(
        m_candidateView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { handle([this] { takeSelection(m_candidateView, m_state.CandidateSelection); }); });
    connect(m_chosenView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { handle([this] { takeSelection(m_chosenView, m_state.ChosenSelection); }); });
    // Drops on either list load the same folder; the list they land on makes no difference.
    for (ListView* view : {m_candidateView, m_chosenView}) {
        connect(view, &ListView::itemsDropped, this,
                [this](const std::vector<std::u16string>& items) {
                    handle([this, &items] { dropItems(items); });
                });
    }
    // Only the chosen list is reorderable, so only it emits rowMoved.
    m_chosenView->setReorderable(true);
    connect(m_chosenView, &ListView::rowMoved, this,
            [this](int from, int to) { handle([this, from, to] { moveChosenEntry(from, to); }); });
    // The menu handler is not wrapped in handle itself: showListMenu wraps each chosen operation
    // when it runs.
    for (ListView* view : {m_candidateView, m_chosenView}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& position) { showListMenu(view, position); });
    }
    connect(m_statusBar, &StatusBar::clicked, this,
            [this] { handle([this] { openStatusText(); }); });
}

// Tab moves through the names in this order; setTabOrder is called for each neighbouring pair, and
// the first button then takes the focus.
void MainWindow::setTabOrderOfControls()
{
    static constexpr const char* order[] = {
        "Command1", "Command3", "Text2",    "Text3",    "List1",     "List4",    "Command8",
        "Text4",    "Text5",    "Option1",  "Option2",  "Option3",   "Command2", "Command7",
        "Command6", "Command5", "Command4", "Command9", "Command10",
    };
    QWidget* previous = nullptr;
    for (const char* name : order) {
        auto* next = findChild<QWidget*>(QString::fromLatin1(name));
        if (previous != nullptr)
            setTabOrder(previous, next);
        previous = next;
    }
    findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
}

QString MainWindow::statusText() const
{
    return m_statusBar->statusText();
}

// showEvent also fires when a minimized window is restored; m_loaded limits the credit line to the
// first show.
void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        handle([this] { m_statusBar->setStatusText(CreditLine()); });
    }
}

// A cancelled browse clears FolderPath, so Command2 then asks for a folder first, while the lists
// keep what they showed.
void MainWindow::chooseFolder()
{
    std::optional<std::u16string> folder =
        m_desktop.BrowseForFolder(tr("请选择文件夹路径：").toStdU16String());
    if (!folder) {
        m_state.FolderPath.clear();
        return;
    }
    m_state.FolderPath = std::move(*folder);
    setStatusText(m_state.FolderPath);
    loadFolder();
}

void MainWindow::refreshFolder()
{
    if (m_state.FolderPath.empty()) {
        m_desktop.ShowNotice({NoticeKind::ChooseFolderFirst, {}, {}});
        return;
    }
    loadFolder();
}

// Two steps: StartLoad runs inside a reset so the lists show their emptied state; the scan then
// runs outside one, with its progress dialog, and the closing reset shows what it found. The
// notice comes only after the lists are shown.
void MainWindow::loadFolder()
{
    // The lists are emptied and shown so before the scan, which may repaint them while it runs.
    forgetPlacements();
    changeLists([this] { StartLoad(m_state); });
    std::error_code error;
    changeListsAcrossDialogs([this, &error] {
        ProgressDialogReporter progress(this, m_clock);
        error = ScanFolder(m_state, m_fileSystem, &progress);
    });
    // Silence would read as an empty folder.
    if (error)
        m_desktop.ShowNotice({NoticeKind::FolderUnreadable, m_state.FolderPath, error});
}

// awaitPlan returns false when the user stops the wait, and then nothing runs. A report with ran
// false leaves m_lastRun and the placements as they were.
void MainWindow::runRename()
{
    if (!awaitPlan())
        return;
    changeListsAcrossDialogs([this] {
        ProgressDialogReporter progress(this, m_clock);
        RenameReport report = RunRename(m_state, m_fileSystem, m_desktop, &progress);
        if (!report.ran)
            return;
        forgetPlacements(); // the names they were kept by are gone
        FollowRenames(m_state, report);
        // One level of undo: the newest run that renamed something, or nothing.
        if (report.count(RenameOutcome::Renamed) > 0)
            m_lastRun = std::move(report);
        else
            m_lastRun.reset();
    });
    // The refresh chose every file of the folder.
    if (numbersByTime())
        keepStampsCurrent(false);
}

// With no last run an empty, default-constructed report is passed. Whatever LeftToUndo reports as
// still undone becomes the new last run, so a second Ctrl+Z can go on with it; the status bar
// returns to the folder path.
void MainWindow::undoLastRun()
{
    changeListsAcrossDialogs([this] {
        static const RenameReport none;
        const RenameReport& lastRun = m_lastRun ? *m_lastRun : none;
        ProgressDialogReporter progress(this, m_clock);
        const RenameReport report =
            UndoLastRun(m_state, m_fileSystem, m_desktop, lastRun, &progress);
        if (!report.ran)
            return;
        forgetPlacements();
        FollowRenames(m_state, report);
        // A stopped undo leaves the renames it did not reach to undo still.
        RenameReport left = LeftToUndo(lastRun, report);
        if (left.ran)
            m_lastRun = std::move(left);
        else
            m_lastRun.reset();
        setStatusText(m_state.FolderPath);
    });
    if (numbersByTime())
        keepStampsCurrent(false);
}

bool MainWindow::canUndo() const
{
    return m_lastRun.has_value();
}

// Each action is paired with its operation and the operations run only after exec returns. `pair`
// is read when the menu opens and copied into the align action, which is enabled only when it has
// a value, so pair->first is never reached on an empty optional.
void MainWindow::showListMenu(ListView* view, const QPoint& position)
{
    QMenu menu(view);
    menu.setObjectName(QStringLiteral("ListMenu"));
    // What each entry does runs after the menu has closed, as a click's handler.
    std::vector<std::pair<QAction*, std::function<void()>>> entries;
    const auto add = [&entries](QMenu* into, const char* name, const QString& text,
                                std::function<void()> operation) {
        QAction* action = into->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        entries.emplace_back(action, std::move(operation));
        return action;
    };
    add(&menu, "UndoLastRun", tr("撤销上次更名"), [this] { undoLastRun(); })->setEnabled(canUndo());
    if (view == m_chosenView) {
        // The order of the chosen files, which the running numbers follow.
        menu.addSeparator();
        QMenu* sort = menu.addMenu(tr("排序方式"));
        sort->setObjectName(QStringLiteral("SortMenu"));
        sort->setEnabled(!m_state.ChosenList.empty());
        add(sort, "SortByDateTaken", tr("拍摄日期"),
            [this] { sortChosen(ChosenOrder::DateTaken); });
        add(sort, "SortByModified", tr("修改日期"), [this] { sortChosen(ChosenOrder::Modified); });
        add(sort, "SortByName", tr("名称"), [this] { sortChosen(ChosenOrder::Name); });
        sort->addSeparator();
        add(sort, "SortReversed", tr("倒序"), [this] { reverseChosen(); });
        add(&menu, "NumberFormatAction", tr("编号格式…"), [this] { chooseNumberFormat(); });
        QAction* shared = add(&menu, "ShareShotNumbers", tr("同名文件共用编号"),
                              [this] { toggleSharedShotNumbers(); });
        shared->setCheckable(true);
        shared->setChecked(m_state.ShareShotNumbers);
        add(&menu, "CorrectDeviceClocks", tr("校正设备时间…"), [this] {
            correctDeviceClocks();
        })->setEnabled(!m_state.ChosenList.empty());
        const std::optional<std::pair<std::size_t, std::size_t>> pair = selectedPair();
        add(&menu, "AlignSelectedTimes", tr("对齐所选两项的时间"), [this, pair] {
            alignTimes(pair->first, pair->second);
        })->setEnabled(pair.has_value());
    }
    // exec returns null when the menu is dismissed; then no operation runs.
    QAction* chosen = menu.exec(view->viewport()->mapToGlobal(position));
    for (const auto& [action, operation] : entries) {
        if (action == chosen && chosen != nullptr)
            handle(operation);
    }
}

// sortAndPlace returns false when the sort is stopped or fails, and the lists then show the
// unchanged order. When numbering by time, the preview waits for keepStampsCurrent after the
// reset.
void MainWindow::sortChosen(ChosenOrder order)
{
    changeListsAcrossDialogs([this, order] {
        ProgressDialogReporter progress(this, m_clock);
        if (!sortAndPlace(order, &progress))
            return;
        if (!numbersByTime())
            PreviewAfterMove(m_state);
    });
    if (numbersByTime())
        keepStampsCurrent(true);
}

// The preview is not called here: the rebuild's end replans through showSelections.
void MainWindow::toggleSharedShotNumbers()
{
    changeLists([this] { SetShareShotNumbers(m_state, !m_state.ShareShotNumbers); });
}

void MainWindow::reverseChosen()
{
    moveEntries(&ReverseChosen);
}

// The view's int rows are cast to indices into the chosen list.
void MainWindow::moveChosenEntry(int from, int to)
{
    moveThenPreview(
        [this, from, to] { MoveChosenEntry(m_state, std::size_t(from), std::size_t(to)); });
}

// `first` reads the first chosen file's time only when a time-based example is asked for, and
// caches it in firstTime for later calls. A time already held in m_state.Stamps is used without
// reading; with no chosen files or an unknown time, a fixed wall-clock time stands in for the
// example.
void MainWindow::chooseNumberFormat()
{
    // The first chosen file's time shows in the example: that one file is read, once.
    std::optional<FileStamp> firstTime;
    const auto first = [this, &firstTime]() -> const FileStamp& {
        if (!firstTime) {
            firstTime.emplace();
            if (!m_state.OldPathList.empty()) {
                TimeTakenReader reader(m_photoDates);
                const auto held = m_state.Stamps.find(m_state.OldPathList.name(0));
                *firstTime =
                    held != m_state.Stamps.end()
                        ? held->second
                        : ReadFileStamp(m_state.OldPathList[0], m_fileSystem, m_photoDates, reader);
            }
            if (!firstTime->known) // an example all the same
                firstTime->wallClock =
                    std::chrono::local_days(std::chrono::year(2024) / std::chrono::May / 1) +
                    std::chrono::hours(18) + std::chrono::minutes(10);
        }
        return *firstTime;
    };
#ifdef Q_OS_WIN
    const bool windowsNames = true;
#else
    const bool windowsNames = m_state.Naming.windowsNames;
#endif
    // For a Sequence format the example is row 0's name by number. For a time format it is row 0's
    // name with the written stamp, plus whatever StampProblem finds in that stamp. The dialog can
    // call stampClocks to learn about device clocks.
    NumberFormatDialog dialog(
        m_state.Numbering,
        [this, &first, windowsNames](const NumberFormat& format) {
            if (format.kind == NumberingKind::Sequence)
                return NumberExample{QString::fromStdU16String(PrefixName(m_state, 0, format)), {}};
            const QString stamp = WriteStamp(StampTimeOf(m_state, m_photoDates, first(), format),
                                             QString::fromStdU16String(format.timeFormat));
            return NumberExample{
                QString::fromStdU16String(StampedName(m_state, 0, stamp.toStdU16String())),
                StampProblem(stamp, windowsNames)};
        },
        [this] { return stampClocks(); }, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    NumberFormat format = dialog.format();
    // A Sequence format reads no files, so one plain rebuild is enough; a time format first reads
    // every stamp under a progress dialog and falls back to Sequence if that read is stopped.
    if (format.kind == NumberingKind::Sequence) {
        changeLists([this, &format] { SetNumberFormat(m_state, format); });
        return;
    }
    changeListsAcrossDialogs([this, &format] {
        // 停止 keeps the numbers by sequence.
        if (!readStamps(format))
            format.kind = NumberingKind::Sequence;
        SetNumberFormat(m_state, format);
    });
}

// Keeps the last item that is a folder: for items {a.jpg, D1, D2} it returns D2. It returns an
// empty string when none is a folder or none can be read.
std::u16string MainWindow::lastFolderAmong(const std::vector<std::u16string>& items)
{
    // Files and vanished items are passed over.
    std::u16string folder;
    for (const std::u16string& item : items) {
        const std::optional<PathAttributes> attributes = m_fileSystem.attributes(item);
        if (attributes && attributes->directory)
            folder = item;
    }
    return folder;
}

// complete is false when the read was stopped. computer is the difference between what
// onLocalWallClock gives for now and now itself, floored to whole minutes: a result 8 hours after
// now gives 480 minutes. seen holds each zone of a stamp with a time taken, once, in the set's
// sorted order.
StampClocks MainWindow::stampClocks()
{
    // Read once, under the progress of long work; stopped, what was read tells what it can.
    StampClocks clocks;
    {
        ProgressDialogReporter progress(this, m_clock);
        clocks.complete = ReadHeldTimes(m_state, m_fileSystem, m_photoDates, &progress);
    }
    const auto now =
        std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    clocks.computer = std::chrono::floor<std::chrono::minutes>(
        m_photoDates.onLocalWallClock(FileTime{now}).time_since_epoch() - now.time_since_epoch());
    std::set<ZoneOffset> seen;
    for (std::size_t i = 0; i < m_state.OldPathList.size(); ++i) {
        const auto held = m_state.Stamps.find(m_state.OldPathList.name(i));
        if (held != m_state.Stamps.end() && held->second.taken && held->second.zone)
            seen.insert(*held->second.zone);
    }
    clocks.seen.assign(seen.begin(), seen.end());
    clocks.order = StampsAgainstTimeline(m_state);
    return clocks;
}

// Needs exactly two selected rows with the focus on one of them; the focused one becomes the
// reference. If either device is still unknown the pair is offered, and the times are read when
// the action runs.
std::optional<std::pair<std::size_t, std::size_t>> MainWindow::selectedPair() const
{
    // The entry with the focus is the reference; the other's device is set right.
    const QModelIndexList rows = m_chosenView->selectionModel()->selectedRows();
    const QModelIndex current = m_chosenView->currentIndex();
    if (rows.size() != 2 || !current.isValid() || !rows.contains(current))
        return std::nullopt;
    const auto reference = static_cast<std::size_t>(current.row());
    const auto other = static_cast<std::size_t>((rows[0] == current ? rows[1] : rows[0]).row());
    const std::optional<std::u16string> one = DeviceAt(m_state, reference);
    const std::optional<std::u16string> two = DeviceAt(m_state, other);
    // Times not read yet are read when asked; two of one device never align.
    if (one && two && *one == *two)
        return std::nullopt;
    return std::pair{reference, other};
}

// If reading the held times is stopped, nothing changes. Every device the dialog showed loses its
// old correction before the dialog's are written, so a device cleared in the dialog ends
// uncorrected while corrections of devices not listed stay.
void MainWindow::correctDeviceClocks()
{
    changeListsAcrossDialogs([this] {
        {
            ProgressDialogReporter progress(this, m_clock);
            if (!ReadHeldTimes(m_state, m_fileSystem, m_photoDates, &progress))
                return;
        }
        const std::vector<DeviceSummary> devices = SummarizeDevices(m_state);
        DeviceClockDialog dialog(devices, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        for (const DeviceSummary& device : devices)
            m_state.Corrections.erase(device.key);
        for (auto& [key, correction] : dialog.corrections())
            m_state.Corrections[key] = correction;
        followCorrections();
    });
    if (numbersByTime())
        keepStampsCurrent(true);
}

// The message is collected inside the operation and shown only after the lists and stamps are
// current. A stopped read leaves it empty and shows nothing.
void MainWindow::alignTimes(std::size_t reference, std::size_t other)
{
    QString said;
    changeListsAcrossDialogs([this, reference, other, &said] {
        {
            ProgressDialogReporter progress(this, m_clock);
            if (!ReadHeldTimes(m_state, m_fileSystem, m_photoDates, &progress))
                return;
        }
        const std::optional<Alignment> aligned = AlignDevices(m_state, reference, other);
        if (!aligned) {
            said = tr("这两项无法对齐：须是两台设备拍摄、读得出拍摄时间的文件");
            return;
        }
        for (const DeviceSummary& device : SummarizeDevices(m_state)) {
            if (device.key == aligned->key)
                said = AlignedText(device, aligned->correction);
        }
        followCorrections();
    });
    if (numbersByTime())
        keepStampsCurrent(true);
    // Said where the user looks, and gone with the next move of the pointer.
    if (!said.isEmpty())
        QToolTip::showText(m_chosenView->mapToGlobal(QPoint(0, 0)), PlainToolTip(said),
                           m_chosenView);
}

// placedBy runs parallel to the sorted OldPathList; each entry with a value is kept by file name
// in m_placements. On failure, false comes back with the old placements and order flag untouched.
bool MainWindow::sortAndPlace(ChosenOrder order, Progress* progress)
{
    std::vector<std::optional<PlacedBy>> placedBy;
    if (!SortChosen(m_state, order, m_fileSystem, m_photoDates, progress, &placedBy))
        return false;
    forgetPlacements();
    m_orderedByDateTaken = order == ChosenOrder::DateTaken;
    for (std::size_t i = 0; i < placedBy.size(); ++i) {
        if (placedBy[i])
            m_placements.emplace(m_state.OldPathList.name(i), *placedBy[i]);
    }
    return true;
}

void MainWindow::forgetPlacements()
{
    m_placements.clear();
    m_orderedByDateTaken = false;
}

// The re-sort runs without a progress reporter, so no dialog shows. When numbering by time, the
// preview is left to the caller's keepStampsCurrent.
void MainWindow::followCorrections()
{
    // A list in the order of the times taken takes the corrected order.
    if (m_orderedByDateTaken)
        sortAndPlace(ChosenOrder::DateTaken, nullptr);
    if (!numbersByTime())
        PreviewAfterMove(m_state);
}

void MainWindow::showFolder(const std::u16string& folder)
{
    m_state.FolderPath = folder;
    setStatusText(folder);
    loadFolder();
}

void MainWindow::dropItems(const std::vector<std::u16string>& items)
{
    showFolder(lastFolderAmong(items));
}

// Called from outside any slot, so it wraps itself in handle. An empty list does nothing. If no
// path reads as a folder, listing the last one either yields the error to show or, if it lists,
// opens it anyway.
void MainWindow::openFolders(const std::vector<std::u16string>& paths)
{
    handle([this, &paths] {
        if (paths.empty())
            return;
        if (const std::u16string folder = lastFolderAmong(paths); !folder.empty()) {
            showFolder(folder);
            return;
        }
        // Listing the path gives the reason: not a folder, missing, refused.
        const std::u16string& path = paths.back();
        std::vector<FolderEntry> entries;
        const std::error_code error = m_fileSystem.listFolder(path, entries);
        if (error) {
            m_desktop.ShowNotice({NoticeKind::FolderUnreadable, path, error});
            return;
        }
        // It could be listed after all: a folder whose attributes could not be read.
        showFolder(path);
    });
}

void MainWindow::openStatusText()
{
    // A launch that fails leaves nothing to undo; the click simply opens nothing.
    m_desktop.LaunchCommand(StatusCommand(statusText()).toStdU16String());
}

// An edit that leaves the text as it stood does not replan.
void MainWindow::newNameEdited(const QString& text)
{
    std::u16string value = text.toStdU16String();
    if (value == m_state.NewNameText)
        return;
    m_state.NewNameText = std::move(value);
    // The names in view are made as they are painted; the list is written with the plan.
    DeferNamePreview(m_state);
    showPlan();
}

void MainWindow::findChanged()
{
    m_findBox->compileInto(m_state);
    showPlan();
}

// The old m_showingLists value is saved and put back, so the flag stays set while the views'
// selections change here and returns to what the caller had. The plan is made afresh after the
// selections are in place.
void MainWindow::showSelections()
{
    const bool showing = m_showingLists;
    m_showingLists = true;
    showSelection(m_candidateView, m_candidateModel, m_state.CandidateSelection);
    showSelection(m_chosenView, m_chosenModel, m_state.ChosenSelection);
    m_showingLists = showing;
    showPlan();
}

// forgetPlan first stops any plan in progress. A refused run or a list of at most m_plannedAtOnce
// entries is planned here and shown at once; a longer list gets a ticket, and planShown then waits
// for planArrived.
void MainWindow::showPlan()
{
    forgetPlan();
    if (const bool refused = RunRefusal(m_state).has_value();
        refused || m_state.ChosenList.size() <= m_plannedAtOnce) {
        // A refused run renames nothing: an owed preview may stay owed.
        if (!refused)
            SettleNamePreview(m_state);
        m_plan = PlanRename(m_state);
        m_planKnown = true;
        m_chosenModel->showPlan(m_state, &m_plan);
    } else {
        m_planTicket = m_planner.start(PlanInputOf(m_state));
    }
    m_chosenModel->planChanged(); // names and marks in one repaint
    if (m_planKnown)
        emit planShown();
}

// A ticket of 0 means no plan is awaited, so any plan already posted by the planner is dropped on
// arrival.
void MainWindow::forgetPlan()
{
    m_planner.stop();
    m_planTicket = 0;
    m_plan = RenamePlan();
    m_planKnown = false;
    m_chosenModel->showPlan(m_state, nullptr);
}

// Only the plan for the newest ticket is taken; the ticket is then zeroed. When a preview is
// pending it receives the planned names before they are released from the plan.
void MainWindow::planArrived(std::uint64_t ticket, RenamePlan plan)
{
    if (ticket != m_planTicket)
        return; // the state has changed since
    m_planTicket = 0;
    if (m_state.PreviewPending)
        TakeNamePreview(m_state, std::move(plan.newNames));
    plan.newNames.release(); // the names are made as they are shown
    m_plan = std::move(plan);
    m_planKnown = true;
    m_chosenModel->showPlan(m_state, &m_plan);
    m_chosenModel->planChanged();
    emit planShown();
}

// Returns true at once when the plan is known or none is awaited. Otherwise it waits in 20 ms
// slices and asks the progress dialog each time whether to go on; a stop returns false and nothing
// runs.
bool MainWindow::awaitPlan()
{
    if (m_planKnown || m_planTicket == 0)
        return true;
    {
        ProgressDialogReporter progress(this, m_clock);
        progress.begin(LongWork::Rename, m_state.ChosenList.size());
        constexpr std::chrono::milliseconds slice(20);
        while (!m_planner.waitFor(slice)) {
            if (!progress.keepGoing(0)) {
                progress.end();
                return false;
            }
        }
        progress.end();
    }
    // The plan waits in the window's queue: it shows before the run starts.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!m_planKnown)
        showPlan();
    return true;
}

// Checking the mode's option button emits idToggled when it changes, which writes the same mode
// back and replans.
void MainWindow::showTexts()
{
    showText(m_newName, m_state.NewNameText);
    showText(m_newSuffix, m_state.NewSuffixText);
    showText(m_find, m_state.FindText);
    showText(m_replace, m_state.ReplaceText);
    if (QAbstractButton* option = m_modeGroup->button(static_cast<int>(m_state.RenameMode)))
        option->setChecked(true);
}

// Example: rows 2 and 5 selected with the focus on 5 gives 5; with the focus on an unselected row
// 3, the first row that selectedRows lists is used; no selected rows empties the selection.
void MainWindow::takeSelection(const ListView* view, Selection& selection)
{
    if (m_showingLists)
        return;
    // Of several selected entries, the one with the focus is the list's selection.
    const QModelIndex current = view->currentIndex();
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    if (current.isValid() && view->selectionModel()->isSelected(current))
        selection = static_cast<std::size_t>(current.row());
    else if (rows.isEmpty())
        selection.reset();
    else
        selection = static_cast<std::size_t>(rows.first().row());
}

void MainWindow::setStatusText(const std::u16string& text)
{
    m_statusBar->setStatusText(QString::fromStdU16String(text));
}

} // namespace quorvane
