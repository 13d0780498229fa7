// The storage folder's lock and the recovery of a placing that a process
// did not live to end. A placing runs with its storage folder locked (flock
// on the folder, which the kernel drops when its process dies), so a lock
// that can be taken tells a dead placing from a live one. A recovery that
// finds the record finishes a placing whose every file is in place (saving
// the version the record names, or renaming the manifest in) and undoes any
// other one from what the disk shows; a record that does not read has its
// staging folder set aside, never emptied. The walks are system calls only;
// the recovery's main-thread side saves versions in the user defaults and
// logs its lines, and recoverStorage confines its folder through FileUtils.
#pragma once
#include <atomic>
#include <string>

#include "AssetsRecord.h"

namespace cc {
namespace extension {
namespace assets {

// The storage lock. flock cannot tell this process's holds from another
// process's, so the process notes the storage folders (by device and inode)
// whose lock it holds: a manager never waits for a placing of its own
// process, which may need the main thread to end.
// Takes the lock of an open storage folder if it is free (errno tells why not).
bool tryLockStorage(int dir);
// Takes it, waiting while another placing holds it; false when stop turned
// true first or the lock cannot be had.
bool lockStorage(int dir, const std::atomic<bool>* stop);
// Lets it go (before the descriptor closes).
void unlockStorage(int dir);
// Whether this process holds the lock of the storage folder open as dir.
bool lockedHere(int dir);

// How long a manager made over a storage where another process's placing
// runs waits for that placing to end, in seconds: 120 by default, more than
// a placing of tens of thousands of files takes on a loaded disk. For the
// whole process (a test shortens it).
int& placingWaitSeconds();

// What a recovery found and did.
enum class Recovery {
    NOTHING,        // no placing was interrupted
    FINISHED,       // every file was in place: the version was saved
    UNDONE,         // the storage holds what it held before
    UNREADABLE,     // a record that does not read: its staging folder set aside, the version forgotten
    STUCK,          // some files could not be put back (or an unreadable record's folder set aside): it stays
    NEEDS_VERSION,  // every file is in place, and the version is to be saved on the main thread
    NEEDS_MAIN,     // a record that does not read, left for a recovery on the main thread
};

// What a recovery found, for its line.
struct Found {
    PlacingRecord record;
    std::string lost;       // the paths an undo could not put back
    std::string setAside;   // where an unreadable record's staging folder went, below the storage
    std::string forgotten;  // the key whose version an unreadable record made forgotten
};

// With dir locked, off the main thread: finishes or undoes the placing a
// dead process (or this one, stopped) left, and removes the leftovers of
// downloads, stagings and updates whose owners are gone. A version is not
// saved here (NEEDS_VERSION), a record that does not read is left for the
// main thread (NEEDS_MAIN), and nothing is said before the work.
Recovery recoverOffMainThread(int dir, Found& found);
// The same on the main thread, with dir locked: the versions are saved,
// the record that does not read is set aside (ownKey's version forgotten
// when it names none), and a line is logged before the work and one after.
Recovery recoverOnMainThread(int dir, const std::string& dirName, const std::string& ownKey);
// The line that says what a recovery did; "" when it did nothing to tell.
std::string recoveryLine(Recovery result, const std::string& dirName, const Found& found);

// Saves a version in the user defaults and writes them; on the main thread.
void saveVersion(const std::string& key, const std::string& version);

// Finishes or undoes a placing that a process left in a storage folder
// (confined and existing), with a log line before its work and one after;
// leftovers of downloads and stagings go, and so do the update folders whose
// owners are gone. A placing of this process under way there is left be;
// one of another process is waited for, so that what the game reads after
// making its manager is one version, up to placingWaitSeconds(), past which
// one line names the storage and the placing is left be. A record that does not read
// has its staging folder set aside and the version of the key it names
// forgotten, else the version under key (the recovering manager's; "" for
// none). The managers run it on the main thread when they take a storage
// path.
void recoverStorage(const std::string& dir, const std::string& key = "");

}  // namespace assets
}  // namespace extension
}  // namespace cc
