#include "platform/ZipFile.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "platform/ZipEntries.h"

namespace cc {

struct ZipFile::Impl {
    std::string bytes;  // libzip reads the archive from this copy
    zip_t* zip = nullptr;
    zip_uint64_t count = 0;
    // The member getFirstFilename or getNextFilename gave last (count after the last).
    zip_uint64_t cursor = 0;

    std::string nameAt(zip_uint64_t index) const {
        // A name without the UTF-8 flag that is no valid UTF-8 is read as the
        // DOS code page 437 and comes converted to UTF-8.
        const char* name = index < count ? zip_get_name(zip, index, ZIP_FL_ENC_GUESS) : nullptr;
        return name ? name : "";
    }
};

ZipFile* ZipFile::createWithBuffer(const void* buffer, unsigned long size) {
    if (!buffer || size == 0) return nullptr;
    auto* impl = new Impl();
    impl->bytes.assign(static_cast<const char*>(buffer), size);
    zip_error_t error;
    zip_error_init(&error);
    // An archive with a stub in front of it is read from the stub's end.
    size_t tail = std::min(impl->bytes.size(), zipentries::TAIL_BYTES);
    auto* bytes = reinterpret_cast<const unsigned char*>(impl->bytes.data());
    zip_uint64_t start = impl->bytes.size() - tail;
    zip_uint64_t stub = zipentries::stubLength(bytes + start, tail, start);
    zip_source_t* source = zip_source_buffer_create(bytes + stub, impl->bytes.size() - stub, 0, &error);
    if (source) {
        impl->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!impl->zip) zip_source_free(source);
    }
    zip_error_fini(&error);
    if (!impl->zip) {
        delete impl;
        return nullptr;
    }
    impl->count = zip_uint64_t(zip_get_num_entries(impl->zip, 0));
    // A member in a compression or an encryption that is not read refuses
    // the whole archive: scripts are not loaded in part.
    for (zip_uint64_t i = 0; i < impl->count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        std::string unread = zip_stat_index(impl->zip, i, 0, &st) == 0 ? zipentries::unreadForm(st) : "unreadable";
        if (!unread.empty()) {
            log("ZipFile: the archive is not read: its member '%s' is %s, which is not read", impl->nameAt(i).c_str(),
                unread.c_str());
            zip_discard(impl->zip);
            delete impl;
            return nullptr;
        }
    }
    auto* zip = new ZipFile();
    zip->_impl = impl;
    return zip;
}

ZipFile::~ZipFile() {
    if (_impl) {
        if (_impl->zip) zip_discard(_impl->zip);
        delete _impl;
    }
}

std::string ZipFile::getFirstFilename() {
    _impl->cursor = 0;
    return _impl->nameAt(0);
}

std::string ZipFile::getNextFilename() {
    if (_impl->cursor < _impl->count) ++_impl->cursor;
    return _impl->nameAt(_impl->cursor);
}

bool ZipFile::fileExists(const std::string& name) const {
    return !name.empty() && zip_name_locate(_impl->zip, name.c_str(), ZIP_FL_ENC_GUESS) >= 0;
}

unsigned char* ZipFile::getFileData(const std::string& name, ssize_t* size) {
    if (size) *size = 0;
    if (name.empty()) return nullptr;
    // The member under the cursor when it has the name: a walk over the members
    // then reads each once, even when names repeat (locating would go back to
    // the first of them).
    zip_int64_t index = zip_int64_t(_impl->cursor);
    if (_impl->nameAt(_impl->cursor) != name) index = zip_name_locate(_impl->zip, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) return nullptr;
    zip_file_t* file = zip_fopen_index(_impl->zip, zip_uint64_t(index), 0);
    if (!file) return nullptr;
    // Read to the end, whatever size the header gives: libzip checks the
    // length and the CRC as the data ends.
    size_t capacity = 1 << 16, total = 0;
    auto* out = static_cast<unsigned char*>(malloc(capacity + 1));
    bool ok = out != nullptr;
    while (ok) {
        if (total == capacity) {
            auto* grown = capacity <= SIZE_MAX / 4 ? static_cast<unsigned char*>(realloc(out, capacity * 2 + 1))
                                                   : nullptr;
            if (!grown) {
                ok = false;
                break;
            }
            out = grown;
            capacity *= 2;
        }
        zip_int64_t n = zip_fread(file, out + total, capacity - total);
        if (n < 0) ok = false;
        if (n <= 0) break;
        total += size_t(n);
    }
    if (zip_fclose(file) != 0) ok = false;
    if (!ok) {
        free(out);
        return nullptr;
    }
    out[total] = 0;
    if (size) *size = ssize_t(total);
    return out;
}

}  // namespace cc
