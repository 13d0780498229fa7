// The label classes of the deprecated API, "cc.LabelBMFont" and "cc.LabelTTF",
// in module "cc". A wrong count raises the count message; an argument of the
// right count that does not convert makes the function return nothing without
// calling the engine (only the two creators report it, with their count
// message).
#include <cstdlib>
#include <string>

#include "2d/Sprite.h"
#include "deprecated/DeprecatedLabels.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "text/FontTypes.h"

#include "script_runtime/LuaTypeMaps.h"
#include "script_runtime/conversions/Conversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/deprecated/lua_cc_deprecated.h"
#include "bindings/deprecated/lua_cc_deprecated_module.h"

using binding::messages::kManualMemberCount;
using binding::messages::kManualOverloadedCount;
using binding::messages::kManualStaticCount;

namespace {

constexpr const char* kBMFont = "cc.LabelBMFont";
constexpr const char* kTTF = "cc.LabelTTF";

// Joins the Lua class and method into one name, such as "cc.LabelTTF:setString", for
// binding::raise_count. Being [[noreturn]], a caller goes on only when the count is accepted.
// Members use the default member message, the creators pass kManualOverloadedCount and
// createWithFontDefinition passes kManualStaticCount.
[[noreturn]] void raise_count(lua_State* L, const char* luaClass, const char* method, int argc, int expected,
                              const char* format = kManualMemberCount) {
    std::string name = std::string(luaClass) + ":" + method;
    binding::raise_count(L, {format, name.c_str()}, argc, expected);
}

// Slot 1 holds the receiver (the object, or the class for new and create), so arguments start at
// index 2 and argc counts only them; label:setString("a") has a top of 2 and argc 1.
int argc_of(lua_State* L) { return lua_gettop(L) - 1; }

// The receiver is checked against kBMFont by binding::self_as, with the method name for its
// message. Every BMFont member fetches it before its count check, so the receiver is examined
// first.
cc::LabelBMFont* bmfont(lua_State* L, const char* method) {
    return binding::self_as<cc::LabelBMFont>(L, kBMFont, method);
}
// The LabelTTF counterpart of bmfont, checking slot 1 against kTTF.
cc::LabelTTF* ttf(lua_State* L, const char* method) { return binding::self_as<cc::LabelTTF>(L, kTTF, method); }

// Lua numbers arrive as double and are narrowed to float; out is written only after a successful
// read, so it keeps its starting value on failure.
bool read_float(lua_State* L, int lo, float* out) {
    double d = 0;
    if (!luaconv_read_number(L, lo, &d)) return false;
    *out = static_cast<float>(d);
    return true;
}

// The optional update flag at lo (true when absent).
bool read_update_flag(lua_State* L, int lo, int argc, int first, bool* out) {
    *out = true;
    // The flag counts as absent when argc is below first. disableShadow() has argc 0 and first 1,
    // so slot 2 is never read and the flag stays true; disableShadow(false) has argc 1 and reads
    // slot 2.
    return argc < first || luaconv_read_bool(L, lo, out);
}

// Shared by both label classes' getBlendFunc; the caller has already checked that no arguments
// were given, and one value is returned to Lua.
template <class Label>
int push_blend(lua_State* L, Label* label) {
    luaconv_push_blend_func(L, label->getBlendFunc());
    return 1;
}

// A {src, dst} table; nothing is passed when it is not one.
template <class Label>
int set_blend(lua_State* L, Label* label, const char* luaClass) {
    // The caller's self argument is evaluated before this runs, so the receiver is checked before
    // the count.
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, luaClass, "setBlendFunc", argc, 1);
    // DISABLE is only a starting value: a failed read returns before setBlendFunc, so it never
    // reaches the label.
    cc::BlendFunc blend = cc::BlendFunc::DISABLE;
    if (!luaconv_read_blend_func(L, 2, &blend)) return 0;
    label->setBlendFunc(blend);
    return 0;
}

// Both classes register the same way: inside module "cc", with "cc.Node" passed as the parent
// class name, the given C++ type and the method list; the registration function returns 1.
int register_label(lua_State* L, const char* name, const char* luaName, const std::type_info& type,
                   const std::vector<binding::Method>& methods) {
    // The module is declared before it is begun, and the class is registered between beginmodule
    // and endmodule.
    bridge_module(L, "cc", 0);
    bridge_beginmodule(L, "cc");
    binding::register_class(L, name, luaName, "cc.Node", type, methods, binding::TypeMaps::Both);
    bridge_endmodule(L);
    return 1;
}

}  // namespace

// ------------------------------------------------------------ cc.LabelBMFont

BIND_MANUAL(LabelBMFont, new) {
    int argc = argc_of(L);
    // new takes no arguments besides the class.
    if (argc != 0) raise_count(L, kBMFont, "new", argc, 0);
    auto* label = new cc::LabelBMFont();
    // The creation reference is handed to autorelease before the object is pushed to Lua.
    label->autorelease();
    luaconv_push_object<cc::LabelBMFont>(L, kBMFont, label);
    return 1;
}

BIND_MANUAL(LabelBMFont, setLineBreakWithoutSpace) {
    auto* self = bmfont(L, "setLineBreakWithoutSpace");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kBMFont, "setLineBreakWithoutSpace", argc, 1);
    bool value = false;
    // A non-boolean argument leaves the label unchanged and returns nothing.
    if (!luaconv_read_bool(L, 2, &value)) return 0;
    self->setLineBreakWithoutSpace(value);
    return 0;
}

BIND_MANUAL(LabelBMFont, getBlendFunc) {
    auto* self = bmfont(L, "getBlendFunc");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kBMFont, "getBlendFunc", argc, 0);
    return push_blend(L, self);
}

BIND_MANUAL(LabelBMFont, isOpacityModifyRGB) {
    auto* self = bmfont(L, "isOpacityModifyRGB");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kBMFont, "isOpacityModifyRGB", argc, 0);
    lua_pushboolean(L, self->isOpacityModifyRGB());
    return 1;
}

BIND_MANUAL(LabelBMFont, getLetter) {
    auto* self = bmfont(L, "getLetter");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kBMFont, "getLetter", argc, 1);
    int index = 0;
    // The index is read as a 32-bit int and passed on unchecked; the letter is pushed under
    // "cc.Sprite".
    if (!luaconv_read_int32(L, 2, &index)) return 0;
    luaconv_push_object<cc::Sprite>(L, "cc.Sprite", self->getLetter(index));
    return 1;
}

BIND_MANUAL(LabelBMFont, getString) {
    auto* self = bmfont(L, "getString");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kBMFont, "getString", argc, 0);
    // The string is pushed from a copy taken through c_str, so text past an embedded zero byte is
    // not passed.
    bridge_pushstring(L, self->getString().c_str());
    return 1;
}

// The receiver is fetched as an argument before set_blend checks the count.
BIND_MANUAL(LabelBMFont, setBlendFunc) { return set_blend(L, bmfont(L, "setBlendFunc"), kBMFont); }

BIND_MANUAL(LabelBMFont, setString) {
    auto* self = bmfont(L, "setString");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kBMFont, "setString", argc, 1);
    std::string text;
    if (!luaconv_read_string(L, 2, &text)) return 0;
    self->setString(text);
    return 0;
}

namespace {

// Text and font file, then optionally width, alignment and image offset.
struct BMFontArgs {
    std::string text, font;
    // The defaults are what create and initWithString pass when the optional arguments are absent:
    // width 0, alignment 0 and a zero offset.
    float width = 0;
    int alignment = 0;
    cc::Vec2 offset = cc::Vec2::ZERO;
};

// Reads in slot order and stops at the first failure. create("Hi", "a.fnt", 200) has argc 3 and
// fills text, font and width 200, leaving alignment 0 and offset ZERO.
bool read_bmfont_args(lua_State* L, int argc, BMFontArgs* a) {
    // This range check lets create report any count other than 0 or 2 to 5 through its own
    // message.
    if (argc < 2 || argc > 5) return false;
    if (!luaconv_read_string(L, 2, &a->text) || !luaconv_read_string(L, 3, &a->font)) return false;
    if (argc >= 3 && !read_float(L, 4, &a->width)) return false;
    if (argc >= 4 && !luaconv_read_int32(L, 5, &a->alignment)) return false;
    if (argc >= 5 && !luaconv_read_vec2(L, 6, &a->offset)) return false;
    return true;
}

}  // namespace

BIND_MANUAL(LabelBMFont, initWithString) {
    auto* self = bmfont(L, "initWithString");
    int argc = argc_of(L);
    // Any count from 2 to 5 passes; the message names 2, the minimum.
    if (argc < 2 || argc > 5) raise_count(L, kBMFont, "initWithString", argc, 2);
    BMFontArgs a;
    // The count is already in range here, so a false result can only be a failed conversion.
    if (!read_bmfont_args(L, argc, &a)) return 0;
    // The int is cast straight to TextHAlignment, and the result of initWithString is returned as
    // a boolean.
    lua_pushboolean(L, self->initWithString(a.text, a.font, a.width, static_cast<cc::TextHAlignment>(a.alignment),
                                            a.offset));
    return 1;
}

BIND_MANUAL(LabelBMFont, setOpacityModifyRGB) {
    auto* self = bmfont(L, "setOpacityModifyRGB");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kBMFont, "setOpacityModifyRGB", argc, 1);
    bool value = false;
    if (!luaconv_read_bool(L, 2, &value)) return 0;
    self->setOpacityModifyRGB(value);
    return 0;
}

BIND_MANUAL(LabelBMFont, getFntFile) {
    auto* self = bmfont(L, "getFntFile");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kBMFont, "getFntFile", argc, 0);
    bridge_pushstring(L, self->getFntFile().c_str());
    return 1;
}

BIND_MANUAL(LabelBMFont, setFntFile) {
    auto* self = bmfont(L, "setFntFile");
    int argc = argc_of(L);
    // One or two arguments pass; the message names 1.
    if (argc != 1 && argc != 2) raise_count(L, kBMFont, "setFntFile", argc, 1);
    std::string font;
    cc::Vec2 offset = cc::Vec2::ZERO;
    if (!luaconv_read_string(L, 2, &font)) return 0;
    // Without a second argument the offset stays ZERO.
    if (argc == 2 && !luaconv_read_vec2(L, 3, &offset)) return 0;
    self->setFntFile(font, offset);
    return 0;
}

BIND_MANUAL(LabelBMFont, setAlignment) {
    auto* self = bmfont(L, "setAlignment");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kBMFont, "setAlignment", argc, 1);
    int alignment = 0;
    if (!luaconv_read_int32(L, 2, &alignment)) return 0;
    // The alignment int is cast to TextHAlignment as it is.
    self->setAlignment(static_cast<cc::TextHAlignment>(alignment));
    return 0;
}

BIND_MANUAL(LabelBMFont, setWidth) {
    auto* self = bmfont(L, "setWidth");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kBMFont, "setWidth", argc, 1);
    float width = 0;
    if (!read_float(L, 2, &width)) return 0;
    self->setWidth(width);
    return 0;
}

// With no arguments the plain creator is used; any other count goes through read_bmfont_args.
BIND_MANUAL(LabelBMFont, create) {
    int argc = argc_of(L);
    if (argc == 0) {
        luaconv_push_object<cc::LabelBMFont>(L, kBMFont, cc::LabelBMFont::create());
        return 1;
    }
    BMFontArgs a;
    // Unlike the members, a conversion failure here also raises, with the overloaded message and 2
    // expected; create("a", {}) has a valid count but fails on the font and raises.
    if (!read_bmfont_args(L, argc, &a)) raise_count(L, kBMFont, "create", argc, 2, kManualOverloadedCount);
    luaconv_push_object<cc::LabelBMFont>(L, kBMFont,
                                         cc::LabelBMFont::create(a.text, a.font, a.width,
                                                                 static_cast<cc::TextHAlignment>(a.alignment),
                                                                 a.offset));
    return 1;
}

// ------------------------------------------------------------ cc.LabelTTF

BIND_MANUAL(LabelTTF, new) {
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "new", argc, 0);
    // Built and autoreleased as in the BMFont new binding.
    auto* label = new cc::LabelTTF();
    label->autorelease();
    luaconv_push_object<cc::LabelTTF>(L, kTTF, label);
    return 1;
}

BIND_MANUAL(LabelTTF, enableShadow) {
    auto* self = ttf(L, "enableShadow");
    int argc = argc_of(L);
    // Three or four arguments pass; the message names 3.
    if (argc != 3 && argc != 4) raise_count(L, kTTF, "enableShadow", argc, 3);
    cc::Size offset;
    float opacity = 0, blur = 0;
    bool update = true;
    // The slots are the offset size at 2, opacity at 3 and blur at 4, plus the flag at 5 only when
    // argc is 4; the || chain stops at the first read that fails.
    if (!luaconv_read_size(L, 2, &offset) || !read_float(L, 3, &opacity) || !read_float(L, 4, &blur) ||
        !read_update_flag(L, 5, argc, 4, &update))
        return 0;
    self->enableShadow(offset, opacity, blur, update);
    return 0;
}

BIND_MANUAL(LabelTTF, setDimensions) {
    auto* self = ttf(L, "setDimensions");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setDimensions", argc, 1);
    cc::Size size;
    if (!luaconv_read_size(L, 2, &size)) return 0;
    self->setDimensions(size);
    return 0;
}

BIND_MANUAL(LabelTTF, getFontSize) {
    auto* self = ttf(L, "getFontSize");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getFontSize", argc, 0);
    // The float font size is pushed as a Lua number.
    lua_pushnumber(L, self->getFontSize());
    return 1;
}

BIND_MANUAL(LabelTTF, getString) {
    auto* self = ttf(L, "getString");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getString", argc, 0);
    bridge_pushstring(L, self->getString().c_str());
    return 1;
}

BIND_MANUAL(LabelTTF, setFlippedY) {
    auto* self = ttf(L, "setFlippedY");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setFlippedY", argc, 1);
    bool value = false;
    if (!luaconv_read_bool(L, 2, &value)) return 0;
    self->setFlippedY(value);
    return 0;
}

BIND_MANUAL(LabelTTF, setFlippedX) {
    auto* self = ttf(L, "setFlippedX");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setFlippedX", argc, 1);
    bool value = false;
    if (!luaconv_read_bool(L, 2, &value)) return 0;
    self->setFlippedX(value);
    return 0;
}

BIND_MANUAL(LabelTTF, setTextDefinition) {
    auto* self = ttf(L, "setTextDefinition");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setTextDefinition", argc, 1);
    cc::FontDefinition def;
    if (!luaconv_read_font_definition(L, 2, &def)) return 0;
    self->setTextDefinition(def);
    return 0;
}

BIND_MANUAL(LabelTTF, setFontName) {
    auto* self = ttf(L, "setFontName");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setFontName", argc, 1);
    std::string name;
    if (!luaconv_read_string(L, 2, &name)) return 0;
    self->setFontName(name);
    return 0;
}

BIND_MANUAL(LabelTTF, getHorizontalAlignment) {
    auto* self = ttf(L, "getHorizontalAlignment");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getHorizontalAlignment", argc, 0);
    // The enum is pushed as its integer value, the same integer that setHorizontalAlignment casts
    // back.
    lua_pushnumber(L, static_cast<int>(self->getHorizontalAlignment()));
    return 1;
}

// Takes the text at slot 2 and a font definition table at slot 3.
BIND_MANUAL(LabelTTF, initWithStringAndTextDefinition) {
    auto* self = ttf(L, "initWithStringAndTextDefinition");
    int argc = argc_of(L);
    if (argc != 2) raise_count(L, kTTF, "initWithStringAndTextDefinition", argc, 2);
    std::string text;
    cc::FontDefinition def;
    if (!luaconv_read_string(L, 2, &text) || !luaconv_read_font_definition(L, 3, &def)) return 0;
    lua_pushboolean(L, self->initWithStringAndTextDefinition(text, def));
    return 1;
}

BIND_MANUAL(LabelTTF, setString) {
    auto* self = ttf(L, "setString");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setString", argc, 1);
    std::string text;
    if (!luaconv_read_string(L, 2, &text)) return 0;
    self->setString(text);
    return 0;
}

namespace {

// Text, font name and size, then optionally dimensions, horizontal and
// vertical alignment.
struct TTFArgs {
    std::string text, font;
    float size = 0;
    cc::Size dimensions;
    int hAlignment = 0, vAlignment = 0;
};

// Mirrors read_bmfont_args, but the size at slot 4 is required. create("a", "f", 12) has argc 3
// and leaves the dimensions and both alignments at their preset values.
bool read_ttf_args(lua_State* L, int argc, TTFArgs* a) {
    if (argc < 3 || argc > 6) return false;
    if (!luaconv_read_string(L, 2, &a->text) || !luaconv_read_string(L, 3, &a->font) || !read_float(L, 4, &a->size))
        return false;
    // Without this argument the dimensions stay default-constructed.
    if (argc >= 4 && !luaconv_read_size(L, 5, &a->dimensions)) return false;
    if (argc >= 5 && !luaconv_read_int32(L, 6, &a->hAlignment)) return false;
    if (argc >= 6 && !luaconv_read_int32(L, 7, &a->vAlignment)) return false;
    return true;
}

}  // namespace

BIND_MANUAL(LabelTTF, initWithString) {
    auto* self = ttf(L, "initWithString");
    int argc = argc_of(L);
    // Any count from 3 to 6 passes; the message names 3, the minimum.
    if (argc < 3 || argc > 6) raise_count(L, kTTF, "initWithString", argc, 3);
    TTFArgs a;
    // Here hAlignment keeps the struct's 0 when absent, unlike create, which presets it before
    // reading.
    if (!read_ttf_args(L, argc, &a)) return 0;
    lua_pushboolean(L, self->initWithString(a.text, a.font, a.size, a.dimensions,
                                            static_cast<cc::TextHAlignment>(a.hAlignment),
                                            static_cast<cc::TextVAlignment>(a.vAlignment)));
    return 1;
}

BIND_MANUAL(LabelTTF, setFontFillColor) {
    auto* self = ttf(L, "setFontFillColor");
    int argc = argc_of(L);
    // One or two arguments pass; with first set to 2, the update flag is read from slot 3 only
    // when argc is 2.
    if (argc != 1 && argc != 2) raise_count(L, kTTF, "setFontFillColor", argc, 1);
    cc::Color3B color;
    bool update = true;
    // Color at slot 2, then the optional flag; either failing returns nothing.
    if (!luaconv_read_color3b(L, 2, &color) || !read_update_flag(L, 3, argc, 2, &update)) return 0;
    self->setFontFillColor(color, update);
    return 0;
}

BIND_MANUAL(LabelTTF, getBlendFunc) {
    auto* self = ttf(L, "getBlendFunc");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getBlendFunc", argc, 0);
    return push_blend(L, self);
}

BIND_MANUAL(LabelTTF, enableStroke) {
    auto* self = ttf(L, "enableStroke");
    int argc = argc_of(L);
    // Two or three arguments pass; the message names 2.
    if (argc != 2 && argc != 3) raise_count(L, kTTF, "enableStroke", argc, 2);
    cc::Color3B color;
    float size = 0;
    bool update = true;
    // Color at slot 2 and size at slot 3, with the flag at slot 4 read only when argc is 3.
    if (!luaconv_read_color3b(L, 2, &color) || !read_float(L, 3, &size) || !read_update_flag(L, 4, argc, 3, &update))
        return 0;
    self->enableStroke(color, size, update);
    return 0;
}

BIND_MANUAL(LabelTTF, getDimensions) {
    auto* self = ttf(L, "getDimensions");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getDimensions", argc, 0);
    luaconv_push_size(L, self->getDimensions());
    return 1;
}

BIND_MANUAL(LabelTTF, setVerticalAlignment) {
    auto* self = ttf(L, "setVerticalAlignment");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setVerticalAlignment", argc, 1);
    int alignment = 0;
    if (!luaconv_read_int32(L, 2, &alignment)) return 0;
    self->setVerticalAlignment(static_cast<cc::TextVAlignment>(alignment));
    return 0;
}

BIND_MANUAL(LabelTTF, setFontSize) {
    auto* self = ttf(L, "setFontSize");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setFontSize", argc, 1);
    float size = 0;
    if (!read_float(L, 2, &size)) return 0;
    self->setFontSize(size);
    return 0;
}

BIND_MANUAL(LabelTTF, getVerticalAlignment) {
    auto* self = ttf(L, "getVerticalAlignment");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getVerticalAlignment", argc, 0);
    // Pushed as the integer of TextVAlignment, matching what setVerticalAlignment casts back.
    lua_pushnumber(L, static_cast<int>(self->getVerticalAlignment()));
    return 1;
}

BIND_MANUAL(LabelTTF, getTextDefinition) {
    auto* self = ttf(L, "getTextDefinition");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getTextDefinition", argc, 0);
    luaconv_push_font_definition(L, self->getTextDefinition());
    return 1;
}

BIND_MANUAL(LabelTTF, setBlendFunc) { return set_blend(L, ttf(L, "setBlendFunc"), kTTF); }

BIND_MANUAL(LabelTTF, getFontName) {
    auto* self = ttf(L, "getFontName");
    int argc = argc_of(L);
    if (argc != 0) raise_count(L, kTTF, "getFontName", argc, 0);
    bridge_pushstring(L, self->getFontName().c_str());
    return 1;
}

BIND_MANUAL(LabelTTF, setHorizontalAlignment) {
    auto* self = ttf(L, "setHorizontalAlignment");
    int argc = argc_of(L);
    if (argc != 1) raise_count(L, kTTF, "setHorizontalAlignment", argc, 1);
    int alignment = 0;
    if (!luaconv_read_int32(L, 2, &alignment)) return 0;
    self->setHorizontalAlignment(static_cast<cc::TextHAlignment>(alignment));
    return 0;
}

BIND_MANUAL(LabelTTF, disableShadow) {
    auto* self = ttf(L, "disableShadow");
    int argc = argc_of(L);
    // Zero or one argument passes; with first 1, the flag comes from slot 2 only when it is given.
    if (argc != 0 && argc != 1) raise_count(L, kTTF, "disableShadow", argc, 0);
    bool update = true;
    if (!read_update_flag(L, 2, argc, 1, &update)) return 0;
    self->disableShadow(update);
    return 0;
}

BIND_MANUAL(LabelTTF, disableStroke) {
    auto* self = ttf(L, "disableStroke");
    int argc = argc_of(L);
    if (argc != 0 && argc != 1) raise_count(L, kTTF, "disableStroke", argc, 0);
    bool update = true;
    // Shares disableShadow's flag handling.
    if (!read_update_flag(L, 2, argc, 1, &update)) return 0;
    self->disableStroke(update);
    return 0;
}

// Same dispatch as the BMFont creator, with 3 expected in the message when the arguments do not
// fit.
BIND_MANUAL(LabelTTF, create) {
    int argc = argc_of(L);
    if (argc == 0) {
        luaconv_push_object<cc::LabelTTF>(L, kTTF, cc::LabelTTF::create());
        return 1;
    }
    TTFArgs a;
    // Set before reading so that it survives when fewer than five arguments are given: create("a",
    // "f", 12) passes hAlignment 1 and vAlignment 0.
    a.hAlignment = 1;  // the creator centres by default
    if (!read_ttf_args(L, argc, &a)) raise_count(L, kTTF, "create", argc, 3, kManualOverloadedCount);
    luaconv_push_object<cc::LabelTTF>(L, kTTF,
                                      cc::LabelTTF::create(a.text, a.font, a.size, a.dimensions,
                                                           static_cast<cc::TextHAlignment>(a.hAlignment),
                                                           static_cast<cc::TextVAlignment>(a.vAlignment)));
    return 1;
}

BIND_MANUAL(LabelTTF, createWithFontDefinition) {
    int argc = argc_of(L);
    // Exactly two arguments, with the static count message.
    if (argc != 2) raise_count(L, kTTF, "createWithFontDefinition", argc, 2, kManualStaticCount);
    std::string text;
    cc::FontDefinition def;
    if (!luaconv_read_string(L, 2, &text) || !luaconv_read_font_definition(L, 3, &def)) return 0;
    luaconv_push_object<cc::LabelTTF>(L, kTTF, cc::LabelTTF::createWithFontDefinition(text, def));
    return 1;
}

// ------------------------------------------------------------ registration

int lua_cc_deprecated_LabelBMFont_register(lua_State* L) {
    // The method list comes from declared_methods for the class under BINDING_NS::Tag;
    // "LabelBMFont" is the class name and kBMFont the Lua name.
    return register_label(L, "LabelBMFont", kBMFont, typeid(cc::LabelBMFont),
                          binding::declared_methods<BINDING_NS::Tag, cc::LabelBMFont>());
}

// Registered like LabelBMFont, under "LabelTTF" and kTTF.
int lua_cc_deprecated_LabelTTF_register(lua_State* L) {
    return register_label(L, "LabelTTF", kTTF, typeid(cc::LabelTTF),
                          binding::declared_methods<BINDING_NS::Tag, cc::LabelTTF>());
}
