/*
 * A tagged union holding one of a byte, int, float, double, bool, string, vector, string-keyed map
 * or int-keyed map; the last four live on the heap behind a pointer this value owns. reset is the
 * one place that frees an old payload and gives a new kind an empty one, and clear, the
 * destructor, move assignment and the mutable container accessors all go through it. Copies are
 * deep, built in a temporary and moved in, while moves hand the pointer over and leave the source
 * as NONE. The as* readers convert between kinds without changing the value, parsing strings and
 * clamping or wrapping numbers through local helpers.
 */
#include "base/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace cc {

namespace {

// Truncates toward zero and keeps the low 32 bits; NaN and infinities give 0.
int toIntChecked(double d) {
    // Non-finite input stops here, before trunc or fmod could carry NaN or infinity into the
    // integer cast.
    if (!std::isfinite(d)) return 0;
    double t = std::trunc(d);
    // Anything that fits in an int converts directly, e.g. -3.9 truncates to -3.
    if (t >= -2147483648.0 && t <= 2147483647.0) return static_cast<int>(t);
    // Out of range, the value is reduced modulo 2^32 and read back as signed: 4294967297.0 gives
    // 1, 2147483648.0 gives -2147483648.
    double low = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of t, so a negative remainder is moved up into 0..2^32: -4294967297.0
    // leaves -1, becomes 4294967295 and ends as -1.
    if (low < 0) low += 4294967296.0;
    return static_cast<int>(static_cast<unsigned int>(low));
}

// Reads a leading decimal integer, skipping leading whitespace and stopping at the first other
// character, so "12abc" gives 12 and "abc" gives 0; results beyond int are clamped, e.g.
// "3000000000" gives 2147483647.
int parseInt(const std::string& s) {
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Reads the longest leading number strtod accepts; text with none gives 0.0.
double parseDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Shared empty containers for the const accessors to return when the value holds another kind, so
// callers always get a valid reference.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

}  // namespace

const Value Value::Null;

// The union is zeroed so that NONE copies, which copy the raw union, carry a defined value.
Value::Value() : _type(Type::NONE) { _field.doubleVal = 0; }
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// A null pointer yields an empty string, since std::string cannot be built from null.
Value::Value(const char* v) : _type(Type::STRING) { _field.strVal = new std::string(v ? v : ""); }
Value::Value(const std::string& v) : _type(Type::STRING) { _field.strVal = new std::string(v); }
// Container and string payloads are heap copies owned by this value and freed only in reset.
Value::Value(const ValueVector& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(v); }
Value::Value(ValueVector&& v) : _type(Type::VECTOR) { _field.vectorVal = new ValueVector(std::move(v)); }
Value::Value(const ValueMap& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(v); }
Value::Value(ValueMap&& v) : _type(Type::MAP) { _field.mapVal = new ValueMap(std::move(v)); }
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(v); }
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) { _field.intKeyMapVal = new ValueMapIntKey(std::move(v)); }

Value::Value(const Value& other) : _type(Type::NONE) { copyFrom(other); }

// Takes over the payload pointer and leaves other as NONE, so its destructor frees nothing.
Value::Value(Value&& other) noexcept : _field(other._field), _type(other._type) {
    other._type = Type::NONE;
    other._field.doubleVal = 0;
}

Value::~Value() { clear(); }

void Value::clear() { reset(Type::NONE); }

// Frees the payload of the current kind, then gives the new kind an empty payload; calling it with
// the current kind therefore empties the value, e.g. reset(Type::STRING) on "abc" leaves an empty
// string. A scalar kind reads as zero afterwards.
void Value::reset(Type type) {
    switch (_type) {
        case Type::STRING: delete _field.strVal; break;
        case Type::VECTOR: delete _field.vectorVal; break;
        case Type::MAP: delete _field.mapVal; break;
        case Type::INT_KEY_MAP: delete _field.intKeyMapVal; break;
        default: break;
    }
    _field.doubleVal = 0;
    _type = type;
    switch (type) {
        case Type::STRING: _field.strVal = new std::string(); break;
        case Type::VECTOR: _field.vectorVal = new ValueVector(); break;
        case Type::MAP: _field.mapVal = new ValueMap(); break;
        case Type::INT_KEY_MAP: _field.intKeyMapVal = new ValueMapIntKey(); break;
        default: break;
    }
}

void Value::copyFrom(const Value& other) {
    // Self-copy returns at once; otherwise a deep copy is built in a temporary and moved in, so
    // the old payload is freed only after the new one exists.
    if (this == &other) return;
    // Copy first: other may live inside this value's container.
    Value copy;
    copy._type = other._type;
    switch (other._type) {
        case Type::STRING: copy._field.strVal = new std::string(*other._field.strVal); break;
        case Type::VECTOR: copy._field.vectorVal = new ValueVector(*other._field.vectorVal); break;
        case Type::MAP: copy._field.mapVal = new ValueMap(*other._field.mapVal); break;
        case Type::INT_KEY_MAP: copy._field.intKeyMapVal = new ValueMapIntKey(*other._field.intKeyMapVal); break;
        // NONE and the scalar kinds need no allocation; copying the raw union is enough.
        default: copy._field = other._field; break;
    }
    *this = std::move(copy);
}

Value& Value::operator=(const Value& other) {
    copyFrom(other);
    return *this;
}

// clear frees this value's own payload before the pointer from other is taken over; other is then
// left as NONE.
Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    clear();
    _field = other._field;
    _type = other._type;
    other._type = Type::NONE;
    other._field.doubleVal = 0;
    return *this;
}

// Each of these builds a temporary Value and move-assigns it, so assigning an int to a STRING
// value deletes the string first.
Value& Value::operator=(unsigned char v) { return *this = Value(v); }
Value& Value::operator=(int v) { return *this = Value(v); }
Value& Value::operator=(float v) { return *this = Value(v); }
Value& Value::operator=(double v) { return *this = Value(v); }
Value& Value::operator=(bool v) { return *this = Value(v); }
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(const std::string& v) { return *this = Value(v); }
Value& Value::operator=(const ValueVector& v) { return *this = Value(v); }
Value& Value::operator=(const ValueMap& v) { return *this = Value(v); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = Value(v); }

bool Value::operator==(const Value& other) const {
    if (this == &other) return true;
    // Kinds must match exactly: Value(1) and Value(1.0) differ, and so do an INTEGER 1 and a BYTE
    // 1.
    if (_type != other._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::BYTE: return _field.byteVal == other._field.byteVal;
        case Type::INTEGER: return _field.intVal == other._field.intVal;
        // Plain floating compare: NaN never equals NaN, so a Value holding NaN is unequal to its
        // own copy.
        case Type::FLOAT: return _field.floatVal == other._field.floatVal;
        case Type::DOUBLE: return _field.doubleVal == other._field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal == other._field.boolVal;
        case Type::STRING: return *_field.strVal == *other._field.strVal;
        // Containers compare element by element, recursing through this operator.
        case Type::VECTOR: return *_field.vectorVal == *other._field.vectorVal;
        case Type::MAP: return *_field.mapVal == *other._field.mapVal;
        case Type::INT_KEY_MAP: return *_field.intKeyMapVal == *other._field.intKeyMapVal;
    }
    // Reached only for a tag outside the listed kinds.
    return false;
}

// Keeps the low 8 bits of asInt: 300 gives 44 and -1 gives 255.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt()); }

// NONE and the container kinds give 0.
int Value::asInt() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        // The float is widened to double and goes through the same truncating, wrapping path.
        case Type::FLOAT: return toIntChecked(_field.floatVal);
        case Type::DOUBLE: return toIntChecked(_field.doubleVal);
        case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
        case Type::STRING: return parseInt(*_field.strVal);
        default: return 0;
    }
}

// Only FLOAT is returned untouched; every other kind is narrowed from asDouble, so a string "0.1"
// is parsed as a double first.
float Value::asFloat() const {
    switch (_type) {
        case Type::FLOAT: return _field.floatVal;
        default: return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        case Type::FLOAT: return _field.floatVal;
        case Type::DOUBLE: return _field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal ? 1.0 : 0.0;
        case Type::STRING: return parseDouble(*_field.strVal);
        default: return 0.0;
    }
}

// Any string other than exactly "0" or "false" is true, so "False" and "no" are true.
bool Value::asBool() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal != 0;
        case Type::INTEGER: return _field.intVal != 0;
        case Type::FLOAT: return _field.floatVal != 0.f;
        case Type::DOUBLE: return _field.doubleVal != 0.0;
        case Type::BOOLEAN: return _field.boolVal;
        case Type::STRING: return !(*_field.strVal == "0" || *_field.strVal == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    std::ostringstream out;
    switch (_type) {
        // Widened to int so the byte prints as a number rather than a character.
        case Type::BYTE: out << static_cast<int>(_field.byteVal); break;
        case Type::INTEGER: out << _field.intVal; break;
        // Default stream precision of 6 significant digits: 3.14159274f prints as 3.14159.
        case Type::FLOAT: out << _field.floatVal; break;
        case Type::DOUBLE:
            // 17 significant digits let the text read back to the same double; 0.1 prints as
            // 0.10000000000000001.
            out.precision(17);
            out << _field.doubleVal;
            break;
        case Type::BOOLEAN: out << (_field.boolVal ? "true" : "false"); break;
        case Type::STRING: return *_field.strVal;
        // NONE and the containers give an empty string; getDescription is the reader that prints
        // containers.
        default: break;
    }
    return out.str();
}

ValueVector& Value::asValueVector() {
    // Turns the value into a vector in place, dropping what it held: an INTEGER 5 becomes an empty
    // vector.
    if (_type != Type::VECTOR) reset(Type::VECTOR);
    return *_field.vectorVal;
}
// The const form never changes the value and returns the shared empty vector for any other kind.
const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_field.vectorVal : kEmptyVector; }
ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) reset(Type::MAP);
    return *_field.mapVal;
}
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_field.mapVal : kEmptyMap; }
ValueMapIntKey& Value::asIntKeyMap() {
    if (_type != Type::INT_KEY_MAP) reset(Type::INT_KEY_MAP);
    return *_field.intKeyMapVal;
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : kEmptyIntKeyMap;
}

// Builds text recursively: vectors as [a, b], both map kinds as {key: value} in the container's
// iteration order, NONE as null; scalars and strings use asString, so strings appear without
// quotes.
std::string Value::getDescription() const {
    switch (_type) {
        case Type::VECTOR: {
            std::string s = "[";
            for (size_t i = 0; i < _field.vectorVal->size(); ++i) {
                if (i) s += ", ";
                s += (*_field.vectorVal)[i].getDescription();
            }
            return s + "]";
        }
        case Type::MAP: {
            std::string s = "{";
            bool first = true;
            for (const auto& kv : *_field.mapVal) {
                if (!first) s += ", ";
                first = false;
                s += kv.first + ": " + kv.second.getDescription();
            }
            return s + "}";
        }
        case Type::INT_KEY_MAP: {
            std::string s = "{";
            bool first = true;
            for (const auto& kv : *_field.intKeyMapVal) {
                if (!first) s += ", ";
                first = false;
                s += std::to_string(kv.first) + ": " + kv.second.getDescription();
            }
            return s + "}";
        }
        case Type::NONE: return "null";
        default: return asString();
    }
}

}  // namespace cc
