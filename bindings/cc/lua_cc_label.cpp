// Module "cc": the labels and atlas nodes.
#include "2d/AtlasNode.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "text/FontAtlas.h"
#include "text/Label.h"

#include "bindings/cc/lua_cc_module.h"

using cc::AtlasNode;
using cc::Label;
using cc::LabelAtlas;

namespace {

// The default arguments of the engine functions, filled per form.
Label* bmFont2(const std::string& font, const std::string& text) { return Label::createWithBMFont(font, text); }
// Font comes before text here, the reverse of the system-font wrappers below. Every engine
// parameter after the alignment keeps its C++ default, so a script call with three values builds
// the same label as the three-argument C++ call.
Label* bmFont3(const std::string& font, const std::string& text, cc::TextHAlignment h) {
    return Label::createWithBMFont(font, text, h);
}
// Adds the line width limit as an int. Any parameter after it keeps its default, and the full
// engine creator listed last in the binding receives every value from the script.
Label* bmFont4(const std::string& font, const std::string& text, cc::TextHAlignment h, int maxLineWidth) {
    return Label::createWithBMFont(font, text, h, maxLineWidth);
}

// Text comes first and the font name second, the opposite order from the BMFont wrappers above.
// Dimensions, alignment and any later parameter keep the engine's defaults.
Label* systemFont3(const std::string& text, const std::string& font, float size) {
    return Label::createWithSystemFont(text, font, size);
}
// Adds the box dimensions. The alignment and every parameter after it stay at their defaults.
Label* systemFont4(const std::string& text, const std::string& font, float size, const cc::Size& dimensions) {
    return Label::createWithSystemFont(text, font, size, dimensions);
}
// Only parameters after the horizontal alignment keep their defaults here. A script that passes
// more values reaches the engine function itself, which is listed as the last form of
// createWithSystemFont.
Label* systemFont5(const std::string& text, const std::string& font, float size, const cc::Size& dimensions,
                   cc::TextHAlignment h) {
    return Label::createWithSystemFont(text, font, size, dimensions, h);
}

// Returns the engine's success flag unchanged, so the script learns whether the file was accepted.
// Parameters after the path keep their defaults.
bool bmFontPath1(Label* label, const std::string& file) { return label->setBMFontFilePath(file); }

// Every shadow parameter takes its default. Together with shadow1 and shadow2, this wrapper serves
// the script calls that pass no, one or two values before the full engine form.
void shadow0(Label* label) { label->enableShadow(); }
void shadow1(Label* label, const cc::Color4B& color) { label->enableShadow(color); }
// Color and offset are given, and any later shadow parameter keeps the engine's default.
void shadow2(Label* label, const cc::Color4B& color, const cc::Size& offset) { label->enableShadow(color, offset); }

// Only the color is passed, so the outline's other parameters keep their defaults. The full engine
// form, listed after this wrapper in the binding, takes them from the script instead.
void outline1(Label* label, const cc::Color4B& color) { label->enableOutline(color); }

}  // namespace

// ---------------------------------------------------------------------------
// cc.Label
// ---------------------------------------------------------------------------

BIND(Label, isClipMarginEnabled, Member, F<&Label::isClipMarginEnabled>)
BIND(Label, enableShadow, Member, F<&shadow0>, F<&shadow1>, F<&shadow2>, F<&Label::enableShadow>)
BIND(Label, setDimensions, Member, F<&Label::setDimensions>)
BIND(Label, getString, Member, F<&Label::getString>)
BIND(Label, getHeight, Member, F<&Label::getHeight>)
BIND(Label, disableEffect, Member, F<&Label::disableEffect>)
BIND(Label, setTTFConfig, Member, F<&Label::setTTFConfig>)
BIND(Label, getTextColor, Member, F<&Label::getTextColor>)
BIND(Label, setWidth, Member, F<&Label::setWidth>)
BIND(Label, getMaxLineWidth, Member, F<&Label::getMaxLineWidth>)
BIND(Label, getHorizontalAlignment, Member, F<&Label::getHorizontalAlignment>)
BIND(Label, setClipMarginEnabled, Member, F<&Label::setClipMarginEnabled>)
BIND(Label, setString, Member, F<&Label::setString>)
BIND(Label, setSystemFontName, Member, F<&Label::setSystemFontName>)
BIND(Label, setBMFontFilePath, Member, F<&bmFontPath1>, F<&Label::setBMFontFilePath>)
BIND(Label, getFontAtlas, Member, F<&Label::getFontAtlas>)
BIND(Label, setLineHeight, Member, F<&Label::setLineHeight>)
BIND(Label, setSystemFontSize, Member, F<&Label::setSystemFontSize>)
BIND(Label, updateContent, Member, F<&Label::updateContent>)
BIND(Label, getStringLength, Member, F<&Label::getStringLength>)
BIND(Label, setLineBreakWithoutSpace, Member, F<&Label::setLineBreakWithoutSpace>)
BIND(Label, getStringNumLines, Member, F<&Label::getStringNumLines>)
BIND(Label, enableOutline, Member, F<&outline1>, F<&Label::enableOutline>)
BIND(Label, getAdditionalKerning, Member, F<&Label::getAdditionalKerning>)
BIND(Label, setCharMap, MemberOverloaded, F<sig<bool(cc::Texture2D*, int, int, int)>(&Label::setCharMap)>,
     F<sig<bool(const std::string&, int, int, int)>(&Label::setCharMap)>,
     F<sig<bool(const std::string&)>(&Label::setCharMap)>)
BIND(Label, getDimensions, Member, F<&Label::getDimensions>)
BIND(Label, setMaxLineWidth, Member, F<&Label::setMaxLineWidth>)
BIND(Label, getSystemFontName, Member, F<&Label::getSystemFontName>)
BIND(Label, setVerticalAlignment, Member, F<&Label::setVerticalAlignment>)
BIND(Label, getLineHeight, Member, F<&Label::getLineHeight>)
BIND(Label, getTTFConfig, Member, F<&Label::getTTFConfig>)
BIND(Label, getVerticalAlignment, Member, F<&Label::getVerticalAlignment>)
BIND(Label, setTextColor, Member, F<&Label::setTextColor>)
BIND(Label, setHeight, Member, F<&Label::setHeight>)
BIND(Label, getWidth, Member, F<&Label::getWidth>)
BIND(Label, enableGlow, Member, F<&Label::enableGlow>)
BIND(Label, getLetter, Member, F<&Label::getLetter>)
BIND(Label, setAdditionalKerning, Member, F<&Label::setAdditionalKerning>)
BIND(Label, getSystemFontSize, Member, F<&Label::getSystemFontSize>)
BIND(Label, getTextAlignment, Member, F<&Label::getTextAlignment>)
BIND(Label, getBMFontFilePath, Member, F<&Label::getBMFontFilePath>)
BIND(Label, setHorizontalAlignment, Member, F<&Label::setHorizontalAlignment>)
BIND(Label, setAlignment, MemberOverloaded, F<sig<void(cc::TextHAlignment, cc::TextVAlignment)>(&Label::setAlignment)>,
     F<sig<void(cc::TextHAlignment)>(&Label::setAlignment)>)
BIND(Label, requestSystemFontRefresh, Member, F<&Label::requestSystemFontRefresh>)
BIND(Label, createWithBMFont, Static, F<&bmFont2>, F<&bmFont3>, F<&bmFont4>, F<&Label::createWithBMFont>)
BIND(Label, create, Static, F<&Label::create>)
BIND(Label, createWithCharMap, StaticOverloaded,
     F<sig<Label*(cc::Texture2D*, int, int, int)>(&Label::createWithCharMap)>,
     F<sig<Label*(const std::string&, int, int, int)>(&Label::createWithCharMap)>,
     F<sig<Label*(const std::string&)>(&Label::createWithCharMap)>)
BIND(Label, createWithSystemFont, Static, F<&systemFont3>, F<&systemFont4>, F<&systemFont5>,
     F<&Label::createWithSystemFont>)

// ---------------------------------------------------------------------------
// cc.LabelAtlas
// ---------------------------------------------------------------------------

// Entered as "_create"; its messages name the engine creator "create".

BIND(LabelAtlas, setString, Member, F<&LabelAtlas::setString>)
BIND(LabelAtlas, initWithString, MemberOverloaded,
     F<sig<bool(const std::string&, const std::string&)>(&LabelAtlas::initWithString)>,
     F<sig<bool(const std::string&, const std::string&, int, int, int)>(&LabelAtlas::initWithString)>,
     F<sig<bool(const std::string&, cc::Texture2D*, int, int, int)>(&LabelAtlas::initWithString)>)
BIND(LabelAtlas, updateAtlasValues, Member, F<&LabelAtlas::updateAtlasValues>)
BIND(LabelAtlas, getString, Member, F<&LabelAtlas::getString>)
BIND_AS(LabelAtlas, create, "_create", StaticOverloaded,
        F<sig<LabelAtlas*(const std::string&, const std::string&, int, int, int)>(&LabelAtlas::create)>,
        F<sig<LabelAtlas*()>(&LabelAtlas::create)>,
        F<sig<LabelAtlas*(const std::string&, const std::string&)>(&LabelAtlas::create)>)

// ---------------------------------------------------------------------------
// cc.AtlasNode
// ---------------------------------------------------------------------------

BIND(AtlasNode, updateAtlasValues, Member, F<&AtlasNode::updateAtlasValues>)
BIND(AtlasNode, getTexture, Member, F<&AtlasNode::getTexture>)
BIND(AtlasNode, setTextureAtlas, Member, F<&AtlasNode::setTextureAtlas>)
BIND(AtlasNode, getTextureAtlas, Member, F<&AtlasNode::getTextureAtlas>)
BIND(AtlasNode, getQuadsToDraw, Member, F<&AtlasNode::getQuadsToDraw>)
BIND(AtlasNode, setTexture, Member, F<&AtlasNode::setTexture>)
BIND(AtlasNode, setQuadsToDraw, Member, F<&AtlasNode::setQuadsToDraw>)
BIND(AtlasNode, create, Static, F<sig<AtlasNode*(const std::string&, int, int, int)>(&AtlasNode::create)>)
