// The words for the core's values, in the program's own Chinese (no translation installed).
#include "gui/wording/Wording.h"

#include <QtTest>
#include <cerrno>

using namespace quorvane;

namespace {

// The error code is in the generic category, made from a portable `errc` value.
std::error_code code(std::errc error)
{
    return std::make_error_code(error);
}

} // namespace

class WordingTest : public QObject {
    Q_OBJECT

private slots:
    void everyFailureHasItsReason_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        // Each row's data tag is the numeric `errc` value. Several codes share one reason, such as
        // the two permission errors.
        const std::pair<std::errc, const char*> cases[] = {
            {std::errc::file_exists, "目标文件已存在"},
            {std::errc::no_such_file_or_directory, "文件已不存在"},
            {std::errc::invalid_argument, "文件名不允许"},
            {std::errc::illegal_byte_sequence, "文件名不允许"},
            {std::errc::permission_denied, "拒绝访问"},
            {std::errc::operation_not_permitted, "拒绝访问"},
            {std::errc::filename_too_long, "文件名太长"},
            {std::errc::read_only_file_system, "文件系统只读"},
            {std::errc::cross_device_link, "不能跨设备移动"},
            {std::errc::io_error, "读写出错"},
            {std::errc::no_space_on_device, "磁盘空间不足"},
            {std::errc::device_or_resource_busy, "文件正被使用"},
            {std::errc::too_many_links, "链接过多"},
            {std::errc::not_a_directory, "不是文件夹"},
            // Anything else names the system's own number.
            {std::errc::broken_pipe, nullptr},
        };
        // A row without a reason expects "系统错误（代码 N）", where N is the platform's number for that
        // error.
        for (const auto& [error, reason] : cases)
            QTest::addRow("%d", int(error))
                << int(error)
                << (reason ? QString::fromUtf8(reason)
                           : QStringLiteral("系统错误（代码 %1）").arg(int(error)));
    }

    void everyFailureHasItsReason()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        // The reason must match character for character.
        QCOMPARE(FailureReason(code(std::errc(error))), reason);
    }

    void noticesSayWhatIsMissing()
    {
        const std::pair<NoticeKind, const char*> plain[] = {
            {NoticeKind::ChooseFilesFirst, "请先从列表1中选出要操作的文件"},
            {NoticeKind::ChooseFolderFirst, "请先选择文件夹"},
            {NoticeKind::EnterNewName, "请输入要更改的文件名"},
            {NoticeKind::EnterNewSuffix, "请输入要更改的文件后缀"},
            {NoticeKind::EnterFindText, "请将替换的字符输入完整"},
            {NoticeKind::NothingToUndo, "没有可以撤销的更名"},
            {NoticeKind::OperationFailed, "操作未能完成"},
        };
        // Plain notices carry no folder and no error, and their text depends on the kind alone.
        for (const auto& [kind, text] : plain)
            QCOMPARE(NoticeText({kind, {}, {}}), QString::fromUtf8(text));
        // A folder notice puts the folder first and the reason after it. A missing folder reads
        // "文件夹不存在", not FailureReason's "文件已不存在".
        const auto unreadable = [](const char16_t* folder, std::errc error) {
            return NoticeText({NoticeKind::FolderUnreadable, folder, code(error)});
        };
        QCOMPARE(unreadable(u"/x/photos", std::errc::permission_denied),
                 QStringLiteral("无法读取文件夹：/x/photos，拒绝访问"));
        QCOMPARE(unreadable(u"/gone", std::errc::no_such_file_or_directory),
                 QStringLiteral("无法读取文件夹：/gone，文件夹不存在"));
        QCOMPARE(unreadable(u"/a.txt", std::errc::not_a_directory),
                 QStringLiteral("无法读取文件夹：/a.txt，不是文件夹"));
        // A folder named like a placeholder stays as it is.
        QCOMPARE(unreadable(u"/%1 %2", std::errc::io_error),
                 QStringLiteral("无法读取文件夹：/%1 %2，读写出错"));
    }

    void theQuestionListsTheFailuresFirst()
    {
        const QString ask = QStringLiteral("命令执行完毕，是否要打开文件夹查看？");
        QCOMPARE(QuestionTitle(), QStringLiteral("对话框"));
        // The summary fields are, in order: renamed, unchanged, failed, not processed and the
        // first failures. Renames alone give just the question; any unchanged or failed file adds
        // the count line, followed by a blank line.
        QCOMPARE(QuestionText({QuestionKind::OpenFolder, {5, 0, 0, 0, {}}, 0}), ask);
        QCOMPARE(QuestionText({QuestionKind::OpenFolder, {0, 2, 0, 0, {}}, 0}),
                 QStringLiteral("已更名 0 个文件，未改变 2 个，失败 0 个。\n\n") + ask);

        // Twelve failures but only ten listed, so "……" follows the ten lines to mark the rest.
        RunSummary many{1, 0, 12, 0, {}};
        QString lines;
        for (int i = 0; i < 10; ++i) {
            const std::u16string name = u"f" + std::u16string(1, char16_t(u'a' + i));
            many.firstFailures.push_back(
                {name + u".txt", name + u".md", code(std::errc::permission_denied)});
            lines += QString::fromStdU16String(name) + QStringLiteral(".txt -> ") +
                     QString::fromStdU16String(name) + QStringLiteral(".md：拒绝访问\n");
        }
        QCOMPARE(QuestionText({QuestionKind::OpenFolder, many, 0}),
                 QStringLiteral("已更名 1 个文件，未改变 0 个，失败 12 个。\n") + lines +
                     QStringLiteral("……\n\n") + ask);

        // A nonzero fourth field starts the line with "已停止：" and adds the count not processed. A
        // name like "%1.txt" is printed as it is.
        const RunSummary stopped{3, 1, 1, 7, {{u"%1.txt", u"b.txt", code(std::errc::file_exists)}}};
        QCOMPARE(QuestionText({QuestionKind::OpenFolder, stopped, 0}),
                 QStringLiteral("已停止：已更名 3 个文件，未改变 1 个，失败 1 个，未处理 7 个。\n"
                                "%1.txt -> b.txt：目标文件已存在\n\n") +
                     ask);
        // An undo question gives the count from the third field.
        QCOMPARE(QuestionText({QuestionKind::Undo, {}, 2}),
                 QStringLiteral("将把上次更名的 2 个文件改回原名，是否继续？"));
    }

    void thePlanGivesTheReasonInTheQuestionsWords()
    {
        // A file that will be renamed has no reason, so the text is empty.
        QCOMPARE(VerdictReason(Verdict::Renamed), QString());
        QCOMPARE(VerdictReason(Verdict::Unchanged), QStringLiteral("名称未改变"));
        QCOMPARE(VerdictReason(Verdict::NotAllowed), QStringLiteral("文件名不允许"));
        QCOMPARE(VerdictReason(Verdict::TooLong), QStringLiteral("文件名太长"));
        QCOMPARE(VerdictReason(Verdict::TargetExists), QStringLiteral("目标文件已存在"));
        QCOMPARE(VerdictReason(Verdict::Gone), QStringLiteral("文件已不存在"));
        QCOMPARE(VerdictReason(Verdict::TakenByLater),
                 QStringLiteral("目标文件已存在（该文件在列表中靠后，尚未改名）"));
        QCOMPARE(VerdictReason(Verdict::TakenByEarlier),
                 QStringLiteral("目标文件已存在（与列表中靠前的文件新名相同）"));
    }
};

QTEST_MAIN(WordingTest)
#include "WordingTest.moc"
