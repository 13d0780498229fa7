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
