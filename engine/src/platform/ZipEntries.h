// What the engine reads of a zip entry through libzip, shared by the script
// archives (ZipFile) and the asset managers' packages.
#pragma once
#include <zip.h>

#include <cstdio>
#include <string>

namespace cc {
namespace zipentries {

// The name of a compression method, as the zip format's registry gives it.
inline std::string methodName(zip_int32_t method) {
    switch (method) {
        case ZIP_CM_SHRINK: return "Shrink";
        case ZIP_CM_REDUCE_1:
        case ZIP_CM_REDUCE_2:
        case ZIP_CM_REDUCE_3:
        case ZIP_CM_REDUCE_4: return "Reduce";
        case ZIP_CM_IMPLODE: return "Implode";
        case ZIP_CM_DEFLATE: return "deflate";
        case ZIP_CM_DEFLATE64: return "Deflate64";
        case ZIP_CM_PKWARE_IMPLODE: return "PKWARE DCL Implode";
        case ZIP_CM_BZIP2: return "bzip2";
        case ZIP_CM_LZMA: return "LZMA";
        case ZIP_CM_TERSE: return "IBM TERSE";
        case ZIP_CM_LZ77: return "IBM LZ77";
        case ZIP_CM_LZMA2: return "LZMA2";
        case 93: return "Zstandard";
        case 94: return "MP3";
        case ZIP_CM_XZ: return "XZ";
        case ZIP_CM_JPEG: return "JPEG";
        case ZIP_CM_WAVPACK: return "WavPack";
        case ZIP_CM_PPMD: return "PPMd";
        default: return "method " + std::to_string(method);
    }
}

inline std::string encryptionName(zip_uint16_t method) {
    switch (method) {
        case ZIP_EM_TRAD_PKWARE: return "traditional PKWARE encryption";
        case ZIP_EM_AES_128: return "AES-128 encryption";
        case ZIP_EM_AES_192: return "AES-192 encryption";
        case ZIP_EM_AES_256: return "AES-256 encryption";
        case ZIP_EM_UNKNOWN: return "an encryption of unknown kind";
        default: {
            char id[8];
            std::snprintf(id, sizeof id, "%04x", unsigned(method));
            return std::string("strong encryption 0x") + id;
        }
    }
}

// Empty when the entry is read: stored, deflate or bzip2, not encrypted.
// Otherwise what keeps it from being read ("compressed with LZMA",
// "encrypted with traditional PKWARE encryption"): no password is ever given,
// and other methods are not unpacked.
inline std::string unreadForm(const zip_stat_t& st) {
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return "encrypted with " + encryptionName(st.encryption_method);
    if (!(st.valid & ZIP_STAT_COMP_METHOD)) return "compressed with an unknown method";
    zip_int32_t method = st.comp_method;
    bool read = method == ZIP_CM_STORE || method == ZIP_CM_DEFLATE || method == ZIP_CM_BZIP2;
    if (!read || !zip_compression_method_supported(method, 0)) return "compressed with " + methodName(method);
    return "";
}

// The last bytes of a file that hold its end of central directory record
// (22 bytes and a comment of up to 65535), the Zip64 locator (20) and the
// Zip64 record (56) before it.
const size_t TAIL_BYTES = 22 + 65535 + 20 + 56;

// The length of a stub in front of an archive (an executable or a script the
// archive was fused to) whose offsets are counted from the archive's start,
// not adjusted: where the central directory really starts, less where the
// record says it starts, as Info-ZIP's unzip and Python's zipfile read it.
// tail holds the file's last bytes, from the offset tailStart on. 0 when
// nothing stands in front, or when no record is found.
inline zip_uint64_t stubLength(const unsigned char* tail, size_t size, zip_uint64_t tailStart) {
    auto number = [tail](size_t at, int bytes) {
        zip_uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | tail[at + size_t(i)];
        return value;
    };
    auto signature = [tail](size_t at, unsigned char a, unsigned char b) {
        return tail[at] == 'P' && tail[at + 1] == 'K' && tail[at + 2] == a && tail[at + 3] == b;
    };
    if (size < 22) return 0;
    // The last record whose comment fits in the file.
    for (size_t at = size - 22 + 1; at-- > 0;) {
        if (!signature(at, 5, 6) || at + 22 + number(at + 20, 2) > size) continue;
        zip_uint64_t directorySize = number(at + 12, 4), directoryOffset = number(at + 16, 4);
        zip_uint64_t record = tailStart + at;
        // A Zip64 archive gives them in its own record, before the locator
        // that stands right before this one.
        if (at >= 76 && signature(at - 20, 6, 7) && signature(at - 76, 6, 6)) {
            directorySize = number(at - 76 + 40, 8);
            directoryOffset = number(at - 76 + 48, 8);
            record = tailStart + at - 76;
        }
        if (directorySize > record || directoryOffset > record - directorySize) return 0;
        return record - directorySize - directoryOffset;
    }
    return 0;
}

// Why an archive does not open, from libzip's error code.
inline std::string openError(int code) {
    if (code == ZIP_ER_NOZIP) return "not a zip file";
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return "a broken zip file (" + text + ")";
}

}  // namespace zipentries
}  // namespace cc
