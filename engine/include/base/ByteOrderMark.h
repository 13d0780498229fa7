// The UTF-8 byte order mark that editors on Windows and .NET tools put before
// a text: every reader of a text file (editor files, property lists, asset
// manifests, skeletons and their atlases) skips one where it reads the text.
#pragma once
#include <cstddef>

namespace cc {

// 3 when the text begins with the mark (EF BB BF), else 0.
inline size_t byteOrderMarkLength(const void* text, size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(text);
    return bytes && length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

}  // namespace cc
