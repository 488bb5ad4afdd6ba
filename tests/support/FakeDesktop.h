#pragma once

#include "core/ports/Desktop.h"

#include <deque>
#include <vector>

namespace quorvane {

// A desktop with scripted answers that records every call in order. Free of any test
// framework, so GoogleTest and Qt Test suites both use it.
class FakeDesktop final : public Desktop {
public:
    enum class Service { Notice, Question, Browse, Launch };

    struct Call {
        Service service;
        std::u16string text; // the notice, question, prompt or command text
        std::u16string title;
    };

    // Answers handed out in order; when they run out, the fallbacks answer.
    std::deque<DialogAnswer> answers;
    DialogAnswer fallbackAnswer = DialogAnswer::Cancel;
    std::deque<std::optional<std::u16string>> folders;
    std::error_code launchResult;

    std::vector<Call> calls;

    void ShowNotice(const std::u16string& text) override
    {
        calls.push_back({Service::Notice, text, u"Quorvane"});
    }

    DialogAnswer AskOkCancel(const std::u16string& text, const std::u16string& title) override
    {
        calls.push_back({Service::Question, text, title});
        if (answers.empty())
            return fallbackAnswer;
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<std::u16string> BrowseForFolder(const std::u16string& prompt) override
    {
        calls.push_back({Service::Browse, prompt, {}});
        if (folders.empty())
            return std::nullopt;
        auto folder = folders.front();
        folders.pop_front();
        return folder;
    }

    std::error_code LaunchCommand(const std::u16string& commandText) override
    {
        calls.push_back({Service::Launch, commandText, {}});
        return launchResult;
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
};

} // namespace quorvane
