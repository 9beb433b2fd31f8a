// The allocation counter: this program's own malloc family and operator new, which forward to
// glibc's allocator and, while counting, note the caller. Being defined in the executable, they
// take the place of glibc's and libstdc++'s for every library the process loads.

#include "bench/allocCounter.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <string>

// glibc's own allocator behind its malloc family, which it exports so that a replacement like this
// one can forward to it; calling malloc itself here would call ourselves.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};
// Callers of the first allocations counted; the report looks them up once counting stops.
constexpr std::size_t callerCapacity = std::size_t(1) << 20;
void* callers[callerCapacity];

// Our own live heap: the blocks that our program's code asked for, with their sizes, in a small
// open-addressing table (ours are few), so that a free can tell whether a block was ours. Our code
// lies between the two symbols the linker defines around the executable's text.
extern "C" char __executable_start, etext;
constexpr std::size_t ourCapacity = 1 << 16;
struct OurBlock {
    std::atomic<void*> pointer{nullptr};
    std::size_t bytes = 0;
};
OurBlock ourBlocks[ourCapacity];
std::atomic<std::int64_t> ourLiveBytes{0};
std::atomic<std::int64_t> ourPeakBytes{0};
void* const tombstone = reinterpret_cast<void*>(1);

bool ourCaller(const void* caller) { return caller >= &__executable_start && caller < &etext; }

std::size_t slotOf(const void* pointer)
{
    return (reinterpret_cast<std::uintptr_t>(pointer) >> 4) * 2654435761u % ourCapacity;
}

void addOurs(void* pointer, std::size_t bytes)
{
    if (!pointer) return;
    for (std::size_t i = slotOf(pointer), tries = 0; tries < ourCapacity; i = (i + 1) % ourCapacity, ++tries) {
        void* expected = ourBlocks[i].pointer.load();
        if ((expected == nullptr || expected == tombstone) &&
            ourBlocks[i].pointer.compare_exchange_strong(expected, pointer)) {
            ourBlocks[i].bytes = bytes;
            const std::int64_t live = ourLiveBytes += std::int64_t(bytes);
            std::int64_t peak = ourPeakBytes.load();
            while (live > peak && !ourPeakBytes.compare_exchange_weak(peak, live)) {}
            return;
        }
    }
}

void removeOurs(void* pointer)
{
    if (!pointer || ourLiveBytes.load(std::memory_order_relaxed) == 0) return;
    for (std::size_t i = slotOf(pointer), tries = 0; tries < ourCapacity; i = (i + 1) % ourCapacity, ++tries) {
        void* held = ourBlocks[i].pointer.load();
        if (held == nullptr) return;
        if (held == pointer && ourBlocks[i].pointer.compare_exchange_strong(held, tombstone)) {
            ourLiveBytes -= std::int64_t(ourBlocks[i].bytes);
            return;
        }
    }
}

// Notes a new block (and who asked) and gives it back.
inline void* track(void* pointer, std::size_t bytes, void* caller)
{
    if (ourCaller(caller)) addOurs(pointer, bytes);
    return pointer;
}

inline void note(void* caller)
{
    if (!counting.load(std::memory_order_relaxed)) return;
    const std::uint64_t index = allocations.fetch_add(1, std::memory_order_relaxed);
    if (index < callerCapacity) callers[index] = caller;
}

void* newOrThrow(std::size_t size, void* caller)
{
    note(caller);
    if (void* pointer = __libc_malloc(size ? size : 1)) return track(pointer, size, caller);
    throw std::bad_alloc();
}

void* alignedNewOrThrow(std::size_t size, std::align_val_t alignment, void* caller)
{
    note(caller);
    if (void* pointer = __libc_memalign(static_cast<std::size_t>(alignment), size ? size : 1))
        return track(pointer, size, caller);
    throw std::bad_alloc();
}

void release(void* pointer)
{
    removeOurs(pointer);
    __libc_free(pointer);
}

const char* baseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

#define CALLER __builtin_return_address(0)

extern "C" {

void* malloc(std::size_t size) noexcept
{
    note(CALLER);
    return track(__libc_malloc(size), size, CALLER);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    note(CALLER);
    return track(__libc_calloc(count, size), count * size, CALLER);
}

void* realloc(void* pointer, std::size_t size) noexcept
{
    note(CALLER);
    removeOurs(pointer);
    return track(__libc_realloc(pointer, size), size, CALLER);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    note(CALLER);
    return track(__libc_memalign(alignment, size), size, CALLER);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    note(CALLER);
    return track(__libc_memalign(alignment, size), size, CALLER);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
{
    note(CALLER);
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer) return ENOMEM;
    *result = track(pointer, size, CALLER);
    return 0;
}

void free(void* pointer) noexcept { release(pointer); }

}  // extern "C"

void* operator new(std::size_t size) { return newOrThrow(size, CALLER); }
void* operator new[](std::size_t size) { return newOrThrow(size, CALLER); }
void* operator new(std::size_t size, std::align_val_t alignment) { return alignedNewOrThrow(size, alignment, CALLER); }
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return alignedNewOrThrow(size, alignment, CALLER);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    note(CALLER);
    return track(__libc_malloc(size ? size : 1), size, CALLER);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    note(CALLER);
    return track(__libc_malloc(size ? size : 1), size, CALLER);
}
void operator delete(void* pointer) noexcept { release(pointer); }
void operator delete[](void* pointer) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { release(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { release(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { release(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { release(pointer); }

namespace allocCounter {
namespace {

// Filled when counting stops, while every library is still loaded (the OpenGL driver is
// unloaded with its context, and its addresses would no longer resolve).
std::map<std::string, std::uint64_t> byLibrary;
std::map<std::string, std::uint64_t> ourSites;

void resolveCallers(const char* ourProgram)
{
    Dl_info self{};
    dladdr(reinterpret_cast<void*>(&resolveCallers), &self);
    const std::uint64_t noted = std::min<std::uint64_t>(allocations, callerCapacity);
    for (std::uint64_t i = 0; i < noted; ++i) {
        Dl_info info{};
        const bool found = dladdr(callers[i], &info) != 0 && info.dli_fname;
        const bool ours = found && self.dli_fname && std::strcmp(info.dli_fname, self.dli_fname) == 0;
        ++byLibrary[ours ? ourProgram : found ? baseName(info.dli_fname) : "(code made at run time)"];
        if (ours) ++ourSites[info.dli_sname ? info.dli_sname : "(static function)"];
    }
}

}  // namespace

void start()
{
    byLibrary.clear();
    ourSites.clear();
    allocations = 0;
    counting = true;
}

void stop(const char* ourProgram)
{
    if (!counting) return;
    counting = false;
    resolveCallers(ourProgram);
}

std::uint64_t count() { return allocations; }

std::int64_t ourHeapBytes() { return ourLiveBytes; }
std::int64_t ourPeakHeapBytes() { return ourPeakBytes; }

void report(std::FILE* out)
{
    if (allocations > callerCapacity)
        std::fprintf(out, "    (callers kept for the first %llu of them)\n",
                     static_cast<unsigned long long>(callerCapacity));
    for (const auto& [library, calls] : byLibrary)
        std::fprintf(out, "    %-28s %10llu\n", library.c_str(), static_cast<unsigned long long>(calls));
    for (const auto& [site, calls] : ourSites)
        std::fprintf(out, "      ours: %s %llu\n", site.c_str(), static_cast<unsigned long long>(calls));
}

}  // namespace allocCounter
