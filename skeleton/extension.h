// Storage hooks of the skeleton runtime and a few helpers every unit shares.
// All runtime storage goes through allocate / allocateZeroed / release, whose
// defaults are the C heap; tests install counting hooks.
#pragma once
#include <cstddef>

namespace skeleton {

using MallocHook = void* (*)(size_t size);
using FreeHook = void (*)(void* ptr);
using DebugMallocHook = void* (*)(size_t size, const char* file, int line);

// Passing null restores the default for that hook (none for the debug hook).
void setMalloc(MallocHook hook);
void setFree(FreeHook hook);
void setDebugMalloc(DebugMallocHook hook);

void* allocate(size_t size, const char* file, int line);
// count * size bytes filled with zeros; none when the product overflows.
void* allocateZeroed(size_t count, size_t size, const char* file, int line);
void release(void* ptr);

// A copy of the text in runtime storage, or none for none.
char* copyString(const char* text, const char* file, int line);

// Reads a whole file with the C library (binary mode); none when it cannot be
// read. The system reads files through the engine hook instead.
char* readFile(const char* path, int* length);

// The one float-to-int conversion of the runtime: truncates toward zero and
// saturates at the int range; NaN gives 0.
int toIntSaturating(double value);

}  // namespace skeleton

#define SK_NEW(T) (static_cast<T*>(::skeleton::allocateZeroed(1, sizeof(T), __FILE__, __LINE__)))
#define SK_NEW_ARRAY(T, count) \
    (static_cast<T*>(::skeleton::allocateZeroed(static_cast<size_t>(count), sizeof(T), __FILE__, __LINE__)))
#define SK_FREE(ptr) ::skeleton::release((void*)(ptr))
#define SK_STRDUP(text) ::skeleton::copyString((text), __FILE__, __LINE__)
