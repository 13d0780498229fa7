// Text widgets: a label in a system or TrueType font, a character-map label, a
// bitmap-font label, the editable text field that takes typed text from the
// input method, and the edit box that reports its editing to scripts.
#pragma once
#include <functional>
#include <string>

#include "platform/IMEDispatcher.h"
#include "text/FontTypes.h"
#include "ui/Widget.h"

namespace cc {

class ClippingRectangleNode;
class Label;

namespace ui {

class Scale9Sprite;

// UTF-8 helpers shared by the text widgets.
namespace utf8 {
// Characters in the text (a byte that starts no valid character counts as one).
size_t length(const std::string& text);
bool isValid(const char* text, size_t len);
// Byte offset of character index (the end when past it).
size_t offsetOf(const std::string& text, size_t index);
// length characters from character start; empty when start is past the end.
std::string substring(const std::string& text, size_t start, size_t length);
}  // namespace utf8

class Text : public Widget {
public:
    enum class Type { SYSTEM = 0, TTF = 1 };

    Text();
    ~Text() override;
    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, int fontSize);
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const;
    ssize_t getStringLength() const;
    // A font file name (".ttf") makes the text a TrueType one.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    Type getType() const { return _type; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // Grows the text a little while it is pressed.
    void setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return _touchScaleChangeEnabled; }
    void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void enableOutline(const Color4B& outlineColor, int outlineSize = 1);
    void enableGlow(const Color4B& glowColor);
    void disableEffect();
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    Label* getLabel() const { return _labelRenderer; }

protected:
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onSizeChanged() override;
    void updateSize();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _labelRenderer = nullptr;
    std::string _fontName = "Thonburi";
    int _fontSize = 10;
    Type _type = Type::SYSTEM;
    bool _touchScaleChangeEnabled = false;
    float _onSelectedScaleOffset = 0.5f;
};

class TextAtlas : public Widget {
public:
    TextAtlas();
    ~TextAtlas() override;
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    static Ref* createInstance();
    std::string getDescription() const override { return "LabelAtlas"; }

    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const { return _stringValue; }
    ssize_t getStringLength() const;
    // Fits the label to the widget again.
    void adaptRenderers() override;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _labelAtlasRenderer = nullptr;
    std::string _stringValue, _charMapFileName, _startCharMap;
    int _itemWidth = 0, _itemHeight = 0;
};

class TextBMFont : public Widget {
public:
    TextBMFont();
    ~TextBMFont() override;
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    static Ref* createInstance();
    std::string getDescription() const override { return "TextBMFont"; }

    void setFntFile(const std::string& fileName);
    void setString(const std::string& value);
    const std::string& getString() const { return _stringValue; }
    ssize_t getStringLength() const;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    void onSizeChanged() override;
    void rebuild();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Label* _labelBMFontRenderer = nullptr;
    std::string _fntFileName, _stringValue;
};

class TextField;

// Takes typed text for a text field: checks it, applies the maximum length
// and reports to the field. Kept apart so the widget is not itself an input
// method delegate.
class TextFieldInput : public IMEDelegate {
public:
    explicit TextFieldInput(TextField* owner) : _owner(owner) {}
    bool isAttached() const { return _attached; }

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override { _attached = true; }
    void didDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;

private:
    TextField* _owner;
    bool _attached = false;
};

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME = 0, DETACH_WITH_IME = 1, INSERT_TEXT = 2, DELETE_BACKWARD = 3 };
    using ccTextFieldCallback = std::function<void(Ref*, EventType)>;

    TextField();
    ~TextField() override;
    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "TextField"; }

    // The text is cut to the maximum length (in characters) when one is set.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    ssize_t getStringLength() const;
    void setPlaceHolder(const std::string& value);
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setPlaceHolderColor(const Color3B& color);
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return _placeHolderColor; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    void setFontSize(int size);
    int getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setMaxLengthEnabled(bool enable) {
        _maxLengthEnabled = enable;
        setString(_text);
    }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int length) {
        _maxLength = std::max(0, length);
        setString(_text);
    }
    int getMaxLength() const { return _maxLength; }
    // Shows one style character per character of the text.
    void setPasswordEnabled(bool enable);
    bool isPasswordEnabled() const { return _passwordEnabled; }
    void setPasswordStyleText(const char* styleText);
    const char* getPasswordStyleText() const { return _passwordStyleText.c_str(); }
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setLineBreakWithoutSpace(bool lineBreakWithoutSpace);
    // A touch area of its own size, from the widget's origin.
    void setTouchAreaEnabled(bool enable) { _useTouchArea = enable; }
    void setTouchSize(const Size& size) {
        _touchWidth = size.width;
        _touchHeight = size.height;
    }
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    bool hitTest(const Vec2& pt) override;

    // Input method: attach to start taking typed text.
    void attachWithIME();
    void didNotSelectSelf();
    bool isAttached() const { return _input.isAttached(); }
    // What happened since the last frame; the events go out at the next update.
    void setAttachWithIME(bool attach) { _attachWithIME = attach; }
    bool getAttachWithIME() const { return _attachWithIME; }
    void setDetachWithIME(bool detach) { _detachWithIME = detach; }
    bool getDetachWithIME() const { return _detachWithIME; }
    void setInsertText(bool insert) { _insertText = insert; }
    bool getInsertText() const { return _insertText; }
    void setDeleteBackward(bool deleteBackward) { _deleteBackward = deleteBackward; }
    bool getDeleteBackward() const { return _deleteBackward; }
    void addEventListener(const ccTextFieldCallback& callback) { _eventCallback = callback; }

    // The text shown: the placeholder, the password characters or the text.
    const std::string& getShownString() const;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

protected:
    friend class TextFieldInput;
    void initRenderer() override;
    void onSizeChanged() override;
    void refreshLabel();
    void insertFromInput(const char* text, size_t len);
    void deleteFromInput();
    void dispatch(EventType type);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    TextFieldInput _input;
    Label* _textFieldRenderer = nullptr;
    std::string _text, _placeHolder, _fontName = "Thonburi";
    std::string _passwordStyleText = "*";
    int _fontSize = 10;
    Color4B _textColor = Color4B::WHITE;
    Color4B _placeHolderColor{127, 127, 127, 255};
    bool _maxLengthEnabled = false;
    int _maxLength = 10;
    bool _passwordEnabled = false;
    bool _useTouchArea = false;
    float _touchWidth = 0.f, _touchHeight = 0.f;
    bool _attachWithIME = false, _detachWithIME = false, _insertText = false, _deleteBackward = false;
    ccTextFieldCallback _eventCallback;
};

}  // namespace ui

// Keyboard geometry the input method reports (kept for the edit box).
struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0.f;
};

namespace ui {

class EditBox;

// Typed text for an edit box while it is being edited.
class EditBoxInput : public IMEDelegate {
public:
    explicit EditBoxInput(EditBox* owner) : _owner(owner) {}
    bool isAttached() const { return _attached; }

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void didAttachWithIME() override { _attached = true; }
    void didDetachWithIME() override;
    void insertText(const char* text, size_t len) override;
    void deleteBackward() override;

private:
    EditBox* _owner;
    bool _attached = false;
};

// A one-field text editor. Touching it opens editing ("began"); typed text
// reports "changed"; a new line or another input taking the keyboard ends
// editing ("ended", then "return" for the new line). The events go to the
// script handler that scripts register, with the box as their source.
class EditBox : public Widget {
public:
    enum class KeyboardReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4 };
    enum class InputMode {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6
    };
    enum class InputFlag {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4
    };

    EditBox();
    ~EditBox() override;
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);
    static EditBox* create(const Size& size, const std::string& normalImage, const std::string& pressedImage,
                           const std::string& disabledImage = "", TextureResType texType = TextureResType::LOCAL);
    static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                           Scale9Sprite* disabledSprite = nullptr);
    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& normal9SpriteBg,
                                         TextureResType texType = TextureResType::LOCAL);
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal9SpriteBg);
    bool init() override;
    std::string getDescription() const override { return "EditBox"; }

    void setText(const char* text);
    const char* getText() const { return _text.c_str(); }
    void setFont(const char* fontName, int fontSize);
    void setFontName(const char* fontName);
    void setFontSize(int fontSize);
    void setFontColor(const Color3B& color);
    void setPlaceholderFont(const char* fontName, int fontSize);
    void setPlaceholderFontName(const char* fontName);
    void setPlaceholderFontSize(int fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return _placeHolder.c_str(); }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    // Characters; 0 or less means no limit.
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    int getMaxLength() const { return _maxLength; }

    // The script handler id; registering releases the one it replaces.
    void registerScriptEditBoxHandler(int handler);
    void unregisterScriptEditBoxHandler();
    int getScriptEditBoxHandler() const { return _scriptEditBoxHandler; }

    // Opens editing when the touch ended on the box.
    void touchDownAction(Ref* sender, TouchEventType controlEvent);
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _input.isAttached(); }
    void keyboardWillShow(IMEKeyboardNotificationInfo& info) { _keyboardShown = true; }
    void keyboardDidShow(IMEKeyboardNotificationInfo& info) { _keyboardShown = true; }
    void keyboardWillHide(IMEKeyboardNotificationInfo& info) { _keyboardShown = false; }
    void keyboardDidHide(IMEKeyboardNotificationInfo& info) { _keyboardShown = false; }
    // The text shown: the placeholder, dots for a password, or the text.
    const std::string& getShownString() const;
    void onExit() override;

protected:
    friend class EditBoxInput;
    void releaseUpEvent() override;
    void onSizeChanged() override;
    void refreshLabels();
    void sendScriptEvent(const char* name);
    void insertFromInput(const char* text, size_t len);
    void deleteFromInput();
    void editingEnded(bool byReturn);

    EditBoxInput _input;
    Scale9Sprite* _background = nullptr;
    // Holds the labels, clipped to the box less its inner padding on the left and right.
    ClippingRectangleNode* _textClip = nullptr;
    Label* _label = nullptr;
    Label* _placeholderLabel = nullptr;
    bool _initialised = false;  // init ran (it may be called more than once)
    std::string _text, _placeHolder, _shown;
    std::string _fontName, _placeholderFontName;
    int _fontSize = 20, _placeholderFontSize = 20;
    Color3B _fontColor = Color3B::WHITE, _placeholderFontColor = Color3B::GRAY;
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    int _maxLength = -1;
    int _scriptEditBoxHandler = 0;
    bool _keyboardShown = false;
    bool _endingByReturn = false;
};

}  // namespace ui
}  // namespace cc
