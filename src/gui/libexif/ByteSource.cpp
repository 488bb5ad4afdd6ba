/*
 * Random-access byte sources, one over memory and one over a file, that callers read by offset.
 * Each read either fills the whole span or returns false, never part of it. The range is checked
 * against a size known in advance before any data is touched. FileByteSource records the size when
 * it opens and reads at explicit offsets, so no file position is shared between reads.
 */
#include "gui/libexif/ByteSource.h"

#include "core/filesystem/NativeText.h"

#ifdef _WIN32
#include "core/filesystem/ExtendedPath.h"
#endif

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane {

bool MemoryByteSource::read(std::uint64_t offset, std::span<unsigned char> into)
{
    // The check uses subtraction so it cannot overflow. offset is tested first, so m_bytes.size()
    // - offset never wraps. For example, with size 10, offset 8 and 3 wanted, 3 > 2 rejects it.
    if (offset > m_bytes.size() || into.size() > m_bytes.size() - offset)
        return false;
    // The copy is skipped for an empty span, whose data pointer may be null.
    if (!into.empty())
        std::memcpy(into.data(), m_bytes.data() + offset, into.size());
    return true;
}

#ifdef _WIN32

FileByteSource::FileByteSource(const std::u16string& path)
{
    // The long form reaches photos in folders deeper than 260 characters. Readers that share
    // the file leave its writers and renamers free.
    HANDLE handle = ::CreateFileW(WideFromText(ExtendedLengthPath(path)).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size;
    // Only disk files are accepted, not pipes or devices. A negative size is rejected before the
    // cast to unsigned.
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileSizeEx(handle, &size) ||
        size.QuadPart < 0) {
        ::CloseHandle(handle);
        return;
    }
    m_handle = handle;
    m_size = static_cast<std::uint64_t>(size.QuadPart);
}

FileByteSource::~FileByteSource()
{
    if (m_handle)
        ::CloseHandle(static_cast<HANDLE>(m_handle));
}

bool FileByteSource::isOpen() const
{
    return m_handle != nullptr;
}

bool FileByteSource::read(std::uint64_t offset, std::span<unsigned char> into)
{
    if (!m_handle || offset > m_size || into.size() > m_size - offset)
        return false;
    while (!into.empty()) {
        OVERLAPPED at{};
        // The 64-bit offset is split into its low and high halves. Each ReadFile reads at the
        // offset given here rather than at a file position.
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        // ReadFile counts in DWORD, so a span larger than its maximum is read in several passes.
        const auto wanted = static_cast<DWORD>(
            std::min<std::size_t>(into.size(), std::numeric_limits<DWORD>::max()));
        DWORD got = 0;
        // Zero bytes before the span is full means the file has shrunk since it was opened; the
        // read fails.
        if (!::ReadFile(static_cast<HANDLE>(m_handle), into.data(), wanted, &got, &at) || got == 0)
            return false;
        offset += got;
        into = into.subspan(got);
    }
    return true;
}

#else

FileByteSource::FileByteSource(const std::u16string& path)
{
    std::string bytes;
    // A path with no native byte form returns before any descriptor is stored, leaving the source
    // unopened.
    if (!NativeBytesFromText(path, bytes))
        return;
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
    const int descriptor = ::open(bytes.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return;
    struct stat status {};
    // fstat checks the file actually opened, not the path again, and only regular files with a
    // non-negative size are kept.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
    m_size = static_cast<std::uint64_t>(status.st_size);
}

FileByteSource::~FileByteSource()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FileByteSource::isOpen() const
{
    return m_descriptor >= 0;
}

bool FileByteSource::read(std::uint64_t offset, std::span<unsigned char> into)
{
    if (m_descriptor < 0 || offset > m_size || into.size() > m_size - offset)
        return false;
    while (!into.empty()) {
        const ssize_t got =
            ::pread(m_descriptor, into.data(), into.size(), static_cast<off_t>(offset));
        // A read interrupted by a signal is simply tried again.
        if (got < 0 && errno == EINTR)
            continue;
        // A file cut short since it was opened ends the read as one that was never there.
        if (got <= 0)
            return false;
        offset += static_cast<std::uint64_t>(got);
        into = into.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

#endif

} // namespace quorvane
