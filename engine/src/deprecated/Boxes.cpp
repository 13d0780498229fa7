/*
 * Boxes plain values (text, int, float, double, bool) as autoreleased Ref objects. The text box
 * parses its string into numbers or a bool on each request.
 */
#include "deprecated/Boxes.h"

#include <cstdlib>
#include <cstring>

#include "platform/FileUtils.h"

namespace cc {

__String* __String::create(const std::string& text) {
    auto* s = new __String(text);
    s->autorelease();
    return s;
}

__String* __String::createWithData(const unsigned char* data, size_t length) {
    // Null data gives an empty string whatever length says; otherwise exactly length bytes are
    // copied, embedded zero bytes included.
    if (!data) return create(std::string());
    return create(std::string(reinterpret_cast<const char*>(data), length));
}

__String* __String::createWithContentsOfFile(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    // Returns nullptr for an empty name or a missing file rather than an empty string.
    if (fileName.empty() || !files->isFileExist(fileName)) return nullptr;
    return create(files->getStringFromFile(fileName));
}

// atoi reads a leading number and stops: "12abc" gives 12, and non-numeric text gives 0.
int __String::intValue() const { return std::atoi(_string.c_str()); }

unsigned int __String::uintValue() const {
    // strtoul negates a leading minus in unsigned arithmetic, so "-1" becomes the largest unsigned
    // value after the cast.
    return static_cast<unsigned int>(std::strtoul(_string.c_str(), nullptr, 10));
}

float __String::floatValue() const { return static_cast<float>(std::atof(_string.c_str())); }

double __String::doubleValue() const { return std::atof(_string.c_str()); }

// Only "", "0" and "false" are false; "False", "no" and "0.0" all count as true.
bool __String::boolValue() const { return !(_string.empty() || _string == "0" || _string == "false"); }

// A null argument compares as the empty string; only the sign of the result carries meaning.
int __String::compare(const char* other) const { return std::strcmp(_string.c_str(), other ? other : ""); }

bool __String::isEqual(const Ref* other) const {
    // Any non-string Ref, or null, compares unequal; strings compare by content.
    auto* s = dynamic_cast<const __String*>(other);
    return s && s->_string == _string;
}

__Integer* __Integer::create(int v) {
    auto* o = new __Integer(v);
    o->autorelease();
    return o;
}

__Float* __Float::create(float v) {
    auto* o = new __Float(v);
    o->autorelease();
    return o;
}

__Double* __Double::create(double v) {
    auto* o = new __Double(v);
    o->autorelease();
    return o;
}

__Bool* __Bool::create(bool v) {
    auto* o = new __Bool(v);
    o->autorelease();
    return o;
}

}  // namespace cc
