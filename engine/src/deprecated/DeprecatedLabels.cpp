// The older label classes over Label: each keeps a Label child and follows its
// content size.
#include "deprecated/DeprecatedLabels.h"

#include <cmath>

#include "2d/Sprite.h"
#include "math/Whole.h"
#include "text/Label.h"
#include "text/TextLayout.h"

namespace cc {

namespace {

// Turns a float width into a whole count: NaN, zero and negatives give 0 (the negated test catches
// NaN), fractions truncate (120.7 becomes 120), and values from 16777216 upward clamp to 16777216.
unsigned int wholeWidth(float width) {
    if (!(width > 0.f)) return 0;
    return width >= 16777216.f ? 16777216u : static_cast<unsigned int>(width);
}

// Applies the same mapping to box dimensions, so 100.6 by -5 becomes 100 by 0.
unsigned int wholeSide(float side) {
    if (!(side > 0.f)) return 0;
    return side >= 16777216.f ? 16777216u : static_cast<unsigned int>(side);
}

}  // namespace

// ---------------------------------------------------------------- LabelBMFont

LabelBMFont::LabelBMFont() {
    // The inner Label comes back autoreleased; the retain keeps it alive for this wrapper's
    // lifetime, and the destructor releases it.
    _label = Label::create();
    _label->retain();
    // The child is anchored bottom-left while the wrapper centers itself; unlike the TTF wrapper,
    // sync never moves this child.
    _label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_label);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Cascading lets opacity and color set on the wrapper reach the inner Label that does the
    // drawing.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

LabelBMFont::~LabelBMFont() { _label->release(); }

LabelBMFont* LabelBMFont::create() {
    auto* label = new LabelBMFont();
    label->autorelease();
    return label;
}

LabelBMFont* LabelBMFont::create(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    auto* label = new LabelBMFont();
    // Fails only when the font file is rejected; the object is not yet autoreleased, so it is
    // deleted directly.
    if (!label->initWithString(str, fntFile, width, alignment, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelBMFont::initWithString(const std::string& str, const std::string& fntFile, float width,
                                 TextHAlignment alignment, const Vec2& imageOffset) {
    // The font goes first; on failure nothing else is changed and _fntFile keeps its old value.
    if (!_label->setBMFontFilePath(fntFile, imageOffset)) return false;
    _fntFile = fntFile;
    _label->setMaxLineWidth(wholeWidth(width));
    _label->setAlignment(alignment);
    _label->setString(str);
    sync();
    return true;
}

// Copies the child's laid-out size onto the wrapper; each setter that can change layout calls it
// afterwards.
void LabelBMFont::sync() { setContentSize(_label->getContentSize()); }

void LabelBMFont::setString(const std::string& newString) {
    _label->setString(newString);
    sync();
}

const std::string& LabelBMFont::getString() const { return _label->getString(); }

void LabelBMFont::setFntFile(const std::string& fntFile, const Vec2& imageOffset) {
    // A rejected file leaves both the current font and _fntFile unchanged.
    if (!_label->setBMFontFilePath(fntFile, imageOffset)) return;
    _fntFile = fntFile;
    sync();
}

const std::string& LabelBMFont::getFntFile() const { return _fntFile; }

void LabelBMFont::setAlignment(TextHAlignment alignment) {
    _label->setAlignment(alignment);
    sync();
}

void LabelBMFont::setWidth(float width) {
    _label->setMaxLineWidth(wholeWidth(width));
    sync();
}

void LabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _label->setLineBreakWithoutSpace(breakWithoutSpace);
    sync();
}

void LabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    // The flag is set on both nodes, and the getter reads it back from the child.
    Node::setOpacityModifyRGB(isOpacityModifyRGB);
    _label->setOpacityModifyRGB(isOpacityModifyRGB);
}

bool LabelBMFont::isOpacityModifyRGB() const { return _label->isOpacityModifyRGB(); }

Sprite* LabelBMFont::getLetter(int index) { return _label->getLetter(index); }

void LabelBMFont::setBlendFunc(const BlendFunc& blendFunc) { _label->setBlendFunc(blendFunc); }

const BlendFunc& LabelBMFont::getBlendFunc() const { return _label->getBlendFunc(); }

// ---------------------------------------------------------------- LabelTTF

LabelTTF::LabelTTF() {
    _label = Label::create();
    _label->retain();
    // The child is anchored at its middle, and sync places it at the center of this node's box.
    _label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(_label);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

LabelTTF::~LabelTTF() { _label->release(); }

LabelTTF* LabelTTF::create() {
    auto* label = new LabelTTF();
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::create(const std::string& string, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new LabelTTF();
    // initWithString always returns true, so this path has no failure case.
    label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

LabelTTF* LabelTTF::createWithFontDefinition(const std::string& string, FontDefinition& textDefinition) {
    auto* label = new LabelTTF();
    label->initWithStringAndTextDefinition(string, textDefinition);
    label->autorelease();
    return label;
}

bool LabelTTF::initWithString(const std::string& string, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _label->setSystemFontName(fontName);
    _label->setSystemFontSize(fontSize);
    // Fractional or invalid sizes are cut to whole values before reaching the Label.
    _label->setDimensions(wholeSide(dimensions.width), wholeSide(dimensions.height));
    _label->setAlignment(hAlignment, vAlignment);
    _label->setString(string);
    sync();
    return true;
}

bool LabelTTF::initWithStringAndTextDefinition(const std::string& string, FontDefinition& textDefinition) {
    // setTextDefinition already syncs once; the string is applied afterwards and synced again so
    // the size fits the final text.
    setTextDefinition(textDefinition);
    _label->setString(string);
    sync();
    return true;
}

void LabelTTF::setTextDefinition(const FontDefinition& def) {
    _label->setSystemFontName(def._fontName);
    _label->setSystemFontSize(float(def._fontSize));
    _label->setDimensions(wholeSide(def._dimensions.width), wholeSide(def._dimensions.height));
    _label->setAlignment(def._alignment, def._vertAlignment);
    // The RGB fill is kept separately because the Label stores a combined color with alpha;
    // getTextDefinition reads it back from here.
    _fillColor = def._fontFillColor;
    _label->setTextColor(Color4B(def._fontFillColor, def._fontAlpha));
    _shadow = def._shadow;
    _stroke = def._stroke;
    applyEffects();
    sync();
}

FontDefinition LabelTTF::getTextDefinition() const {
    FontDefinition def;
    def._fontName = _label->getSystemFontName();
    // The Label holds a float size; toWhole turns it into the definition's integer size.
    def._fontSize = toWhole<int>(_label->getSystemFontSize());
    def._alignment = _label->getHorizontalAlignment();
    def._vertAlignment = _label->getVerticalAlignment();
    def._dimensions = _label->getDimensions();
    def._fontFillColor = _fillColor;
    def._fontAlpha = _label->getTextColor().a;
    def._shadow = _shadow;
    def._stroke = _stroke;
    return def;
}

void LabelTTF::applyEffects() {
    // Clears every effect first, then re-enables from _shadow and _stroke, so repeated calls never
    // stack and the Label always matches those fields.
    _label->disableEffect();
    if (_shadow._shadowEnabled)
        _label->enableShadow(Color4B(0, 0, 0, shadowOpacityByte(_shadow._shadowOpacity)), _shadow._shadowOffset,
                             toWhole<int>(_shadow._shadowBlur));
    if (_stroke._strokeEnabled) {
        _label->enableOutline(Color4B(_stroke._strokeColor, _stroke._strokeAlpha),
                              outlineSizeOfStroke(_stroke._strokeSize));
    }
}

void LabelTTF::enableShadow(const Size& shadowOffset, float shadowOpacity, float shadowBlur, bool mustUpdateTexture) {
    _shadow._shadowEnabled = true;
    _shadow._shadowOffset = shadowOffset;
    _shadow._shadowOpacity = shadowOpacity;
    // NaN, infinities, zero and negatives give 0, and large values clamp to 1024: 2000 becomes
    // 1024 and -3 becomes 0.
    _shadow._shadowBlur = std::isfinite(shadowBlur) && shadowBlur > 0.f ? std::fmin(shadowBlur, 1024.f) : 0.f;
    _lastUpdateFlag = mustUpdateTexture;
    applyEffects();
}

void LabelTTF::disableShadow(bool mustUpdateTexture) {
    _shadow._shadowEnabled = false;
    _lastUpdateFlag = mustUpdateTexture;
    applyEffects();
}

void LabelTTF::enableStroke(const Color3B& strokeColor, float strokeSize, bool mustUpdateTexture) {
    _stroke._strokeEnabled = true;
    _stroke._strokeColor = strokeColor;
    // The raw size is stored; outlineSizeOfStroke converts it only when applyEffects runs.
    _stroke._strokeSize = strokeSize;
    _lastUpdateFlag = mustUpdateTexture;
    applyEffects();
}

void LabelTTF::disableStroke(bool mustUpdateTexture) {
    _stroke._strokeEnabled = false;
    _lastUpdateFlag = mustUpdateTexture;
    applyEffects();
}

void LabelTTF::setFontFillColor(const Color3B& tintColor, bool mustUpdateTexture) {
    _fillColor = tintColor;
    // Only the RGB part changes; the Label's current alpha is kept. No sync runs because color
    // does not change the size.
    _label->setTextColor(Color4B(tintColor, _label->getTextColor().a));
    _lastUpdateFlag = mustUpdateTexture;
}

void LabelTTF::sync() {
    // For an 80 by 20 child, the wrapper becomes 80 by 20 and the child sits at (40, 10), covering
    // the box exactly.
    setContentSize(_label->getContentSize());
    const Size& size = getContentSize();
    _label->setPosition(size.width / 2, size.height / 2);
}

void LabelTTF::setString(const std::string& label) {
    _label->setString(label);
    sync();
}

const std::string& LabelTTF::getString() const { return _label->getString(); }

TextHAlignment LabelTTF::getHorizontalAlignment() const { return _label->getHorizontalAlignment(); }

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    _label->setHorizontalAlignment(alignment);
    sync();
}

TextVAlignment LabelTTF::getVerticalAlignment() const { return _label->getVerticalAlignment(); }

void LabelTTF::setVerticalAlignment(TextVAlignment verticalAlignment) {
    _label->setVerticalAlignment(verticalAlignment);
    sync();
}

const Size& LabelTTF::getDimensions() const { return _label->getDimensions(); }

void LabelTTF::setDimensions(const Size& dim) {
    // Goes through wholeSide like the init paths, then resizes the wrapper to the new layout.
    _label->setDimensions(wholeSide(dim.width), wholeSide(dim.height));
    sync();
}

float LabelTTF::getFontSize() const { return _label->getSystemFontSize(); }

void LabelTTF::setFontSize(float fontSize) {
    _label->setSystemFontSize(fontSize);
    sync();
}

const std::string& LabelTTF::getFontName() const { return _label->getSystemFontName(); }

void LabelTTF::setFontName(const std::string& fontName) {
    _label->setSystemFontName(fontName);
    sync();
}

void LabelTTF::setFlippedX(bool flippedX) {
    _flippedX = flippedX;
    // Flipping uses a negative scale on the middle-anchored, centered child, so it mirrors in
    // place and the content size is unchanged.
    _label->setScaleX(flippedX ? -1.f : 1.f);
}

void LabelTTF::setFlippedY(bool flippedY) {
    _flippedY = flippedY;
    // Vertical flipping works the same way, through the child's Y scale.
    _label->setScaleY(flippedY ? -1.f : 1.f);
}

void LabelTTF::setBlendFunc(const BlendFunc& blendFunc) { _label->setBlendFunc(blendFunc); }

const BlendFunc& LabelTTF::getBlendFunc() const { return _label->getBlendFunc(); }

}  // namespace cc
