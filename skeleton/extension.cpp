/*
 * Routes every runtime allocation through replaceable hooks, preferring the debug hook when one is
 * set. Also provides zeroed allocation with an overflow check, string copies, whole-file reads and
 * a saturating float-to-int conversion.
 */
#include "skeleton/extension.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace skeleton {

namespace {
MallocHook g_malloc = ::malloc;
FreeHook g_free = ::free;
DebugMallocHook g_debugMalloc = nullptr;
}  // namespace

void setMalloc(MallocHook hook) { g_malloc = hook ? hook : ::malloc; }
void setFree(FreeHook hook) { g_free = hook ? hook : ::free; }
void setDebugMalloc(DebugMallocHook hook) { g_debugMalloc = hook; }

void* allocate(size_t size, const char* file, int line) {
    // A zero-size request becomes one byte, so it never gets the null that malloc may return for
    // zero bytes, which callers would read as failure.
    if (size == 0) size = 1;
    if (g_debugMalloc) return g_debugMalloc(size, file, line);
    return g_malloc(size);
}

void* allocateZeroed(size_t count, size_t size, const char* file, int line) {
    // If count exceeds the largest size_t divided by size, the product cannot fit. With a 64-bit
    // size_t, a count of 2^62 with a size of 8 is refused.
    if (size != 0 && count > static_cast<size_t>(-1) / size) return nullptr;
    size_t total = count * size;
    void* ptr = allocate(total, file, line);
    // Clears at least one byte, matching the one-byte minimum of allocate.
    if (ptr) memset(ptr, 0, total ? total : 1);
    return ptr;
}

void release(void* ptr) {
    if (ptr) g_free(ptr);
}

char* copyString(const char* text, const char* file, int line) {
    if (!text) return nullptr;
    size_t length = strlen(text);
    char* copy = static_cast<char*>(allocate(length + 1, file, line));
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

char* readFile(const char* path, int* length) {
    if (length) *length = 0;
    if (!path) return nullptr;
    FILE* file = fopen(path, "rb");
    if (!file) return nullptr;
    char* data = nullptr;
    long size = -1;
    if (fseek(file, 0, SEEK_END) == 0) size = ftell(file);
    // The size must fit in the int length. One extra byte is allocated for the terminator written
    // below.
    if (size >= 0 && size < INT_MAX && fseek(file, 0, SEEK_SET) == 0) {
        data = static_cast<char*>(allocate(static_cast<size_t>(size) + 1, __FILE__, __LINE__));
        if (data && fread(data, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
            release(data);
            data = nullptr;
        } else if (data) {
            data[size] = '\0';
            if (length) *length = static_cast<int>(size);
        }
    }
    fclose(file);
    return data;
}

int toIntSaturating(double value) {
    // The bounds are checked while still a double, because casting an out-of-range double to int
    // is undefined. For example, 3e9 gives INT_MAX and -2.7 gives -2.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT_MAX;
    if (value <= -2147483648.0) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace skeleton
