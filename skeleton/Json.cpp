/*
 * Parses JSON text into a tree of heap nodes by recursive descent: each value parser fills one
 * node and returns the position after it, or null on failure with the failing position recorded in
 * one shared variable. Array and object nodes point at their first child and the children are
 * chained through next; the depth passed down bounds both parsing and disposal recursion. Each
 * child is linked before it is parsed, so on failure jsonParse can free the whole partial tree
 * from the root. The getters search one object's members by name, ignoring case.
 */
#include "skeleton/Json.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "skeleton/extension.h"

namespace skeleton {

namespace {

// One position shared by all parses; each jsonParse resets it, so it describes only the latest
// call.
const char* g_errorPosition = nullptr;

JsonNode* new_node() { return SK_NEW(JsonNode); }

// Skips every byte up to 32, which covers space, tab, newline and the other control characters; a
// null position passes through so that chained calls carry a failure along.
const char* skip(const char* in) {
    if (!in) return nullptr;
    while (*in && static_cast<unsigned char>(*in) <= 32) ++in;
    return in;
}

const char* fail(const char* at) {
    g_errorPosition = at;
    return nullptr;
}

const char* parse_value(JsonNode* item, const char* value, int depth);

// Any byte that is not a hex digit stops the read and clears ok, so "12G4" fails at the third
// character.
unsigned parse_hex4(const char* in, bool* ok) {
    unsigned h = 0;
    for (int i = 0; i < 4; ++i) {
        char c = in[i];
        h <<= 4;
        if (c >= '0' && c <= '9')
            h += static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            h += static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            h += static_cast<unsigned>(c - 'A' + 10);
        else {
            *ok = false;
            return 0;
        }
    }
    *ok = true;
    return h;
}

// Reads "\uXXXX" at `in` (pointing at the backslash); false when it is not one.
bool read_u_escape(const char* in, unsigned* code) {
    // The terminator check stops the four digit reads from running past the end of the text.
    if (in[0] != '\\' || in[1] != 'u') return false;
    for (int i = 2; i < 6; ++i)
        if (!in[i]) return false;
    bool ok;
    *code = parse_hex4(in + 2, &ok);
    return ok;
}

// Two passes: the first counts the decoded characters to size the buffer, the second decodes into
// it. The string never fails: text that ends before a closing quote ends the string there.
const char* parse_string(JsonNode* item, const char* str) {
    const char* ptr = str + 1;
    int length = 0;
    // A backslash and the character after it count as one.
    while (*ptr && *ptr != '"') {
        // Skipping the escaped character keeps an escaped quote from ending the count.
        if (*ptr == '\\' && ptr[1]) ++ptr;
        ++ptr;
        ++length;
    }
    char* out = static_cast<char*>(allocate(static_cast<size_t>(length) + 1, __FILE__, __LINE__));
    char* out2 = out;
    ptr = str + 1;
    while (*ptr && *ptr != '"') {
        if (*ptr != '\\') {
            *out2++ = *ptr++;
            continue;
        }
        ++ptr;
        if (!*ptr) break;  // a backslash that ends the text ends the string
        switch (*ptr) {
            case 'b': *out2++ = '\b'; break;
            case 'f': *out2++ = '\f'; break;
            case 'n': *out2++ = '\n'; break;
            case 'r': *out2++ = '\r'; break;
            case 't': *out2++ = '\t'; break;
            case 'u': {
                unsigned uc;
                // The first pass counted the backslash and 'u' as one character, so writing one
                // 'u' stays within the buffer.
                if (!read_u_escape(ptr - 1, &uc)) {
                    // Not four hex digits: the 'u' stands for itself.
                    *out2++ = 'u';
                    break;
                }
                ptr += 4;  // now at the last hex digit
                // A zero code would end the C string early and a lone low surrogate encodes no
                // character, so both are dropped.
                if (uc == 0 || (uc >= 0xDC00 && uc <= 0xDFFF)) break;
                if (uc >= 0xD800 && uc <= 0xDBFF) {
                    unsigned uc2;
                    // A high surrogate without a second escape is dropped; when the second escape
                    // is not a low surrogate, both escapes are dropped because ptr has already
                    // moved past it.
                    if (!read_u_escape(ptr + 1, &uc2)) break;
                    ptr += 6;
                    if (uc2 < 0xDC00 || uc2 > 0xDFFF) break;
                    uc = 0x10000 + (((uc & 0x3FF) << 10) | (uc2 & 0x3FF));
                }
                // The decoded form is never longer than the escape it replaces.
                if (uc < 0x80) {
                    *out2++ = static_cast<char>(uc);
                } else if (uc < 0x800) {
                    *out2++ = static_cast<char>(0xC0 | (uc >> 6));
                    *out2++ = static_cast<char>(0x80 | (uc & 0x3F));
                } else if (uc < 0x10000) {
                    *out2++ = static_cast<char>(0xE0 | (uc >> 12));
                    *out2++ = static_cast<char>(0x80 | ((uc >> 6) & 0x3F));
                    *out2++ = static_cast<char>(0x80 | (uc & 0x3F));
                } else {
                    *out2++ = static_cast<char>(0xF0 | (uc >> 18));
                    *out2++ = static_cast<char>(0x80 | ((uc >> 12) & 0x3F));
                    *out2++ = static_cast<char>(0x80 | ((uc >> 6) & 0x3F));
                    *out2++ = static_cast<char>(0x80 | (uc & 0x3F));
                }
                break;
            }
            default: *out2++ = *ptr; break;
        }
        ++ptr;
    }
    *out2 = '\0';
    // The closing quote is consumed only when present, so an unterminated string returns at the
    // terminator.
    if (*ptr == '"') ++ptr;
    item->valueString = out;
    item->type = JSON_STRING;
    return ptr;
}

const char* parse_number(JsonNode* item, const char* num) {
    char* end = nullptr;
    // strtod follows the current C locale, so the decimal separator it accepts depends on that
    // locale.
    double result = strtod(num, &end);
    if (!end || end == num) return fail(num);
    item->valueFloat = static_cast<float>(result);
    // valueInt is taken from the float, not the double, so an integer above 2^24 such as 16777217
    // reads back as 16777216.
    item->valueInt = toIntSaturating(item->valueFloat);
    item->type = JSON_NUMBER;
    return end;
}

const char* parse_array(JsonNode* item, const char* value, int depth) {
    item->type = JSON_ARRAY;
    // The root has depth 0, so 512 nested containers parse and the 513th fails at its opening
    // bracket.
    if (depth >= kJsonMaxDepth) return fail(value);
    value = skip(value + 1);
    if (*value == ']') return value + 1;
    JsonNode* child = new_node();
    item->child = child;
    // The child is already linked to item, so a failure below leaves it where jsonDispose on the
    // root reaches it.
    value = skip(parse_value(child, skip(value), depth + 1));
    if (!value) return nullptr;
    // size counts elements as they parse; an empty array keeps the size it was created with.
    item->size = 1;
    while (*value == ',') {
        JsonNode* next = new_node();
        child->next = next;
        child = next;
        value = skip(parse_value(child, skip(value + 1), depth + 1));
        if (!value) return nullptr;
        ++item->size;
    }
    if (*value == ']') return value + 1;
    return fail(value);
}

// The key is parsed as a string and moved into name, freeing valueString for the member's own
// value; the value gets depth + 1 like an array element.
const char* parse_member(JsonNode* child, const char* value, int depth) {
    if (*value != '"') return fail(value);
    value = skip(parse_string(child, value));
    child->name = child->valueString;
    child->valueString = nullptr;
    if (*value != ':') return fail(value);
    return skip(parse_value(child, skip(value + 1), depth + 1));
}

const char* parse_object(JsonNode* item, const char* value, int depth) {
    item->type = JSON_OBJECT;
    if (depth >= kJsonMaxDepth) return fail(value);
    value = skip(value + 1);
    if (*value == '}') return value + 1;
    JsonNode* child = new_node();
    item->child = child;
    value = parse_member(child, value, depth);
    if (!value) return nullptr;
    item->size = 1;
    while (*value == ',') {
        JsonNode* next = new_node();
        child->next = next;
        child = next;
        value = parse_member(child, skip(value + 1), depth);
        if (!value) return nullptr;
        ++item->size;
    }
    if (*value == '}') return value + 1;
    return fail(value);
}

// Literals are matched by prefix only, so "nullx" reads as null and leaves "x" to the caller,
// which fails unless it is where a separator or closing bracket may stand.
const char* parse_value(JsonNode* item, const char* value, int depth) {
    if (!value) return nullptr;
    switch (*value) {
        case 'n':
            if (!strncmp(value + 1, "ull", 3)) {
                item->type = JSON_NULL;
                return value + 4;
            }
            break;
        case 'f':
            if (!strncmp(value + 1, "alse", 4)) {
                item->type = JSON_FALSE;
                return value + 5;
            }
            break;
        case 't':
            if (!strncmp(value + 1, "rue", 3)) {
                item->type = JSON_TRUE;
                // true also sets valueInt to 1, so jsonGetInt on a true member gives 1.
                item->valueInt = 1;
                return value + 4;
            }
            break;
        case '"': return parse_string(item, value);
        case '[': return parse_array(item, value, depth);
        case '{': return parse_object(item, value, depth);
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': return parse_number(item, value);
        default: break;
    }
    return fail(value);
}

// Two null names compare equal and one null name never matches, so array elements, which have no
// name, never match a key.
int compare_ignoring_case(const char* a, const char* b) {
    if (!a || !b) return a == b ? 0 : 1;
    for (; tolower(static_cast<unsigned char>(*a)) == tolower(static_cast<unsigned char>(*b)); ++a, ++b)
        if (!*a) return 0;
    return tolower(static_cast<unsigned char>(*a)) - tolower(static_cast<unsigned char>(*b));
}

}  // namespace

JsonNode* jsonParse(const char* text) {
    g_errorPosition = nullptr;
    if (!text) return nullptr;
    JsonNode* root = new_node();
    // Text after the first value is not checked; "1 2" parses as the number 1.
    if (!parse_value(root, skip(text), 0)) {
        jsonDispose(root);
        return nullptr;
    }
    return root;
}

void jsonDispose(JsonNode* node) {
    // Siblings are walked in a loop; only children recurse, and the parse
    // depth limit bounds that.
    while (node) {
        JsonNode* next = node->next;
        if (node->child) jsonDispose(node->child);
        SK_FREE(node->valueString);
        SK_FREE(node->name);
        SK_FREE(node);
        node = next;
    }
}

const char* jsonErrorPosition() { return g_errorPosition; }

// Returns the first member whose name matches ignoring case, so of duplicate keys only the first
// is found; a null object gives null.
JsonNode* jsonGetItem(const JsonNode* object, const char* key) {
    if (!object) return nullptr;
    JsonNode* c = object->child;
    while (c && compare_ignoring_case(c->name, key)) c = c->next;
    return c;
}

const char* jsonGetString(const JsonNode* object, const char* key, const char* defaultValue) {
    JsonNode* node = jsonGetItem(object, key);
    // The default applies only to a missing key; a member of another type gives its own
    // valueString, which may be null.
    return node ? node->valueString : defaultValue;
}

float jsonGetFloat(const JsonNode* object, const char* key, float defaultValue) {
    JsonNode* node = jsonGetItem(object, key);
    return node ? node->valueFloat : defaultValue;
}

int jsonGetInt(const JsonNode* object, const char* key, int defaultValue) {
    JsonNode* node = jsonGetItem(object, key);
    return node ? node->valueInt : defaultValue;
}

}  // namespace skeleton
