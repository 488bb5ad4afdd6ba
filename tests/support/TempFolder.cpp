/*
 * Makes a uniquely named folder under a base folder, hands tests native paths for program-text
 * names, and removes the folder with everything in it when destroyed. Names go to native paths and
 * back through wide text on Windows and through native bytes elsewhere, so odd bytes survive both
 * ways. Writing, reading and existence checks all resolve names through pathOf, while listing
 * turns each plain file's name back into text, sorted, and files() reads each listed name's
 * content.
 */
#include "support/TempFolder.h"

#include "core/filesystem/NativeText.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace quorvane {

std::filesystem::path NativePath(const std::u16string& text)
{
#ifdef _WIN32
    return std::filesystem::path(WideFromText(text));
#else
    std::string bytes;
    // Text that has no native byte form throws instead of yielding a path, so no test goes on with
    // a name it did not ask for.
    if (!NativeBytesFromText(text, bytes))
        throw std::invalid_argument("text that no file name can hold");
    return std::filesystem::path(bytes);
#endif
}

std::u16string TextOfPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    return TextFromWide(path.native());
#else
    return TextFromNativeBytes(path.native());
#endif
}

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& base)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    // create_directory returns false when the name is taken, so a clash just tries another random
    // hex name; only 100 clashes in a row throw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "quorvane-test-" << std::hex << random();
        auto candidate = base / name.str();
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Gives the owner full rights on the folder itself back before removing it, so a test that
    // took them away does not stop remove_all; errors are ignored because a destructor must not
    // throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::u16string TempFolder::text() const
{
    return TextOfPath(m_path);
}

std::filesystem::path TempFolder::pathOf(const std::u16string& name) const
{
    return m_path / NativePath(name);
}

void TempFolder::write(const std::u16string& name, const std::string& content) const
{
    std::ofstream file(pathOf(name), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot write a test file");
    file << content;
}

std::string TempFolder::read(const std::u16string& name) const
{
    std::ifstream file(pathOf(name), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool TempFolder::exists(const std::u16string& name) const
{
    std::error_code ignored;
    // symlink_status looks at the link, not its target, so a dangling link still counts as
    // existing; the error code keeps a missing path from throwing.
    return std::filesystem::exists(std::filesystem::symlink_status(pathOf(name), ignored));
}

void TempFolder::makeFolder(const std::u16string& name) const
{
    std::filesystem::create_directory(pathOf(name));
}

std::vector<std::u16string> TempFolder::fileNames() const
{
    std::vector<std::u16string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        // Only plain files are listed; subfolders made with makeFolder do not appear.
        if (entry.is_regular_file())
            names.push_back(TextOfPath(entry.path().filename()));
    }
    // Directory order varies by file system, so sorting keeps comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::u16string, std::string> TempFolder::files() const
{
    std::map<std::u16string, std::string> result;
    for (const std::u16string& name : fileNames())
        result[name] = read(name);
    return result;
}

} // namespace quorvane
