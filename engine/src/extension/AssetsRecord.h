// The placing's record: what a placing lands, kept in the storage folder's
// staging folder from before its first rename until the version (or the
// manifest) it brings is saved, so that a process that ends during the
// placing leaves what the next recovery needs to finish it or undo it. How
// it is written, read and believed. System calls only.
#pragma once
#include <string>
#include <vector>

#include "AssetsEntries.h"

namespace cc {
namespace extension {
namespace assets {

// The manifest AssetsManagerEx saves in its storage folder.
inline constexpr const char* MANIFEST_NAME = "project.manifest";

// key is the user default the version is saved under ("" when the caller
// saves no version). An AssetsManagerEx update's placing ends with one 'm'
// item, its manifest (staged under its index and renamed over
// MANIFEST_NAME, the item's path): a placing whose other items are all
// made is finished by that rename, as a package's by its version's save.
struct PlacingRecord {
    struct Item {
        // 'd' a folder the placing makes, 'n' a new file, 'r' a file that
        // replaces one, 'm' the manifest saved last
        char kind;
        size_t index;
        std::string path;
    };
    std::string key, version;
    std::vector<Item> items;
};

// What the placing of the entries will do to dir, in its order: each folder
// not there yet (before what lands in it), each file new or replacing one.
// A folder's index is the entry that needs it first.
PlacingRecord planPlacing(const std::vector<PackageEntry>& entries, int dir, const std::string& key,
                          const std::string& version);

// Flushes the staged files and the folders that hold them, then writes the
// record whole under a temporary name, flushed, and renames it: after this
// a power cut finds either no record (nothing was moved) or all of it.
bool writeRecord(int dir, int staging, const PlacingRecord& record);

// Reads the record of the staging folder. False when it does not read: cut
// short, not a regular file, larger than its size says or than any record,
// or naming an item or a key the record may not name (the key and the
// version are set as soon as they read, and the key is acceptable, so that
// a record cut after them still tells which package it placed). absent
// tells whether no record was there at all.
bool readRecord(int staging, PlacingRecord& record, bool& absent);

// Removes the record and then the staging folder with the files set aside
// (staging, when not -1, is closed); with keepFiles the files stay, in a
// staging folder without a record, which the next recovery removes (the
// process's end does not wait for that).
void dropRecord(int dir, int staging, bool keepFiles = false);

}  // namespace assets
}  // namespace extension
}  // namespace cc
