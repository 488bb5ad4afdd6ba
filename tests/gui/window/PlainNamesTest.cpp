// File names that look like markup are shown as they are: in every tooltip of both lists, in
// the status bar, and to a screen reader.
#include "core/filesystem/PathSeparator.h"
#include "gui/window/PlainToolTip.h"
#include "support/FakeFileSystem.h"
#include "support/ListMenu.h"
#include "support/UnderWine.h"
#include "support/WindowHarness.h"

#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

using namespace quorvane;
using namespace std::chrono;

namespace {

QString qs(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

} // namespace

class PlainNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        ::tzset();
    }

    // Every tip of both lists, in every mode and with the times that placed the files, read as
    // Qt shows it: the file's real name first, in the tip's own font and colour, no image
    // loaded; a screen reader reads the same text without markup.
    void everyTipOfBothListsStartsWithTheRealName()
    {
        QUORVANE_SKIP_UNDER_WINE("a right-click menu and tooltips need an active window, which "
                                 "offscreen under Wine never has");
        const std::u16string folder = u"/<i>旅行";
        FakeFileSystem fileSystem;
        for (const char16_t* name : {u"<b>a.jpg", u"<font size=7>b.png", u"<img src=c.png>d.txt",
                                     u"&lt;e&gt;.txt", u"<br>f.txt", u"g\nh.txt"})
            fileSystem.addFile(folder, name);
        WindowHarness harness(fileSystem);
        harness.choose(folder);
        const QStringList names = harness.entries("List4");
        QStringList onDisk;
        for (const std::u16string& name : fileSystem.names(folder))
            onDisk << qs(name);
        QStringList listed = names;
        listed.sort();
        onDisk.sort();
        QCOMPARE(listed, onDisk);
        // Taken an hour apart in the order listed, so that the sort keeps that order.
        for (int i = 0; i < names.size(); ++i)
            harness.photoDates.setTaken(folder + PathSeparator + names[i].toStdU16String(),
                                        local_days(2024y / May / 1) + hours(10 + i), hours(9));
        // Each list gets names that Qt would take for markup, the newline's among them.
        const QStringList chosen{names[1], names[4], names[5]};
        const QStringList left{names[0], names[2], names[3]};
        for (const QString& name : chosen) {
            harness.select("List4", int(harness.entries("List4").indexOf(name)));
            harness.click("Command5");
        }
        chooseFromMenu(harness, "SortByDateTaken");
        QVERIFY(chosen.contains(QStringLiteral("g\nh.txt")));
        QCOMPARE(ReadAloud(harness.view("List4")), left);

        auto* statusBar = harness.get<QLabel>("StatusBar1");
        QCOMPARE(statusBar->text(), qs(folder));
        QCOMPARE(statusBar->textFormat(), Qt::PlainText);
        QCOMPARE(harness.hintShownOver(statusBar), QStringLiteral("<点此打开路径>  ") + qs(folder));

        const struct {
            const char* option;
            const char* box;
            const char* typed;
        } steps[] = {
            {"Option1", "Text2", ""},
            {"Option1", "Text2", "trip"},
            {"Option2", "Text3", "md"},
            {"Option3", "Text4", "zzz"}, // every name stays: a reason in every tip
        };
        for (const auto& step : steps) {
            harness.get<QRadioButton>(step.option)->click();
            QTest::keyClicks(harness.box(step.box), QString::fromUtf8(step.typed));
            const bool typed = *step.typed != '\0';
            const QStringList shown = harness.entries("List1");
            for (const char* list : {"List4", "List1"}) {
                const bool isChosen = qstrcmp(list, "List1") == 0;
                const QStringList& files = isChosen ? chosen : left;
                QListView* view = harness.view(list);
                QCOMPARE(view->model()->rowCount(), int(files.size()));
                const QStringList described = ReadAloud(view, QAccessible::Description);
                for (int row = 0; row < files.size(); ++row) {
                    const ShownTip tip(
                        view->model()->index(row, 0).data(Qt::ToolTipRole).toString());
                    const QString where = QStringLiteral("%1 %2 row %3: %4")
                                              .arg(QString::fromUtf8(step.typed), list)
                                              .arg(row)
                                              .arg(tip.text());
                    QVERIFY2(tip.asked.isEmpty(), qPrintable(where));
                    QVERIFY2(tip.unstyled(), qPrintable(where));
                    if (!isChosen) {
                        QVERIFY2(tip.text() == files[row], qPrintable(where));
                        QVERIFY2(described[row].isEmpty(), qPrintable(where));
                        continue;
                    }
                    // The old name, the new one, then the reason and the time that placed it.
                    const QString start =
                        typed ? files[row] + QStringLiteral(" → ") + shown[row] : files[row];
                    QVERIFY2(tip.text().startsWith(start + QLatin1Char('\n')), qPrintable(where));
                    QVERIFY2(tip.text().endsWith(QStringLiteral(":00:00 (UTC+09:00)")),
                             qPrintable(where));
                    QVERIFY2(described[row] == tip.text(), qPrintable(where));
                }
            }
        }
    }

    // A tip keeps the shape a plain one has: each line whole, unless it is wider than the screen.
    void aTipKeepsItsLinesWholeUnlessTooWide()
    {
        QUORVANE_SKIP_UNDER_WINE("tooltips need an active window, which offscreen under Wine "
                                 "never has");
        QWidget owner;
        owner.show();
        const auto shownSize = [&owner](const QString& tip) {
            QToolTip::showText(owner.mapToGlobal(QPoint(1, 1)), tip, &owner);
            QSize size;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->inherits("QTipLabel") && widget->isVisible())
                    size = widget->size();
            }
            QToolTip::hideText();
            return size;
        };
        for (const QString& text : {QStringLiteral("DSC_0001.JPG → trip1.JPG"),
                                    QStringLiteral("a b.txt → a b.md\n目标文件已存在")})
            QCOMPARE(shownSize(PlainToolTip(text)), shownSize(text));
        const QSize wide = shownSize(PlainToolTip(QStringLiteral("照片 ").repeated(400)));
        QVERIFY(wide.isValid());
        QVERIFY(wide.width() <= owner.screen()->availableGeometry().width());
    }

    // Two files moved to 列表2 with "trip" typed: their tips read old → new, every character
    // of the old name shown, in the tip's own font and colour.
    void markupInANameIsReadAsText()
    {
        FakeFileSystem fileSystem;
        fileSystem.addFile(u"f", u"<b>粗体 <i>x.jpg");
        fileSystem.addFile(u"f", u"<font color=red size=7>RED.png");
        WindowHarness harness(fileSystem);
        harness.choose(u"f");
        harness.click("Command4");
        QTest::keyClicks(harness.box("Text2"), QStringLiteral("trip"));
        const QStringList expected{QStringLiteral("<b>粗体 <i>x.jpg → trip1.jpg"),
                                   QStringLiteral("<font color=red size=7>RED.png → trip2.png")};
        QAbstractItemModel* chosen = harness.view("List1")->model();
        QCOMPARE(chosen->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const ShownTip tip(chosen->index(row, 0).data(Qt::ToolTipRole).toString());
            QCOMPARE(tip.text(), expected[row]);
            QVERIFY(tip.unstyled());
        }
    }
};

QTEST_MAIN(PlainNamesTest)
#include "PlainNamesTest.moc"
