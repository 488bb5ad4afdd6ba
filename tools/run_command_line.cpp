// Starts a command line as Explorer starts a verb's command or Windows' 应用和功能 an
// uninstaller: the text itself to CreateProcessW, which leaves its parsing to the program.
// The text comes as UTF-8 in the file named by the only argument, so that neither a shell's
// quoting nor the Unix locale Wine converts the environment with can rewrite it on the way.
// Exits 0 once the process is started, without waiting for it.
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: run_command_line FILE (the command line in UTF-8)\n", stderr);
        return 2;
    }
    std::FILE* file = _wfopen(argv[1], L"rb");
    if (file == nullptr) {
        std::fputs("run_command_line: cannot open the command's file\n", stderr);
        return 2;
    }
    std::string bytes;
    char block[4096];
    for (std::size_t read; (read = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.append(block, read);
    std::fclose(file);
    while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.pop_back();

    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(bytes.size()), nullptr, 0);
    if (units <= 0) {
        std::fputs("run_command_line: the command is empty or not UTF-8\n", stderr);
        return 2;
    }
    std::vector<wchar_t> commandLine(static_cast<std::size_t>(units) + 1, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                        commandLine.data(), units);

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
