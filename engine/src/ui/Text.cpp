// Text widgets, the text field and the edit box.
#include "ui/Text.h"

#include <algorithm>

#include "2d/ClippingNode.h"
#include "base/ScriptSupport.h"
#include "events/Touch.h"
#include "math/Whole.h"
#include "platform/FileUtils.h"
#include "text/Label.h"
#include "ui/Controls.h"
#include "ui/Scale9Sprite.h"

#include "Made.h"

namespace cc {
namespace ui {

namespace {

// The room an edit box keeps between its frame and its text, left and right.
const float kEditBoxPadding = 4.f;
using detail::made;

// True only when the name ends in ".ttf" or ".otf" with at least one character before the suffix
// and the file exists; because the size test is strict, a bare ".ttf" never counts, while "a.ttf"
// (5 bytes against 4) is checked against its last four bytes.
bool isTrueTypeFile(const std::string& name) {
    auto endsWith = [&](const char* tail) {
        std::string t(tail);
        return name.size() > t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return (endsWith(".ttf") || endsWith(".otf")) && FileUtils::getInstance()->isFileExist(name);
}

// Bytes in the UTF-8 sequence that starts with lead; 0 for a byte that starts none.
size_t sequenceLength(unsigned char lead) {
    // Lead bytes follow UTF-8: below 0x80 is a one-byte character, 0xC2–0xDF starts two bytes,
    // 0xE0–0xEF three, 0xF0–0xF4 four; continuation bytes 0x80–0xBF, the overlong leads 0xC0 and
    // 0xC1 and anything above 0xF4 start nothing and give 0.
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Length of the valid character at text[i], or 0.
size_t validCharAt(const char* text, size_t len, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    // A byte that starts no sequence, or a sequence cut off by the end of the buffer, gives 0; for
    // example "\xE2\x82" with len 2 needs 3 bytes from index 0, and 0 + 3 > 2.
    size_t n = sequenceLength(b(i));
    if (n == 0 || i + n > len) return 0;
    // Each byte after the lead must have the form 10xxxxxx, or the character is refused.
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    // The lead byte alone allows a few ranges UTF-8 forbids, so the second byte narrows them; next
    // is 0 for a one-byte character, and the n checks below keep it out of those tests.
    unsigned char lead = b(i), next = n > 1 ? b(i + 1) : 0;
    if (n == 3 && lead == 0xE0 && next < 0xA0) return 0;   // overlong
    if (n == 3 && lead == 0xED && next >= 0xA0) return 0;  // surrogate
    if (n == 4 && lead == 0xF0 && next < 0x90) return 0;   // overlong
    if (n == 4 && lead == 0xF4 && next >= 0x90) return 0;  // past U+10FFFF
    return n;
}

// Byte length of the text's last character (1 for a broken tail).
size_t lastCharLength(const std::string& text) {
    // An empty text has no last character, so it gives 0 and nothing is erased.
    if (text.empty()) return 0;
    size_t i = text.size() - 1;
    size_t steps = 0;
    // Walks back over at most three continuation bytes to the byte that should lead the last
    // character; i > 0 keeps the walk inside the string.
    while (i > 0 && steps < 3 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
        ++steps;
    }
    // The length is kept only if the character found ends exactly at the end of the text: for
    // "a\xC3\xA9", i stops at 1 and n = 2 = 3 − 1, so 2 bytes go; for "a\x80", i stops at 0 ('a',
    // n = 1) but 2 bytes remain, so only 1 byte goes.
    size_t n = validCharAt(text.data(), text.size(), i);
    return n == text.size() - i ? n : 1;
}
}  // namespace

namespace utf8 {
// Counts characters, taking each byte that starts no valid character as a character of its own, so
// the count never exceeds the byte count; "h\xC3\xA9\xFF" counts h, the two-byte character and the
// stray byte, giving 3.
size_t length(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        size_t n = validCharAt(text.data(), text.size(), i);
        i += n ? n : 1;
    }
    return count;
}

// A null pointer is invalid even when len is 0; a non-null pointer with len 0 is valid.
bool isValid(const char* text, size_t len) {
    if (!text) return false;
    for (size_t i = 0; i < len;) {
        size_t n = validCharAt(text, len, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Byte offset of character number index, stepping over invalid bytes one at a time as length does,
// so the two agree; an index past the end gives text.size(). In "a\xC3\xA9b", index 2 gives 1 + 2
// = 3.
size_t offsetOf(const std::string& text, size_t index) {
    size_t i = 0;
    for (size_t c = 0; c < index && i < text.size(); ++c) {
        size_t n = validCharAt(text.data(), text.size(), i);
        i += n ? n : 1;
    }
    return i;
}

// Start and length count characters; a start at or past the end gives an empty string, and
// offsetOf on the tail stops a long length at the end. For "a\xC3\xA9b", start 1, length 1: from =
// 1, the tail offset is 2, so bytes 1 to 3 are taken.
std::string substring(const std::string& text, size_t start, size_t length) {
    size_t from = offsetOf(text, start);
    if (from >= text.size()) return std::string();
    size_t to = from + offsetOf(text.substr(from), length);
    return text.substr(from, to - from);
}
}  // namespace utf8

// ================================================================== Text

// The label exists from construction, so a text that was never initialised
// is still whole; init finds it made.
Text::Text() { Text::initRenderer(); }
Text::~Text() = default;

Text* Text::create() { return made(new Text()); }

// Returns null if the bare create fails; each setter measures the label again, and setFontSize
// ignores a size of 0 or less, so the label keeps its earlier size.
Text* Text::create(const std::string& textContent, const std::string& fontName, int fontSize) {
    Text* text = create();
    if (!text) return nullptr;
    text->setFontName(fontName);
    text->setFontSize(fontSize);
    text->setString(textContent);
    return text;
}

Ref* Text::createInstance() { return create(); }

// Only the base widget is set up here; the label was already made by the constructor.
bool Text::init() { return Widget::init(); }

// Returns at once when a label exists, so calling it again never adds a second label.
void Text::initRenderer() {
    if (_labelRenderer) return;
    _labelRenderer = Label::createWithSystemFont("", _fontName, float(_fontSize));
    addOwnProtectedChild(_labelRenderer, -1, -1);
}

// The widget's content size follows the label's measured size after each change of text.
void Text::setString(const std::string& text) {
    _labelRenderer->setString(text);
    updateSize();
}

const std::string& Text::getString() const { return _labelRenderer->getString(); }
// The length is counted in characters, not bytes.
ssize_t Text::getStringLength() const { return ssize_t(utf8::length(getString())); }

// The type is TTF only when isTrueTypeFile finds a .ttf or .otf name that exists; the label is
// given the name as a system font name in either case.
void Text::setFontName(const std::string& name) {
    _fontName = name;
    _type = isTrueTypeFile(name) ? Type::TTF : Type::SYSTEM;
    _labelRenderer->setSystemFontName(name);
    updateSize();
}

void Text::setFontSize(int size) {
    // A size of 0 or less is ignored and the previous size stays.
    if (size <= 0) return;
    _fontSize = size;
    _labelRenderer->setSystemFontSize(float(size));
    updateSize();
}

void Text::setTextColor(const Color4B& color) { _labelRenderer->setTextColor(color); }
const Color4B& Text::getTextColor() const { return _labelRenderer->getTextColor(); }

// An area side is a whole number of pixels: NaN and negative sides are 0 (no
// bound), +inf and sides past the unsigned range the largest unsigned value.
void Text::setTextAreaSize(const Size& size) {
    // The area can change how the label lays out its text, so the content size is measured again
    // afterwards.
    _labelRenderer->setDimensions(toWhole<unsigned>(size.width), toWhole<unsigned>(size.height));
    updateSize();
}
const Size& Text::getTextAreaSize() const { return _labelRenderer->getDimensions(); }
void Text::setTextHorizontalAlignment(TextHAlignment a) { _labelRenderer->setHorizontalAlignment(a); }
TextHAlignment Text::getTextHorizontalAlignment() const { return _labelRenderer->getHorizontalAlignment(); }
void Text::setTextVerticalAlignment(TextVAlignment a) { _labelRenderer->setVerticalAlignment(a); }
TextVAlignment Text::getTextVerticalAlignment() const { return _labelRenderer->getVerticalAlignment(); }

void Text::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    _labelRenderer->enableShadow(shadowColor, offset, blurRadius);
}
// Outline, glow and disableEffect change the label's measured size, so each one measures it again.
void Text::enableOutline(const Color4B& outlineColor, int outlineSize) {
    _labelRenderer->enableOutline(outlineColor, outlineSize);
    updateSize();
}
void Text::enableGlow(const Color4B& glowColor) {
    _labelRenderer->enableGlow(glowColor);
    updateSize();
}
void Text::disableEffect() {
    _labelRenderer->disableEffect();
    updateSize();
}

// Every setter that changes the label's size comes through here to pass the label's content size
// on to the widget.
void Text::updateSize() { updateContentSizeWithTextureSize(_labelRenderer->getContentSize()); }

// Gives a zero size while no label exists.
Size Text::getVirtualRendererSize() const { return _labelRenderer ? _labelRenderer->getContentSize() : Size::ZERO; }
Node* Text::getVirtualRenderer() { return _labelRenderer; }

// Keeps the label centred in the widget: anchor at its middle, placed at half the content width
// and height.
void Text::onSizeChanged() {
    Widget::onSizeChanged();
    if (!_labelRenderer) return;
    _labelRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    _labelRenderer->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
}

void Text::onPressStateChangedToNormal() {
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(1.f);
}

// The pressed scale is 1 plus the offset, so an offset of 0.1 draws the label at 1.1; with touch
// scaling off the label is left as it is.
void Text::onPressStateChangedToPressed() {
    if (_touchScaleChangeEnabled) _labelRenderer->setScale(1.f + _onSelectedScaleOffset);
}

Widget* Text::createCloneInstance() { return create(); }

// A widget that is not a Text is ignored; the area size comes back as whole numbers from the
// source label, so converting it again keeps the same sides.
void Text::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<Text*>(widget);
    if (!m) return;
    setFontName(m->_fontName);
    setFontSize(m->_fontSize);
    setTextColor(m->getTextColor());
    setString(m->getString());
    setTouchScaleChangeEnabled(m->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(m->getTextHorizontalAlignment());
    setTextVerticalAlignment(m->getTextVerticalAlignment());
    setTextAreaSize(m->getTextAreaSize());
}

// ================================================================== TextAtlas

TextAtlas::TextAtlas() = default;
TextAtlas::~TextAtlas() = default;

TextAtlas* TextAtlas::create() { return made(new TextAtlas()); }

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

Ref* TextAtlas::createInstance() { return create(); }

// The label is made again for each property set; a map that cannot be read
// leaves the widget without one (and empty).
void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    // The fields are stored before the label is built, so a later copy repeats these values even
    // when the map cannot be read.
    _stringValue = stringValue;
    _charMapFileName = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // The old label is removed with cleanup before a new one is made, so the widget never holds
    // two.
    if (_labelAtlasRenderer) {
        removeOwnProtectedChild(_labelAtlasRenderer, true);
        _labelAtlasRenderer = nullptr;
    }
    // Only the first byte of startCharMap is used, read as unsigned so bytes above 0x7F give
    // 128–255; an empty string gives 0.
    int start = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    _labelAtlasRenderer = Label::createWithCharMap(charMapFile, itemWidth, itemHeight, start);
    // A failed createWithCharMap leaves the renderer null, and the size below becomes zero.
    if (_labelAtlasRenderer) {
        _labelAtlasRenderer->setString(stringValue);
        _labelAtlasRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The new label takes the widget's camera mask, so the same cameras draw it.
        _labelAtlasRenderer->setCameraMask(getCameraMask());
        addOwnProtectedChild(_labelAtlasRenderer, -1, -1);
    }
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

// The value is stored even without a label, so getStringLength still reports it.
void TextAtlas::setString(const std::string& value) {
    _stringValue = value;
    if (_labelAtlasRenderer) _labelAtlasRenderer->setString(value);
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

ssize_t TextAtlas::getStringLength() const { return ssize_t(utf8::length(_stringValue)); }

// Centres the label in the widget; with no label there is nothing to place.
void TextAtlas::adaptRenderers() {
    if (!_labelAtlasRenderer) return;
    _labelAtlasRenderer->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
}

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    adaptRenderers();
}

Size TextAtlas::getVirtualRendererSize() const {
    return _labelAtlasRenderer ? _labelAtlasRenderer->getContentSize() : Size::ZERO;
}
Node* TextAtlas::getVirtualRenderer() { return _labelAtlasRenderer; }
Widget* TextAtlas::createCloneInstance() { return create(); }

// A widget that is not a TextAtlas is ignored; otherwise the whole label is built again from the
// copied properties.
void TextAtlas::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<TextAtlas*>(widget);
    if (m) setProperty(m->_stringValue, m->_charMapFileName, m->_itemWidth, m->_itemHeight, m->_startCharMap);
}

// ================================================================== TextBMFont

TextBMFont::TextBMFont() = default;
TextBMFont::~TextBMFont() = default;

TextBMFont* TextBMFont::create() { return made(new TextBMFont()); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* font = create();
    if (!font) return nullptr;
    font->setFntFile(filename);
    font->setString(text);
    return font;
}

Ref* TextBMFont::createInstance() { return create(); }

// Builds the label again from the stored font file and text; with no font file name, the widget is
// left without a label and its size becomes zero.
void TextBMFont::rebuild() {
    if (_labelBMFontRenderer) {
        removeOwnProtectedChild(_labelBMFontRenderer, true);
        _labelBMFontRenderer = nullptr;
    }
    if (!_fntFileName.empty()) _labelBMFontRenderer = Label::createWithBMFont(_fntFileName, _stringValue);
    if (_labelBMFontRenderer) {
        _labelBMFontRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
        _labelBMFontRenderer->setCameraMask(getCameraMask());
        addOwnProtectedChild(_labelBMFontRenderer, -1, -1);
    }
    updateContentSizeWithTextureSize(getVirtualRendererSize());
}

// An empty name is ignored, keeping the current font and label.
void TextBMFont::setFntFile(const std::string& fileName) {
    if (fileName.empty()) return;
    _fntFileName = fileName;
    rebuild();
}

// Without a label the value is only stored; rebuild uses it once a font file is set.
void TextBMFont::setString(const std::string& value) {
    _stringValue = value;
    if (_labelBMFontRenderer) {
        _labelBMFontRenderer->setString(value);
        updateContentSizeWithTextureSize(getVirtualRendererSize());
    }
}

ssize_t TextBMFont::getStringLength() const { return ssize_t(utf8::length(_stringValue)); }

Size TextBMFont::getVirtualRendererSize() const {
    return _labelBMFontRenderer ? _labelBMFontRenderer->getContentSize() : Size::ZERO;
}
Node* TextBMFont::getVirtualRenderer() { return _labelBMFontRenderer; }

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    if (_labelBMFontRenderer)
        _labelBMFontRenderer->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
}

Widget* TextBMFont::createCloneInstance() { return create(); }

// The text is stored before setFntFile, so rebuild makes the label with the copied text; setString
// then applies it again and measures the result.
void TextBMFont::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<TextBMFont*>(widget);
    if (!m) return;
    _stringValue = m->_stringValue;
    setFntFile(m->_fntFileName);
    setString(m->_stringValue);
}

// ================================================================== TextField

void TextFieldInput::didDetachWithIME() {
    // Only a flag is set here; update dispatches DETACH_WITH_IME on a later frame.
    _attached = false;
    _owner->setDetachWithIME(true);
}

void TextFieldInput::insertText(const char* text, size_t len) { _owner->insertFromInput(text, len); }
void TextFieldInput::deleteBackward() { _owner->deleteFromInput(); }

// The input helper keeps a pointer back to this field, which it uses to pass typed text and the
// end of input.
TextField::TextField() : _input(this) { TextField::initRenderer(); }
TextField::~TextField() = default;

TextField* TextField::create() { return made(new TextField()); }

// The placeholder is set first and shows while the text is empty; a font size of 0 or less is
// ignored by setFontSize.
TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->setPlaceHolder(placeholder);
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    return field;
}

Ref* TextField::createInstance() { return create(); }

// Touch is enabled so that a tap on the field can attach the input method in onTouchBegan.
bool TextField::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer() {
    if (_textFieldRenderer) return;
    _textFieldRenderer = Label::createWithSystemFont("", _fontName, float(_fontSize));
    _textFieldRenderer->setAnchorPoint(Vec2(0.5f, 0.5f));
    addOwnProtectedChild(_textFieldRenderer, -1, -1);
}

// Scheduling update is what lets the event flags set during input be dispatched each frame.
void TextField::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void TextField::onExit() {
    // The input method is detached before the base widget leaves.
    _input.detachWithIME();
    Widget::onExit();
}

// May be the placeholder or the password mask rather than the typed text.
const std::string& TextField::getShownString() const { return _textFieldRenderer->getString(); }

// Three cases: empty text shows the placeholder in its colour; password mode shows the style text
// once per character, so "a\xC3\xA9" with style "*" shows "**"; otherwise the text itself in the
// text colour.
void TextField::refreshLabel() {
    if (!_textFieldRenderer) return;
    std::string shown;
    if (_text.empty()) {
        shown = _placeHolder;
        _textFieldRenderer->setTextColor(_placeHolderColor);
    } else if (_passwordEnabled) {
        size_t n = utf8::length(_text);
        for (size_t i = 0; i < n; ++i) shown += _passwordStyleText;
        _textFieldRenderer->setTextColor(_textColor);
    } else {
        shown = _text;
        _textFieldRenderer->setTextColor(_textColor);
    }
    _textFieldRenderer->setString(shown);
    updateContentSizeWithTextureSize(_textFieldRenderer->getContentSize());
}

void TextField::setString(const std::string& text) {
    std::string value = text;
    // Text past the maximum is cut by characters: with a maximum of 3, "abcd" keeps the first
    // three bytes, "abc".
    if (_maxLengthEnabled && utf8::length(value) > size_t(_maxLength))
        value = value.substr(0, utf8::offsetOf(value, size_t(_maxLength)));
    _text = value;
    refreshLabel();
}

// Counts characters of the typed text, not of the shown placeholder or mask.
ssize_t TextField::getStringLength() const { return ssize_t(utf8::length(_text)); }

void TextField::setPlaceHolder(const std::string& value) {
    _placeHolder = value;
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color3B& color) { setPlaceHolderColor(Color4B(color)); }

void TextField::setPlaceHolderColor(const Color4B& color) {
    _placeHolderColor = color;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    _textColor = color;
    refreshLabel();
}

void TextField::setFontSize(int size) {
    if (size <= 0) return;
    _fontSize = size;
    _textFieldRenderer->setSystemFontSize(float(size));
    refreshLabel();
}

void TextField::setFontName(const std::string& name) {
    _fontName = name;
    _textFieldRenderer->setSystemFontName(name);
    refreshLabel();
}

void TextField::setPasswordEnabled(bool enable) {
    _passwordEnabled = enable;
    refreshLabel();
}

// A null or empty style keeps the one set before.
void TextField::setPasswordStyleText(const char* styleText) {
    // The style must also be valid UTF-8; only its first character is kept, so "#*" gives "#".
    if (!styleText || !*styleText) return;
    std::string style(styleText);
    if (!utf8::isValid(style.data(), style.size())) return;
    _passwordStyleText = utf8::substring(style, 0, 1);
    refreshLabel();
}

// The area as Text takes it. The content size is the size given, except for
// a side the area cannot hold (NaN, negative, infinite, past the unsigned
// range), which is the area's side.
void TextField::setTextAreaSize(const Size& size) {
    // fits holds when a side is from 0 up to below 2^32, so NaN, negative and infinite sides fail;
    // for size (−5, 30) the width comes from the label's width of 0 and the height stays 30.
    _textFieldRenderer->setDimensions(toWhole<unsigned>(size.width), toWhole<unsigned>(size.height));
    ignoreContentAdaptWithSize(false);
    const Size& kept = _textFieldRenderer->getDimensions();
    auto fits = [](float side) { return side >= 0.f && side < 4294967296.f; };
    setContentSize(Size(fits(size.width) ? size.width : kept.width, fits(size.height) ? size.height : kept.height));
    refreshLabel();
}

void TextField::setTextHorizontalAlignment(TextHAlignment a) { _textFieldRenderer->setHorizontalAlignment(a); }
void TextField::setTextVerticalAlignment(TextVAlignment a) { _textFieldRenderer->setVerticalAlignment(a); }
void TextField::setLineBreakWithoutSpace(bool b) { _textFieldRenderer->setLineBreakWithoutSpace(b); }

bool TextField::hitTest(const Vec2& pt) {
    // With a touch area, the point is tested in node space against a rectangle from the origin of
    // _touchWidth by _touchHeight, whatever the content size.
    if (!_useTouchArea) return Widget::hitTest(pt);
    Vec2 local = convertToNodeSpace(pt);
    return Rect(0, 0, _touchWidth, _touchHeight).containsPoint(local);
}

void TextField::attachWithIME() {
    // An already attached field does nothing; the attach event is queued only when attaching
    // succeeds.
    if (_input.isAttached()) return;
    if (_input.attachWithIME()) setAttachWithIME(true);
}

void TextField::didNotSelectSelf() { _input.detachWithIME(); }

// _hitted is set by the base touch handling; a touch outside the field detaches the input method.
bool TextField::onTouchBegan(Touch* touch, Event* event) {
    bool pass = Widget::onTouchBegan(touch, event);
    if (_hitted) {
        if (isFocusEnabled()) requestFocus();
        attachWithIME();
    } else {
        didNotSelectSelf();
    }
    return pass;
}

// Typed text: invalid UTF-8 is refused whole; a new line ends the input;
// with a maximum length only the characters that fit are taken.
void TextField::insertFromInput(const char* text, size_t len) {
    // Validity is checked on the whole input before any of it is taken. With a maximum of 5, text
    // "abc" and input "de\nx": the input is cut at the new line to "de", room is 2, both
    // characters fit, the text becomes "abcde", and then the input method is detached.
    if (!text || len == 0 || !utf8::isValid(text, len)) return;
    std::string input(text, len);
    size_t newline = input.find('\n');
    bool detach = newline != std::string::npos;
    if (detach) input.erase(newline);
    if (_maxLengthEnabled) {
        size_t have = utf8::length(_text);
        // Room is 0 when the text is already at or past the maximum, so nothing is taken.
        size_t room = have >= size_t(_maxLength) ? 0 : size_t(_maxLength) - have;
        input = input.substr(0, utf8::offsetOf(input, room));
    }
    // An event is queued only when something was added.
    if (!input.empty()) {
        _text += input;
        refreshLabel();
        setInsertText(true);
    }
    // Detaching comes after the insert, so the kept part is added before input ends.
    if (detach) _input.detachWithIME();
}

void TextField::deleteFromInput() {
    if (_text.empty()) return;
    // Removes the bytes of one character, or a single byte for a broken tail.
    _text.erase(_text.size() - lastCharLength(_text));
    refreshLabel();
    setDeleteBackward(true);
}

void TextField::dispatch(EventType type) {
    // Retained so the field stays alive through the callbacks; each callback is called through a
    // local copy, so reassigning the member inside it does not destroy the function being run.
    retain();
    if (_eventCallback) {
        ccTextFieldCallback callback = _eventCallback;
        callback(this, type);
    }
    if (_ccEventCallback) {
        ccWidgetEventCallback callback = _ccEventCallback;
        callback(this, int(type));
    }
    release();
}

// Queued events are sent in a fixed order: attach, insert, delete, detach. Each flag is cleared
// before its dispatch, so a callback that sets it again is seen on the next frame. Input that adds
// text and ends with a new line sends INSERT_TEXT and then DETACH_WITH_IME in the same update.
void TextField::update(float) {
    retain();
    if (_attachWithIME) {
        _attachWithIME = false;
        dispatch(EventType::ATTACH_WITH_IME);
    }
    if (_insertText) {
        _insertText = false;
        dispatch(EventType::INSERT_TEXT);
    }
    if (_deleteBackward) {
        _deleteBackward = false;
        dispatch(EventType::DELETE_BACKWARD);
    }
    if (_detachWithIME) {
        _detachWithIME = false;
        dispatch(EventType::DETACH_WITH_IME);
    }
    release();
}

Size TextField::getVirtualRendererSize() const {
    return _textFieldRenderer ? _textFieldRenderer->getContentSize() : Size::ZERO;
}
Node* TextField::getVirtualRenderer() { return _textFieldRenderer; }

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    // Keeps the label centred in the field.
    if (_textFieldRenderer) _textFieldRenderer->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
}

Widget* TextField::createCloneInstance() { return create(); }

void TextField::copySpecialProperties(Widget* widget) {
    auto* m = dynamic_cast<TextField*>(widget);
    if (!m) return;
    setFontName(m->_fontName);
    setFontSize(m->_fontSize);
    setPlaceHolder(m->_placeHolder);
    setPlaceHolderColor(m->_placeHolderColor);
    setTextColor(m->_textColor);
    // These fields are copied directly, without a refresh; setString then applies the copied
    // maximum length and password settings in one refresh.
    _maxLengthEnabled = m->_maxLengthEnabled;
    _maxLength = m->_maxLength;
    _passwordEnabled = m->_passwordEnabled;
    _passwordStyleText = m->_passwordStyleText;
    _useTouchArea = m->_useTouchArea;
    _touchWidth = m->_touchWidth;
    _touchHeight = m->_touchHeight;
    setString(m->_text);
    _eventCallback = m->_eventCallback;
}

// ================================================================== EditBox

void EditBoxInput::didDetachWithIME() {
    _attached = false;
    // _endingByReturn tells editingEnded whether a new line ended the input; insertFromInput sets
    // it, and closeKeyboard and editingEnded clear it.
    _owner->editingEnded(_owner->_endingByReturn);
}

void EditBoxInput::insertText(const char* text, size_t len) { _owner->insertFromInput(text, len); }
void EditBoxInput::deleteBackward() { _owner->deleteFromInput(); }

// The labels exist from construction, so an edit box that was never
// initialised is still whole.
EditBox::EditBox() : _input(this) {
    // The clip sits at z-order 1 and the background at 0, so the text is drawn over the
    // background; both labels are anchored at their left middle, so they grow to the right of the
    // padding.
    _textClip = ClippingRectangleNode::create(Rect());
    addOwnProtectedChild(_textClip, 1, -1);
    _label = Label::createWithSystemFont("", _fontName, float(_fontSize));
    _label->setAnchorPoint(Vec2(0.f, 0.5f));
    _textClip->addChild(_label);
    _placeholderLabel = Label::createWithSystemFont("", _placeholderFontName, float(_placeholderFontSize));
    _placeholderLabel->setAnchorPoint(Vec2(0.f, 0.5f));
    _placeholderLabel->setColor(_placeholderFontColor);
    _textClip->addChild(_placeholderLabel);
}

// Releases any registered script handler.
EditBox::~EditBox() { unregisterScriptEditBoxHandler(); }

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    auto* box = new EditBox();
    // A box that fails to initialise is deleted here; on success it is autoreleased.
    if (box->initWithSizeAndBackgroundSprite(size, normalImage, texType)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                         const std::string& disabledImage, TextureResType texType) {
    // Only the normal image is used; the call goes to the single-image create.
    return create(size, normalImage, texType);
}

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite) {
    auto* box = new EditBox();
    if (box->initWithSizeAndBackgroundSprite(size, normalSprite)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::init() {
    // Both initWithSizeAndBackgroundSprite overloads call init, and the string one calls it twice
    // through the other, so the flag makes later calls return true without setting up again.
    if (_initialised) return true;
    if (!Widget::init()) return false;
    _initialised = true;
    setTouchEnabled(true);
    return true;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& normal9SpriteBg,
                                              TextureResType texType) {
    if (!init()) return false;
    // A background is made even for an empty image name; it is then left without a texture.
    Scale9Sprite* background = Scale9Sprite::create();
    if (!normal9SpriteBg.empty()) loadRendererTexture(background, normal9SpriteBg, texType);
    return initWithSizeAndBackgroundSprite(size, background);
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal9SpriteBg) {
    if (!init()) return false;
    // An earlier background is removed before another is set.
    if (_background) {
        removeOwnProtectedChild(_background, true);
        _background = nullptr;
    }
    // A sprite that already has a parent is not taken, and the box is left without a background.
    if (normal9SpriteBg && !normal9SpriteBg->getParent()) {
        _background = normal9SpriteBg;
        addOwnProtectedChild(_background, 0, -1);
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    return true;
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    if (_background) {
        _background->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
        _background->setPreferredSize(_contentSize);
    }
    // The text and the placeholder keep an inner padding on the left and
    // right, and are clipped to the box within it.
    const float pad = kEditBoxPadding;
    // With a width of 100 and padding 4, the clip runs from x 4 over 92 units; a width below 8,
    // such as 6, gives a clip of width 0.
    _textClip->setClippingRegion(Rect(pad, 0.f, std::max(0.f, _contentSize.width - 2.f * pad), _contentSize.height));
    if (_label) _label->setPosition(Vec2(pad, _contentSize.height / 2.f));
    if (_placeholderLabel) _placeholderLabel->setPosition(Vec2(pad, _contentSize.height / 2.f));
}

const std::string& EditBox::getShownString() const { return _shown; }

// In password mode each character becomes one mark; when the text is empty _shown holds the
// placeholder, so getShownString returns it, while the text label is cleared and hidden and the
// placeholder label is shown.
void EditBox::refreshLabels() {
    if (!_label) return;
    if (_inputFlag == InputFlag::PASSWORD) {
        _shown.clear();
        size_t n = utf8::length(_text);
        for (size_t i = 0; i < n; ++i) _shown += "\xE2\x97\x8F";  // a dot per character
    } else {
        _shown = _text;
    }
    if (_text.empty()) _shown = _placeHolder;
    _label->setString(_text.empty() ? "" : _shown);
    _label->setVisible(!_text.empty());
    _placeholderLabel->setString(_placeHolder);
    _placeholderLabel->setVisible(_text.empty());
}

void EditBox::setText(const char* text) {
    // A null text is taken as empty; a maximum of 0 or less sets no limit, and with a maximum of
    // 2, "abc" is cut to "ab".
    _text = text ? text : "";
    if (_maxLength > 0 && utf8::length(_text) > size_t(_maxLength))
        _text = _text.substr(0, utf8::offsetOf(_text, size_t(_maxLength)));
    refreshLabels();
}

void EditBox::setFont(const char* fontName, int fontSize) {
    setFontName(fontName);
    setFontSize(fontSize);
}

void EditBox::setFontName(const char* fontName) {
    // A null name is stored as an empty name.
    _fontName = fontName ? fontName : "";
    _label->setSystemFontName(_fontName);
}

void EditBox::setFontSize(int fontSize) {
    // A size of 0 or less is ignored.
    if (fontSize <= 0) return;
    _fontSize = fontSize;
    _label->setSystemFontSize(float(fontSize));
}

void EditBox::setFontColor(const Color3B& color) {
    _fontColor = color;
    _label->setColor(color);
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize) {
    setPlaceholderFontName(fontName);
    setPlaceholderFontSize(fontSize);
}

void EditBox::setPlaceholderFontName(const char* fontName) {
    _placeholderFontName = fontName ? fontName : "";
    _placeholderLabel->setSystemFontName(_placeholderFontName);
}

void EditBox::setPlaceholderFontSize(int fontSize) {
    if (fontSize <= 0) return;
    _placeholderFontSize = fontSize;
    _placeholderLabel->setSystemFontSize(float(fontSize));
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    _placeholderFontColor = color;
    _placeholderLabel->setColor(color);
}

void EditBox::setPlaceHolder(const char* text) {
    _placeHolder = text ? text : "";
    refreshLabels();
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    refreshLabels();
}

void EditBox::registerScriptEditBoxHandler(int handler) {
    // Any earlier handler is removed first, so only one is registered at a time.
    unregisterScriptEditBoxHandler();
    _scriptEditBoxHandler = handler;
}

void EditBox::unregisterScriptEditBoxHandler() {
    // A handler of 0 means none is registered.
    if (_scriptEditBoxHandler == 0) return;
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        engine->removeScriptHandler(_scriptEditBoxHandler);
    _scriptEditBoxHandler = 0;
}

void EditBox::sendScriptEvent(const char* name) {
    if (_scriptEditBoxHandler == 0) return;
    // Retained so the box stays alive while the script handles the event.
    retain();
    CommonEventData data(_scriptEditBoxHandler, name, this);
    ScriptEvent event(COMMON_EVENT, &data);
    ScriptEngineManager::sendEventToScript(event);
    release();
}

void EditBox::touchDownAction(Ref*, TouchEventType controlEvent) {
    // Only the ENDED touch type opens the keyboard.
    if (controlEvent == TouchEventType::ENDED) openKeyboard();
}

void EditBox::releaseUpEvent() {
    // Retained around the base release event and the keyboard opening, so the box stays alive
    // through both.
    retain();
    Widget::releaseUpEvent();
    touchDownAction(this, TouchEventType::ENDED);
    release();
}

void EditBox::openKeyboard() {
    // Nothing happens when the input method is already attached or the box is disabled; "began" is
    // sent only when attaching succeeds.
    if (_input.isAttached() || !isEnabled()) return;
    if (!_input.attachWithIME()) return;
    _keyboardShown = true;
    sendScriptEvent("began");
}

void EditBox::closeKeyboard() {
    // Clearing the flag means that editing ended this way sends "ended" without "return".
    _endingByReturn = false;
    _input.detachWithIME();
}

void EditBox::editingEnded(bool byReturn) {
    // The flags are reset before any event is sent; "ended" is always sent, and "return" follows
    // it only when a new line ended editing.
    _keyboardShown = false;
    _endingByReturn = false;
    retain();
    sendScriptEvent("ended");
    if (byReturn) sendScriptEvent("return");
    release();
}

// Typed text: invalid UTF-8 is refused; a new line ends editing; with a
// maximum length only what fits is taken.
void EditBox::insertFromInput(const char* text, size_t len) {
    // Works as TextField's input does, except that "changed" is sent at once instead of being
    // queued for a later frame.
    if (!text || len == 0 || !utf8::isValid(text, len)) return;
    std::string input(text, len);
    size_t newline = input.find('\n');
    bool done = newline != std::string::npos;
    if (done) input.erase(newline);
    if (_maxLength > 0) {
        size_t have = utf8::length(_text);
        size_t room = have >= size_t(_maxLength) ? 0 : size_t(_maxLength) - have;
        input = input.substr(0, utf8::offsetOf(input, room));
    }
    retain();
    if (!input.empty()) {
        _text += input;
        refreshLabels();
        sendScriptEvent("changed");
    }
    if (done) {
        // The flag must be set before detaching, because didDetachWithIME reads it when editing
        // ends.
        _endingByReturn = true;
        _input.detachWithIME();
    }
    release();
}

void EditBox::deleteFromInput() {
    if (_text.empty()) return;
    // Removes the bytes of one character, or a single byte for a broken tail, and sends "changed".
    _text.erase(_text.size() - lastCharLength(_text));
    refreshLabels();
    sendScriptEvent("changed");
}

void EditBox::onExit() {
    // Closing here ends editing as not by return, before the base widget leaves.
    closeKeyboard();
    Widget::onExit();
}

}  // namespace ui
}  // namespace cc
