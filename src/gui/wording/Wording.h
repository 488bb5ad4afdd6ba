#pragma once

#include "core/ports/Desktop.h"
#include "core/renaming/RenamePlan.h"
#include "core/renaming/RenameReport.h"

#include <QString>
#include <system_error>

namespace quorvane {

// The words the user reads for what the core returns, in the language the program speaks: the
// source texts are the program's Chinese, and Qt's translation gives the others.
QString NoticeText(const Notice& notice);
QString QuestionText(const Question& question);
// The caption of a question, "对话框".
QString QuestionTitle();
// The reason for a failed rename, as the completion question and the tooltips give it.
QString FailureReason(std::error_code error);
// Why the plan says an entry will not be renamed; empty for one that will be. For a pattern
// that cannot be used, `pattern` says why.
QString VerdictReason(Verdict verdict, const PatternError* pattern = nullptr);
// "正则表达式有误（第 5 个字符）：missing closing parenthesis", counting the characters from 1.
QString PatternErrorText(const PatternError& error);
// The buttons of the program's boxes.
QString OkText();
QString CancelText();

} // namespace quorvane
