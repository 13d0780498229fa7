// Module "cc": the bindings of the sprites, sprite batch nodes, sprite frames
// and the sprite frame cache.
#include "2d/Sprite.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;
using cc::Rect;
using cc::Size;
using cc::Sprite;
using cc::SpriteBatchNode;
using cc::SpriteFrame;
using cc::SpriteFrameCache;
using cc::Texture2D;
using cc::Vec2;

namespace {

// The forms that fill default arguments.
Sprite* spriteWithTextureRect(Texture2D* texture, const Rect& rect) {
    // Supplies false for the bool third parameter, so a call here is the same as
    // createWithTexture(texture, rect, false). It is the first of three forms in the
    // createWithTexture binding below, next to the full (texture, rect, bool) overload and the
    // texture-only overload.
    return Sprite::createWithTexture(texture, rect, false);
}
// Calls the engine's one-argument setTextureRect with the rect alone. The setTextureRect binding
// lists it after the three-argument (rect, bool, size) overload, so that binding carries both a
// short form and a full form.
void spriteSetTextureRect(Sprite* s, const Rect& rect) { s->setTextureRect(rect); }
// Gives SpriteBatchNode::create a one-argument form that takes only the file name.
SpriteBatchNode* batchWithFile(const std::string& file) {
    // Fills the capacity with SpriteBatchNode::DEFAULT_CAPACITY. A script that needs another
    // capacity uses the two-argument (file, ssize_t) form bound next to this one in create.
    return SpriteBatchNode::create(file, SpriteBatchNode::DEFAULT_CAPACITY);
}
// Gives SpriteBatchNode::createWithTexture a one-argument form that takes only the texture.
SpriteBatchNode* batchWithTexture(Texture2D* texture) {
    // Passes SpriteBatchNode::DEFAULT_CAPACITY as the capacity, the same default that
    // batchWithFile uses, so both creation paths start from one value. The createWithTexture
    // binding lists the engine function itself beside this wrapper for callers that give a
    // capacity.
    return SpriteBatchNode::createWithTexture(texture, SpriteBatchNode::DEFAULT_CAPACITY);
}

}  // namespace

// ---------------------------------------------------------------- cc.Sprite

CC_BINDING(Sprite, Sprite, setSpriteFrame, MemberOverloaded,
           F<sig<void(SpriteFrame*)>(&Sprite::setSpriteFrame)>,
           F<sig<void(const std::string&)>(&Sprite::setSpriteFrame)>)
CC_BINDING(Sprite, Sprite, setTexture, MemberOverloaded, F<sig<void(Texture2D*)>(&Sprite::setTexture)>,
           F<sig<void(const std::string&)>(&Sprite::setTexture)>)
CC_BINDING(Sprite, Sprite, getTexture, Member, F<&Sprite::getTexture>)
CC_BINDING(Sprite, Sprite, setFlippedY, Member, F<&Sprite::setFlippedY>)
CC_BINDING(Sprite, Sprite, setFlippedX, Member, F<&Sprite::setFlippedX>)
CC_BINDING(Sprite, Sprite, getBatchNode, Member, F<&Sprite::getBatchNode>)
CC_BINDING(Sprite, Sprite, getOffsetPosition, Member, F<&Sprite::getOffsetPosition>)
CC_BINDING(Sprite, Sprite, removeAllChildrenWithCleanup, Member, F<&Sprite::removeAllChildrenWithCleanup>)
CC_BINDING(Sprite, Sprite, updateTransform, Member, F<&Sprite::updateTransform>)
CC_BINDING(Sprite, Sprite, setTextureRect, MemberOverloaded,
           F<sig<void(const Rect&, bool, const Size&)>(&Sprite::setTextureRect)>, F<&spriteSetTextureRect>)
CC_BINDING(Sprite, Sprite, isFrameDisplayed, Member, F<&Sprite::isFrameDisplayed>)
CC_BINDING(Sprite, Sprite, getAtlasIndex, Member, F<&Sprite::getAtlasIndex>)
CC_BINDING(Sprite, Sprite, setBatchNode, Member, F<&Sprite::setBatchNode>)
CC_BINDING(Sprite, Sprite, setDisplayFrameWithAnimationName, Member, F<&Sprite::setDisplayFrameWithAnimationName>)
CC_BINDING(Sprite, Sprite, setTextureAtlas, Member, F<&Sprite::setTextureAtlas>)
CC_BINDING(Sprite, Sprite, getSpriteFrame, Member, F<&Sprite::getSpriteFrame>)
CC_BINDING(Sprite, Sprite, isDirty, Member, F<&Sprite::isDirty>)
CC_BINDING(Sprite, Sprite, setAtlasIndex, Member, F<&Sprite::setAtlasIndex>)
CC_BINDING(Sprite, Sprite, setDirty, Member, F<&Sprite::setDirty>)
CC_BINDING(Sprite, Sprite, isTextureRectRotated, Member, F<&Sprite::isTextureRectRotated>)
CC_BINDING(Sprite, Sprite, getTextureRect, Member, F<&Sprite::getTextureRect>)
CC_BINDING(Sprite, Sprite, getTextureAtlas, Member, F<&Sprite::getTextureAtlas>)
CC_BINDING(Sprite, Sprite, isFlippedX, Member, F<&Sprite::isFlippedX>)
CC_BINDING(Sprite, Sprite, isFlippedY, Member, F<&Sprite::isFlippedY>)
CC_BINDING(Sprite, Sprite, setVertexRect, Member, F<&Sprite::setVertexRect>)
CC_BINDING(Sprite, Sprite, create, StaticOverloaded, F<sig<Sprite*(const std::string&)>(&Sprite::create)>,
           F<sig<Sprite*()>(&Sprite::create)>, F<sig<Sprite*(const std::string&, const Rect&)>(&Sprite::create)>)
CC_BINDING(Sprite, Sprite, createWithTexture, StaticOverloaded, F<&spriteWithTextureRect>,
           F<sig<Sprite*(Texture2D*, const Rect&, bool)>(&Sprite::createWithTexture)>,
           F<sig<Sprite*(Texture2D*)>(&Sprite::createWithTexture)>)
CC_BINDING(Sprite, Sprite, createWithSpriteFrameName, Static, F<&Sprite::createWithSpriteFrameName>)
CC_BINDING(Sprite, Sprite, createWithSpriteFrame, Static, F<&Sprite::createWithSpriteFrame>)

int lua_cc_Sprite_register(lua_State* L) {
    // Registers Sprite under the Lua name Sprite with cc.Node as its parent name. There is no
    // "new" entry, so sprites come from the four static bindings create, createWithTexture,
    // createWithSpriteFrameName and createWithSpriteFrame. The create binding holds three forms: a
    // file name, no argument, and a file name with a Rect. setSpriteFrame and setTexture each take
    // either an object or a string, and each form is fixed to one engine overload by its sig<>
    // type.
    return binding::register_class<Sprite>(
        L, "Sprite", "cc.Node",
        {
            CC_LINE(Sprite, setSpriteFrame),     CC_LINE(Sprite, setTexture),
            CC_LINE(Sprite, getTexture),         CC_LINE(Sprite, setFlippedY),
            CC_LINE(Sprite, setFlippedX),        CC_LINE(Sprite, getBatchNode),
            CC_LINE(Sprite, getOffsetPosition),  CC_LINE(Sprite, removeAllChildrenWithCleanup),
            CC_LINE(Sprite, updateTransform),    CC_LINE(Sprite, setTextureRect),
            CC_LINE(Sprite, isFrameDisplayed),   CC_LINE(Sprite, getAtlasIndex),
            CC_LINE(Sprite, setBatchNode),       CC_LINE(Sprite, setDisplayFrameWithAnimationName),
            CC_LINE(Sprite, setTextureAtlas),    CC_LINE(Sprite, getSpriteFrame),
            CC_LINE(Sprite, isDirty),            CC_LINE(Sprite, setAtlasIndex),
            CC_LINE(Sprite, setDirty),           CC_LINE(Sprite, isTextureRectRotated),
            CC_LINE(Sprite, getTextureRect),     CC_LINE(Sprite, getTextureAtlas),
            CC_LINE(Sprite, isFlippedX),         CC_LINE(Sprite, isFlippedY),
            CC_LINE(Sprite, setVertexRect),      CC_LINE(Sprite, create),
            CC_LINE(Sprite, createWithTexture),  CC_LINE(Sprite, createWithSpriteFrameName),
            CC_LINE(Sprite, createWithSpriteFrame),
        });
}

// ---------------------------------------------------------------- cc.SpriteBatchNode

CC_BINDING(SpriteBatchNode, SpriteBatchNode, appendChild, Member, F<&SpriteBatchNode::appendChild>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, addSpriteWithoutQuad, Member, F<&SpriteBatchNode::addSpriteWithoutQuad>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, reorderBatch, Member, F<&SpriteBatchNode::reorderBatch>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, removeAllChildrenWithCleanup, Member,
           F<&SpriteBatchNode::removeAllChildrenWithCleanup>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, lowestAtlasIndexInChild, Member,
           F<&SpriteBatchNode::lowestAtlasIndexInChild>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, atlasIndexForChild, Member, F<&SpriteBatchNode::atlasIndexForChild>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, setTextureAtlas, Member, F<&SpriteBatchNode::setTextureAtlas>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, getTexture, Member, F<&SpriteBatchNode::getTexture>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, increaseAtlasCapacity, Member, F<&SpriteBatchNode::increaseAtlasCapacity>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, getTextureAtlas, Member, F<&SpriteBatchNode::getTextureAtlas>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, insertQuadFromSprite, Member, F<&SpriteBatchNode::insertQuadFromSprite>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, setTexture, Member, F<&SpriteBatchNode::setTexture>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, rebuildIndexInOrder, Member, F<&SpriteBatchNode::rebuildIndexInOrder>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, highestAtlasIndexInChild, Member,
           F<&SpriteBatchNode::highestAtlasIndexInChild>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, removeChildAtIndex, Member, F<&SpriteBatchNode::removeChildAtIndex>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, removeSpriteFromAtlas, Member, F<&SpriteBatchNode::removeSpriteFromAtlas>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, create, Static, F<&batchWithFile>,
           F<sig<SpriteBatchNode*(const std::string&, ssize_t)>(&SpriteBatchNode::create)>)
CC_BINDING(SpriteBatchNode, SpriteBatchNode, createWithTexture, Static, F<&batchWithTexture>,
           F<&SpriteBatchNode::createWithTexture>)

int lua_cc_SpriteBatchNode_register(lua_State* L) {
    // Registers SpriteBatchNode with parent name cc.Node, with one CC_LINE for each binding above.
    // The two creation entries, create and createWithTexture, each carry a default-capacity
    // wrapper from above and the engine function that takes the capacity. As with Sprite, there is
    // no "new" entry.
    return binding::register_class<SpriteBatchNode>(
        L, "SpriteBatchNode", "cc.Node",
        {
            CC_LINE(SpriteBatchNode, appendChild),
            CC_LINE(SpriteBatchNode, addSpriteWithoutQuad),
            CC_LINE(SpriteBatchNode, reorderBatch),
            CC_LINE(SpriteBatchNode, removeAllChildrenWithCleanup),
            CC_LINE(SpriteBatchNode, lowestAtlasIndexInChild),
            CC_LINE(SpriteBatchNode, atlasIndexForChild),
            CC_LINE(SpriteBatchNode, setTextureAtlas),
            CC_LINE(SpriteBatchNode, getTexture),
            CC_LINE(SpriteBatchNode, increaseAtlasCapacity),
            CC_LINE(SpriteBatchNode, getTextureAtlas),
            CC_LINE(SpriteBatchNode, insertQuadFromSprite),
            CC_LINE(SpriteBatchNode, setTexture),
            CC_LINE(SpriteBatchNode, rebuildIndexInOrder),
            CC_LINE(SpriteBatchNode, highestAtlasIndexInChild),
            CC_LINE(SpriteBatchNode, removeChildAtIndex),
            CC_LINE(SpriteBatchNode, removeSpriteFromAtlas),
            CC_LINE(SpriteBatchNode, create),
            CC_LINE(SpriteBatchNode, createWithTexture),
        });
}

// ---------------------------------------------------------------- cc.SpriteFrame

CC_BINDING(SpriteFrame, SpriteFrame, clone, Member, F<&SpriteFrame::clone>)
CC_BINDING(SpriteFrame, SpriteFrame, setRotated, Member, F<&SpriteFrame::setRotated>)
CC_BINDING(SpriteFrame, SpriteFrame, setTexture, Member, F<&SpriteFrame::setTexture>)
CC_BINDING(SpriteFrame, SpriteFrame, getOffset, Member, F<&SpriteFrame::getOffset>)
CC_BINDING(SpriteFrame, SpriteFrame, setRectInPixels, Member, F<&SpriteFrame::setRectInPixels>)
CC_BINDING(SpriteFrame, SpriteFrame, getTexture, Member, F<&SpriteFrame::getTexture>)
CC_BINDING(SpriteFrame, SpriteFrame, getRect, Member, F<&SpriteFrame::getRect>)
CC_BINDING(SpriteFrame, SpriteFrame, setOffsetInPixels, Member, F<&SpriteFrame::setOffsetInPixels>)
CC_BINDING(SpriteFrame, SpriteFrame, getRectInPixels, Member, F<&SpriteFrame::getRectInPixels>)
CC_BINDING(SpriteFrame, SpriteFrame, setOriginalSize, Member, F<&SpriteFrame::setOriginalSize>)
CC_BINDING(SpriteFrame, SpriteFrame, getOriginalSizeInPixels, Member, F<&SpriteFrame::getOriginalSizeInPixels>)
CC_BINDING(SpriteFrame, SpriteFrame, setOriginalSizeInPixels, Member, F<&SpriteFrame::setOriginalSizeInPixels>)
CC_BINDING(SpriteFrame, SpriteFrame, setOffset, Member, F<&SpriteFrame::setOffset>)
CC_BINDING(SpriteFrame, SpriteFrame, isRotated, Member, F<&SpriteFrame::isRotated>)
CC_BINDING(SpriteFrame, SpriteFrame, setRect, Member, F<&SpriteFrame::setRect>)
CC_BINDING(SpriteFrame, SpriteFrame, getOffsetInPixels, Member, F<&SpriteFrame::getOffsetInPixels>)
CC_BINDING(SpriteFrame, SpriteFrame, getOriginalSize, Member, F<&SpriteFrame::getOriginalSize>)
CC_BINDING(SpriteFrame, SpriteFrame, create, StaticOverloaded,
           F<sig<SpriteFrame*(const std::string&, const Rect&, bool, const Vec2&, const Size&)>(&SpriteFrame::create)>,
           F<sig<SpriteFrame*(const std::string&, const Rect&)>(&SpriteFrame::create)>)
CC_BINDING(SpriteFrame, SpriteFrame, createWithTexture, StaticOverloaded,
           F<sig<SpriteFrame*(Texture2D*, const Rect&, bool, const Vec2&, const Size&)>(
               &SpriteFrame::createWithTexture)>,
           F<sig<SpriteFrame*(Texture2D*, const Rect&)>(&SpriteFrame::createWithTexture)>)

int lua_cc_SpriteFrame_register(lua_State* L) {
    // Registers SpriteFrame with parent name cc.Ref and no "new" entry, so frames come from clone,
    // create or createWithTexture. Both create and createWithTexture carry a full form taking
    // (source, Rect, bool, Vec2, Size) and a short form taking (source, Rect). The source is a
    // file name string for create and a Texture2D pointer for createWithTexture. Several getters
    // and setters come in pairs with an InPixels variant, such as getRect and getRectInPixels, and
    // each is bound as a separate entry.
    return binding::register_class<SpriteFrame>(
        L, "SpriteFrame", "cc.Ref",
        {
            CC_LINE(SpriteFrame, clone),
            CC_LINE(SpriteFrame, setRotated),
            CC_LINE(SpriteFrame, setTexture),
            CC_LINE(SpriteFrame, getOffset),
            CC_LINE(SpriteFrame, setRectInPixels),
            CC_LINE(SpriteFrame, getTexture),
            CC_LINE(SpriteFrame, getRect),
            CC_LINE(SpriteFrame, setOffsetInPixels),
            CC_LINE(SpriteFrame, getRectInPixels),
            CC_LINE(SpriteFrame, setOriginalSize),
            CC_LINE(SpriteFrame, getOriginalSizeInPixels),
            CC_LINE(SpriteFrame, setOriginalSizeInPixels),
            CC_LINE(SpriteFrame, setOffset),
            CC_LINE(SpriteFrame, isRotated),
            CC_LINE(SpriteFrame, setRect),
            CC_LINE(SpriteFrame, getOffsetInPixels),
            CC_LINE(SpriteFrame, getOriginalSize),
            CC_LINE(SpriteFrame, create),
            CC_LINE(SpriteFrame, createWithTexture),
        });
}

// ---------------------------------------------------------------- cc.SpriteFrameCache

CC_BINDING(SpriteFrameCache, SpriteFrameCache, addSpriteFramesWithFileContent, Member,
           F<&SpriteFrameCache::addSpriteFramesWithFileContent>)
// Lua name "addSpriteFrames"; its messages name the engine method.
CC_BINDING(SpriteFrameCache, SpriteFrameCache, addSpriteFramesWithFile, MemberOverloaded,
           F<sig<void(const std::string&)>(&SpriteFrameCache::addSpriteFramesWithFile)>,
           F<sig<void(const std::string&, const std::string&)>(&SpriteFrameCache::addSpriteFramesWithFile)>,
           F<sig<void(const std::string&, Texture2D*)>(&SpriteFrameCache::addSpriteFramesWithFile)>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, addSpriteFrame, Member, F<&SpriteFrameCache::addSpriteFrame>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, removeUnusedSpriteFrames, Member,
           F<&SpriteFrameCache::removeUnusedSpriteFrames>)
// Lua name "getSpriteFrame"; its messages name the engine method.
CC_BINDING(SpriteFrameCache, SpriteFrameCache, getSpriteFrameByName, Member,
           F<&SpriteFrameCache::getSpriteFrameByName>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, removeSpriteFramesFromFile, Member,
           F<&SpriteFrameCache::removeSpriteFramesFromFile>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, init, Member, F<&SpriteFrameCache::init>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, removeSpriteFrames, Member, F<&SpriteFrameCache::removeSpriteFrames>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, removeSpriteFramesFromTexture, Member,
           F<&SpriteFrameCache::removeSpriteFramesFromTexture>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, removeSpriteFramesFromFileContent, Member,
           F<&SpriteFrameCache::removeSpriteFramesFromFileContent>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, removeSpriteFrameByName, Member,
           F<&SpriteFrameCache::removeSpriteFrameByName>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, destroyInstance, Static, F<&SpriteFrameCache::destroyInstance>)
CC_BINDING(SpriteFrameCache, SpriteFrameCache, getInstance, Static, F<&SpriteFrameCache::getInstance>)

int lua_cc_SpriteFrameCache_register(lua_State* L) {
    // Registers SpriteFrameCache with parent name cc.Ref. Two entries are built with line_ helpers
    // that are called with a name string, while all other entries use CC_LINE with their engine
    // names. The addSpriteFrames entry carries three forms: a file name alone, a file name with a
    // second string, and a file name with a Texture2D pointer. Each removal entry, from
    // removeSpriteFrames through removeSpriteFrameByName, has a single form. There is no "new"
    // entry, and instance access goes through the static getInstance and destroyInstance.
    return binding::register_class<SpriteFrameCache>(
        L, "SpriteFrameCache", "cc.Ref",
        {
            CC_LINE(SpriteFrameCache, addSpriteFramesWithFileContent),
            line_SpriteFrameCache_addSpriteFramesWithFile("addSpriteFrames"),
            CC_LINE(SpriteFrameCache, addSpriteFrame),
            CC_LINE(SpriteFrameCache, removeUnusedSpriteFrames),
            line_SpriteFrameCache_getSpriteFrameByName("getSpriteFrame"),
            CC_LINE(SpriteFrameCache, removeSpriteFramesFromFile),
            CC_LINE(SpriteFrameCache, init),
            CC_LINE(SpriteFrameCache, removeSpriteFrames),
            CC_LINE(SpriteFrameCache, removeSpriteFramesFromTexture),
            CC_LINE(SpriteFrameCache, removeSpriteFramesFromFileContent),
            CC_LINE(SpriteFrameCache, removeSpriteFrameByName),
            CC_LINE(SpriteFrameCache, destroyInstance),
            CC_LINE(SpriteFrameCache, getInstance),
        });
}
