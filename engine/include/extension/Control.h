// Controls: layers that track one finger and report what it does as control
// events (a bit mask). Every control sends its events to the script engine as
// one CONTROL_EVENT carrying the mask, and to the engine callbacks added with
// addEventCallback. The controls: a button with a nine-slice background and a
// title per state, a slider, an on/off switch, a stepper with minus and plus
// halves, a round potentiometer, and the colour picker built from a hue ring
// and a saturation/brightness square.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "2d/ProgressTimer.h"
#include "2d/Sprite.h"
#include "text/Label.h"

namespace cc {

// Only pointers to ClippingNode and EventListenerTouchOneByOne appear below
// (ControlSwitch::_clipper and Control::_controlListener). Forward declarations are enough here,
// but code that calls through those pointers must include the full headers itself.
class ClippingNode;
class EventListenerTouchOneByOne;

namespace ui {
// Scale9Sprite lives in namespace ui, not extension. Only ControlButton uses it, and always
// through pointers, so a forward declaration is enough.
class Scale9Sprite;
}

namespace extension {

// The base class stores the enabled, selected and highlighted flags, a State, and the list of
// engine callbacks. Its touch handlers claim nothing, so a bare Control never tracks a finger.
// Each concrete control overrides the handlers it needs.
class Control : public Layer {
public:
    // Each enumerator is one bit, so masks are sums of distinct values. For example, TOUCH_DOWN
    // plus TOUCH_UP_INSIDE is 1 + 32 = 33. No operator| is declared for this enum class, so
    // combine masks as ints and pass them to the int overloads.
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    // State values are single bits as well: NORMAL 1, HIGH_LIGHTED 2, DISABLED 4, SELECTED 8.
    // ControlButton's per-state maps are keyed by int, so their keys come from these values.
    enum class State { NORMAL = 1 << 0, HIGH_LIGHTED = 1 << 1, DISABLED = 1 << 2, SELECTED = 1 << 3 };
    using Callback = std::function<void(Control* sender, EventType event)>;

    Control();
    ~Control() override;
    static Control* create();
    bool init() override;

    // Sends the events of the mask: once to the script engine (the whole mask),
    // then to every engine callback whose mask shares a bit.
    virtual void sendActionsForControlEvents(EventType controlEvents);
    // Casts the int straight to EventType and forwards it. A combined mask such as 33 names no
    // enumerator, but the cast is still well defined because a scoped enum has a fixed int
    // underlying type.
    void sendActionsForControlEvents(int controlEvents) { sendActionsForControlEvents(EventType(controlEvents)); }
    // Engine-side callbacks (the colour picker listens to its pickers this way).
    void addEventCallback(const Callback& callback, int eventMask);
    // Clears every stored (mask, callback) pair, including any that another object registered. On
    // a picker owned by ControlColourPicker this would cut the link the colour picker relies on to
    // follow it.
    void removeAllEventCallbacks() { _callbacks.clear(); }

    // Virtual because most subclasses override it; canTakeTouch reads _enabled, so this flag gates
    // every touch.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return _enabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return _selected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return _highlighted; }
    State getState() const { return _state; }
    // Part of canTakeTouch, so a control inside a hidden ancestor refuses touches even when its
    // own isVisible is true.
    bool hasVisibleParents() const;
    // Empty here. ControlButton overrides it to lay out its title and background; other controls
    // keep this no-op.
    virtual void needsLayout() {}
    // The touch in the parent's space inside the bounding box.
    virtual bool isTouchInside(Touch* touch);
    // The touch in this control's space.
    virtual Vec2 getTouchLocation(Touch* touch);

    // Returning false means a plain Control never claims a touch. The moved, ended and cancelled
    // handlers after it are likewise empty, so a subclass must override onTouchBegan before the
    // others can ever run.
    bool onTouchBegan(Touch* touch, Event* event) override { return false; }
    void onTouchMoved(Touch* touch, Event* event) override {}
    void onTouchEnded(Touch* touch, Event* event) override {}
    void onTouchCancelled(Touch* touch, Event* event) override {}

    std::string getDescription() const override { return "Control"; }

protected:
    // True while the control can take a touch: visible, enabled, shown.
    bool canTakeTouch() const { return _enabled && isVisible() && hasVisibleParents(); }
    void updateState();

    // _enabled starts false, so canTakeTouch is false until something calls setEnabled(true) or
    // sets the flag.
    bool _enabled = false;
    bool _selected = false;
    bool _highlighted = false;
    // Holds one State value at a time. updateState is the protected hook that refreshes it from
    // the flags above.
    State _state = State::NORMAL;
    EventListenerTouchOneByOne* _controlListener = nullptr;
    // Pairs are kept in the order they were added, as (mask, callback). Nothing stops duplicates,
    // so adding the same callback twice makes it run twice for one event.
    std::vector<std::pair<int, Callback>> _callbacks;
};

// Returns an int rather than a bool, so the result can be tested for nonzero. For example, with
// mask 33, 33 & TOUCH_UP_INSIDE is 32 (true) and 33 & VALUE_CHANGED is 0 (false).
inline int operator&(Control::EventType a, Control::EventType b) { return int(a) & int(b); }

// A button: a nine-slice background and a title label per state; the
// background is sized to the title plus the margins (or the preferred size).
class ControlButton : public Control {
public:
    ControlButton();
    ~ControlButton() override;
    static ControlButton* create();
    // Overloads differ only in what they are built from: a background alone, a label plus
    // background, or a title string with font name and size. Each pairs with one of the init
    // methods below.
    static ControlButton* create(ui::Scale9Sprite* sprite);
    static ControlButton* create(Node* label, ui::Scale9Sprite* backgroundSprite);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Node* label, ui::Scale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);
    virtual bool initWithBackgroundSprite(ui::Scale9Sprite* sprite);

    // Overrides the base no-op. The setters that change title, background, margins or preferred
    // size are the natural callers when layout must be redone.
    void needsLayout() override;
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    bool isPushed() const { return _isPushed; }

    // The per-state getters and setters below read and write the int-keyed maps at the bottom of
    // the class. A state with no entry in a map has no value stored for it.
    std::string getTitleForState(State state);
    void setTitleForState(const std::string& title, State state);
    Color3B getTitleColorForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Node* getTitleLabelForState(State state);
    void setTitleLabelForState(Node* label, State state);
    void setTitleTTFForState(const std::string& fontName, State state);
    std::string getTitleTTFForState(State state);
    void setTitleTTFSizeForState(float size, State state);
    float getTitleTTFSizeForState(State state);
    void setTitleBMFontForState(const std::string& fntFile, State state);
    std::string getTitleBMFontForState(State state);
    ui::Scale9Sprite* getBackgroundSpriteForState(State state);
    void setBackgroundSpriteForState(ui::Scale9Sprite* sprite, State state);
    void setBackgroundSpriteFrameForState(SpriteFrame* spriteFrame, State state);

    Node* getTitleLabel() const { return _titleLabel; }
    void setTitleLabel(Node* label);
    ui::Scale9Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(ui::Scale9Sprite* sprite);
    std::string getCurrentTitle() const { return _currentTitle; }
    const Color3B& getCurrentTitleColor() const { return _currentTitleColor; }
    // Stores whether the background is fitted to the title. The class comment gives the two sizing
    // modes: title plus margins, or the preferred size.
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return _doesAdjustBackgroundImage; }
    void setZoomOnTouchDown(bool zoom) { _zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return _zoomOnTouchDown; }
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }
    void setLabelAnchorPoint(const Vec2& anchor);
    const Vec2& getLabelAnchorPoint() const { return _labelAnchorPoint; }
    void setMargins(int marginH, int marginV);
    // The name reads oddly, but it returns _marginH, the horizontal margin set by setMargins, and
    // pairs with getVerticalMargin.
    int getHorizontalOrigin() const { return _marginH; }
    int getVerticalMargin() const { return _marginV; }
    // A plain store with no range check. It starts at 1.1, and _zoomOnTouchDown (default true) is
    // stored alongside it.
    void setScaleRatio(float ratio) { _scaleRatio = ratio; }
    float getScaleRatio() const { return _scaleRatio; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ControlButton"; }

protected:
    // _titleLabel is typed as Node*, so font-specific title setters need a Label-typed view of it.
    // What it returns for a non-Label node is not shown here.
    Label* titleLabelAsLabel() const;

    bool _isPushed = false;
    bool _doesAdjustBackgroundImage = true;
    bool _zoomOnTouchDown = true;
    bool _parentInited = false;
    float _scaleRatio = 1.1f;
    std::string _currentTitle;
    Color3B _currentTitleColor = Color3B::WHITE;
    // The current title label and background, retained. Replacing either must release the old node
    // and retain the new one, just like the retained map entries below.
    Node* _titleLabel = nullptr;                    // retained
    ui::Scale9Sprite* _backgroundSprite = nullptr;  // retained
    // Default-constructed, so the preferred size starts as zero width and height until
    // setPreferredSize is called.
    Size _preferredSize;
    Vec2 _labelAnchorPoint{0.5f, 0.5f};
    // Default margins are 24 horizontally and 12 vertically. setMargins takes ints, so fractional
    // margins are not possible.
    int _marginH = 24;
    int _marginV = 12;
    // Each map is keyed by int(State). The label and background maps hold retained pointers, so
    // each replaced entry is a reference that has to be dropped.
    std::map<int, std::string> _titles;
    std::map<int, Color3B> _titleColors;
    std::map<int, Node*> _titleLabels;                    // retained
    std::map<int, ui::Scale9Sprite*> _backgroundSprites;  // retained
};

// A slider: a track, a progress bar that fills up to the thumb, and the thumb.
class ControlSlider : public Control {
public:
    ControlSlider();
    ~ControlSlider() override;
    static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
    static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                 const char* selectedThumbSpriteFile);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
    virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                 Sprite* selectedThumbSprite);

    // Clamped to the allowed range; sends VALUE_CHANGED.
    virtual void setValue(float value);
    float getValue() const { return _value; }
    virtual void setMinimumValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    virtual void setMaximumValue(float value);
    float getMaximumValue() const { return _maximumValue; }
    // A plain store: it neither clamps the current value nor checks against the minimum or
    // maximum. The same holds for setMaximumAllowedValue below.
    void setMinimumAllowedValue(float value) { _minimumAllowedValue = value; }
    float getMinimumAllowedValue() const { return _minimumAllowedValue; }
    void setMaximumAllowedValue(float value) { _maximumAllowedValue = value; }
    float getMaximumAllowedValue() const { return _maximumAllowedValue; }
    void setEnabled(bool enabled) override;
    void needsLayout() override;
    // Overridden so the slider can use its own hit area instead of the base bounding-box test.
    bool isTouchInside(Touch* touch) override;
    // The touch in the control's space, its x kept on the track.
    Vec2 locationFromTouch(Touch* touch);

    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    Sprite* getSelectedThumbSprite() const { return _selectedThumbSprite; }
    void setSelectedThumbSprite(Sprite* sprite);
    Sprite* getProgressSprite() const { return _progressSprite; }
    void setProgressSprite(Sprite* sprite);
    Sprite* getBackgroundSprite() const { return _backgroundSprite; }
    void setBackgroundSprite(Sprite* sprite);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ControlSlider"; }

protected:
    // Maps a point in the control's space to a slider value. It is const, so it only computes and
    // sets nothing.
    float valueForLocation(const Vec2& location) const;
    // Takes the member slot by reference so it can overwrite the field itself, such as
    // _thumbSprite. The sprite is added as a child at depth z.
    void replaceChildSprite(Sprite*& slot, Sprite* sprite, int z);

    float _value = 0.f;
    float _minimumValue = 0.f;
    float _maximumValue = 1.f;
    float _minimumAllowedValue = 0.f;
    float _maximumAllowedValue = 1.f;
    // All four sprites are retained, so every setter must release the old sprite before keeping
    // the new one.
    Sprite* _thumbSprite = nullptr;          // retained
    Sprite* _selectedThumbSprite = nullptr;  // retained
    Sprite* _progressSprite = nullptr;       // retained
    Sprite* _backgroundSprite = nullptr;     // retained
};

// An on/off switch: the on and off images and the thumb slide inside a mask;
// a tap toggles it, a drag leaves it on the nearer side.
class ControlSwitch : public Control {
public:
    ControlSwitch();
    ~ControlSwitch() override;
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    static ControlSwitch* create(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                                 Label* onLabel, Label* offLabel);
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite);
    bool initWithMaskSprite(Sprite* maskSprite, Sprite* onSprite, Sprite* offSprite, Sprite* thumbSprite,
                            Label* onLabel, Label* offLabel);

    // The one-argument overload sits beside setOn(isOn, animated); the animated form is the one
    // documented to send VALUE_CHANGED.
    void setOn(bool isOn);
    // Sends VALUE_CHANGED; the thumb slides over 0.2 s when animated.
    void setOn(bool isOn, bool animated);
    bool isOn() const { return _on; }
    bool hasMoved() const { return _moved; }
    void setEnabled(bool enabled) override;
    // Converts the touch into the switch's coordinate space for the drag logic.
    Vec2 locationFromTouch(Touch* touch);
    // The thumb's distance from the off end (0 .. the track length).
    float getSliderXPosition() const { return _sliderX; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // Per-frame hook. With _animTarget holding a position, this is where the thumb can step toward
    // it over the 0.2 s slide.
    void update(float dt) override;
    std::string getDescription() const override { return "ControlSwitch"; }

protected:
    // Sets _sliderX, the distance the getter reports, which runs from 0 to trackLength().
    void setSliderX(float x);
    void layoutParts();
    float trackLength() const;

    bool _on = false;
    bool _moved = false;
    // The touch x recorded when the finger went down. Later moves can be measured against it.
    float _initialTouchX = 0.f;
    float _sliderX = 0.f;
    // Real thumb positions are never negative (0 .. the track length), so -1 can mark "no slide
    // running" without clashing with any target.
    float _animTarget = -1.f;  // the x the thumb slides to, or -1
    ClippingNode* _clipper = nullptr;
    Node* _strip = nullptr;
    Sprite* _onSprite = nullptr;
    Sprite* _offSprite = nullptr;
    Sprite* _thumbSprite = nullptr;
    Label* _onLabel = nullptr;
    Label* _offLabel = nullptr;
};

// A stepper: a minus half and a plus half; holding one repeats its step.
class ControlStepper : public Control {
public:
    // MINUS and PLUS take the indices 0 and 1. NONE (2) means no half is under the finger, which
    // is also _touchedPart's starting value.
    enum class Part { MINUS = 0, PLUS = 1, NONE = 2 };
    ControlStepper();
    ~ControlStepper() override;
    static ControlStepper* create(Sprite* minusSprite, Sprite* plusSprite);
    bool initWithMinusSpriteAndPlusSprite(Sprite* minusSprite, Sprite* plusSprite);

    virtual void setWraps(bool wraps) { _wraps = wraps; }
    virtual void setMinimumValue(float value);
    virtual void setMaximumValue(float value);
    // Always passes true, so this overload always asks for VALUE_CHANGED. Call
    // setValueWithSendingEvent(value, false) to change the value silently.
    virtual void setValue(float value) { setValueWithSendingEvent(value, true); }
    virtual float getValue() const { return _value; }
    // Stored as given, with no check for zero or a negative step.
    virtual void setStepValue(float value) { _stepValue = value; }
    // Clamped (or wrapped); sends VALUE_CHANGED when asked.
    virtual void setValueWithSendingEvent(float value, bool send);
    virtual bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }
    // Sets which half is touched, from a point in the stepper's space.
    void updateLayoutUsingTouchLocation(const Vec2& location);
    // startAutorepeat and stopAutorepeat bracket the repeat that happens while a half is held.
    // update(dt) is the per-frame hook that can drive it using _autorepeatElapsed and
    // _autorepeatCount.
    void startAutorepeat();
    void stopAutorepeat();
    void update(float dt) override;

    Sprite* getMinusSprite() const { return _minusSprite; }
    void setMinusSprite(Sprite* sprite);
    Sprite* getPlusSprite() const { return _plusSprite; }
    void setPlusSprite(Sprite* sprite);
    Label* getMinusLabel() const { return _minusLabel; }
    void setMinusLabel(Label* label);
    Label* getPlusLabel() const { return _plusLabel; }
    void setPlusLabel(Label* label);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ControlStepper"; }

protected:
    // Rewrites the member slot it is given, so a minus or plus sprite or label can be swapped in
    // place.
    void replaceNode(Node*& slot, Node* node);
    void layoutParts();

    float _value = 0.f;
    float _minimumValue = 0.f;
    // Defaults are a range of 0 .. 100, a step of 1, no wrapping, and continuous mode on.
    float _maximumValue = 100.f;
    float _stepValue = 1.f;
    bool _wraps = false;
    bool _continuous = true;
    bool _touchInsideFlag = false;
    bool _autorepeat = false;
    int _autorepeatCount = 0;
    float _autorepeatElapsed = 0.f;
    Part _touchedPart = Part::NONE;
    Sprite* _minusSprite = nullptr;
    Sprite* _plusSprite = nullptr;
    Label* _minusLabel = nullptr;
    Label* _plusLabel = nullptr;
};

// A round knob: dragging around the centre turns the value; a full turn is
// the whole range.
class ControlPotentiometer : public Control {
public:
    ControlPotentiometer();
    ~ControlPotentiometer() override;
    static ControlPotentiometer* create(const char* backgroundFile, const char* progressFile, const char* thumbFile);
    // The progress part is a ProgressTimer, not a Sprite, so the create overload taking file names
    // must build one from the progress file.
    bool initWithTrackSprite_ProgressTimer_ThumbSprite(Sprite* trackSprite, ProgressTimer* progressTimer,
                                                       Sprite* thumbSprite);

    void setValue(float value);
    float getValue() const { return _value; }
    void setMinimumValue(float value);
    float getMinimumValue() const { return _minimumValue; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return _maximumValue; }
    void setEnabled(bool enabled) override;
    bool isTouchInside(Touch* touch) override;

    // Public geometry helpers used for the knob: a point-to-point distance, and the angle between
    // two lines given by their end points.
    float distanceBetweenPointAndPoint(Vec2 point1, Vec2 point2);
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(Vec2 beginLineA, Vec2 endLineA,
                                                                             Vec2 beginLineB, Vec2 endLineB);
    // The began, moved and ended steps take locations in the knob's space. Between calls,
    // _previousLocation keeps the last point so each move can be measured from it.
    void potentiometerBegan(Vec2 location);
    void potentiometerMoved(Vec2 location);
    void potentiometerEnded(Vec2 location);

    Sprite* getThumbSprite() const { return _thumbSprite; }
    void setThumbSprite(Sprite* sprite);
    ProgressTimer* getProgressTimer() const { return _progressTimer; }
    void setProgressTimer(ProgressTimer* timer);
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    void setPreviousLocation(Vec2 location) { _previousLocation = location; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ControlPotentiometer"; }

protected:
    // The point the knob turns around.
    Vec2 centre() const;
    float _value = 0.f;
    float _minimumValue = 0.f;
    // The range starts at 0 .. 1. By the class comment, one full turn covers the whole range, so a
    // quarter turn (90°) moves the value by 0.25 here, or by 25 with a range of 0 .. 100.
    float _maximumValue = 1.f;
    Vec2 _previousLocation;
    Sprite* _thumbSprite = nullptr;           // retained
    ProgressTimer* _progressTimer = nullptr;  // retained
};

// The hue ring of the colour picker: the slider runs around the centre of
// the background; its angle is the hue.
class ControlHuePicker : public Control {
public:
    ControlHuePicker();
    ~ControlHuePicker() override;
    // Builds the ring against a target node and a position; _startPos keeps that position for
    // getStartPos.
    static ControlHuePicker* create(Node* target, Vec2 pos);
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);

    float getHue() const { return _hue; }
    // setHue and setHuePercentage are separate virtual setters, each with its own field.
    virtual void setHue(float hue);
    float getHuePercentage() const { return _huePercentage; }
    virtual void setHuePercentage(float percentage);
    void setEnabled(bool enabled) override;
    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);
    Sprite* getSlider() const { return _slider; }
    void setSlider(Sprite* sprite);
    const Vec2& getStartPos() const { return _startPos; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ControlHuePicker"; }

protected:
    // checkSliderPosition returns a bool that can gate the call to updateSliderPosition, which
    // moves the slider to a location.
    void updateSliderPosition(const Vec2& location);
    bool checkSliderPosition(const Vec2& location);
    float _hue = 0.f;
    float _huePercentage = 0.f;
    Vec2 _startPos;
    Sprite* _background = nullptr;  // retained
    Sprite* _slider = nullptr;      // retained
};

// The saturation/brightness square of the colour picker: x is saturation, y
// brightness, both 0 .. 1.
class ControlSaturationBrightnessPicker : public Control {
public:
    ControlSaturationBrightnessPicker();
    ~ControlSaturationBrightnessPicker() override;
    static ControlSaturationBrightnessPicker* create(Node* target, Vec2 pos);
    virtual bool initWithTargetAndPos(Node* target, Vec2 pos);

    // The hue shown under the square (0 .. 360).
    virtual void updateWithHue(float hue);
    // Places the dragger from a saturation and brightness pair, both 0 .. 1 per the class comment.
    virtual void updateDraggerWithSaturationBrightness(float saturation, float brightness);
    float getSaturation() const { return _saturation; }
    float getBrightness() const { return _brightness; }
    void setEnabled(bool enabled) override;
    Sprite* getBackground() const { return _background; }
    Sprite* getOverlay() const { return _overlay; }
    Sprite* getShadow() const { return _shadow; }
    Sprite* getSlider() const { return _slider; }
    const Vec2& getStartPos() const { return _startPos; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "ControlSaturationBrightnessPicker"; }

protected:
    void updateSliderPosition(const Vec2& location);
    bool checkSliderPosition(const Vec2& location);
    float _saturation = 0.f;
    float _brightness = 0.f;
    // The square's side length, 150 by default.
    float _boxSize = 150.f;
    Vec2 _startPos;
    // Unlike the other pickers' sprites, these four are not marked retained.
    Sprite* _background = nullptr;
    Sprite* _overlay = nullptr;
    Sprite* _shadow = nullptr;
    Sprite* _slider = nullptr;
};

// The colour picker: a hue ring and a saturation/brightness square; its
// colour follows both and it sends VALUE_CHANGED when either moves.
class ControlColourPicker : public Control {
public:
    ControlColourPicker();
    ~ControlColourPicker() override;
    static ControlColourPicker* create();
    bool init() override;

    // Overrides Node's colour setter, so setting the colour can also move the two child pickers to
    // match.
    void setColor(const Color3B& colour) override;
    void setEnabled(bool enabled) override;
    // These handlers take Ref* as sender, not Control*. listenTo registers a picker with
    // addEventCallback, and its bool chooses whether that picker is treated as the hue ring.
    void hueSliderValueChanged(Ref* sender, EventType controlEvent);
    void colourSliderValueChanged(Ref* sender, EventType controlEvent);

    ControlHuePicker* getHuePicker() const { return _huePicker; }
    void setHuePicker(ControlHuePicker* picker);
    // The names are spelled "colour" with a lowercase c, and they access the saturation/brightness
    // square, not another colour picker.
    ControlSaturationBrightnessPicker* getcolourPicker() const { return _colourPicker; }
    void setcolourPicker(ControlSaturationBrightnessPicker* picker);
    Sprite* getBackground() const { return _background; }
    void setBackground(Sprite* sprite);

    // Hue (0 .. 360), saturation and value (0 .. 1) of the colour.
    float getHue() const { return _hue; }
    float getSaturation() const { return _saturation; }
    // Returns _valueHsv, the V of the HSV colour. It is not a slider value.
    float getValue() const { return _valueHsv; }

    // Returns false, so the colour picker itself never claims a touch. Touches are handled by the
    // hue and saturation/brightness pickers, which override onTouchBegan.
    bool onTouchBegan(Touch* touch, Event* event) override { return false; }
    std::string getDescription() const override { return "ControlColourPicker"; }

protected:
    // updateControlPicker refreshes the saturation/brightness square. updateHueAndControlPicker
    // also moves the hue ring.
    void updateControlPicker();
    void updateHueAndControlPicker();
    void listenTo(Control* picker, bool hue);

    float _hue = 0.f;
    float _saturation = 0.f;
    float _valueHsv = 0.f;
    ControlHuePicker* _huePicker = nullptr;                      // retained
    ControlSaturationBrightnessPicker* _colourPicker = nullptr;  // retained
    Sprite* _background = nullptr;                               // retained
};

// Colour conversions of the pickers.
struct HSV {
    // All three components default to zero. In the HSV model, v 0 is black whatever h and s are,
    // and s 0 is a grey whose hue carries no information.
    float h = 0.f, s = 0.f, v = 0.f;
};
// Converts between Color3B and HSV, with h 0 .. 360 and s and v 0 .. 1, the ranges the colour
// picker reports.
HSV hsvFromColor(const Color3B& colour);
Color3B colorFromHsv(const HSV& hsv);

}  // namespace extension
}  // namespace cc
