// The "pack" module: string.pack(format, ...) and string.unpack(data, format, init)
// turn numbers and strings into byte strings of a fixed layout and back. Written
// only against the Lua API. Every field is bounds-checked against the data
// before it is read, and every integer goes through the checked conversions.
#include "bindings/network/lua_pack.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "script_runtime/NumberConv.h"

namespace {

// Digit counts saturate here, far beyond any byte string a script can hold.
constexpr size_t kMaxCount = size_t(1) << 30;

// Stores the value 1 in two bytes and checks whether the low byte comes first.
bool isLittleHost() {
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Reverses a field in place when the requested order differs from the host's.
void orderBytes(unsigned char* bytes, size_t n, bool little) {
    // Nothing changes when the orders match. Otherwise the outer bytes are swapped inward; n of 0
    // gives j 0, so the loop does not run.
    if (little == isLittleHost()) return;
    for (size_t i = 0, j = n ? n - 1 : 0; i < j; ++i, --j) {
        unsigned char t = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = t;
    }
}

// Reads the count after a code: all following digits, saturating; 1 without digits.
size_t readCount(const char*& f, const char* end) {
    // "i3" gives 3, and "i" followed by anything but a digit gives 1.
    if (f >= end || *f < '0' || *f > '9') return 1;
    size_t n = 0;
    while (f < end && *f >= '0' && *f <= '9') {
        // A number that reaches kMaxCount stops taking digits, so a long run of digits cannot
        // overflow size_t.
        if (n < kMaxCount) n = n * 10 + size_t(*f - '0');
        if (n > kMaxCount) n = kMaxCount;
        ++f;
    }
    return n;
}

// luaL_argerror raises a Lua error, so control does not return to the loop.
void badCode(lua_State* L, int arg, char c) {
    std::string msg = "bad code `";
    msg += c;
    msg += "'";
    luaL_argerror(L, arg, msg.c_str());
}

template <typename T>
void addField(luaL_Buffer* b, T value, bool little) {
    unsigned char bytes[sizeof(T)];
    // memcpy copies the bytes without reading through a cast pointer; orderBytes then puts them in
    // the requested order.
    std::memcpy(bytes, &value, sizeof(T));
    orderBytes(bytes, sizeof(T), little);
    luaL_addlstring(b, reinterpret_cast<const char*>(bytes), sizeof(T));
}

template <typename T>
T readField(const char* data, bool little) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, data, sizeof(T));
    orderBytes(bytes, sizeof(T), little);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// Width of a number code, 0 for codes that are not numbers.
size_t numberWidth(char c) {
    switch (c) {
        case 'c':
        case 'b': return 1;
        case 'h':
        case 'H': return 2;
        case 'i':
        case 'I':
        case 'l':
        case 'L':
        case 'f': return 4;
        case 'd':
        case 'n': return 8;
        default: return 0;
    }
}

// Width of the length prefix of a string code, 0 for codes without one.
size_t prefixWidth(char c) {
    switch (c) {
        case 'p': return 1;
        case 'P': return 2;
        case 'a': return 4;
        default: return 0;
    }
}

void packNumber(lua_State* L, luaL_Buffer* b, char c, int arg, bool little) {
    lua_Number n = luaL_checknumber(L, arg);
    switch (c) {
        case 'c':
        case 'b': addField<uint8_t>(b, luaconv_checked_uint8(n), little); break;
        case 'h':
        case 'H': addField<uint16_t>(b, luaconv_checked_uint16(n), little); break;
        case 'i':
        case 'l': addField<int32_t>(b, luaconv_checked_int32(n), little); break;
        case 'I':
        case 'L': addField<uint32_t>(b, luaconv_checked_uint32(n), little); break;
        case 'f': addField<float>(b, static_cast<float>(n), little); break;
        default: addField<double>(b, static_cast<double>(n), little); break;
    }
}

void packString(lua_State* L, luaL_Buffer* b, char c, int arg, bool little) {
    size_t len = 0;
    const char* s = luaL_checklstring(L, arg, &len);
    switch (c) {
        case 'z':
            luaL_addlstring(b, s, len);
            // 'z' writes the text, then a single zero byte.
            luaL_addlstring(b, "", 1);
            return;
        case 'p':
            // Each prefix bounds the length it can state: 'p' allows up to 255 bytes and 'P' up to
            // 65535; a longer string raises an argument error.
            luaL_argcheck(L, len <= 0xFFu, arg, "string too long for its length prefix");
            addField<uint8_t>(b, uint8_t(len), little);
            break;
        case 'P':
            luaL_argcheck(L, len <= 0xFFFFu, arg, "string too long for its length prefix");
            addField<uint16_t>(b, uint16_t(len), little);
            break;
        case 'a':
            luaL_argcheck(L, len <= 0xFFFFFFFFu, arg, "string too long for its length prefix");
            addField<uint32_t>(b, uint32_t(len), little);
            break;
        // 'A' writes the bytes with neither prefix nor end marker.
        default:  // 'A'
            break;
    }
    luaL_addlstring(b, s, len);
}

// Testing pos <= len first keeps len - pos from wrapping: pos 5 with len 3 fails at once.
bool fits(uint64_t pos, size_t len, uint64_t width) { return pos <= len && len - pos >= width; }

void pushNumber(lua_State* L, char c, const char* p, bool little) {
    switch (c) {
        // Unpacking reads 'c' and 'h' as signed and 'b' and 'H' as unsigned, while packing writes
        // 'c' and 'b' through the same unsigned conversion.
        case 'c': lua_pushnumber(L, readField<int8_t>(p, little)); break;
        case 'b': lua_pushnumber(L, readField<uint8_t>(p, little)); break;
        case 'h': lua_pushnumber(L, readField<int16_t>(p, little)); break;
        case 'H': lua_pushnumber(L, readField<uint16_t>(p, little)); break;
        case 'i':
        case 'l': lua_pushnumber(L, readField<int32_t>(p, little)); break;
        case 'I':
        case 'L': lua_pushnumber(L, readField<uint32_t>(p, little)); break;
        case 'f': lua_pushnumber(L, readField<float>(p, little)); break;
        default: lua_pushnumber(L, readField<double>(p, little)); break;
    }
}

// Reads a length prefix of the given width.
size_t readPrefix(const char* p, size_t width, bool little) {
    switch (width) {
        case 1: return readField<uint8_t>(p, little);
        case 2: return readField<uint16_t>(p, little);
        default: return readField<uint32_t>(p, little);
    }
}

}  // namespace

int pack_values(lua_State* L) {
    size_t flen = 0;
    const char* f = luaL_checklstring(L, 1, &flen);
    const char* end = f + flen;
    int arg = 2;
    // Fields are little-endian until a '<', '>' or '=' code changes the order for the codes after
    // it.
    bool little = true;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    while (f < end) {
        char c = *f++;
        size_t n = readCount(f, end);
        // The count repeats a code, so "b3" packs three bytes from three arguments. Order codes,
        // spaces and commas act once, whatever their count.
        for (; n > 0; --n) {
            if (c == '<' || c == '>' || c == '=') {
                little = (c == '<') || (c == '=' && isLittleHost());
                break;
            }
            if (c == ' ' || c == ',') break;  // they do nothing, however often
            if (numberWidth(c)) {
                packNumber(L, &b, c, arg++, little);
            } else if (c == 'z' || c == 'A' || prefixWidth(c)) {
                packString(L, &b, c, arg++, little);
            } else {
                badCode(L, 1, c);
            }
        }
    }
    luaL_pushresult(&b);
    return 1;
}

// Returns the position just past the last field read, then the values. For example, "\1\0\2" with
// "<Hb" reads H=1 from bytes 1 to 2 and b=2 from byte 3, and returns 4, 1, 2.
int unpack_values(lua_State* L) {
    size_t len = 0, flen = 0;
    const char* data = luaL_checklstring(L, 1, &len);
    const char* f = luaL_checklstring(L, 2, &flen);
    const char* end = f + flen;
    // init is 1-based like string.sub and defaults to 1.
    lua_Number init = luaL_optnumber(L, 3, 1);
    int64_t start = luaconv_checked_int64(init);
    // A start before the data reads from the first byte.
    uint64_t pos = start < 1 ? 0 : uint64_t(start - 1);
    bool little = true;
    // A placeholder for the position, which is only known at the end.
    lua_pushnil(L);
    int results = 1;
    bool stopped = false;
    while (f < end && !stopped) {
        char c = *f++;
        size_t n = readCount(f, end);
        // For 'A', the count is a byte length rather than a repeat count: "A4" gives one four-byte
        // string.
        if (c == 'A') {
            luaL_checkstack(L, 1, "too many results to unpack");
            if (!fits(pos, len, n)) {
                stopped = true;
                break;
            }
            lua_pushlstring(L, data + pos, n);
            ++results;
            pos += n;
            continue;
        }
        // A field that does not fit stops the whole unpack without pushing it, and the values read
        // so far are still returned.
        for (; n > 0 && !stopped; --n) {
            if (c == '<' || c == '>' || c == '=') {
                little = (c == '<') || (c == '=' && isLittleHost());
                break;
            }
            if (c == ' ' || c == ',') break;  // they do nothing, however often
            luaL_checkstack(L, 1, "too many results to unpack");
            if (size_t w = numberWidth(c)) {
                if (!fits(pos, len, w)) {
                    stopped = true;
                    break;
                }
                pushNumber(L, c, data + pos, little);
                pos += w;
            } else if (size_t w = prefixWidth(c)) {
                if (!fits(pos, len, w)) {
                    stopped = true;
                    break;
                }
                uint64_t slen = readPrefix(data + pos, w, little);
                // The stated length is checked after the prefix itself fits, so a prefix that
                // claims more bytes than remain ends the unpack instead.
                if (!fits(pos + w, len, slen)) {
                    stopped = true;
                    break;
                }
                lua_pushlstring(L, data + pos + w, slen);
                pos += w + slen;
            } else if (c == 'z') {
                if (pos >= len) {
                    stopped = true;
                    break;
                }
                // With no zero byte, 'z' takes the rest of the data; pos still moves one past the
                // string, where a zero byte would be.
                const void* zero = std::memchr(data + pos, 0, len - pos);
                uint64_t slen = zero ? size_t(static_cast<const char*>(zero) - (data + pos)) : len - pos;
                lua_pushlstring(L, data + pos, slen);
                pos += slen + 1;
            } else {
                badCode(L, 2, c);
            }
            ++results;
        }
    }
    lua_pushnumber(L, lua_Number(pos) + 1);
    // With results counting the placeholder, -(results + 1) is the placeholder's index once the
    // position has been pushed, so lua_replace moves the position into the first result.
    lua_replace(L, -(results + 1));
    return results;
}

int open_pack_module(lua_State* L) {
    static const luaL_Reg functions[] = {{"pack", pack_values}, {"unpack", unpack_values}, {nullptr, nullptr}};
    // Adds pack and unpack to the string library's table under LUA_STRLIBNAME, then pops that
    // table; the loader itself returns no value.
    luaL_openlib(L, LUA_STRLIBNAME, functions, 0);
    lua_pop(L, 1);
    return 0;
}
