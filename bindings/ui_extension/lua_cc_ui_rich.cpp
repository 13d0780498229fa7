// Module "ccui": the bindings of the rich text with its elements, and of the
// nine-slice sprite.
#include "2d/Sprite.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"

#include "bindings/ui_extension/lua_cc_ui_module.h"

namespace {
namespace ui = cc::ui;
using ui::Scale9Sprite;

// Each create overload of Scale9Sprite gets its own wrapper with one fixed signature, so its
// address can be named in F<> without a sig cast. All five are listed under the one
// StaticOverloaded create below. This one takes no arguments and returns whatever the engine's
// no-argument create returns.
ui::Scale9Sprite* nine0() { return Scale9Sprite::create(); }
// The one-string form: the string goes straight to Scale9Sprite::create. No other wrapper here
// takes a single argument, so a lone string can only fit this form.
ui::Scale9Sprite* nine1(const std::string& f) { return Scale9Sprite::create(f); }
// Two-argument form with the Rect first and the string second. nine2b takes the same two types in
// the other order, so only the position of the Rect separates them. For example, create(rect,
// "a.png") fits this one and create("a.png", rect) fits nine2b.
ui::Scale9Sprite* nine2a(const cc::Rect& c, const std::string& f) { return Scale9Sprite::create(c, f); }
// String then Rect, passed to create in that order; unlike nine2a, the Rect here is the second
// argument of create.
ui::Scale9Sprite* nine2b(const std::string& f, const cc::Rect& r) { return Scale9Sprite::create(f, r); }
// Three-argument form: the string and the two Rects go to create in its own order, with the second
// Rect last.
ui::Scale9Sprite* nine3(const std::string& f, const cc::Rect& r, const cc::Rect& c) {
    return Scale9Sprite::create(f, r, c);
}
// Lua's setSpriteFrame with only a frame lands here, and the engine method is called with
// cc::Rect::ZERO as its second argument. The full engine method follows it in the same BIND, so a
// call that also passes a Rect fits that one instead.
void spriteFrame1(Scale9Sprite* s, cc::SpriteFrame* frame) { s->setSpriteFrame(frame, cc::Rect::ZERO); }
// The argument-free init of Scale9Sprite, wrapped because init has several overloads. The other
// three in the init binding are picked out with sig casts instead. Returns the engine's success
// flag as it is.
bool initPlain(Scale9Sprite* s) { return s->init(); }
}  // namespace

using ui::RichElement;
using ui::RichElementCustomNode;
using ui::RichElementImage;
using ui::RichElementText;
using ui::RichText;

// RichElement gets only a default constructor and init. Each derived element type below adds a
// static create next to that same pair, while RichText gets a constructor and create but no init
// binding here.
BIND_NEW(RichElement, New<>)
BIND(RichElement, init, Member, F<&RichElement::init>)

BIND_NEW(RichElementCustomNode, New<>)
BIND(RichElementCustomNode, init, Member, F<&RichElementCustomNode::init>)
BIND(RichElementCustomNode, create, Static, F<&RichElementCustomNode::create>)

BIND_NEW(RichElementText, New<>)
BIND(RichElementText, init, Member, F<&RichElementText::init>)
BIND(RichElementText, create, Static, F<&RichElementText::create>)

BIND_NEW(RichElementImage, New<>)
BIND(RichElementImage, init, Member, F<&RichElementImage::init>)
BIND(RichElementImage, create, Static, F<&RichElementImage::create>)

BIND_NEW(RichText, New<>)
BIND(RichText, insertElement, Member, F<&RichText::insertElement>)
BIND(RichText, setAnchorPoint, Member, F<sig<void(const cc::Vec2&)>(&RichText::setAnchorPoint)>)
BIND(RichText, pushBackElement, Member, F<&RichText::pushBackElement>)
BIND(RichText, ignoreContentAdaptWithSize, Member, F<&RichText::ignoreContentAdaptWithSize>)
BIND(RichText, setVerticalSpace, Member, F<&RichText::setVerticalSpace>)
BIND(RichText, formatText, Member, F<&RichText::formatText>)
BIND(RichText, removeElement, MemberOverloaded, F<sig<void(RichElement*)>(&RichText::removeElement)>,
     F<sig<void(int)>(&RichText::removeElement)>)
BIND(RichText, create, Static, F<&RichText::create>)

BIND_NEW(Scale9Sprite, New<>)
BIND(Scale9Sprite, disableCascadeColor, Member, F<&Scale9Sprite::disableCascadeColor>)
BIND(Scale9Sprite, updateWithSprite, MemberOverloaded,
     F<sig<bool(cc::Sprite*, const cc::Rect&, bool, const cc::Vec2&, const cc::Size&, const cc::Rect&)>(
         &Scale9Sprite::updateWithSprite)>,
     F<sig<bool(cc::Sprite*, const cc::Rect&, bool, const cc::Rect&)>(&Scale9Sprite::updateWithSprite)>)
BIND(Scale9Sprite, isFlippedX, Member, F<&Scale9Sprite::isFlippedX>)
BIND(Scale9Sprite, setFlippedY, Member, F<&Scale9Sprite::setFlippedY>)
BIND(Scale9Sprite, setFlippedX, Member, F<&Scale9Sprite::setFlippedX>)
BIND(Scale9Sprite, setScale9Enabled, Member, F<&Scale9Sprite::setScale9Enabled>)
BIND(Scale9Sprite, disableCascadeOpacity, Member, F<&Scale9Sprite::disableCascadeOpacity>)
BIND(Scale9Sprite, setInsetBottom, Member, F<&Scale9Sprite::setInsetBottom>)
BIND(Scale9Sprite, initWithSpriteFrameName, MemberOverloaded,
     F<sig<bool(const std::string&)>(&Scale9Sprite::initWithSpriteFrameName)>,
     F<sig<bool(const std::string&, const cc::Rect&)>(&Scale9Sprite::initWithSpriteFrameName)>)
BIND(Scale9Sprite, getSprite, Member, F<&Scale9Sprite::getSprite>)
BIND(Scale9Sprite, setInsetTop, Member, F<&Scale9Sprite::setInsetTop>)
BIND(Scale9Sprite, init, MemberOverloaded, F<&initPlain>,
     F<sig<bool(cc::Sprite*, const cc::Rect&, const cc::Rect&)>(&Scale9Sprite::init)>,
     F<sig<bool(cc::Sprite*, const cc::Rect&, bool, const cc::Rect&)>(&Scale9Sprite::init)>,
     F<sig<bool(cc::Sprite*, const cc::Rect&, bool, const cc::Vec2&, const cc::Size&, const cc::Rect&)>(
         &Scale9Sprite::init)>)
BIND(Scale9Sprite, setPreferredSize, Member, F<&Scale9Sprite::setPreferredSize>)
BIND(Scale9Sprite, getInsetRight, Member, F<&Scale9Sprite::getInsetRight>)
BIND(Scale9Sprite, setSpriteFrame, Member, F<&spriteFrame1>, F<&Scale9Sprite::setSpriteFrame>)
BIND(Scale9Sprite, getInsetBottom, Member, F<&Scale9Sprite::getInsetBottom>)
BIND(Scale9Sprite, resizableSpriteWithCapInsets, Member, F<&Scale9Sprite::resizableSpriteWithCapInsets>)
BIND(Scale9Sprite, isScale9Enabled, Member, F<&Scale9Sprite::isScale9Enabled>)
BIND(Scale9Sprite, getCapInsets, Member, F<&Scale9Sprite::getCapInsets>)
BIND(Scale9Sprite, getOriginalSize, Member, F<&Scale9Sprite::getOriginalSize>)
BIND(Scale9Sprite, initWithFile, MemberOverloaded, F<sig<bool(const std::string&)>(&Scale9Sprite::initWithFile)>,
     F<sig<bool(const std::string&, const cc::Rect&)>(&Scale9Sprite::initWithFile)>,
     F<sig<bool(const cc::Rect&, const std::string&)>(&Scale9Sprite::initWithFile)>,
     F<sig<bool(const std::string&, const cc::Rect&, const cc::Rect&)>(&Scale9Sprite::initWithFile)>, Expect<1>)
BIND(Scale9Sprite, getInsetTop, Member, F<&Scale9Sprite::getInsetTop>)
BIND(Scale9Sprite, setInsetLeft, Member, F<&Scale9Sprite::setInsetLeft>)
BIND(Scale9Sprite, initWithSpriteFrame, MemberOverloaded,
     F<sig<bool(cc::SpriteFrame*)>(&Scale9Sprite::initWithSpriteFrame)>,
     F<sig<bool(cc::SpriteFrame*, const cc::Rect&)>(&Scale9Sprite::initWithSpriteFrame)>)
BIND(Scale9Sprite, getPreferredSize, Member, F<&Scale9Sprite::getPreferredSize>)
BIND(Scale9Sprite, setCapInsets, Member, F<&Scale9Sprite::setCapInsets>)
BIND(Scale9Sprite, isFlippedY, Member, F<&Scale9Sprite::isFlippedY>)
BIND(Scale9Sprite, getInsetLeft, Member, F<&Scale9Sprite::getInsetLeft>)
BIND(Scale9Sprite, setInsetRight, Member, F<&Scale9Sprite::setInsetRight>)
BIND(Scale9Sprite, create, StaticOverloaded, F<&nine0>, F<&nine1>, F<&nine2a>, F<&nine2b>, F<&nine3>, Expect<1>)
BIND(Scale9Sprite, createWithSpriteFrameName, StaticOverloaded,
     F<sig<Scale9Sprite*(const std::string&, const cc::Rect&)>(&Scale9Sprite::createWithSpriteFrameName)>,
     F<sig<Scale9Sprite*(const std::string&)>(&Scale9Sprite::createWithSpriteFrameName)>, Expect<1>)
BIND(Scale9Sprite, createWithSpriteFrame, StaticOverloaded,
     F<sig<Scale9Sprite*(cc::SpriteFrame*, const cc::Rect&)>(&Scale9Sprite::createWithSpriteFrame)>,
     F<sig<Scale9Sprite*(cc::SpriteFrame*)>(&Scale9Sprite::createWithSpriteFrame)>, Expect<1>)
