#include "gui/desktop/CommandLine.h"

#include "core/filesystem/NativeText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <string_view>
#include <system_error>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorvane {

namespace {

class Parser {
public:
    Parser()
        : help({QStringLiteral("h"), QStringLiteral("help")},
               QCoreApplication::translate("CommandLine", "显示本帮助后退出。")),
          version({QStringLiteral("v"), QStringLiteral("version")},
                  QCoreApplication::translate("CommandLine", "显示版本后退出。"))
    {
        parser.setApplicationDescription(QCoreApplication::translate(
            "CommandLine", "一次为一个文件夹中的多个文件批量更名。\n"
                           "给出文件夹时，窗口打开后即载入它，如同把它拖放到列表上；"
                           "给出多个时，载入最后一个文件夹。\n"
                           "每个 Qt 程序都接受的选项（如 -platform、-style）同样可用。"));
        // Qt's own options are single-dash words: -reverse is one of them, not -r -e -v ….
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(
            QCoreApplication::translate("CommandLine", "文件夹"),
            QCoreApplication::translate("CommandLine",
                                        "要载入的文件夹，可为相对于当前文件夹的路径。"),
            QCoreApplication::translate("CommandLine", "[文件夹]"));
    }

    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
};

} // namespace

std::vector<std::u16string> NativeArguments(int argc, char** argv)
{
    std::vector<std::u16string> arguments;
#ifdef Q_OS_WIN
    // argv is in the ANSI code page; Qt reads the UTF-16 command line, less its own options.
    if (QCoreApplication::instance() != nullptr) {
        for (const QString& argument : QCoreApplication::arguments())
            arguments.push_back(argument.toStdU16String());
        return arguments;
    }
    for (int index = 0; index < argc; ++index)
        arguments.push_back(QString::fromLocal8Bit(argv[index]).toStdU16String());
#else
    for (int index = 0; index < argc; ++index)
        arguments.push_back(TextFromNativeBytes(std::string_view(argv[index])));
#endif
    return arguments;
}

CommandLine ReadCommandLine(const std::vector<std::u16string>& arguments,
                            const std::u16string& currentFolder)
{
    QStringList texts;
    for (const std::u16string& argument : arguments)
        texts << QString::fromStdU16String(argument); // lone surrogates stay as they are
    Parser parser;
    const bool understood = parser.parser.parse(texts);
    CommandLine result;
    if (parser.parser.isSet(parser.help)) {
        result.request = CommandLine::Request::Help;
    } else if (parser.parser.isSet(parser.version)) {
        result.request = CommandLine::Request::Version;
    } else if (!understood) {
        result.request = CommandLine::Request::Mistake;
        result.mistake = parser.parser.errorText();
    }
    for (const QString& given : parser.parser.positionalArguments()) {
        std::u16string path = given.toStdU16String();
#ifdef Q_OS_WIN
        // Explorer passes a drive's background as "C:\", which Windows' splitting of the
        // command line reads as C: and a quote. No name holds a quote: it was the separator.
        if (!path.empty() && path.back() == u'"')
            path.back() = u'\\';
#endif
        result.paths.push_back(AbsolutePath(path, currentFolder));
    }
    return result;
}

QString HelpText()
{
    return Parser().parser.helpText();
}

QString VersionText()
{
    return QStringLiteral("quorvane " QUORVANE_VERSION "\n");
}

std::u16string CurrentFolder()
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QDir::currentPath()).toStdU16String();
#else
    // The path's own bytes: QDir would lose those that are not valid UTF-8. Without a current
    // folder a relative path is left for the system to resolve.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error)
        return {};
    return TextFromNativeBytes(current.native());
#endif
}

std::u16string AbsolutePath(const std::u16string& path, const std::u16string& currentFolder)
{
    // Without a known current folder the system resolves the path as it stands.
    if (path.empty() || currentFolder.empty())
        return path;
#ifdef Q_OS_WIN
    const QString text = QString::fromStdU16String(path);
    const QString absolute = QFileInfo(text).isAbsolute()
                                 ? text
                                 : QString::fromStdU16String(currentFolder) + u'/' + text;
    return QDir::toNativeSeparators(QDir::cleanPath(absolute)).toStdU16String();
#else
    std::u16string joined = path.front() == u'/' ? path : currentFolder + u'/' + path;
    // "." steps and extra separators only; ".." is left to the system, which knows the links.
    std::u16string result;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find(u'/', start);
        if (end == std::u16string::npos)
            end = joined.size();
        const std::u16string_view step(joined.data() + start, end - start);
        if (!step.empty() && step != u".") {
            result += u'/';
            result += step;
        }
        start = end + 1;
    }
    return result.empty() ? std::u16string(u"/") : result;
#endif
}

void PrintToCommandLine(std::FILE* stream, const QString& text)
{
#ifdef Q_OS_WIN
    const DWORD which = stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE handle = ::GetStdHandle(which);
    DWORD written = 0;
    // Output sent to a file or a pipe comes with the program; it takes UTF-8.
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE &&
        ::GetFileType(handle) != FILE_TYPE_CHAR && ::GetFileType(handle) != FILE_TYPE_UNKNOWN) {
        const QByteArray utf8 = text.toUtf8();
        ::WriteFile(handle, utf8.constData(), DWORD(utf8.size()), &written, nullptr);
        return;
    }
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return; // started from Explorer: no console to write to
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        // The console's own calls take any text, whatever its code page.
        ::WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.utf16()), DWORD(text.size()),
                        &written, nullptr);
        ::CloseHandle(console);
    }
    ::FreeConsole();
#else
    std::fputs(text.toLocal8Bit().constData(), stream);
#endif
}

} // namespace quorvane
