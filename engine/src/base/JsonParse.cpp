// The iterative JSON parse with its nesting bound: a SAX handler that counts
// open containers stands between rapidjson's reader and the document.
#include "base/JsonParse.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace cc {
namespace json {

namespace {

using Document = rapidjson::Document;

// Forwards every event to the document; stops the parse at a container that
// would open one level beyond the bound.
struct DepthBoundHandler {
    Document& doc;
    unsigned depth = 0;
    bool tooDeep = false;

    bool Null() { return doc.Null(); }
    bool Bool(bool b) { return doc.Bool(b); }
    bool Int(int i) { return doc.Int(i); }
    bool Uint(unsigned u) { return doc.Uint(u); }
    bool Int64(int64_t i) { return doc.Int64(i); }
    bool Uint64(uint64_t u) { return doc.Uint64(u); }
    bool Double(double d) { return doc.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc.Key(s, n, copy); }
    bool open() {
        if (++depth <= kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool StartObject() { return open() && doc.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth;
        return doc.EndObject(members);
    }
    bool StartArray() { return open() && doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth;
        return doc.EndArray(elements);
    }
};

// Runs the reader for Document::Populate, which takes the finished root.
struct Generator {
    const char* text;
    size_t length;
    rapidjson::ParseResult result;
    bool tooDeep = false;

    bool operator()(Document& doc) {
        DepthBoundHandler handler{doc};
        rapidjson::MemoryStream stream(text, length);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
        tooDeep = handler.tooDeep;
        // The reader takes a NUL byte for the end of the text; anything from
        // there on is more than the white space a document may end with.
        if (!result.IsError() && stream.Tell() < length)
            result.Set(rapidjson::kParseErrorDocumentRootNotSingular, stream.Tell());
        return !result.IsError();
    }
};

}  // namespace

bool parse(Document& doc, const char* text, size_t length, ParseError& error) {
    Generator generator{text ? text : "", text ? length : 0, {}};
    doc.Populate(generator);
    if (!generator.result.IsError()) return true;
    error.offset = generator.result.Offset();
    // The reader stops at the bracket that opens the level too deep.
    if (generator.tooDeep) {
        error.message = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } else {
        error.message = rapidjson::GetParseError_En(generator.result.Code());
    }
    return false;
}

}  // namespace json
}  // namespace cc
