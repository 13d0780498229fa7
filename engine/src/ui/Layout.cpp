// Layouts: the background nodes, clipping state, the four placement rules and
// focus moves between children.
#include "ui/Layout.h"

#include <cmath>
#include <limits>

#include "2d/Layer.h"
#include "renderer/ClipSupport.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "ui/Scale9Sprite.h"

#include "Made.h"

namespace cc {
namespace ui {

namespace {
// The colour layer is added at local Z -2 and the image at -1, so when a layout has both, the
// image draws over the colour.
const int BACKGROUND_COLOR_Z = -2;
const int BACKGROUND_IMAGE_Z = -1;

using detail::made;
}  // namespace

// The commands of a clipped visit: a group keeps every command of the content
// (whatever its global Z) between the clip's start and end.
struct LayoutClip {
    // The group's queue receives every command added between pushGroup and popGroup in
    // visitClipped, so the content's commands stay between the clip's begin and end.
    GroupCommand group;
    // begin opens the clip and end closes it. afterShape is used only by the stencil kind, after
    // the shape quad, to switch from writing the mask to drawing the content.
    CustomCommand begin, afterShape, end;
    QuadCommand shape;  // the content rectangle, drawn into the stencil
    // The shape's four vertices, in the layout's local space and filled by visitClipped on each
    // stencil visit.
    V3F_C4B_T2F_Quad quad;
    // transform and area are stored here rather than in locals because the command lambdas capture
    // the set by reference and read them later, when the renderer runs the commands.
    Mat4 transform;
    Rect area;
    ScissorClip scissor;
    StencilClip stencil;
    // The set of the next drawing in the same frame (each camera's pass clips
    // with commands of its own).
    std::unique_ptr<LayoutClip> next;
    // A set is reused only when none of its five commands reports being queued; visitClipped walks
    // the next chain past any set that does.
    bool queued() const {
        return group.isQueued() || begin.isQueued() || afterShape.isQueued() || end.isQueued() || shape.isQueued();
    }
};

// Defined here, where LayoutClip is a complete type, because destroying the unique_ptr _clip needs
// the full definition.
Layout::Layout() = default;
Layout::~Layout() = default;

Layout* Layout::create() { return made(new Layout()); }
Ref* Layout::createInstance() { return create(); }

// Widget::init runs first. The layout then uses its explicit content size, starts at zero size and
// is anchored at its bottom left.
bool Layout::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size::ZERO);
    setAnchorPoint(Vec2::ZERO);
    return true;
}

std::string Layout::getDescription() const { return "Layout"; }

// ------------------------------------------------------------------ background

void Layout::setBackGroundImage(const std::string& fileName, TextureResType texType) {
    // An empty name changes nothing and keeps any current image.
    if (fileName.empty()) return;
    // The image node is created on the first image only, taking the current scale9 setting and
    // camera mask so it draws with the layout's cameras.
    if (!_backGroundImage) {
        _backGroundImage = Scale9Sprite::create();
        _backGroundImage->setScale9Enabled(_backGroundScale9Enabled);
        _backGroundImage->setCameraMask(getCameraMask());
        addOwnProtectedChild(_backGroundImage, BACKGROUND_IMAGE_Z, -1);
    }
    // The name and type are kept so copySpecialProperties can load the same image into a clone.
    _backGroundImageFileName = fileName;
    _backGroundTexType = texType;
    // PLIST names a sprite frame; any other type is loaded as a file path.
    if (texType == TextureResType::PLIST)
        _backGroundImage->initWithSpriteFrameName(fileName);
    else
        _backGroundImage->initWithFile(fileName);
    // The stored scale9 flag, and the insets only when it is on, are applied again after loading
    // so they hold for the newly loaded image.
    _backGroundImage->setScale9Enabled(_backGroundScale9Enabled);
    if (_backGroundScale9Enabled) _backGroundImage->setCapInsets(_backGroundImageCapInsets);
    _backGroundImageTextureSize = _backGroundImage->getOriginalSize();
    _backGroundImage->setColor(_backGroundImageColor);
    _backGroundImage->setOpacity(_backGroundImageOpacity);
    // Places the new image in the centre, and stretches it to the content size when nine-sliced.
    updateBackGround();
}

// The stored name is cleared as well, so a clone made afterwards gets an empty name, which
// setBackGroundImage ignores.
void Layout::removeBackGroundImage() {
    if (!_backGroundImage) return;
    removeOwnProtectedChild(_backGroundImage, true);
    _backGroundImage = nullptr;
    _backGroundImageFileName.clear();
    _backGroundImageTextureSize = Size::ZERO;
}

// Insets are stored even with no image or with scale9 off. setBackGroundImage and
// setBackGroundImageScale9Enabled apply them later.
void Layout::setBackGroundImageCapInsets(const Rect& capInsets) {
    _backGroundImageCapInsets = capInsets;
    if (_backGroundImage && _backGroundScale9Enabled) _backGroundImage->setCapInsets(capInsets);
}

// An unchanged flag returns at once. With no image, only the flag is stored, and
// setBackGroundImage applies it when an image is loaded.
void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    if (_backGroundScale9Enabled == enabled) return;
    _backGroundScale9Enabled = enabled;
    if (_backGroundImage) {
        _backGroundImage->setScale9Enabled(enabled);
        if (enabled) _backGroundImage->setCapInsets(_backGroundImageCapInsets);
        updateBackGround();
    }
}

// Stored colour and opacity survive image reloads, because setBackGroundImage applies both after
// each load.
void Layout::setBackGroundImageColor(const Color3B& color) {
    _backGroundImageColor = color;
    if (_backGroundImage) _backGroundImage->setColor(color);
}

void Layout::setBackGroundImageOpacity(GLubyte opacity) {
    _backGroundImageOpacity = opacity;
    if (_backGroundImage) _backGroundImage->setOpacity(opacity);
}

// Setting the current type again keeps the current layer. Otherwise both layers are removed before
// the new one is built, so at most one of the two exists, and any other type leaves none.
void Layout::setBackGroundColorType(BackGroundColorType type) {
    if (_colorType == type) return;
    if (_colorRender) {
        removeOwnProtectedChild(_colorRender, true);
        _colorRender = nullptr;
    }
    if (_gradientRender) {
        removeOwnProtectedChild(_gradientRender, true);
        _gradientRender = nullptr;
    }
    _colorType = type;
    switch (_colorType) {
        case BackGroundColorType::SOLID:
            // The new layer takes the stored colour and opacity, so values set while another type
            // was active are not lost.
            _colorRender = LayerColor::create();
            _colorRender->setColor(_color);
            _colorRender->setOpacity(_opacity);
            _colorRender->setCameraMask(getCameraMask());
            addOwnProtectedChild(_colorRender, BACKGROUND_COLOR_Z, -1);
            break;
        case BackGroundColorType::GRADIENT:
            _gradientRender = LayerGradient::create();
            _gradientRender->setStartColor(_startColor);
            _gradientRender->setEndColor(_endColor);
            // A gradient uses the one stored opacity at both ends.
            _gradientRender->setStartOpacity(_opacity);
            _gradientRender->setEndOpacity(_opacity);
            _gradientRender->setVector(_alongVector);
            _gradientRender->setCameraMask(getCameraMask());
            addOwnProtectedChild(_gradientRender, BACKGROUND_COLOR_Z, -1);
            break;
        default: break;
    }
    // Sizes the new layer to the current content size.
    updateBackGround();
}

void Layout::setBackGroundColor(const Color3B& color) {
    _color = color;
    if (_colorRender) _colorRender->setColor(color);
}

// Gradient colours are stored apart from the solid colour and reach only the gradient layer.
void Layout::setBackGroundColor(const Color3B& startColor, const Color3B& endColor) {
    _startColor = startColor;
    _endColor = endColor;
    if (_gradientRender) {
        _gradientRender->setStartColor(startColor);
        _gradientRender->setEndColor(endColor);
    }
}

// One opacity is shared by the solid layer and both ends of the gradient.
void Layout::setBackGroundColorOpacity(GLubyte opacity) {
    _opacity = opacity;
    if (_colorRender) _colorRender->setOpacity(opacity);
    if (_gradientRender) {
        _gradientRender->setStartOpacity(opacity);
        _gradientRender->setEndOpacity(opacity);
    }
}

void Layout::setBackGroundColorVector(const Vec2& vector) {
    _alongVector = vector;
    if (_gradientRender) _gradientRender->setVector(vector);
}

// Since at most one of the two layers exists, this returns it, or nullptr when the type has no
// layer.
Node* Layout::getBackGroundColorRenderer() const {
    if (_colorRender) return _colorRender;
    return _gradientRender;
}

// The background fills the layout: colours cover it, the image sits in its
// centre (stretched to it when nine-sliced).
void Layout::updateBackGround() {
    // Colour layers cover the content. The image's position is the content centre, for example
    // (100, 50) for 200x100, and it is sized to the content only when nine-sliced.
    if (_colorRender) _colorRender->setContentSize(_contentSize);
    if (_gradientRender) _gradientRender->setContentSize(_contentSize);
    if (_backGroundImage) {
        _backGroundImage->setPosition(Vec2(_contentSize.width / 2.f, _contentSize.height / 2.f));
        if (_backGroundScale9Enabled) _backGroundImage->setPreferredSize(_contentSize);
    }
}

// Marks the children for placement at the next visit, against the new size.
void Layout::onSizeChanged() {
    Widget::onSizeChanged();
    updateBackGround();
    _doLayoutDirty = true;
}

// ------------------------------------------------------------------ children

void Layout::addChild(Node* child) {
    // For a null child, placeholder Z and tag are passed and the three-argument overload returns
    // at once.
    addChild(child, child ? child->getLocalZOrder() : 0, child ? child->getTag() : -1);
}
void Layout::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->getTag() : -1); }

// The child's size and position are updated against this layout's content size only when the add
// left it with this layout as parent.
void Layout::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    Widget::addChild(child, localZOrder, tag);
    if (auto* w = dynamic_cast<Widget*>(child)) {
        if (child->getParent() == this) w->updateSizeAndPosition(_contentSize);
    }
    _doLayoutDirty = true;
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    Widget::addChild(child, localZOrder, name);
    if (auto* w = dynamic_cast<Widget*>(child))
        if (child->getParent() == this) w->updateSizeAndPosition(_contentSize);
    _doLayoutDirty = true;
}

// Any removal marks the layout so the remaining children are placed again at the next visit.
void Layout::removeChild(Node* child, bool cleanup) {
    Widget::removeChild(child, cleanup);
    _doLayoutDirty = true;
}

void Layout::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
    Widget::removeAllChildrenWithCleanup(cleanup);
    _doLayoutDirty = true;
}

// An invisible layout returns before placing, so it stays dirty until it is visited while visible.
void Layout::visit() {
    if (!_visible) return;
    if (_doLayoutDirty) doLayout();
    Widget::visit();
}

// Placement happens before drawing so children are drawn at their new positions. Clipping applies
// only with a renderer and while visible and enabled.
void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (_visible && _doLayoutDirty) doLayout();
    if (renderer && _visible && _clippingEnabled)
        visitClipped(renderer, parentTransform, parentFlags);
    else
        Widget::visit(renderer, parentTransform, parentFlags);
}

// Each visit in a frame takes the first set whose commands are not queued, or appends a new one. A
// layout drawn by two cameras fills _clip on the first pass and _clip->next on the second.
void Layout::visitClipped(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    std::unique_ptr<LayoutClip>* slot = &_clip;
    while (*slot && (*slot)->queued()) slot = &(*slot)->next;
    if (!*slot) slot->reset(new LayoutClip());
    LayoutClip& c = **slot;
    // The same local-to-parent product the widget's own drawing uses, so the clip area matches the
    // content rectangle on screen.
    c.transform = parentTransform * getNodeToParentTransform();
    c.area = Rect(0.f, 0.f, _contentSize.width, _contentSize.height);
    // The group is queued at the layout's global Z, and pushGroup sends every command that follows
    // to the group's queue until popGroup.
    c.group.init(_globalZOrder);
    renderer->addCommand(&c.group);
    renderer->pushGroup(c.group.getRenderQueueID());
    c.begin.init(_globalZOrder);
    // Scissor clipping needs only the begin and end commands, with no shape.
    if (_clippingType == ClippingType::SCISSOR) {
        c.begin.func = [&c] { c.scissor.begin(c.transform, c.area); };
        c.end.func = [&c] { c.scissor.end(); };
        renderer->addCommand(&c.begin);
    } else {
        // Stencil clipping queues begin, then the shape quad that marks the content rectangle,
        // then afterShape, before the children.
        c.begin.func = [&c] { c.stencil.begin(false, 1.f); };
        c.afterShape.func = [&c] { c.stencil.afterShape(); };
        c.end.func = [&c] { c.stencil.end(); };
        renderer->addCommand(&c.begin);
        float w = c.area.size.width, h = c.area.size.height;
        Color4B white(255, 255, 255, 255);
        // The quad spans the local content rectangle: for 300x200, corners (0,0), (300,0), (0,200)
        // and (300,200). Texture v runs from 1 at the bottom to 0 at the top.
        c.quad.bl = {Vec3(0.f, 0.f, 0.f), white, Tex2F(0.f, 1.f)};
        c.quad.br = {Vec3(w, 0.f, 0.f), white, Tex2F(1.f, 1.f)};
        c.quad.tl = {Vec3(0.f, h, 0.f), white, Tex2F(0.f, 0.f)};
        c.quad.tr = {Vec3(w, h, 0.f), white, Tex2F(1.f, 0.f)};
        // The quad is drawn with the white texture, the position-texture-colour program and
        // premultiplied alpha, placed by the stored transform.
        c.shape.init(_globalZOrder, draw_white_texture()->getName(),
                     GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                     BlendFunc::ALPHA_PREMULTIPLIED, &c.quad, 1, c.transform);
        renderer->addCommand(&c.shape);
        c.afterShape.init(_globalZOrder);
        renderer->addCommand(&c.afterShape);
    }
    // Children are visited after the opening commands and before end, so all their commands fall
    // inside the clip.
    Widget::visit(renderer, parentTransform, parentFlags);
    // end is queued last inside the group, after every child command.
    c.end.init(_globalZOrder);
    renderer->addCommand(&c.end);
    renderer->popGroup();
}

// ------------------------------------------------------------------ layout

void Layout::setLayoutType(Type type) {
    // Only marks the layout. Children move at the next visit or at forceDoLayout.
    _layoutType = type;
    _doLayoutDirty = true;
}

// Places the children at once instead of waiting for the next visit.
void Layout::forceDoLayout() {
    _doLayoutDirty = true;
    doLayout();
}

// The flag is cleared before placing, so anything during placement that marks the layout dirty
// again causes another pass at the next visit. Absolute and other types leave children where they
// are.
void Layout::doLayout() {
    _doLayoutDirty = false;
    // A reference is held across placement and released afterwards.
    retain();
    switch (getLayoutType()) {
        case Type::VERTICAL: doLinearVertical(); break;
        case Type::HORIZONTAL: doLinearHorizontal(); break;
        case Type::RELATIVE: doRelative(); break;
        default: break;
    }
    release();
}

namespace {
// A child's linear parameter; children without one are placed with no margin and no gravity.
LinearLayoutParameter* linearOf(Widget* w) {
    // Null when the child has no parameter of the linear kind.
    return dynamic_cast<LinearLayoutParameter*>(w->getLayoutParameter(int(LayoutParameter::Type::LINEAR)));
}
RelativeLayoutParameter* relativeOf(Widget* w) {
    return dynamic_cast<RelativeLayoutParameter*>(w->getLayoutParameter(int(LayoutParameter::Type::RELATIVE)));
}
}  // namespace

// Stacks children top-down from the top of layoutSize. Each child's top edge sits at the running
// boundary less its top margin, and the boundary then moves to the child's reported bottom minus
// its bottom margin.
void Layout::doLinearVertical() {
    Size ls = layoutSize();
    float topBoundary = ls.height;
    // Iterates over a copy of the layout children.
    Vector<Node*> children(layoutChildren());
    for (Node* node : children) {
        auto* child = dynamic_cast<Widget*>(node);
        // Non-widget children are skipped and take no space.
        if (!child) continue;
        LinearLayoutParameter* p = linearOf(child);
        auto gravity = p ? p->getGravity() : LinearLayoutParameter::LinearGravity::NONE;
        Margin mg = p ? p->getMargin() : Margin();
        Vec2 ap = child->getAnchorPoint();
        Size cs = child->getContentSize();
        // These place the child's left edge at 0 and its top edge at the boundary. For a boundary
        // of 300, a 100x40 child anchored at (0.5,0.5) and top margin 10: x = 50 and y = 300 - 20
        // - 10 = 270.
        float x = ap.x * cs.width;
        float y = topBoundary - (1.f - ap.y) * cs.height;
        // RIGHT puts the right edge at the width. CENTER_HORIZONTAL centres the child: width 200,
        // child 100 wide, anchor 0 gives x = 50, spanning 50 to 150.
        if (gravity == LinearLayoutParameter::LinearGravity::RIGHT)
            x = ls.width - (1.f - ap.x) * cs.width;
        else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL)
            x = ls.width / 2.f - cs.width * (0.5f - ap.x);
        // RIGHT uses only the right margin, centred children shift by left minus right, and the
        // rest use only the left margin.
        if (gravity == LinearLayoutParameter::LinearGravity::RIGHT)
            x -= mg.right;
        else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL)
            x += mg.left - mg.right;
        else
            x += mg.left;
        y -= mg.top;
        child->setPosition(Vec2(x, y));
        topBoundary = child->getBottomBoundary() - mg.bottom;
    }
}

// Lines children up left to right from x = 0. Each next left boundary is the child's reported
// right edge plus its right margin, and by default children hang from the top.
void Layout::doLinearHorizontal() {
    Size ls = layoutSize();
    float leftBoundary = 0.f;
    Vector<Node*> children(layoutChildren());
    for (Node* node : children) {
        auto* child = dynamic_cast<Widget*>(node);
        if (!child) continue;
        LinearLayoutParameter* p = linearOf(child);
        auto gravity = p ? p->getGravity() : LinearLayoutParameter::LinearGravity::NONE;
        Margin mg = p ? p->getMargin() : Margin();
        Vec2 ap = child->getAnchorPoint();
        Size cs = child->getContentSize();
        float x = leftBoundary + ap.x * cs.width;
        float y = ls.height - (1.f - ap.y) * cs.height;
        // BOTTOM puts the bottom edge at 0, and CENTER_VERTICAL centres the child on the height.
        if (gravity == LinearLayoutParameter::LinearGravity::BOTTOM)
            y = ap.y * cs.height;
        else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_VERTICAL)
            y = ls.height / 2.f - cs.height * (0.5f - ap.y);
        x += mg.left;
        // BOTTOM uses only the bottom margin, centred children shift by bottom minus top, and the
        // rest move down by the top margin.
        if (gravity == LinearLayoutParameter::LinearGravity::BOTTOM)
            y += mg.bottom;
        else if (gravity == LinearLayoutParameter::LinearGravity::CENTER_VERTICAL)
            y += mg.bottom - mg.top;
        else
            y -= mg.top;
        child->setPosition(Vec2(x, y));
        leftBoundary = child->getRightBoundary() + mg.right;
    }
}

// Each child is placed against the parent or against the sibling whose
// relative name it names; a sibling is placed before the children that name
// it. Children whose sibling is missing are placed against the parent;
// a cycle of names is broken by placing the rest against the parent.
void Layout::doRelative() {
    using Align = RelativeLayoutParameter::RelativeAlign;
    Size ls = layoutSize();
    // Collects the widget children and clears each relative parameter's _put mark before placing.
    std::vector<Widget*> widgets;
    Vector<Node*> children(layoutChildren());
    for (Node* node : children)
        if (auto* w = dynamic_cast<Widget*>(node)) {
            widgets.push_back(w);
            if (RelativeLayoutParameter* p = relativeOf(w)) p->_put = false;
        }
    // Finds the first widget child whose relative name matches. An empty name finds none, and with
    // duplicates the earliest child wins.
    auto findByName = [&](const std::string& name) -> Widget* {
        if (name.empty()) return nullptr;
        for (Widget* w : widgets) {
            RelativeLayoutParameter* p = relativeOf(w);
            if (p && p->getRelativeName() == name) return w;
        }
        return nullptr;
    };

    std::vector<bool> placed(widgets.size(), false);
    // Widgets not in the list count as placed.
    auto isPlaced = [&](Widget* w) {
        for (size_t i = 0; i < widgets.size(); ++i)
            if (widgets[i] == w) return bool(placed[i]);
        return true;
    };
    size_t remaining = widgets.size();
    bool force = false;
    // Each round places, in child order, every unplaced child whose sibling is missing or already
    // placed.
    while (remaining > 0) {
        size_t placedThisRound = 0;
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (placed[i]) continue;
            Widget* child = widgets[i];
            RelativeLayoutParameter* p = relativeOf(child);
            Align align = p ? p->getAlign() : Align::NONE;
            Margin mg = p ? p->getMargin() : Margin();
            Widget* rel = nullptr;
            // Aligns from LOCATION_ABOVE_LEFTALIGN on are treated as placements against a named
            // sibling.
            if (p && align >= Align::LOCATION_ABOVE_LEFTALIGN) {
                rel = findByName(p->getRelativeToWidgetName());
                // A child naming itself is placed against the parent.
                if (rel == child) rel = nullptr;
                // Waits for its sibling unless the previous round placed nothing.
                if (rel && !isPlaced(rel) && !force) continue;
            }
            Vec2 ap = child->getAnchorPoint();
            Size cs = child->getContentSize();
            // Parent-edge positions for the anchor. For 400x300, a 100x50 child anchored at
            // (0.5,0.5) gives left 50, right 350, centreX 200, top 275, bottom 25 and centreY 150.
            float left = ap.x * cs.width, right = ls.width - (1.f - ap.x) * cs.width;
            float centreX = ls.width * 0.5f - cs.width * (0.5f - ap.x);
            float top = ls.height - (1.f - ap.y) * cs.height, bottom = ap.y * cs.height;
            float centreY = ls.height * 0.5f - cs.height * (0.5f - ap.y);
            float x = left, y = top;
            // A sibling align with no sibling found falls back to the parent's top left with left
            // and top margins.
            if (align >= Align::LOCATION_ABOVE_LEFTALIGN && !rel) align = Align::PARENT_TOP_LEFT;
            // The sibling's boundaries are read now. When forced, they are those of its
            // not-yet-placed position.
            float rl = rel ? rel->getLeftBoundary() : 0.f, rr = rel ? rel->getRightBoundary() : 0.f;
            float rb = rel ? rel->getBottomBoundary() : 0.f, rt = rel ? rel->getTopBoundary() : 0.f;
            float rw = rr - rl, rh = rt - rb;
            switch (align) {
                case Align::NONE:
                case Align::PARENT_TOP_LEFT:
                    x = left + mg.left;
                    y = top - mg.top;
                    break;
                // Centred axes apply no margin, here and in the other centred cases.
                case Align::PARENT_TOP_CENTER_HORIZONTAL:
                    x = centreX;
                    y = top - mg.top;
                    break;
                case Align::PARENT_TOP_RIGHT:
                    x = right - mg.right;
                    y = top - mg.top;
                    break;
                case Align::PARENT_LEFT_CENTER_VERTICAL:
                    x = left + mg.left;
                    y = centreY;
                    break;
                case Align::CENTER_IN_PARENT:
                    x = centreX;
                    y = centreY;
                    break;
                case Align::PARENT_RIGHT_CENTER_VERTICAL:
                    x = right - mg.right;
                    y = centreY;
                    break;
                case Align::PARENT_LEFT_BOTTOM:
                    x = left + mg.left;
                    y = bottom + mg.bottom;
                    break;
                case Align::PARENT_BOTTOM_CENTER_HORIZONTAL:
                    x = centreX;
                    y = bottom + mg.bottom;
                    break;
                case Align::PARENT_RIGHT_BOTTOM:
                    x = right - mg.right;
                    y = bottom + mg.bottom;
                    break;
                // Above a sibling: the child's bottom edge sits at the sibling's top plus the
                // bottom margin. For a sibling top of 100 and a 20-high child anchored at 0.5: y =
                // 100 + 10 + mg.bottom.
                case Align::LOCATION_ABOVE_LEFTALIGN:
                    y = rt + ap.y * cs.height + mg.bottom;
                    x = rl + ap.x * cs.width + mg.left;
                    break;
                // Centres the child's centre on the sibling's centre horizontally, with no margin.
                case Align::LOCATION_ABOVE_CENTER:
                    y = rt + ap.y * cs.height + mg.bottom;
                    x = rl + rw * 0.5f + ap.x * cs.width - cs.width * 0.5f;
                    break;
                case Align::LOCATION_ABOVE_RIGHTALIGN:
                    y = rt + ap.y * cs.height + mg.bottom;
                    x = rr - (1.f - ap.x) * cs.width - mg.right;
                    break;
                // Left of a sibling: the child's right edge sits at the sibling's left minus the
                // right margin.
                case Align::LOCATION_LEFT_OF_TOPALIGN:
                    x = rl - (1.f - ap.x) * cs.width - mg.right;
                    y = rt - (1.f - ap.y) * cs.height - mg.top;
                    break;
                case Align::LOCATION_LEFT_OF_CENTER:
                    x = rl - (1.f - ap.x) * cs.width - mg.right;
                    y = rb + rh * 0.5f + ap.y * cs.height - cs.height * 0.5f;
                    break;
                case Align::LOCATION_LEFT_OF_BOTTOMALIGN:
                    x = rl - (1.f - ap.x) * cs.width - mg.right;
                    y = rb + ap.y * cs.height + mg.bottom;
                    break;
                case Align::LOCATION_RIGHT_OF_TOPALIGN:
                    // Right of a sibling: the child's left edge sits at the sibling's right plus
                    // the left margin.
                    x = rr + ap.x * cs.width + mg.left;
                    y = rt - (1.f - ap.y) * cs.height - mg.top;
                    break;
                case Align::LOCATION_RIGHT_OF_CENTER:
                    x = rr + ap.x * cs.width + mg.left;
                    y = rb + rh * 0.5f + ap.y * cs.height - cs.height * 0.5f;
                    break;
                case Align::LOCATION_RIGHT_OF_BOTTOMALIGN:
                    x = rr + ap.x * cs.width + mg.left;
                    y = rb + ap.y * cs.height + mg.bottom;
                    break;
                case Align::LOCATION_BELOW_LEFTALIGN:
                    // Below a sibling: the child's top edge sits at the sibling's bottom minus the
                    // top margin.
                    y = rb - (1.f - ap.y) * cs.height - mg.top;
                    x = rl + ap.x * cs.width + mg.left;
                    break;
                case Align::LOCATION_BELOW_CENTER:
                    y = rb - (1.f - ap.y) * cs.height - mg.top;
                    x = rl + rw * 0.5f + ap.x * cs.width - cs.width * 0.5f;
                    break;
                case Align::LOCATION_BELOW_RIGHTALIGN:
                    y = rb - (1.f - ap.y) * cs.height - mg.top;
                    x = rr - (1.f - ap.x) * cs.width - mg.right;
                    break;
            }
            child->setPosition(Vec2(x, y));
            if (p) p->_put = true;
            placed[i] = true;
            --remaining;
            ++placedThisRound;
            // Clearing force after one placement means a cycle is broken one child per stalled
            // round. Every other child still waits for its sibling, so the loop ends because each
            // forced round places at least one child.
            force = false;
        }
        // Only a cycle of names leaves a round with nothing placed.
        if (placedThisRound == 0) force = true;
    }
}

// ------------------------------------------------------------------ focus

Widget* Layout::findNextFocusedWidget(FocusDirection direction, Widget* current) {
    // With no current widget, the search starts from the layout itself.
    return Widget::findNextFocusedWidget(direction, current ? current : this);
}

// Descends through layouts that pass focus on, taking the first visible, focus-enabled widget
// child in child order. Otherwise the widget itself is the entry.
Widget* Layout::focusEntry(Widget* w) {
    auto* layout = dynamic_cast<Layout*>(w);
    if (!layout || !layout->isPassFocusToChild()) return w;
    for (Node* child : layout->getChildren()) {
        auto* cw = dynamic_cast<Widget*>(child);
        if (cw && cw->isFocusEnabled() && cw->isVisible()) return focusEntry(cw);
    }
    return w;
}

// Candidates are the visible widget children that are focus-enabled, plus from itself, in child
// order. A from that is not a visible child gives nullptr.
Widget* Layout::neighbourOf(Widget* from, FocusDirection direction) {
    std::vector<Widget*> candidates;
    int index = -1;
    for (Node* child : getChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (!w || !w->isVisible()) continue;
        if (w == from) index = int(candidates.size());
        if (w == from || w->isFocusEnabled()) candidates.push_back(w);
    }
    if (index < 0) return nullptr;
    Type type = getLayoutType();
    // Linear layouts move along their axis only, and other directions give nullptr.
    if (type == Type::VERTICAL || type == Type::HORIZONTAL) {
        bool back, forward;
        if (type == Type::VERTICAL) {
            back = direction == FocusDirection::UP;
            forward = direction == FocusDirection::DOWN;
        } else {
            back = direction == FocusDirection::LEFT;
            forward = direction == FocusDirection::RIGHT;
        }
        if (!back && !forward) return nullptr;
        int n = int(candidates.size());
        int next = index + (forward ? 1 : -1);
        if (next < 0 || next >= n) {
            // Wrapping needs loop focus and at least two candidates. With n = 3, forward from
            // index 2 gives 3, and (3+3)%3 = 0; back from 0 gives (-1+3)%3 = 2.
            if (!_loopFocus || n < 2) return nullptr;
            next = (next + n) % n;
        }
        return candidates[size_t(next)];
    }
    // Absolute and relative layouts: the nearest child whose centre lies in
    // that direction from the current one's centre.
    Vec2 origin = from->convertToWorldSpace(Vec2(from->getContentSize().width / 2, from->getContentSize().height / 2));
    // Compares world-space centres. A candidate counts when the direction's axis dominates the
    // offset, so a tie such as (5,5) counts for both RIGHT and UP.
    Widget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Widget* w : candidates) {
        if (w == from) continue;
        Vec2 c = w->convertToWorldSpace(Vec2(w->getContentSize().width / 2, w->getContentSize().height / 2));
        Vec2 d = c - origin;
        bool inDirection = false;
        switch (direction) {
            case FocusDirection::LEFT: inDirection = d.x < 0 && std::fabs(d.x) >= std::fabs(d.y); break;
            case FocusDirection::RIGHT: inDirection = d.x > 0 && std::fabs(d.x) >= std::fabs(d.y); break;
            case FocusDirection::UP: inDirection = d.y > 0 && std::fabs(d.y) >= std::fabs(d.x); break;
            case FocusDirection::DOWN: inDirection = d.y < 0 && std::fabs(d.y) >= std::fabs(d.x); break;
        }
        // Squared distance keeps the same order as distance without a square root.
        float distance = d.x * d.x + d.y * d.y;
        if (inDirection && distance < bestDistance) {
            bestDistance = distance;
            best = w;
        }
    }
    return best;
}

// Asks the parent layout for a neighbour and otherwise climbs, asking the grandparent about the
// parent. It stops at the first parent that is not a Layout, and resolves a found neighbour
// through focusEntry.
Widget* Layout::findFocusTarget(Widget* current, FocusDirection direction) {
    if (!current) return nullptr;
    Widget* from = current;
    for (auto* container = dynamic_cast<Layout*>(from->getParent()); container;
         container = dynamic_cast<Layout*>(from->getParent())) {
        if (Widget* next = container->neighbourOf(from, direction)) return focusEntry(next);
        from = container;
    }
    return nullptr;
}

// ------------------------------------------------------------------ copies

Widget* Layout::createCloneInstance() { return create(); }

// No children handling beyond Widget's.
void Layout::copyClonedWidgetChildren(Widget* model) { Widget::copyClonedWidgetChildren(model); }

// The scale9 flag is set before the image so a newly created image node takes it. An empty model
// name leaves this layout's image as it is.
void Layout::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<Layout*>(widget);
    if (!model) return;
    setBackGroundImageScale9Enabled(model->_backGroundScale9Enabled);
    setBackGroundImage(model->_backGroundImageFileName, model->_backGroundTexType);
    setBackGroundImageCapInsets(model->_backGroundImageCapInsets);
    // The colour type is set first, so the colour setters that follow reach the new layer.
    setBackGroundColorType(model->_colorType);
    setBackGroundColor(model->_color);
    setBackGroundColor(model->_startColor, model->_endColor);
    setBackGroundColorOpacity(model->_opacity);
    setBackGroundColorVector(model->_alongVector);
    setLayoutType(model->_layoutType);
    setClippingEnabled(model->_clippingEnabled);
    setClippingType(model->_clippingType);
    // Focus flags are copied straight into the fields.
    _loopFocus = model->_loopFocus;
    _passFocusToChild = model->_passFocusToChild;
}

// ------------------------------------------------------------------ boxes

#define BOX_CREATORS(Box, LayoutKind)              \
    Box* Box::create() { return made(new Box()); } \
    Box* Box::create(const Size& size) {           \
        Box* box = create();                       \
        if (box) box->setContentSize(size);        \
        return box;                                \
    }                                              \
    bool Box::init() {                             \
        if (!Layout::init()) return false;         \
        setLayoutType(Type::LayoutKind);           \
        return true;                               \
    }
// Each box is a Layout whose init fixes its placement type. create(size) sets the content size
// only when creation returned a box.
BOX_CREATORS(HBox, HORIZONTAL)
BOX_CREATORS(VBox, VERTICAL)
BOX_CREATORS(RelativeBox, RELATIVE)
#undef BOX_CREATORS

}  // namespace ui
}  // namespace cc
