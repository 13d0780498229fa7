#include "platform/ZipFile.h"

#include <minizip/unzip.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace cc {

namespace {

// minizip reads the archive through these callbacks from a memory copy.
struct MemoryStream {
    std::string bytes;
    size_t pos = 0;
};

voidpf mem_open(voidpf opaque, const char*, int) { return opaque; }

uLong mem_read(voidpf, voidpf stream, void* buf, uLong size) {
    auto* s = static_cast<MemoryStream*>(stream);
    size_t left = s->pos < s->bytes.size() ? s->bytes.size() - s->pos : 0;
    size_t n = size < left ? size : left;
    memcpy(buf, s->bytes.data() + s->pos, n);
    s->pos += n;
    return uLong(n);
}

uLong mem_write(voidpf, voidpf, const void*, uLong) { return 0; }

long mem_tell(voidpf, voidpf stream) { return long(static_cast<MemoryStream*>(stream)->pos); }

long mem_seek(voidpf, voidpf stream, uLong offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    size_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
        case ZLIB_FILEFUNC_SEEK_END: base = s->bytes.size(); break;
        default: return -1;
    }
    size_t target = base + offset;
    if (target > s->bytes.size()) return -1;
    s->pos = target;
    return 0;
}

int mem_close(voidpf, voidpf) { return 0; }
int mem_error(voidpf, voidpf) { return 0; }

}  // namespace

struct ZipFile::Impl {
    MemoryStream stream;
    unzFile zip = nullptr;
};

ZipFile* ZipFile::createWithBuffer(const void* buffer, unsigned long size) {
    if (!buffer || size == 0) return nullptr;
    auto* impl = new Impl();
    impl->stream.bytes.assign(static_cast<const char*>(buffer), size);
    zlib_filefunc_def funcs;
    funcs.zopen_file = mem_open;
    funcs.zread_file = mem_read;
    funcs.zwrite_file = mem_write;
    funcs.ztell_file = mem_tell;
    funcs.zseek_file = mem_seek;
    funcs.zclose_file = mem_close;
    funcs.zerror_file = mem_error;
    funcs.opaque = &impl->stream;
    impl->zip = unzOpen2("memory", &funcs);
    if (!impl->zip) {
        delete impl;
        return nullptr;
    }
    auto* zip = new ZipFile();
    zip->_impl = impl;
    return zip;
}

ZipFile::~ZipFile() {
    if (_impl) {
        if (_impl->zip) unzClose(_impl->zip);
        delete _impl;
    }
}

static std::string current_name(unzFile zip) {
    char name[1024];
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return "";
    return name;
}

std::string ZipFile::getFirstFilename() {
    if (unzGoToFirstFile(_impl->zip) != UNZ_OK) return "";
    return current_name(_impl->zip);
}

std::string ZipFile::getNextFilename() {
    if (unzGoToNextFile(_impl->zip) != UNZ_OK) return "";
    return current_name(_impl->zip);
}

bool ZipFile::fileExists(const std::string& name) const {
    return !name.empty() && unzLocateFile(_impl->zip, name.c_str(), 1) == UNZ_OK;
}

unsigned char* ZipFile::getFileData(const std::string& name, ssize_t* size) {
    if (size) *size = 0;
    if (name.empty()) return nullptr;
    // The member under the cursor when it has the name: a walk over the members
    // then reads each once, even when names repeat (locating would go back to
    // the first of them).
    if (current_name(_impl->zip) != name && unzLocateFile(_impl->zip, name.c_str(), 1) != UNZ_OK) return nullptr;
    unz_file_info info;
    if (unzGetCurrentFileInfo(_impl->zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return nullptr;
    if (unzOpenCurrentFile(_impl->zip) != UNZ_OK) return nullptr;
    size_t total = info.uncompressed_size;
    auto* out = static_cast<unsigned char*>(malloc(total + 1));
    if (!out) {
        unzCloseCurrentFile(_impl->zip);
        return nullptr;
    }
    size_t got = 0;
    while (got < total) {
        unsigned int want = unsigned(total - got > 1u << 30 ? 1u << 30 : total - got);
        int n = unzReadCurrentFile(_impl->zip, out + got, want);
        if (n <= 0) break;
        got += size_t(n);
    }
    bool ok = got == total && unzCloseCurrentFile(_impl->zip) == UNZ_OK;
    if (!ok) {
        free(out);
        return nullptr;
    }
    out[total] = 0;
    if (size) *size = ssize_t(total);
    return out;
}

}  // namespace cc
