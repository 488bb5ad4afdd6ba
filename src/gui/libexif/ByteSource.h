#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quorvane {

// The bytes of one file, read at any offset, so that the readers of dates taken seek rather than
// read whole files, and run as well over bytes in memory (the tests, the fuzzer).
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t size() const = 0;

    // Fills `into` with the bytes from `offset` on; false when not all of them could be read.
    virtual bool read(std::uint64_t offset, std::span<unsigned char> into) = 0;
};

class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    std::uint64_t size() const override { return m_bytes.size(); }
    bool read(std::uint64_t offset, std::span<unsigned char> into) override;

private:
    std::span<const unsigned char> m_bytes;
};

// A file opened by its path as the program holds it (UTF-16; on POSIX, lone surrogates
// U+DC80..U+DCFF stand for the bytes of a name that is not UTF-8). Only plain files open: a
// pipe or a device could block a read for ever.
class FileByteSource final : public ByteSource {
public:
    explicit FileByteSource(const std::u16string& path);
    ~FileByteSource() override;
    FileByteSource(const FileByteSource&) = delete;
    FileByteSource& operator=(const FileByteSource&) = delete;

    bool isOpen() const;
    std::uint64_t size() const override { return m_size; }
    bool read(std::uint64_t offset, std::span<unsigned char> into) override;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_descriptor = -1;
#endif
    std::uint64_t m_size = 0;
};

} // namespace quorvane
