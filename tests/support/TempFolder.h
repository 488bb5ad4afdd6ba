#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvane {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    // The same under another folder (on another file system, say).
    explicit TempFolder(const std::filesystem::path& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder path as the program holds it.
    std::u16string text() const;

    // A name given as program text, as a path inside the folder (any name, odd bytes included).
    std::filesystem::path pathOf(const std::u16string& name) const;

    void write(const std::u16string& name, const std::string& content = {}) const;
    std::string read(const std::u16string& name) const;
    bool exists(const std::u16string& name) const;
    void makeFolder(const std::u16string& name) const;

    // The names of the plain files in the folder, as program text, sorted by code unit.
    std::vector<std::u16string> fileNames() const;
    // Every plain file's name and content.
    std::map<std::u16string, std::string> files() const;

private:
    std::filesystem::path m_path;
};

// A program text as a native path and back, for any name the disk can hold.
std::filesystem::path NativePath(const std::u16string& text);
std::u16string TextOfPath(const std::filesystem::path& path);

} // namespace quorvane
