#pragma once

#include <cstddef>
#include <new>
#include <vector>

#ifdef __GLIBC__
#include <sys/mman.h>
#endif

namespace quorvane {

// Takes a large table's memory straight from the system and gives it straight back. glibc keeps
// the room of large freed blocks, and keeps it apart for each thread that made them: a table
// made on a helper thread would stay beside every list made later on the main thread.
template <typename T> struct PageAllocator {
    using value_type = T;
    static constexpr std::size_t fromBytes = std::size_t{1} << 16;

    PageAllocator() = default;
    template <typename U> PageAllocator(const PageAllocator<U>&) {}

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
#ifdef __GLIBC__
        if (bytes >= fromBytes) {
            void* pages =
                ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (pages == MAP_FAILED)
                throw std::bad_alloc();
            return static_cast<T*>(pages);
        }
#endif
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* block, [[maybe_unused]] std::size_t count)
    {
#ifdef __GLIBC__
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= fromBytes) {
            ::munmap(block, bytes);
            return;
        }
#endif
        ::operator delete(block);
    }
    template <typename U> bool operator==(const PageAllocator<U>&) const
    {
        return true;
    }
};

template <typename T> using PageVector = std::vector<T, PageAllocator<T>>;

} // namespace quorvane
