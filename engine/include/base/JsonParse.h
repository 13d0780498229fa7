// Parsing JSON text without recursion and with a bound on nesting: every JSON
// file the engine reads (editor files, asset manifests) goes through here, so
// a deeply nested file is refused instead of exhausting the native stack.
#pragma once
#include <rapidjson/document.h>

#include <cstddef>
#include <string>

// A JSON file may begin with a byte order mark, which its reader skips before
// it parses (base/ByteOrderMark.h).
#include "base/ByteOrderMark.h"

namespace cc {
namespace json {

// Arrays and objects may nest this many levels (the top-level value is level 1).
constexpr unsigned kMaxDepth = 512;

struct ParseError {
    size_t offset = 0;    // where the text stopped being acceptable
    std::string message;  // what was wrong there
};

// Parses text into doc iteratively. False, with error filled in, when the
// text is malformed, nests deeper than kMaxDepth (then the offset is the
// bracket that opens the level too deep) or goes on after the document with
// anything but white space, a NUL byte included (then the offset is the
// first such byte).
bool parse(rapidjson::Document& doc, const char* text, size_t length, ParseError& error);

}  // namespace json
}  // namespace cc
