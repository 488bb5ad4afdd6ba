#pragma once

#include "core/ports/Desktop.h"

#include <deque>
#include <functional>
#include <vector>

namespace quorvane {

// A desktop with scripted answers that records every call in order. Free of any test
// framework, so GoogleTest and Qt Test suites both use it. A window test gives it the window's
// wording, and every notice and question is recorded in the words the user would read too.
class FakeDesktop final : public Desktop {
public:
    enum class Service { Notice, Question, Browse, Launch };

    struct Call {
        Service service = Service::Notice;
        std::u16string text; // the prompt or command text; the worded notice or question
        std::u16string title;
        quorvane::Notice notice;     // what a notice tells
        quorvane::Question question; // what a question asks
    };

    // Answers handed out in order; when they run out, the fallbacks answer.
    std::deque<DialogAnswer> answers;
    DialogAnswer fallbackAnswer = DialogAnswer::Cancel;
    std::deque<std::optional<std::u16string>> folders;
    std::error_code launchResult;
    std::function<std::u16string(const quorvane::Notice&)> wordNotice;
    std::function<std::u16string(const quorvane::Question&)> wordQuestion;
    std::u16string questionTitle;

    std::vector<Call> calls;

    void ShowNotice(const quorvane::Notice& notice) override
    {
        Call& call = record(Service::Notice, wordNotice ? wordNotice(notice) : std::u16string());
        call.title = u"Quorvane";
        call.notice = notice;
    }

    DialogAnswer AskOkCancel(const quorvane::Question& question) override
    {
        Call& call =
            record(Service::Question, wordQuestion ? wordQuestion(question) : std::u16string());
        call.title = questionTitle;
        call.question = question;
        if (answers.empty())
            return fallbackAnswer;
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<std::u16string> BrowseForFolder(const std::u16string& prompt) override
    {
        record(Service::Browse, prompt);
        if (folders.empty())
            return std::nullopt;
        auto folder = folders.front();
        folders.pop_front();
        return folder;
    }

    std::error_code LaunchCommand(const std::u16string& commandText) override
    {
        record(Service::Launch, commandText);
        return launchResult;
    }

    Call& record(Service service, std::u16string text)
    {
        Call& call = calls.emplace_back();
        call.service = service;
        call.text = std::move(text);
        return call;
    }

    // The texts of the calls to one service, in order.
    std::vector<std::u16string> texts(Service service) const
    {
        std::vector<std::u16string> result;
        for (const Call& call : calls) {
            if (call.service == service)
                result.push_back(call.text);
        }
        return result;
    }

    // What the notices told and the questions asked, in order.
    std::vector<quorvane::Notice> notices() const
    {
        std::vector<quorvane::Notice> result;
        for (const Call& call : calls) {
            if (call.service == Service::Notice)
                result.push_back(call.notice);
        }
        return result;
    }
    std::vector<quorvane::Question> questions() const
    {
        std::vector<quorvane::Question> result;
        for (const Call& call : calls) {
            if (call.service == Service::Question)
                result.push_back(call.question);
        }
        return result;
    }
};

} // namespace quorvane
