#pragma once

#include "core/filesystem/NativeFileSystem.h"
#include "gui/window/MainWindow.h"
#include "gui/wording/Wording.h"
#include "support/FakeDesktop.h"
#include "support/FakePhotoDates.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <initializer_list>
#include <memory>

namespace quorvane {

// What a screen reader reads of a list: each row's accessible name (or another of its texts).
// Offscreen no reader is attached to keep Qt's accessible list in step with a reset model, so
// every reading starts with a fresh one, as a reader that has just attached would.
inline QStringList ReadAloud(QAbstractItemView* list, QAccessible::Text text = QAccessible::Name)
{
    if (QAccessibleInterface* stale = QAccessible::queryAccessibleInterface(list))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(stale));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    QAccessibleTableInterface* table =
        accessible != nullptr ? accessible->tableInterface() : nullptr;
    if (table == nullptr)
        return {QStringLiteral("<no accessible list>")};
    QStringList result;
    for (int row = 0; row < table->rowCount(); ++row) {
        QAccessibleInterface* cell = table->cellAt(row, 0);
        result << (cell != nullptr ? cell->text(text) : QStringLiteral("<none>"));
    }
    return result;
}

// A tooltip laid out as QToolTip lays it out: as rich text where Qt takes it for rich text,
// else as plain text. It notes every resource (an image) the layout asks for, and loads none.
class ShownTip final : public QTextDocument {
public:
    explicit ShownTip(const QString& tip)
    {
        if (Qt::mightBeRichText(tip))
            setHtml(tip);
        else
            setPlainText(tip);
        size(); // lays it out, images and all
    }

    // What the user reads.
    QString text() const { return toPlainText(); }

    // Whether every character shows in the tip's own font and colour.
    bool unstyled() const
    {
        for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
            for (auto part = block.begin(); !part.atEnd(); ++part) {
                if (!part.fragment().charFormat().properties().isEmpty())
                    return false;
            }
        }
        return true;
    }

    QStringList asked;

protected:
    QVariant loadResource(int, const QUrl& name) override
    {
        asked << name.toString();
        return {};
    }
};

// What the user reads in a tooltip.
inline QString TipText(const QString& tip)
{
    return ShownTip(tip).text();
}

// The real window with a scripted desktop, shown, with both models under watch. Its clock
// moves only when the test (or a slow fake) moves it.
class WindowHarness {
public:
    // Without `dates` the window reads dates taken from `photoDates`, which the test fills.
    explicit WindowHarness(FileSystem& fileSystem, bool shown = true, PhotoDates* dates = nullptr)
        : window(desktop, fileSystem, dates != nullptr ? *dates : photoDates, clock)
    {
        desktop.wordNotice = [](const Notice& notice) {
            return NoticeText(notice).toStdU16String();
        };
        desktop.wordQuestion = [](const Question& question) {
            return QuestionText(question).toStdU16String();
        };
        desktop.questionTitle = QuestionTitle().toStdU16String();
        if (shown)
            window.show();
        m_candidateTester = std::make_unique<QAbstractItemModelTester>(
            view("List4")->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_chosenTester = std::make_unique<QAbstractItemModelTester>(
            view("List1")->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    template <typename Widget = QWidget> Widget* get(const char* name)
    {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        if (widget == nullptr)
            qFatal("no control %s", name);
        return widget;
    }

    QListView* view(const char* name) { return get<QListView>(name); }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }

    void click(const char* name) { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }

    QStringList entries(const char* list)
    {
        QStringList result;
        QAbstractItemModel* model = view(list)->model();
        QListView* shown = view(list);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            // The view must know the entry too, not only the model.
            if (shown->indexAt(shown->visualRect(index).center()) != index)
                return {QStringLiteral("<view out of step at row %1>").arg(row)};
            result << index.data().toString();
        }
        return result;
    }

    QColor colourOf(const char* list, int row)
    {
        return view(list)->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    }

    int selectedRow(const char* list)
    {
        const QModelIndexList rows = view(list)->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.first().row();
    }

    // Clicks a row as the user would; -1 leaves the list alone.
    void select(const char* list, int row)
    {
        if (row < 0)
            return;
        QListView* target = view(list);
        const QRect place = target->visualRect(target->model()->index(row, 0));
        QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, place.center());
    }

    void choose(const std::u16string& folder)
    {
        desktop.folders.push_back(folder);
        click("Command1");
    }

    // Drags data onto a list's viewport and drops it there, as a file manager would offer it
    // (copy or move, move proposed); returns whether the list took the drop.
    bool drop(const char* list, QMimeData& data, Qt::DropAction* action = nullptr)
    {
        QWidget* target = view(list)->viewport();
        const QPoint centre = target->rect().center();
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(centre, offered, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(centre), offered, &data, Qt::LeftButton, Qt::NoModifier);
        event.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(target, &event);
        QDragLeaveEvent leave; // ends the drag, so that no later test sees this target
        QApplication::sendEvent(target, &leave);
        if (action != nullptr)
            *action = event.dropAction();
        return event.isAccepted();
    }

    // What the hint reads when the pointer rests on a control.
    QString hintShownOver(QWidget* widget, QPoint inside = QPoint(-1, -1))
    {
        QToolTip::showText(widget->mapToGlobal(QPoint(1, 1)), QStringLiteral("sentinel"), widget);
        if (inside == QPoint(-1, -1))
            inside = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
        QApplication::sendEvent(widget, &event);
        const QString shown = QToolTip::text();
        QToolTip::hideText();
        return shown == QStringLiteral("sentinel") ? QString() : TipText(shown);
    }

    std::u16string lastLaunch() const
    {
        const auto launches = desktop.texts(FakeDesktop::Service::Launch);
        return launches.empty() ? u"<none>" : launches.back();
    }

    FakeDesktop desktop;
    FakePhotoDates photoDates;
    ManualClock clock;
    MainWindow window;

private:
    std::unique_ptr<QAbstractItemModelTester> m_candidateTester;
    std::unique_ptr<QAbstractItemModelTester> m_chosenTester;
};

// The window on a fresh temporary folder of empty files, chosen through the browser.
struct WindowOnFolder {
    explicit WindowOnFolder(std::initializer_list<std::u16string> names)
    {
        for (const std::u16string& name : names)
            temp.write(name);
        harness.choose(temp.text());
    }

    TempFolder temp;
    NativeFileSystem fileSystem;
    WindowHarness harness{fileSystem};
};

} // namespace quorvane
