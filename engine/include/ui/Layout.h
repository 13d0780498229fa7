// A widget that holds and places child widgets: absolutely, in a vertical or a
// horizontal line, or relative to the parent and to each other. It may show a
// background colour (solid or gradient) and image, and clip its children.
#pragma once
#include <memory>

#include "ui/LayoutParameter.h"
#include "ui/Widget.h"

namespace cc {

class LayerColor;
class LayerGradient;

namespace ui {

class Scale9Sprite;
struct LayoutClip;

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
    enum class ClippingType { STENCIL = 0, SCISSOR = 1 };
    enum class BackGroundColorType { NONE = 0, SOLID = 1, GRADIENT = 2 };

    Layout();
    ~Layout() override;
    static Layout* create();
    static Ref* createInstance();
    bool init() override;
    std::string getDescription() const override;

    // --- background
    void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    void removeBackGroundImage();
    void setBackGroundImageCapInsets(const Rect& capInsets);
    const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
    const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
    void setBackGroundImageColor(const Color3B& color);
    const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
    void setBackGroundImageOpacity(GLubyte opacity);
    GLubyte getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
    const Color3B& getBackGroundColor() const { return _color; }
    const Color3B& getBackGroundStartColor() const { return _startColor; }
    const Color3B& getBackGroundEndColor() const { return _endColor; }
    void setBackGroundColorOpacity(GLubyte opacity);
    GLubyte getBackGroundColorOpacity() const { return _opacity; }
    void setBackGroundColorVector(const Vec2& vector);
    const Vec2& getBackGroundColorVector() const { return _alongVector; }
    // The background nodes (tests and drawing).
    Node* getBackGroundColorRenderer() const;
    Scale9Sprite* getBackGroundImageRenderer() const { return _backGroundImage; }

    // --- clipping (children outside the area neither show nor take touches)
    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType type) { _clippingType = type; }
    ClippingType getClippingType() const { return _clippingType; }

    // --- layout
    virtual void setLayoutType(Type type);
    virtual Type getLayoutType() const { return _layoutType; }
    // Places the children at the next visit.
    void requestDoLayout() { _doLayoutDirty = true; }
    // Places the children now.
    void forceDoLayout();
    virtual void doLayout();
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // Both visits place the children first when they are due.
    void visit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // --- focus
    void setLoopFocus(bool loop) { _loopFocus = loop; }
    bool isLoopFocus() const { return _loopFocus; }
    void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
    bool isPassFocusToChild() const { return _passFocusToChild; }
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    // The widget that focus goes to from current in that direction, searched
    // in current's layouts from the innermost out; null when there is none.
    static Widget* findFocusTarget(Widget* current, FocusDirection direction);

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;
    // The child next to from in that direction, or null.
    virtual Widget* neighbourOf(Widget* from, FocusDirection direction);
    // The first widget inside w that takes focus (w itself when it does not pass focus on).
    static Widget* focusEntry(Widget* w);
    void doLinearVertical();
    void doLinearHorizontal();
    void doRelative();
    // The layout's children that it places (widgets only).
    virtual Vector<Node*> layoutChildren() { return getChildren(); }
    virtual Size layoutSize() { return getContentSize(); }
    void updateBackGround();
    // Visits the background and children clipped to the content rectangle, by
    // stencil or scissor as the clipping type says.
    void visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    std::unique_ptr<LayoutClip> _clip;  // the clipping commands, made on the first clipped visit

    Type _layoutType = Type::ABSOLUTE;
    bool _doLayoutDirty = true;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
    bool _loopFocus = false;
    bool _passFocusToChild = true;

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _color{255, 255, 255};
    Color3B _startColor{255, 255, 255};
    Color3B _endColor{255, 255, 255};
    Vec2 _alongVector{0.f, -1.f};
    GLubyte _opacity = 255;
    LayerColor* _colorRender = nullptr;
    LayerGradient* _gradientRender = nullptr;

    Scale9Sprite* _backGroundImage = nullptr;
    std::string _backGroundImageFileName;
    Rect _backGroundImageCapInsets;
    bool _backGroundScale9Enabled = false;
    Size _backGroundImageTextureSize;
    Color3B _backGroundImageColor{255, 255, 255};
    GLubyte _backGroundImageOpacity = 255;
    TextureResType _backGroundTexType = TextureResType::LOCAL;
};

// Layouts that start with one layout type.
class HBox : public Layout {
public:
    static HBox* create();
    static HBox* create(const Size& size);
    bool init() override;
    std::string getDescription() const override { return "HBox"; }
};

class VBox : public Layout {
public:
    static VBox* create();
    static VBox* create(const Size& size);
    bool init() override;
    std::string getDescription() const override { return "VBox"; }
};

class RelativeBox : public Layout {
public:
    static RelativeBox* create();
    static RelativeBox* create(const Size& size);
    bool init() override;
    std::string getDescription() const override { return "RelativeBox"; }
};

}  // namespace ui
}  // namespace cc
