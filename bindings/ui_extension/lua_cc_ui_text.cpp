// Module "ccui": the bindings of the text widgets (system and TrueType text,
// character-map text, bitmap-font text), the text field and the edit box.
#include "ui/Scale9Sprite.h"
#include "ui/Text.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

namespace binding {
// The keyboard geometry of the edit box's keyboard notifications has no Lua
// form: every read fails, so those bindings always report their arguments.
template <>
struct Arg<cc::IMEKeyboardNotificationInfo> {
    // Holder carries no data because read never fills one in: no Lua value ever becomes an
    // IMEKeyboardNotificationInfo.
    struct Holder {};
    // Always false, and leaves the stack untouched whatever value sits at the index. The EditBox
    // keyboard bindings that take this info (keyboardWillShow, keyboardDidShow, keyboardWillHide,
    // keyboardDidHide) therefore fail their argument read on every call.
    static bool read(lua_State*, int, Holder&) { return false; }
    // Returns a reference to one function-local static, built on first use and shared by every
    // call. Because read never succeeds, no caller is given real keyboard data from it.
    static cc::IMEKeyboardNotificationInfo& pass(const Holder&) {
        static cc::IMEKeyboardNotificationInfo unused;
        return unused;
    }
};
}  // namespace binding

namespace {
namespace ui = cc::ui;
using TexType = ui::Widget::TextureResType;

// No-argument create. Text, TextAtlas, TextBMFont and TextField each have one no-argument wrapper
// and one full wrapper, and their create bindings list exactly these two.
ui::Text* text0() { return ui::Text::create(); }
// Three-argument create: the two strings and the int size go to Text::create in the same order,
// e.g. text3("Hi", "Arial", 24).
ui::Text* text3(const std::string& t, const std::string& f, int s) { return ui::Text::create(t, f, s); }
// enableShadow with no arguments: black, an offset of width 2 and height -2, and blur 0. shadow1
// and shadow2 keep these same defaults for whatever the caller leaves out. As a result, a Lua call
// with zero, one, two or all arguments ends in the same engine method.
void shadow0(ui::Text* t) { t->enableShadow(cc::Color4B::BLACK, cc::Size(2, -2), 0); }
// The caller's color, with the default (2, -2) offset and blur 0.
void shadow1(ui::Text* t, const cc::Color4B& c) { t->enableShadow(c, cc::Size(2, -2), 0); }
// The caller's color and offset; only the blur falls back to 0.
void shadow2(ui::Text* t, const cc::Color4B& c, const cc::Size& o) { t->enableShadow(c, o, 0); }
// enableOutline with only a color uses an outline size of 1. It is listed before
// Text::enableOutline, which takes the size from the caller.
void outline1(ui::Text* t, const cc::Color4B& c) { t->enableOutline(c, 1); }

// Empty TextAtlas; the five-argument form below passes every argument through.
ui::TextAtlas* atlas0() { return ui::TextAtlas::create(); }
// The three strings and two ints go to TextAtlas::create in the order given: first string, second
// string, the two ints, then the last string.
ui::TextAtlas* atlas5(const std::string& v, const std::string& f, int w, int h, const std::string& start) {
    return ui::TextAtlas::create(v, f, w, h, start);
}
// TextBMFont create with no arguments; bmfont2 passes its two strings on unchanged.
ui::TextBMFont* bmfont0() { return ui::TextBMFont::create(); }
ui::TextBMFont* bmfont2(const std::string& t, const std::string& f) { return ui::TextBMFont::create(t, f); }

// TextField create with no arguments; field3 passes two strings and an int size in create's order.
ui::TextField* field0() { return ui::TextField::create(); }
ui::TextField* field3(const std::string& p, const std::string& f, int s) { return ui::TextField::create(p, f, s); }

// Size plus one file name, with the texture type fixed to TexType::LOCAL. edit3 makes the same
// call but lets the caller choose the type.
ui::EditBox* edit2(const cc::Size& s, const std::string& f) { return ui::EditBox::create(s, f, TexType::LOCAL); }
// Size plus one Scale9Sprite; the second and third sprite arguments of EditBox::create are passed
// as nullptr. edit2 also takes two arguments but has a string second, so the type of that argument
// separates them. For example, create(size, "bg.png") fits edit2 and create(size, sprite) fits
// this one.
ui::EditBox* edit2s(const cc::Size& s, ui::Scale9Sprite* n) { return ui::EditBox::create(s, n, nullptr, nullptr); }
// Three arguments with a string second: the texture type comes from the caller instead of
// defaulting to LOCAL.
ui::EditBox* edit3(const cc::Size& s, const std::string& f, TexType t) { return ui::EditBox::create(s, f, t); }
// Three arguments with two sprites; only the last sprite argument of EditBox::create is nullptr.
ui::EditBox* edit3s(const cc::Size& s, ui::Scale9Sprite* n, ui::Scale9Sprite* p) {
    return ui::EditBox::create(s, n, p, nullptr);
}
// Every sprite comes from the caller and none is defaulted. Together the five wrappers cover two
// to four arguments, the whole range the create binding offers.
ui::EditBox* edit4s(const cc::Size& s, ui::Scale9Sprite* n, ui::Scale9Sprite* p, ui::Scale9Sprite* d) {
    return ui::EditBox::create(s, n, p, d);
}
// initWithSizeAndBackgroundSprite with a size and a file name, defaulting the texture type to
// LOCAL as edit2 does for create. In that binding it sits between the sprite form and the full
// engine form, and the engine's success flag is returned unchanged.
bool editInitFile2(ui::EditBox* e, const cc::Size& s, const std::string& f) {
    return e->initWithSizeAndBackgroundSprite(s, f, TexType::LOCAL);
}
}  // namespace

using ui::EditBox;
using ui::Text;
using ui::TextAtlas;
using ui::TextBMFont;
using ui::TextField;

// Every class here gets a default-constructing BIND_NEW. Text, TextAtlas, TextBMFont and TextField
// also bind createInstance. EditBox has neither createInstance nor a no-argument create, since its
// smallest create takes two arguments.
BIND_NEW(Text, New<>)
BIND(Text, enableShadow, Member, F<&shadow0>, F<&shadow1>, F<&shadow2>, F<&Text::enableShadow>)
BIND(Text, getFontSize, Member, F<&Text::getFontSize>)
BIND(Text, getString, Member, F<&Text::getString>)
BIND(Text, disableEffect, Member, F<&Text::disableEffect>)
BIND(Text, getTextColor, Member, F<&Text::getTextColor>)
BIND(Text, setTextVerticalAlignment, Member, F<&Text::setTextVerticalAlignment>)
BIND(Text, setFontName, Member, F<&Text::setFontName>)
BIND(Text, setTouchScaleChangeEnabled, Member, F<&Text::setTouchScaleChangeEnabled>)
BIND(Text, setString, Member, F<&Text::setString>)
BIND(Text, isTouchScaleChangeEnabled, Member, F<&Text::isTouchScaleChangeEnabled>)
BIND(Text, getFontName, Member, F<&Text::getFontName>)
BIND(Text, setTextAreaSize, Member, F<&Text::setTextAreaSize>)
BIND(Text, getStringLength, Member, F<&Text::getStringLength>)
BIND(Text, enableOutline, Member, F<&outline1>, F<&Text::enableOutline>)
BIND(Text, getType, Member, F<&Text::getType>)
BIND(Text, getTextHorizontalAlignment, Member, F<&Text::getTextHorizontalAlignment>)
BIND(Text, setFontSize, Member, F<&Text::setFontSize>)
BIND(Text, setTextColor, Member, F<&Text::setTextColor>)
BIND(Text, enableGlow, Member, F<&Text::enableGlow>)
BIND(Text, getTextVerticalAlignment, Member, F<&Text::getTextVerticalAlignment>)
BIND(Text, getTextAreaSize, Member, F<&Text::getTextAreaSize>)
BIND(Text, setTextHorizontalAlignment, Member, F<&Text::setTextHorizontalAlignment>)
BIND(Text, create, StaticOverloaded, F<&text0>, F<&text3>, Expect<0>)
BIND(Text, createInstance, Static, F<&Text::createInstance>)

BIND_NEW(TextAtlas, New<>)
BIND(TextAtlas, getStringLength, Member, F<&TextAtlas::getStringLength>)
BIND(TextAtlas, getString, Member, F<&TextAtlas::getString>)
BIND(TextAtlas, setString, Member, F<&TextAtlas::setString>)
BIND(TextAtlas, setProperty, Member, F<&TextAtlas::setProperty>)
BIND(TextAtlas, adaptRenderers, Member, F<&TextAtlas::adaptRenderers>)
BIND(TextAtlas, create, StaticOverloaded, F<&atlas0>, F<&atlas5>, Expect<0>)
BIND(TextAtlas, createInstance, Static, F<&TextAtlas::createInstance>)

BIND_NEW(TextBMFont, New<>)
BIND(TextBMFont, setFntFile, Member, F<&TextBMFont::setFntFile>)
BIND(TextBMFont, getStringLength, Member, F<&TextBMFont::getStringLength>)
BIND(TextBMFont, setString, Member, F<&TextBMFont::setString>)
BIND(TextBMFont, getString, Member, F<&TextBMFont::getString>)
BIND(TextBMFont, create, StaticOverloaded, F<&bmfont0>, F<&bmfont2>, Expect<0>)
BIND(TextBMFont, createInstance, Static, F<&TextBMFont::createInstance>)

BIND_NEW(TextField, New<>)
BIND(TextField, setAttachWithIME, Member, F<&TextField::setAttachWithIME>)
BIND(TextField, getFontSize, Member, F<&TextField::getFontSize>)
BIND(TextField, getString, Member, F<&TextField::getString>)
BIND(TextField, setPasswordStyleText, Member, F<&TextField::setPasswordStyleText>)
BIND(TextField, getDeleteBackward, Member, F<&TextField::getDeleteBackward>)
BIND(TextField, getPlaceHolder, Member, F<&TextField::getPlaceHolder>)
BIND(TextField, getAttachWithIME, Member, F<&TextField::getAttachWithIME>)
BIND(TextField, setFontName, Member, F<&TextField::setFontName>)
BIND(TextField, getInsertText, Member, F<&TextField::getInsertText>)
BIND(TextField, setInsertText, Member, F<&TextField::setInsertText>)
BIND(TextField, setString, Member, F<&TextField::setString>)
BIND(TextField, getDetachWithIME, Member, F<&TextField::getDetachWithIME>)
BIND(TextField, setTextVerticalAlignment, Member, F<&TextField::setTextVerticalAlignment>)
BIND(TextField, addEventListener, Member, F<&TextField::addEventListener>)
BIND(TextField, didNotSelectSelf, Member, F<&TextField::didNotSelectSelf>)
BIND(TextField, getFontName, Member, F<&TextField::getFontName>)
BIND(TextField, setTextAreaSize, Member, F<&TextField::setTextAreaSize>)
BIND(TextField, attachWithIME, Member, F<&TextField::attachWithIME>)
BIND(TextField, getStringLength, Member, F<&TextField::getStringLength>)
BIND(TextField, setPasswordEnabled, Member, F<&TextField::setPasswordEnabled>)
BIND(TextField, getPlaceHolderColor, Member, F<&TextField::getPlaceHolderColor>)
BIND(TextField, getPasswordStyleText, Member, F<&TextField::getPasswordStyleText>)
BIND(TextField, setMaxLengthEnabled, Member, F<&TextField::setMaxLengthEnabled>)
BIND(TextField, isPasswordEnabled, Member, F<&TextField::isPasswordEnabled>)
BIND(TextField, setDeleteBackward, Member, F<&TextField::setDeleteBackward>)
BIND(TextField, setFontSize, Member, F<&TextField::setFontSize>)
BIND(TextField, setPlaceHolder, Member, F<&TextField::setPlaceHolder>)
// A table read as {r, g, b, a}; anything else is met with the count message.
BIND(TextField, setPlaceHolderColor, MemberOverloaded,
     F<sig<void(const cc::Color4B&)>(&TextField::setPlaceHolderColor)>, Expect<1>)
BIND(TextField, setTextHorizontalAlignment, Member, F<&TextField::setTextHorizontalAlignment>)
BIND(TextField, setTextColor, Member, F<&TextField::setTextColor>)
BIND(TextField, getMaxLength, Member, F<&TextField::getMaxLength>)
BIND(TextField, isMaxLengthEnabled, Member, F<&TextField::isMaxLengthEnabled>)
BIND(TextField, setDetachWithIME, Member, F<&TextField::setDetachWithIME>)
BIND(TextField, setTouchAreaEnabled, Member, F<&TextField::setTouchAreaEnabled>)
BIND(TextField, hitTest, Member, F<&TextField::hitTest>)
BIND(TextField, setMaxLength, Member, F<&TextField::setMaxLength>)
BIND(TextField, setTouchSize, Member, F<&TextField::setTouchSize>)
BIND(TextField, getTouchSize, Member, F<&TextField::getTouchSize>)
BIND(TextField, create, StaticOverloaded, F<&field0>, F<&field3>, Expect<0>)
BIND(TextField, createInstance, Static, F<&TextField::createInstance>)
BIND(TextField, setLineBreakWithoutSpace, Member, F<&TextField::setLineBreakWithoutSpace>)

BIND_NEW(EditBox, New<>)
BIND(EditBox, keyboardDidShow, Member, F<&EditBox::keyboardDidShow>)
BIND(EditBox, getScriptEditBoxHandler, Member, F<&EditBox::getScriptEditBoxHandler>)
BIND(EditBox, getText, Member, F<&EditBox::getText>)
BIND(EditBox, keyboardDidHide, Member, F<&EditBox::keyboardDidHide>)
BIND(EditBox, setPlaceholderFontName, Member, F<&EditBox::setPlaceholderFontName>)
BIND(EditBox, getPlaceHolder, Member, F<&EditBox::getPlaceHolder>)
BIND(EditBox, setFontName, Member, F<&EditBox::setFontName>)
BIND(EditBox, registerScriptEditBoxHandler, Member, F<&EditBox::registerScriptEditBoxHandler>)
BIND(EditBox, setPlaceholderFontSize, Member, F<&EditBox::setPlaceholderFontSize>)
BIND(EditBox, setInputMode, Member, F<&EditBox::setInputMode>)
BIND(EditBox, unregisterScriptEditBoxHandler, Member, F<&EditBox::unregisterScriptEditBoxHandler>)
BIND(EditBox, keyboardWillShow, Member, F<&EditBox::keyboardWillShow>)
BIND(EditBox, setPlaceholderFontColor, Member, F<&EditBox::setPlaceholderFontColor>)
BIND(EditBox, setFontColor, Member, F<&EditBox::setFontColor>)
BIND(EditBox, keyboardWillHide, Member, F<&EditBox::keyboardWillHide>)
BIND(EditBox, touchDownAction, Member, F<&EditBox::touchDownAction>)
BIND(EditBox, setPlaceholderFont, Member, F<&EditBox::setPlaceholderFont>)
BIND(EditBox, setFontSize, Member, F<&EditBox::setFontSize>)
BIND(EditBox, initWithSizeAndBackgroundSprite, MemberOverloaded,
     F<sig<bool(const cc::Size&, ui::Scale9Sprite*)>(&EditBox::initWithSizeAndBackgroundSprite)>, F<&editInitFile2>,
     F<sig<bool(const cc::Size&, const std::string&, EditBox::TextureResType)>(
         &EditBox::initWithSizeAndBackgroundSprite)>,
     Expect<2>)
BIND(EditBox, setPlaceHolder, Member, F<&EditBox::setPlaceHolder>)
BIND(EditBox, setReturnType, Member, F<&EditBox::setReturnType>)
BIND(EditBox, setInputFlag, Member, F<&EditBox::setInputFlag>)
BIND(EditBox, getMaxLength, Member, F<&EditBox::getMaxLength>)
BIND(EditBox, setText, Member, F<&EditBox::setText>)
BIND(EditBox, setMaxLength, Member, F<&EditBox::setMaxLength>)
BIND(EditBox, setFont, Member, F<&EditBox::setFont>)
BIND(EditBox, create, StaticOverloaded, F<&edit2>, F<&edit2s>, F<&edit3>, F<&edit3s>, F<&edit4s>, Expect<2>)
