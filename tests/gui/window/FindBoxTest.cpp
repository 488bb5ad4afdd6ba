// The find box's two switches on the real window: what they are, what they change, and a
// pattern that cannot be used.
#include "gui/window/FindBox.h"

#include "core/renaming/RenamePlan.h"
#include "support/WindowHarness.h"

#include <QAction>
#include <QImage>
#include <QToolButton>

namespace quorvane {

namespace {

QAction* switchOf(WindowHarness& harness, const char* name)
{
    auto* action = harness.box("Text4")->findChild<QAction*>(QString::fromLatin1(name));
    if (action == nullptr)
        qFatal("no switch %s", name);
    return action;
}

// Returns the first tool button among the action's associated objects, which is the button
// QLineEdit puts in the box for an action added to it; null when the action sits in no box, a case
// the first test rules out.
QToolButton* buttonOf(QAction* action)
{
    for (QObject* shown : action->associatedObjects()) {
        if (auto* button = qobject_cast<QToolButton*>(shown))
            return button;
    }
    return nullptr;
}

// Whether the box's frame is drawn red: the middle of its left edge, as painted.
bool framedRed(QLineEdit* box)
{
    // One pixel is sampled, column 0 at half the grabbed height, so a box 21 pixels high is read
    // at row 10; it counts as red only with red above 150 and both green and blue below 80.
    const QImage picture = box->grab().toImage();
    const QColor edge = picture.pixelColor(0, picture.height() / 2);
    return edge.red() > 150 && edge.green() < 80 && edge.blue() < 80;
}

void typeInto(QLineEdit* box, const QString& text)
{
    // Clearing first lets every row start from an empty box; keyClicks then sends one key per
    // character, so the preview is worked out again after each key as a user would see it.
    box->clear();
    QTest::keyClicks(box, text);
}

} // namespace

class FindBoxTest : public QObject {
    Q_OBJECT

private slots:
    void theSwitchesStartAsTheLiteralCaseSensitiveReplace()
    {
        NativeFileSystem fileSystem;
        WindowHarness harness(fileSystem);
        QLineEdit* find = harness.box("Text4");
        QAction* pattern = switchOf(harness, FindBox::PatternSwitchName);
        QAction* matchCase = switchOf(harness, FindBox::CaseSwitchName);
        // The box holds exactly these two actions, pattern first, so their buttons sit at its end
        // in that order.
        QCOMPARE(find->actions(), (QList<QAction*>{pattern, matchCase}));
        for (auto [action, hint, checked] :
             {std::tuple{pattern, QStringLiteral("正则表达式"), false},
              std::tuple{matchCase, QStringLiteral("区分大小写"), true}}) {
            QVERIFY(action->isCheckable());
            QCOMPARE(action->isChecked(), checked);
            QCOMPARE(action->toolTip(), hint);
            QToolButton* button = buttonOf(action);
            QVERIFY(button != nullptr);
            QVERIFY(button->isVisible());
            // At the end of the box, inside it.
            QVERIFY(button->geometry().center().x() > find->width() / 2);
            QCOMPARE(button->accessibleName(), hint);
            QCOMPARE(button->toolTip(), hint);
        }
        // The window's state carries the same defaults as the actions' checked flags: pattern off,
        // case on.
        QVERIFY(!harness.window.state().FindIsPattern);
        QVERIFY(harness.window.state().FindMatchesCase);
    }

    void theSwitchesChangeThePreview_data()
    {
        QTest::addColumn<bool>("regex");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QStringList>("shown");
        // With case on, "img" does not match "IMG", so both names stay; with Aa off it matches and
        // "IMG" becomes "p".
        QTest::newRow("literal, case") << false << true << "img"
                                       << "p" << QStringList{"IMG_0001.JPG", "报告 (2).docx"};
        QTest::newRow("literal, Aa off") << false << false << "img"
                                         << "p" << QStringList{"p_0001.JPG", "报告 (2).docx"};
        // The pattern takes "IMG_0001", and \L lowercases what follows, so the digits stay and the
        // replacement reads "0001_img", with ".JPG" kept.
        QTest::newRow("pattern, Aa off")
            << true << false << "^img_(\\d+)"
            << "\\L${1}_img" << QStringList{"0001_img.JPG", "报告 (2).docx"};
        // The pattern ends in $ yet matches " (2)" before ".docx", so it runs on the name without
        // its extension: "报告 (2).docx" becomes "报告.docx".
        QTest::newRow("pattern, copy mark") << true << true << "\\s*\\(\\d+\\)$"
                                            << "" << QStringList{"IMG_0001.JPG", "报告.docx"};
    }

    void theSwitchesChangeThePreview()
    {
        QFETCH(bool, regex);
        QFETCH(bool, matchCase);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QStringList, shown);
        WindowOnFolder folder({u"IMG_0001.JPG", u"报告 (2).docx"});
        WindowHarness& harness = folder.harness;
        // Command4 moves every file into List1 and Option3 picks replacing, so the switches act on
        // that preview before any text is typed.
        harness.click("Command4");
        harness.click("Option3");
        switchOf(harness, FindBox::PatternSwitchName)->setChecked(regex);
        switchOf(harness, FindBox::CaseSwitchName)->setChecked(matchCase);
        typeInto(harness.box("Text4"), find);
        typeInto(harness.box("Text5"), replacement);
        QCOMPARE(harness.entries("List1"), shown);
        // No row here makes a bad pattern, so the frame is never drawn red.
        QVERIFY(!framedRed(harness.box("Text4")));
    }

    void aBadPatternIsShownAndNeverRun()
    {
        WindowOnFolder folder({u"a.txt", u"b.txt"});
        WindowHarness& harness = folder.harness;
        harness.click("Command4");
        harness.click("Option3");
        QLineEdit* find = harness.box("Text4");
        // trigger() toggles the checkable action, turning pattern matching on from its default of
        // off.
        switchOf(harness, FindBox::PatternSwitchName)->trigger();
        typeInto(find, QStringLiteral("(abc"));
        const QString reason =
            QStringLiteral("正则表达式有误（第 5 个字符）：missing closing parenthesis");
        // "(abc" has four characters, and the position given, 5, is the one just past its end,
        // where the closing parenthesis is missing.
        QCOMPARE(find->toolTip(), reason);
        QVERIFY(framedRed(find));
        QAbstractItemModel* chosen = harness.view("List1")->model();
        // Every row of List1 gets the BadPattern verdict, a mark icon and the same reason at the
        // end of its tip, whatever its name.
        for (int row = 0; row < chosen->rowCount(); ++row) {
            const QModelIndex entry = chosen->index(row, 0);
            QCOMPARE(entry.data(ListModel::VerdictRole).toInt(),
                     static_cast<int>(Verdict::BadPattern));
            QVERIFY(!entry.data(Qt::DecorationRole).value<QIcon>().isNull());
            QVERIFY2(TipText(entry.data(Qt::ToolTipRole).toString()).endsWith(reason),
                     qPrintable(entry.data(Qt::ToolTipRole).toString()));
        }

        // Running with a bad pattern only gives one notice with that reason: no question is asked,
        // and both files keep their names.
        harness.click("Command3");
        QCOMPARE(harness.desktop.texts(FakeDesktop::Service::Notice),
                 std::vector<std::u16string>{reason.toStdU16String()});
        QVERIFY(harness.desktop.questions().empty());
        QCOMPARE(folder.temp.fileNames(), (std::vector<std::u16string>{u"a.txt", u"b.txt"}));

        // Mended, the box is itself again; turned literal, the text is no pattern at all.
        QTest::keyClicks(find, QStringLiteral(")"));
        QVERIFY(find->toolTip().isEmpty());
        QVERIFY(!framedRed(find));
        typeInto(find, QStringLiteral("("));
        QVERIFY(framedRed(find));
        // Turned off, the switch makes "(" plain text; neither name holds it, so both stay as they
        // are.
        switchOf(harness, FindBox::PatternSwitchName)->trigger();
        QVERIFY(!framedRed(find));
        QCOMPARE(harness.entries("List1"), (QStringList{"a.txt", "b.txt"}));
    }
};

} // namespace quorvane

QTEST_MAIN(quorvane::FindBoxTest)
#include "FindBoxTest.moc"
