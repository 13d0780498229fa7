// Module "cc": the labels and atlas nodes.
#include "2d/AtlasNode.h"
#include "2d/FontAtlas.h"
#include "2d/Label.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;
using cc::AtlasNode;
using cc::Label;
using cc::LabelAtlas;

namespace {

// The default arguments of the engine functions, filled per form.
Label* bmFont2(const std::string& font, const std::string& text) { return Label::createWithBMFont(font, text); }
// Adds the horizontal alignment to bmFont2's font and text. The max line width and anything after
// it keep the engine's defaults.
Label* bmFont3(const std::string& font, const std::string& text, cc::TextHAlignment h) {
    return Label::createWithBMFont(font, text, h);
}
// Adds maxLineWidth as an int. The full engine createWithBMFont is listed after bmFont4 in the
// binding and covers the remaining parameters.
Label* bmFont4(const std::string& font, const std::string& text, cc::TextHAlignment h, int maxLineWidth) {
    return Label::createWithBMFont(font, text, h, maxLineWidth);
}

// Unlike the BMFont creators, the system-font ones take the text first and the font name second,
// with the size as a float. Three arguments is the smallest form, so dimensions and alignment keep
// their defaults.
Label* systemFont3(const std::string& text, const std::string& font, float size) {
    return Label::createWithSystemFont(text, font, size);
}
// Adds the dimensions as a cc::Size; the alignment still defaults.
Label* systemFont4(const std::string& text, const std::string& font, float size, const cc::Size& dimensions) {
    return Label::createWithSystemFont(text, font, size, dimensions);
}
// Adds the horizontal alignment. Only the full engine createWithSystemFont, listed last in its
// binding, reaches any further parameters.
Label* systemFont5(const std::string& text, const std::string& font, float size, const cc::Size& dimensions,
                   cc::TextHAlignment h) {
    return Label::createWithSystemFont(text, font, size, dimensions, h);
}

// One-argument form that returns the engine's bool result. The engine setBMFontFilePath follows it
// in the binding for calls with more arguments.
bool bmFontPath1(Label* label, const std::string& file) { return label->setBMFontFilePath(file); }

// With no arguments, the colour, the offset and any later parameters all keep the engine's
// defaults.
void shadow0(Label* label) { label->enableShadow(); }
// Colour only; the offset and later parameters keep the engine's defaults.
void shadow1(Label* label, const cc::Color4B& color) { label->enableShadow(color); }
// Colour and offset. Label::enableShadow, listed after shadow2 in the binding, covers the
// remaining parameters.
void shadow2(Label* label, const cc::Color4B& color, const cc::Size& offset) { label->enableShadow(color, offset); }

// Colour-only form for enableOutline. The engine method follows it in the binding for the full
// parameter list.
void outline1(Label* label, const cc::Color4B& color) { label->enableOutline(color); }

}  // namespace

// ---------------------------------------------------------------------------
// cc.Label
// ---------------------------------------------------------------------------

CC_BINDING(Label, Label, isClipMarginEnabled, Member, F<&Label::isClipMarginEnabled>)
CC_BINDING(Label, Label, enableShadow, Member, F<&shadow0>, F<&shadow1>, F<&shadow2>, F<&Label::enableShadow>)
CC_BINDING(Label, Label, setDimensions, Member, F<&Label::setDimensions>)
CC_BINDING(Label, Label, getString, Member, F<&Label::getString>)
CC_BINDING(Label, Label, getHeight, Member, F<&Label::getHeight>)
CC_BINDING(Label, Label, disableEffect, Member, F<&Label::disableEffect>)
CC_BINDING(Label, Label, setTTFConfig, Member, F<&Label::setTTFConfig>)
CC_BINDING(Label, Label, getTextColor, Member, F<&Label::getTextColor>)
CC_BINDING(Label, Label, setWidth, Member, F<&Label::setWidth>)
CC_BINDING(Label, Label, getMaxLineWidth, Member, F<&Label::getMaxLineWidth>)
CC_BINDING(Label, Label, getHorizontalAlignment, Member, F<&Label::getHorizontalAlignment>)
CC_BINDING(Label, Label, setClipMarginEnabled, Member, F<&Label::setClipMarginEnabled>)
CC_BINDING(Label, Label, setString, Member, F<&Label::setString>)
CC_BINDING(Label, Label, setSystemFontName, Member, F<&Label::setSystemFontName>)
CC_BINDING(Label, Label, setBMFontFilePath, Member, F<&bmFontPath1>, F<&Label::setBMFontFilePath>)
CC_BINDING(Label, Label, getFontAtlas, Member, F<&Label::getFontAtlas>)
CC_BINDING(Label, Label, setLineHeight, Member, F<&Label::setLineHeight>)
CC_BINDING(Label, Label, setSystemFontSize, Member, F<&Label::setSystemFontSize>)
CC_BINDING(Label, Label, updateContent, Member, F<&Label::updateContent>)
CC_BINDING(Label, Label, getStringLength, Member, F<&Label::getStringLength>)
CC_BINDING(Label, Label, setLineBreakWithoutSpace, Member, F<&Label::setLineBreakWithoutSpace>)
CC_BINDING(Label, Label, getStringNumLines, Member, F<&Label::getStringNumLines>)
CC_BINDING(Label, Label, enableOutline, Member, F<&outline1>, F<&Label::enableOutline>)
CC_BINDING(Label, Label, getAdditionalKerning, Member, F<&Label::getAdditionalKerning>)
CC_BINDING(Label, Label, setCharMap, MemberOverloaded,
           F<sig<bool(cc::Texture2D*, int, int, int)>(&Label::setCharMap)>,
           F<sig<bool(const std::string&, int, int, int)>(&Label::setCharMap)>,
           F<sig<bool(const std::string&)>(&Label::setCharMap)>)
CC_BINDING(Label, Label, getDimensions, Member, F<&Label::getDimensions>)
CC_BINDING(Label, Label, setMaxLineWidth, Member, F<&Label::setMaxLineWidth>)
CC_BINDING(Label, Label, getSystemFontName, Member, F<&Label::getSystemFontName>)
CC_BINDING(Label, Label, setVerticalAlignment, Member, F<&Label::setVerticalAlignment>)
CC_BINDING(Label, Label, getLineHeight, Member, F<&Label::getLineHeight>)
CC_BINDING(Label, Label, getTTFConfig, Member, F<&Label::getTTFConfig>)
CC_BINDING(Label, Label, getVerticalAlignment, Member, F<&Label::getVerticalAlignment>)
CC_BINDING(Label, Label, setTextColor, Member, F<&Label::setTextColor>)
CC_BINDING(Label, Label, setHeight, Member, F<&Label::setHeight>)
CC_BINDING(Label, Label, getWidth, Member, F<&Label::getWidth>)
CC_BINDING(Label, Label, enableGlow, Member, F<&Label::enableGlow>)
CC_BINDING(Label, Label, getLetter, Member, F<&Label::getLetter>)
CC_BINDING(Label, Label, setAdditionalKerning, Member, F<&Label::setAdditionalKerning>)
CC_BINDING(Label, Label, getSystemFontSize, Member, F<&Label::getSystemFontSize>)
CC_BINDING(Label, Label, getTextAlignment, Member, F<&Label::getTextAlignment>)
CC_BINDING(Label, Label, getBMFontFilePath, Member, F<&Label::getBMFontFilePath>)
CC_BINDING(Label, Label, setHorizontalAlignment, Member, F<&Label::setHorizontalAlignment>)
CC_BINDING(Label, Label, setAlignment, MemberOverloaded,
           F<sig<void(cc::TextHAlignment, cc::TextVAlignment)>(&Label::setAlignment)>,
           F<sig<void(cc::TextHAlignment)>(&Label::setAlignment)>)
CC_BINDING(Label, Label, requestSystemFontRefresh, Member, F<&Label::requestSystemFontRefresh>)
CC_BINDING(Label, Label, createWithBMFont, Static, F<&bmFont2>, F<&bmFont3>, F<&bmFont4>,
           F<&Label::createWithBMFont>)
CC_BINDING(Label, Label, create, Static, F<&Label::create>)
CC_BINDING(Label, Label, createWithCharMap, StaticOverloaded,
           F<sig<Label*(cc::Texture2D*, int, int, int)>(&Label::createWithCharMap)>,
           F<sig<Label*(const std::string&, int, int, int)>(&Label::createWithCharMap)>,
           F<sig<Label*(const std::string&)>(&Label::createWithCharMap)>)
CC_BINDING(Label, Label, createWithSystemFont, Static, F<&systemFont3>, F<&systemFont4>, F<&systemFont5>,
           F<&Label::createWithSystemFont>)

int lua_cc_Label_register(lua_State* L) {
    // Label is registered under cc.SpriteBatchNode, and its list mixes members with four statics
    // at the end: createWithBMFont, create, createWithCharMap and createWithSystemFont. setCharMap
    // and createWithCharMap share a shape: a Texture2D pointer or a file name followed by three
    // ints, which have the same count and differ only by the first argument's type, plus a
    // one-string form. setAlignment takes a horizontal and a vertical alignment, or only a
    // horizontal one. Each CC_LINE here has its CC_BINDING above under the same class and method
    // names.
    return binding::register_class<Label>(
        L, "Label", "cc.SpriteBatchNode",
        {
            CC_LINE(Label, isClipMarginEnabled),    CC_LINE(Label, enableShadow),
            CC_LINE(Label, setDimensions),          CC_LINE(Label, getString),
            CC_LINE(Label, getHeight),              CC_LINE(Label, disableEffect),
            CC_LINE(Label, setTTFConfig),           CC_LINE(Label, getTextColor),
            CC_LINE(Label, setWidth),               CC_LINE(Label, getMaxLineWidth),
            CC_LINE(Label, getHorizontalAlignment), CC_LINE(Label, setClipMarginEnabled),
            CC_LINE(Label, setString),              CC_LINE(Label, setSystemFontName),
            CC_LINE(Label, setBMFontFilePath),      CC_LINE(Label, getFontAtlas),
            CC_LINE(Label, setLineHeight),          CC_LINE(Label, setSystemFontSize),
            CC_LINE(Label, updateContent),          CC_LINE(Label, getStringLength),
            CC_LINE(Label, setLineBreakWithoutSpace), CC_LINE(Label, getStringNumLines),
            CC_LINE(Label, enableOutline),          CC_LINE(Label, getAdditionalKerning),
            CC_LINE(Label, setCharMap),             CC_LINE(Label, getDimensions),
            CC_LINE(Label, setMaxLineWidth),        CC_LINE(Label, getSystemFontName),
            CC_LINE(Label, setVerticalAlignment),   CC_LINE(Label, getLineHeight),
            CC_LINE(Label, getTTFConfig),           CC_LINE(Label, getVerticalAlignment),
            CC_LINE(Label, setTextColor),           CC_LINE(Label, setHeight),
            CC_LINE(Label, getWidth),               CC_LINE(Label, enableGlow),
            CC_LINE(Label, getLetter),              CC_LINE(Label, setAdditionalKerning),
            CC_LINE(Label, getSystemFontSize),      CC_LINE(Label, getTextAlignment),
            CC_LINE(Label, getBMFontFilePath),      CC_LINE(Label, setHorizontalAlignment),
            CC_LINE(Label, setAlignment),           CC_LINE(Label, requestSystemFontRefresh),
            CC_LINE(Label, createWithBMFont),       CC_LINE(Label, create),
            CC_LINE(Label, createWithCharMap),      CC_LINE(Label, createWithSystemFont),
        });
}

// ---------------------------------------------------------------------------
// cc.LabelAtlas
// ---------------------------------------------------------------------------

CC_BINDING(LabelAtlas, LabelAtlas, setString, Member, F<&LabelAtlas::setString>)
CC_BINDING(LabelAtlas, LabelAtlas, initWithString, MemberOverloaded,
           F<sig<bool(const std::string&, const std::string&)>(&LabelAtlas::initWithString)>,
           F<sig<bool(const std::string&, const std::string&, int, int, int)>(&LabelAtlas::initWithString)>,
           F<sig<bool(const std::string&, cc::Texture2D*, int, int, int)>(&LabelAtlas::initWithString)>)
CC_BINDING(LabelAtlas, LabelAtlas, updateAtlasValues, Member, F<&LabelAtlas::updateAtlasValues>)
CC_BINDING(LabelAtlas, LabelAtlas, getString, Member, F<&LabelAtlas::getString>)
// Entered as "_create"; its messages name the engine creator "create".
CC_BINDING(LabelAtlas, LabelAtlas, create, StaticOverloaded,
           F<sig<LabelAtlas*(const std::string&, const std::string&, int, int, int)>(&LabelAtlas::create)>,
           F<sig<LabelAtlas*()>(&LabelAtlas::create)>,
           F<sig<LabelAtlas*(const std::string&, const std::string&)>(&LabelAtlas::create)>)

int lua_cc_LabelAtlas_register(lua_State* L) {
    // initWithString has three forms: two strings; two strings with three ints; and a string with
    // a Texture2D pointer and three ints. The last two share a count and differ by the second
    // argument's type. create offers five arguments, none, or two strings. Its entry is built by
    // calling line_LabelAtlas_create with the Lua name, while the other four entries come from
    // CC_LINE.
    return binding::register_class<LabelAtlas>(L, "LabelAtlas", "cc.AtlasNode",
                                               {
                                                   CC_LINE(LabelAtlas, setString),
                                                   CC_LINE(LabelAtlas, initWithString),
                                                   CC_LINE(LabelAtlas, updateAtlasValues),
                                                   CC_LINE(LabelAtlas, getString),
                                                   line_LabelAtlas_create("_create"),
                                               });
}

// ---------------------------------------------------------------------------
// cc.AtlasNode
// ---------------------------------------------------------------------------

CC_BINDING(AtlasNode, AtlasNode, updateAtlasValues, Member, F<&AtlasNode::updateAtlasValues>)
CC_BINDING(AtlasNode, AtlasNode, getTexture, Member, F<&AtlasNode::getTexture>)
CC_BINDING(AtlasNode, AtlasNode, setTextureAtlas, Member, F<&AtlasNode::setTextureAtlas>)
CC_BINDING(AtlasNode, AtlasNode, getTextureAtlas, Member, F<&AtlasNode::getTextureAtlas>)
CC_BINDING(AtlasNode, AtlasNode, getQuadsToDraw, Member, F<&AtlasNode::getQuadsToDraw>)
CC_BINDING(AtlasNode, AtlasNode, setTexture, Member, F<&AtlasNode::setTexture>)
CC_BINDING(AtlasNode, AtlasNode, setQuadsToDraw, Member, F<&AtlasNode::setQuadsToDraw>)
CC_BINDING(AtlasNode, AtlasNode, create, Static,
           F<sig<AtlasNode*(const std::string&, int, int, int)>(&AtlasNode::create)>)

int lua_cc_AtlasNode_register(lua_State* L) {
    // AtlasNode is registered under cc.Node. Its create is a plain Static with one form, and sig
    // picks the (const std::string&, int, int, int) signature of AtlasNode::create as the one form
    // bound.
    return binding::register_class<AtlasNode>(L, "AtlasNode", "cc.Node",
                                              {
                                                  CC_LINE(AtlasNode, updateAtlasValues),
                                                  CC_LINE(AtlasNode, getTexture),
                                                  CC_LINE(AtlasNode, setTextureAtlas),
                                                  CC_LINE(AtlasNode, getTextureAtlas),
                                                  CC_LINE(AtlasNode, getQuadsToDraw),
                                                  CC_LINE(AtlasNode, setTexture),
                                                  CC_LINE(AtlasNode, setQuadsToDraw),
                                                  CC_LINE(AtlasNode, create),
                                              });
}
