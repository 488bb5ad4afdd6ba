// Starts a command line as Explorer starts a verb's command or Windows' 应用和功能 an
// uninstaller: the text itself to CreateProcessW, which leaves its parsing to the program.
// The text comes in RUN_COMMAND_LINE, so that no shell or Wine quoting rewrites it on the way.
// Exits 0 once the process is started, without waiting for it.
#include <windows.h>

#include <cstdio>
#include <vector>

int wmain()
{
    const DWORD length = GetEnvironmentVariableW(L"RUN_COMMAND_LINE", nullptr, 0);
    if (length == 0) {
        std::fputs("run_command_line: RUN_COMMAND_LINE is not set\n", stderr);
        return 2;
    }
    std::vector<wchar_t> commandLine(length);
    GetEnvironmentVariableW(L"RUN_COMMAND_LINE", commandLine.data(), length);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "run_command_line: CreateProcessW failed with %lu\n", GetLastError());
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
