/*
 * Turns what the core reports (notices, questions, failed renames, plan verdicts, pattern errors)
 * into the texts the user reads, each through QCoreApplication::translate in the Wording context
 * so it follows the installed translation. FailureReason is the shared base: notices, the
 * completion question's failure lines and the verdict reasons all fall back on it.
 * PatternErrorText serves both a bad-pattern notice and a bad-pattern verdict.
 */
#include "gui/wording/Wording.h"

#include <QCoreApplication>

namespace quorvane {

namespace {

QString failureLine(const FailedRename& failure)
{
    // One line per failed rename: the old name, the new name, then the reason FailureReason gives
    // for its error.
    return QCoreApplication::translate("Wording", "%1 -> %2：%3")
        .arg(QString::fromStdU16String(failure.oldName), QString::fromStdU16String(failure.newName),
             FailureReason(failure.error));
}

QString summaryLine(const RunSummary& run)
{
    // Any entry left unattempted means the run was stopped, which the second wording says along
    // with the fourth count.
    if (run.notAttempted == 0)
        return QCoreApplication::translate("Wording",
                                           "已更名 %1 个文件，未改变 %2 个，失败 %3 个。")
            .arg(run.renamed)
            .arg(run.unchanged)
            .arg(run.failed);
    return QCoreApplication::translate(
               "Wording", "已停止：已更名 %1 个文件，未改变 %2 个，失败 %3 个，未处理 %4 个。")
        .arg(run.renamed)
        .arg(run.unchanged)
        .arg(run.failed)
        .arg(run.notAttempted);
}

} // namespace

QString NoticeText(const Notice& notice)
{
    switch (notice.kind) {
    case NoticeKind::ChooseFilesFirst:
        return QCoreApplication::translate("Wording", "请先从列表1中选出要操作的文件");
    case NoticeKind::ChooseFolderFirst:
        return QCoreApplication::translate("Wording", "请先选择文件夹");
    case NoticeKind::EnterNewName:
        return QCoreApplication::translate("Wording", "请输入要更改的文件名");
    case NoticeKind::EnterNewSuffix:
        return QCoreApplication::translate("Wording", "请输入要更改的文件后缀");
    case NoticeKind::EnterFindText:
        return QCoreApplication::translate("Wording", "请将替换的字符输入完整");
    case NoticeKind::BadPattern:
        return PatternErrorText(notice.pattern);
    case NoticeKind::NothingToUndo:
        return QCoreApplication::translate("Wording", "没有可以撤销的更名");
    case NoticeKind::FolderUnreadable: {
        // A missing folder gets a folder's wording rather than FailureReason's, which speaks of a
        // file that is gone.
        const QString reason = notice.error == std::errc::no_such_file_or_directory
                                   ? QCoreApplication::translate("Wording", "文件夹不存在")
                                   : FailureReason(notice.error);
        return QCoreApplication::translate("Wording", "无法读取文件夹：%1，%2")
            .arg(QString::fromStdU16String(notice.folder), reason);
    }
    case NoticeKind::OperationFailed:
        break;
    }
    // OperationFailed, and any kind the switch does not return for, reads as a plain failure.
    return QCoreApplication::translate("Wording", "操作未能完成");
}

QString QuestionText(const Question& question)
{
    if (question.kind == QuestionKind::Undo)
        return QCoreApplication::translate("Wording",
                                           "将把上次更名的 %1 个文件改回原名，是否继续？")
            .arg(question.toUndo);
    const QString ask =
        QCoreApplication::translate("Wording", "命令执行完毕，是否要打开文件夹查看？");
    const RunSummary& run = question.run;
    // A run that renamed nothing must not read as done: what it did comes first.
    if (run.complete())
        return ask;
    QString text = summaryLine(run) + QLatin1Char('\n');
    for (const FailedRename& failure : run.firstFailures)
        text += failureLine(failure) + QLatin1Char('\n');
    // Only firstFailures is listed; when more renames failed than that, an ellipsis line follows,
    // so 12 failures with 10 listed end in "……".
    if (run.failed > run.firstFailures.size())
        text += QCoreApplication::translate("Wording", "……") + QLatin1Char('\n');
    // A blank line sets the summary and the failures apart from the question.
    return text + QLatin1Char('\n') + ask;
}

QString QuestionTitle()
{
    return QCoreApplication::translate("Wording", "对话框");
}

QString FailureReason(std::error_code error)
{
    // The error is sorted by KindOfFailure first, so different error codes of the same kind read
    // the same.
    switch (KindOfFailure(error)) {
    case FailureKind::TargetExists:
        return QCoreApplication::translate("Wording", "目标文件已存在");
    case FailureKind::Gone:
        return QCoreApplication::translate("Wording", "文件已不存在");
    case FailureKind::NameNotAllowed:
        return QCoreApplication::translate("Wording", "文件名不允许");
    case FailureKind::AccessDenied:
        return QCoreApplication::translate("Wording", "拒绝访问");
    case FailureKind::ReadOnly:
        return QCoreApplication::translate("Wording", "文件系统只读");
    case FailureKind::NameTooLong:
        return QCoreApplication::translate("Wording", "文件名太长");
    case FailureKind::CrossDevice:
        return QCoreApplication::translate("Wording", "不能跨设备移动");
    case FailureKind::ReadWriteError:
        return QCoreApplication::translate("Wording", "读写出错");
    case FailureKind::DiskFull:
        return QCoreApplication::translate("Wording", "磁盘空间不足");
    case FailureKind::InUse:
        return QCoreApplication::translate("Wording", "文件正被使用");
    case FailureKind::TooManyLinks:
        return QCoreApplication::translate("Wording", "链接过多");
    case FailureKind::NotAFolder:
        return QCoreApplication::translate("Wording", "不是文件夹");
    case FailureKind::PatternTooComplex:
        return QCoreApplication::translate("Wording", "表达式对此文件名过于复杂");
    case FailureKind::Other:
        break;
    }
    // The last resort: the system's own number.
    return QCoreApplication::translate("Wording", "系统错误（代码 %1）").arg(error.value());
}

QString PatternErrorText(const PatternError& error)
{
    const QString message = QString::fromStdU16String(error.message);
    // The offset counts from 0 and the text from 1: offset 4 reads as the 5th character.
    const auto place = static_cast<qulonglong>(error.offset) + 1;
    if (error.part == PatternPart::Replacement)
        return QCoreApplication::translate("Wording", "替换文本有误（第 %1 个字符）：%2")
            .arg(QString::number(place), message);
    return QCoreApplication::translate("Wording", "正则表达式有误（第 %1 个字符）：%2")
        .arg(QString::number(place), message);
}

QString VerdictReason(Verdict verdict, const PatternError* pattern)
{
    switch (verdict) {
    case Verdict::Renamed:
        return {};
    case Verdict::Unchanged:
        return QCoreApplication::translate("Wording", "名称未改变");
    case Verdict::TakenByLater:
        // The two taken verdicts share one error and so one base reason; the bracket tells whether
        // the holder is a later entry not yet renamed or an earlier entry's new name.
        return QCoreApplication::translate("Wording", "%1（该文件在列表中靠后，尚未改名）")
            .arg(FailureReason(ErrorOfVerdict(verdict)));
    case Verdict::TakenByEarlier:
        return QCoreApplication::translate("Wording", "%1（与列表中靠前的文件新名相同）")
            .arg(FailureReason(ErrorOfVerdict(verdict)));
    case Verdict::BadPattern:
        // Without the pattern's details, the verdict's error gives a general reason.
        if (pattern != nullptr)
            return PatternErrorText(*pattern);
        return FailureReason(ErrorOfVerdict(verdict));
    default:
        // Every other verdict reads as the reason for the error ErrorOfVerdict gives it.
        return FailureReason(ErrorOfVerdict(verdict));
    }
}

QString OkText()
{
    return QCoreApplication::translate("Wording", "确定");
}

QString CancelText()
{
    return QCoreApplication::translate("Wording", "取消");
}

} // namespace quorvane
