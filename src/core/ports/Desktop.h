#pragma once

#include <optional>
#include <string>
#include <system_error>

namespace quorvane {

enum class DialogAnswer { Ok, Cancel };

// The desktop's services as the program uses them: modal boxes, the folder browser and the
// launching of the file manager or browser. The core talks to this port only.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A modal notice with one OK button, captioned "Quorvane".
    virtual void ShowNotice(const std::u16string& text) = 0;

    // A modal question with OK (first, default) and Cancel; closing it counts as Cancel.
    virtual DialogAnswer AskOkCancel(const std::u16string& text, const std::u16string& title) = 0;

    // A folder chosen by the user, or nothing when the browser was cancelled.
    virtual std::optional<std::u16string> BrowseForFolder(const std::u16string& prompt) = 0;

    // Opens what "explorer " + argument names: a folder or a web address. Never waits.
    virtual std::error_code LaunchCommand(const std::u16string& commandText) = 0;
};

} // namespace quorvane
