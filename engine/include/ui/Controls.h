// Buttons, check boxes, image views, loading bars and sliders: widgets that
// show textures through nine-slice sprites and react to touches.
#pragma once
#include <functional>
#include <string>

#include "ui/Widget.h"

namespace cc {

// Only declared here, because the classes below hold Label and SpriteFrame through pointers and so
// need no full definition.
class Label;
class SpriteFrame;
class Texture2D;

namespace ui {

// Scale9Sprite is only declared inside ui; every renderer member below is a pointer to it, so this
// header compiles without its definition.
class Scale9Sprite;

// Loads a texture file or a cached sprite frame into a nine-slice renderer;
// false (the renderer left empty) when it cannot be found.
bool loadRendererTexture(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type);

// A button keeps three nine-slice renderers, one per press state, plus a title label. The three
// press-state hooks pick the renderer to show, and show takes that renderer together with a scale.
class Button : public Widget {
public:
    Button();
    ~Button() override;
    static Button* create();
    // Only the normal image is required: the selected and disabled names default to empty, and all
    // three come from local files unless texType names another source.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    // Returns the new button as a plain Ref*, for code that only knows the base type.
    static Ref* createInstance();
    bool init() override;
    // This init is virtual, so a subclass can extend how a button is built from its three images.
    virtual bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                      TextureResType texType);
    std::string getDescription() const override { return "Button"; }

    // The disabled image is optional here, defaulting to an empty name, while normal and selected
    // must be given.
    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void setCapInsets(const Rect& capInsets);
    // Each state has its own stored inset rectangle, and the matching getter returns it by
    // reference.
    void setCapInsetsNormalRenderer(const Rect& capInsets);
    const Rect& getCapInsetsNormalRenderer() const { return _capInsetsNormal; }
    void setCapInsetsPressedRenderer(const Rect& capInsets);
    const Rect& getCapInsetsPressedRenderer() const { return _capInsetsPressed; }
    void setCapInsetsDisabledRenderer(const Rect& capInsets);
    const Rect& getCapInsetsDisabledRenderer() const { return _capInsetsDisabled; }
    // Virtual, unlike the same switch on the other widgets in this header, so a subclass may react
    // to it.
    virtual void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Pressing grows the button by the zoom scale (0.1 by default).
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    Label* getTitleRenderer() const { return _titleRenderer; }
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const;

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    // The renderer shown now (tests): normal, pressed or disabled.
    Scale9Sprite* getShownRenderer() const;
    // Gives direct access to the per-state renderers; each pointer starts null.
    Scale9Sprite* getNormalRenderer() const { return _buttonNormalRenderer; }
    // The pressed state's renderer is the member named clicked.
    Scale9Sprite* getPressedRenderer() const { return _buttonClickedRenderer; }
    Scale9Sprite* getDisabledRenderer() const { return _buttonDisabledRenderer; }

protected:
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    // Shows one of the three renderers at the given scale.
    void show(Scale9Sprite* renderer, float scale);

    Scale9Sprite* _buttonNormalRenderer = nullptr;
    Scale9Sprite* _buttonClickedRenderer = nullptr;
    Scale9Sprite* _buttonDisabledRenderer = nullptr;
    Label* _titleRenderer = nullptr;
    // A file name and a resource type per state, so each state's image may come from a different
    // source.
    std::string _normalFileName, _clickedFileName, _disabledFileName;
    TextureResType _normalTexType = TextureResType::LOCAL, _pressedTexType = TextureResType::LOCAL,
                   _disabledTexType = TextureResType::LOCAL;
    // Each state counts as having no image until its flag is set, and all three start false.
    bool _normalTextureLoaded = false, _pressedTextureLoaded = false, _disabledTextureLoaded = false;
    // The normal state's texture size, kept apart from the widget's content size.
    Size _normalTextureSize;
    Rect _capInsetsNormal, _capInsetsPressed, _capInsetsDisabled;
    bool _scale9Enabled = false;
    bool _pressedActionEnabled = false;
    // A pressed button grows by this fraction of its size: 0.1 gives 110 percent.
    float _zoomScale = 0.1f;
    std::string _titleFontName;
};

// A check box layers five nine-slice renderers: background, selected background, cross, disabled
// background and disabled cross. A touch release and the press-state hooks drive what shows;
// dispatchSelectChangedEvent reports a change to the one stored callback.
class CheckBox : public Widget {
public:
    // The values are fixed as 0 and 1, so code that stores or compares them as numbers keeps
    // working.
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    CheckBox();
    ~CheckBox() override;
    static CheckBox* create();
    // All five images are given at once and share one resource type, as there is only one _texType
    // member.
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "CheckBox"; }

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool isSelected() const { return _isSelected; }
    // Shows the state without an event.
    void setSelected(bool selected);
    // Stores a single callback; a second call replaces the first, and an empty function removes
    // it.
    void addEventListener(const ccCheckBoxCallback& callback) { _checkBoxEventCallback = callback; }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    Scale9Sprite* getFrontCrossRenderer() const { return _frontCrossRenderer; }

protected:
    void initRenderer() override;
    void releaseUpEvent() override;
    void dispatchSelectChangedEvent(bool selected);
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    // The name parameter is a non-const string reference, so the call can update the file-name
    // member that matches the renderer.
    void load(Scale9Sprite* renderer, std::string& name, const std::string& file, TextureResType type);

    Scale9Sprite* _backGroundBoxRenderer = nullptr;
    Scale9Sprite* _backGroundSelectedBoxRenderer = nullptr;
    Scale9Sprite* _frontCrossRenderer = nullptr;
    Scale9Sprite* _backGroundBoxDisabledRenderer = nullptr;
    Scale9Sprite* _frontCrossDisabledRenderer = nullptr;
    // One file name per renderer, in the same order as the five renderer members.
    std::string _backGroundFileName, _backGroundSelectedFileName, _frontCrossFileName, _backGroundDisabledFileName,
        _frontCrossDisabledFileName;
    // A single resource type serves all five images, unlike Button's three per-state types.
    TextureResType _texType = TextureResType::LOCAL;
    bool _isSelected = false;
    ccCheckBoxCallback _checkBoxEventCallback;
};

// An image view shows one texture through a single nine-slice renderer and keeps that texture's
// size.
class ImageView : public Widget {
public:
    ImageView();
    ~ImageView() override;
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "ImageView"; }

    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // Shows only that part of the texture.
    void setTextureRect(const Rect& rect);
    // Not virtual here, unlike Button's switch.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    void ignoreContentAdaptWithSize(bool ignore) override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Scale9Sprite* _imageRenderer = nullptr;
    std::string _textureFile;
    TextureResType _imageTexType = TextureResType::LOCAL;
    Size _imageTextureSize;
    Rect _capInsets;
    bool _scale9Enabled = false;
};

// A loading bar draws one nine-slice renderer, clipped to the filled part given by percent and
// direction.
class LoadingBar : public Widget {
public:
    // The values are fixed as 0 and 1.
    enum class Direction { LEFT = 0, RIGHT = 1 };

    LoadingBar();
    ~LoadingBar() override;
    static LoadingBar* create();
    // The percentage defaults to 0 here, while the member's own initial value is 100.
    static LoadingBar* create(const std::string& textureName, float percentage = 0.f);
    // The same as the overload above, with the texture's resource type given explicitly.
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0.f);
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "LoadingBar"; }

    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    // Kept between 0 and 100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    // LEFT fills from the left edge, RIGHT from the right edge.
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    // The part of the bar that shows, in this widget's space (tests).
    Rect getFilledRect() const;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void updateBar();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Scale9Sprite* _barRenderer = nullptr;
    // The bar's image (held): a sprite frame, or the whole of a file's texture.
    SpriteFrame* _barFrame = nullptr;
    std::string _textureFile;
    TextureResType _renderBarTexType = TextureResType::LOCAL;
    // The bar texture's size, kept apart from the widget's content size.
    Size _barRendererTextureSize;
    Direction _direction = Direction::LEFT;
    // A float from 0 to 100, and 100 before any set.
    float _percent = 100.f;
    Rect _capInsets;
    bool _scale9Enabled = false;
};

// A slider draws a bar, a progress bar over it and a ball with normal, pressed and disabled
// renderers. Touches are turned into a whole percent through percentAt, and a change is reported
// to the one stored callback.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED = 0 };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    Slider();
    ~Slider() override;
    static Slider* create();
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override { return "Slider"; }

    void loadBarTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    // The three ball images share one resource type, matching the single _ballTexType member.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& capInsets);
    void setCapInsetsBarRenderer(const Rect& capInsets);
    const Rect& getCapInsetsBarRenderer() const { return _capInsetsBarRenderer; }
    // The setter and getter keep the names they are declared with; both work on
    // _capInsetsProgressBarRenderer.
    void setCapInsetProgressBarRebderer(const Rect& capInsets);
    const Rect& getCapInsetsProgressBarRebderer() const { return _capInsetsProgressBarRenderer; }
    // Kept between 0 and 100.
    void setPercent(int percent);
    // A whole number here, while LoadingBar keeps a float.
    int getPercent() const { return _percent; }
    // Stores a single callback, replacing any earlier one.
    void addEventListener(const ccSliderCallback& callback) { _eventCallback = callback; }

    // hitTest and the two touch handlers are overridden, so the slider decides for itself which
    // touches it takes and follows a drag.
    bool hitTest(const Vec2& pt) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    // The ball's centre in this widget's space (tests).
    Vec2 getBallPosition() const;
    Scale9Sprite* getProgressBarRenderer() const { return _progressBarRenderer; }

protected:
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void layoutRenderers();
    // Takes a point in world space and returns a whole percent.
    int percentAt(const Vec2& worldPoint);
    void percentChangedEvent();
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    Scale9Sprite* _barRenderer = nullptr;
    Scale9Sprite* _progressBarRenderer = nullptr;
    // Declared as a plain Node*, unlike the three ball renderers next to it.
    Node* _slidBallRenderer = nullptr;
    Scale9Sprite* _slidBallNormalRenderer = nullptr;
    Scale9Sprite* _slidBallPressedRenderer = nullptr;
    Scale9Sprite* _slidBallDisabledRenderer = nullptr;
    std::string _textureFile, _progressBarTextureFile, _slidBallNormalTextureFile, _slidBallPressedTextureFile,
        _slidBallDisabledTextureFile;
    // Bar and progress bar each have their own resource type, and the ball's three images share
    // one.
    TextureResType _barTexType = TextureResType::LOCAL, _progressBarTexType = TextureResType::LOCAL,
                   _ballTexType = TextureResType::LOCAL;
    // The normal ball image has no flag, so only the pressed and disabled images are tracked as
    // loaded.
    bool _pressedTextureLoaded = false, _disabledTextureLoaded = false;
    Size _barTextureSize;
    Rect _capInsetsBarRenderer, _capInsetsProgressBarRenderer;
    bool _scale9Enabled = false;
    // The slider starts at 0, unlike LoadingBar's 100.
    int _percent = 0;
    ccSliderCallback _eventCallback;
};

}  // namespace ui
}  // namespace cc
