#pragma once

#include "support/WindowHarness.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace quorvane {

// The list's right-click menu once it shows. Not by the active popup: offscreen under Wine no
// window ever becomes active.
inline QMenu* shownListMenu()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu != nullptr && menu->isVisible() &&
            menu->objectName() == QStringLiteral("ListMenu"))
            return menu;
    }
    return nullptr;
}

// Opens a list's right-click menu and, once it is up, hands it to `look`; the menu is closed
// afterwards unless `look` chose an entry.
inline void withListMenu(WindowHarness& harness, const char* list, std::function<void(QMenu*)> look)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, look] {
        QMenu* menu = shownListMenu();
        if (menu == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        look(menu);
        if (menu->isVisible())
            menu->close();
    });
    poll->start();
    QListView* view = harness.view(list);
    emit view->customContextMenuRequested(view->viewport()->rect().center());
}

// Chooses an entry of 列表2's menu with the keyboard, as a user would: into the 排序方式
// submenu when the entry is there.
inline void chooseFromMenu(WindowHarness& harness, const char* entry)
{
    withListMenu(harness, "List1", [entry](QMenu* menu) {
        QMenu* sort = menu->findChild<QMenu*>(QStringLiteral("SortMenu"));
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(entry));
        QVERIFY(sort != nullptr && action != nullptr);
        if (sort->actions().contains(action)) {
            menu->setActiveAction(sort->menuAction());
            QTest::keyClick(menu, Qt::Key_Right);
            QVERIFY(sort->isVisible());
            sort->setActiveAction(action);
            QTest::keyClick(sort, Qt::Key_Return);
        } else {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
}

} // namespace quorvane
