// Feeds arbitrary bytes to the JSON parser and walks what it builds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "skeleton/Json.h"

using namespace skeleton;

namespace {
int walk(const JsonNode* node) {
    int count = 0;
    for (; node; node = node->next) {
        count += 1 + walk(node->child);
        if (node->name) jsonGetItem(node, node->name);
    }
    return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char* text = static_cast<char*>(malloc(size + 1));
    memcpy(text, data, size);
    text[size] = '\0';
    JsonNode* root = jsonParse(text);
    if (root) {
        walk(root);
        jsonGetString(root, "bones", "none");
        jsonGetFloat(root, "x", 0);
        jsonGetInt(root, "y", 0);
        jsonDispose(root);
    } else if (jsonErrorPosition()) {
        // The error position lies inside the text or at its end.
        const char* at = jsonErrorPosition();
        if (at < text || at > text + size) abort();
    }
    free(text);
    return 0;
}
