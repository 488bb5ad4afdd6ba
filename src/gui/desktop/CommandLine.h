#pragma once

#include <QString>
#include <cstdio>
#include <string>
#include <vector>

namespace quorvane {

// What the command line asks for: the window with the folders given, or an answer instead.
struct CommandLine {
    enum class Request { Window, Help, Version, Mistake };
    Request request = Request::Window;
    // The arguments that are not options, in their order, made absolute.
    std::vector<std::u16string> paths;
    // What the parser could not take, for Request::Mistake.
    QString mistake;
};

// The program's arguments, its name first, as texts. On POSIX they are argv's own bytes through
// the names' conversion, so that a folder whose name is not valid UTF-8 keeps it; on Windows
// Qt's UTF-16 arguments once the application exists.
std::vector<std::u16string> NativeArguments(int argc, char** argv);

// Help and version are found even among options the parser does not know, which before the
// application exists may be Qt's own. Relative paths are taken from `currentFolder`.
CommandLine ReadCommandLine(const std::vector<std::u16string>& arguments,
                            const std::u16string& currentFolder);

// The text of --help (in Chinese once Qt's translation is installed) and of --version.
QString HelpText();
QString VersionText();

// The folder the program was started in, byte for byte on POSIX.
std::u16string CurrentFolder();

// A path given on the command line as the window takes it: relative to `currentFolder`,
// without "." steps or doubled and trailing separators.
std::u16string AbsolutePath(const std::u16string& path, const std::u16string& currentFolder);

// Writes an answer of the command line (help, version, a mistake) where the user reads it: on
// POSIX to `stream`; on Windows, where a windowed program has no console, to the console it
// was started from, or to the file or pipe its output goes to, and nowhere when started from
// Explorer.
void PrintToCommandLine(std::FILE* stream, const QString& text);

} // namespace quorvane
