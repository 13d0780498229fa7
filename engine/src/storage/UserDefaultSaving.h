// What a test sees of the user defaults' save: the steps of one save (and of
// the instance's first read), through a hook that may hold the process
// there while another process saves.
#pragma once
#include <string>

namespace cc {
namespace userdefault {

// Called at "loaded" (the instance read its file), then at each save's
// "locking" (about to wait for the lock, once however many frames the save
// waits), "read" (the lock held, the file read again and merged: only when
// another writer changed it since this process last read or wrote it),
// "written" (the temporary file written whole, not yet renamed) and
// "renamed" (renamed over the file, the lock still held). `temporary` is
// the save's temporary file ("" at "loaded"). Null (the default) calls
// nothing.
using SaveStepHook = void (*)(const char* step, const std::string& temporary);
void setSaveStepHook(SaveStepHook hook);

}  // namespace userdefault
}  // namespace cc
