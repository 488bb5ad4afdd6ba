#include "gui/desktop/ShellFolderBrowser.h"

#include "core/filesystem/NativeText.h"

#include <cwchar>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

namespace quorvane {

std::optional<std::u16string> BrowseWithShell(void* ownerWindow, const std::u16string& prompt)
{
    // The browser's new style needs COM on this thread; the window's thread has it already,
    // and then this only counts one more use of it.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring title = WideFromText(prompt);
    BROWSEINFOW info{};
    info.hwndOwner = static_cast<HWND>(ownerWindow);
    info.pidlRoot = nullptr; // the desktop
    info.pszDisplayName = nullptr;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    PIDLIST_ABSOLUTE item = ::SHBrowseForFolderW(&info);

    std::optional<std::u16string> folder;
    if (item != nullptr) {
        // Room for the longest path the system has, not MAX_PATH.
        std::wstring path(32768, L'\0');
        if (::SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()),
                                    GPFIDL_DEFAULT)) {
            path.resize(std::wcslen(path.c_str()));
            if (!path.empty())
                folder = TextFromWide(path);
        }
        ::CoTaskMemFree(item);
    }
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return folder;
}

} // namespace quorvane
