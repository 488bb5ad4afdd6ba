// What Explorer reads from quorvane.exe: its icon in every size, its version and description,
// and the manifest that lets it take long paths.
#include <QtTest>
#include <windows.h>

namespace {

#pragma pack(push, 2)
// Matches one entry of a group-icon resource; packing to 2 keeps it at 14 bytes, so an index into
// the array lands on each entry as stored.
struct IconDirectoryEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD bytes;
    WORD id;
};
// The 6-byte header of a group-icon resource; count says how many entries follow it.
struct IconDirectory {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

// The program file, beside the suite.
const wchar_t* const program = L"quorvane.exe";

// Returns a copy of the resource's bytes, or an empty array if it can't be found, loaded or
// locked.
QByteArray resource(HMODULE module, LPCWSTR type, LPCWSTR name)
{
    HRSRC found = ::FindResourceW(module, name, type);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    return data != nullptr
               ? QByteArray(static_cast<const char*>(data), int(::SizeofResource(module, found)))
               : QByteArray();
}

} // namespace

class ResourceTest : public QObject {
    Q_OBJECT

private slots:
    void versionSaysWhatTheProgramIs()
    {
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(program, &ignored);
        QVERIFY(size > 0);
        QByteArray info(int(size), '\0');
        // Reads the version data from the program file named by path, so the test must run beside
        // quorvane.exe.
        QVERIFY(::GetFileVersionInfoW(program, 0, size, info.data()));
        const auto text = [&info](const wchar_t* key) {
            const std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + key;
            void* value = nullptr;
            UINT length = 0;
            // A missing key and an empty value both give an empty string, so either one fails the
            // comparisons below.
            if (!::VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0)
                return QString();
            // The reported length includes the closing null, which is dropped here.
            return QString::fromWCharArray(static_cast<const wchar_t*>(value), int(length) - 1);
        };
        QCOMPARE(text(L"ProductName"), QStringLiteral("Quorvane"));
        QCOMPARE(text(L"FileDescription"), QStringLiteral("批量文件更名"));
        QCOMPARE(text(L"FileVersion"), QStringLiteral(QUORVANE_FILE_VERSION));
        QCOMPARE(text(L"ProductVersion"), QStringLiteral(QUORVANE_FILE_VERSION));

        void* fixed = nullptr;
        UINT length = 0;
        QVERIFY(::VerQueryValueW(info.data(), L"\\", &fixed, &length));
        const auto* numbers = static_cast<const VS_FIXEDFILEINFO*>(fixed);
        // Each 32-bit field holds two parts, high word first: a dwFileVersionMS of 0x00020003
        // gives "2.3".
        const QString version = QStringLiteral("%1.%2.%3.%4")
                                    .arg(HIWORD(numbers->dwFileVersionMS))
                                    .arg(LOWORD(numbers->dwFileVersionMS))
                                    .arg(HIWORD(numbers->dwFileVersionLS))
                                    .arg(LOWORD(numbers->dwFileVersionLS));
        QCOMPARE(version, QStringLiteral(QUORVANE_FILE_VERSION));
    }

    void iconAndManifestAreInTheFile()
    {
        // Loaded as a data file only, so no code in it runs.
        HMODULE module = ::LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        QVERIFY(module != nullptr);
        // QByteArray copies the bytes, so both arrays stay valid after FreeLibrary releases the
        // module.
        const QByteArray group = resource(module, RT_GROUP_ICON, MAKEINTRESOURCEW(1));
        const QByteArray manifest = resource(module, RT_MANIFEST, MAKEINTRESOURCEW(1));
        ::FreeLibrary(module);

        // The header must fit before count is read, and the exact size check below must pass
        // before the entries are read.
        QVERIFY(group.size() >= int(sizeof(IconDirectory)));
        const auto* directory = reinterpret_cast<const IconDirectory*>(group.constData());
        QCOMPARE(group.size(),
                 int(sizeof(IconDirectory) + directory->count * sizeof(IconDirectoryEntry)));
        const auto* entries =
            reinterpret_cast<const IconDirectoryEntry*>(group.constData() + sizeof(IconDirectory));
        QList<int> sides;
        for (int i = 0; i < directory->count; ++i)
            sides << (entries[i].width == 0 ? 256 : entries[i].width);
        QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 256}));

        // These are plain substring checks, so attribute order and spacing in the manifest don't
        // matter.
        QVERIFY(manifest.contains("<longPathAware"));
        QVERIFY(manifest.contains(">true</longPathAware>"));
        QVERIFY(manifest.contains("level=\"asInvoker\""));
        QVERIFY(manifest.contains("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")); // Windows 10, 11
    }
};

// There is no QApplication, because these tests make only Win32 calls.
QTEST_APPLESS_MAIN(ResourceTest)
#include "ResourceTest.moc"
