// Module "cc": the bindings of the sprites, sprite batch nodes, sprite frames
// and the sprite frame cache.
#include "2d/Sprite.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

#include "bindings/cc/lua_cc_module.h"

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
    // Serves createWithTexture(texture, rect) from Lua, filling the engine's third bool argument
    // with false.
    return Sprite::createWithTexture(texture, rect, false);
}
// The one-argument setTextureRect(rect), listed after the (rect, bool, size) form. It forwards to
// the engine's overload that takes only a rectangle.
void spriteSetTextureRect(Sprite* s, const Rect& rect) { s->setTextureRect(rect); }
SpriteBatchNode* batchWithFile(const std::string& file) {
    // create(file) from Lua gets SpriteBatchNode::DEFAULT_CAPACITY. The binding also lists the
    // two-argument (file, capacity) form, so a script can give its own capacity.
    return SpriteBatchNode::create(file, SpriteBatchNode::DEFAULT_CAPACITY);
}
SpriteBatchNode* batchWithTexture(Texture2D* texture) {
    // createWithTexture(texture) likewise gets DEFAULT_CAPACITY, next to the engine's own
    // createWithTexture in the same binding.
    return SpriteBatchNode::createWithTexture(texture, SpriteBatchNode::DEFAULT_CAPACITY);
}

}  // namespace

// ---------------------------------------------------------------- cc.Sprite

BIND(Sprite, setSpriteFrame, MemberOverloaded, F<sig<void(SpriteFrame*)>(&Sprite::setSpriteFrame)>,
     F<sig<void(const std::string&)>(&Sprite::setSpriteFrame)>)
BIND(Sprite, setTexture, MemberOverloaded, F<sig<void(Texture2D*)>(&Sprite::setTexture)>,
     F<sig<void(const std::string&)>(&Sprite::setTexture)>)
BIND(Sprite, getTexture, Member, F<&Sprite::getTexture>)
BIND(Sprite, setFlippedY, Member, F<&Sprite::setFlippedY>)
BIND(Sprite, setFlippedX, Member, F<&Sprite::setFlippedX>)
BIND(Sprite, getBatchNode, Member, F<&Sprite::getBatchNode>)
BIND(Sprite, getOffsetPosition, Member, F<&Sprite::getOffsetPosition>)
BIND(Sprite, removeAllChildrenWithCleanup, Member, F<&Sprite::removeAllChildrenWithCleanup>)
BIND(Sprite, updateTransform, Member, F<&Sprite::updateTransform>)
BIND(Sprite, setTextureRect, MemberOverloaded, F<sig<void(const Rect&, bool, const Size&)>(&Sprite::setTextureRect)>,
     F<&spriteSetTextureRect>)
BIND(Sprite, isFrameDisplayed, Member, F<&Sprite::isFrameDisplayed>)
BIND(Sprite, getAtlasIndex, Member, F<&Sprite::getAtlasIndex>)
BIND(Sprite, setBatchNode, Member, F<&Sprite::setBatchNode>)
BIND(Sprite, setDisplayFrameWithAnimationName, Member, F<&Sprite::setDisplayFrameWithAnimationName>)
BIND(Sprite, setTextureAtlas, Member, F<&Sprite::setTextureAtlas>)
BIND(Sprite, getSpriteFrame, Member, F<&Sprite::getSpriteFrame>)
BIND(Sprite, isDirty, Member, F<&Sprite::isDirty>)
BIND(Sprite, setAtlasIndex, Member, F<&Sprite::setAtlasIndex>)
BIND(Sprite, setDirty, Member, F<&Sprite::setDirty>)
BIND(Sprite, isTextureRectRotated, Member, F<&Sprite::isTextureRectRotated>)
BIND(Sprite, getTextureRect, Member, F<&Sprite::getTextureRect>)
BIND(Sprite, getTextureAtlas, Member, F<&Sprite::getTextureAtlas>)
BIND(Sprite, isFlippedX, Member, F<&Sprite::isFlippedX>)
BIND(Sprite, isFlippedY, Member, F<&Sprite::isFlippedY>)
BIND(Sprite, setVertexRect, Member, F<&Sprite::setVertexRect>)
BIND(Sprite, create, StaticOverloaded, F<sig<Sprite*(const std::string&)>(&Sprite::create)>,
     F<sig<Sprite*()>(&Sprite::create)>, F<sig<Sprite*(const std::string&, const Rect&)>(&Sprite::create)>)
BIND(Sprite, createWithTexture, StaticOverloaded, F<&spriteWithTextureRect>,
     F<sig<Sprite*(Texture2D*, const Rect&, bool)>(&Sprite::createWithTexture)>,
     F<sig<Sprite*(Texture2D*)>(&Sprite::createWithTexture)>)
BIND(Sprite, createWithSpriteFrameName, Static, F<&Sprite::createWithSpriteFrameName>)
BIND(Sprite, createWithSpriteFrame, Static, F<&Sprite::createWithSpriteFrame>)

// ---------------------------------------------------------------- cc.SpriteBatchNode

BIND(SpriteBatchNode, appendChild, Member, F<&SpriteBatchNode::appendChild>)
BIND(SpriteBatchNode, addSpriteWithoutQuad, Member, F<&SpriteBatchNode::addSpriteWithoutQuad>)
BIND(SpriteBatchNode, reorderBatch, Member, F<&SpriteBatchNode::reorderBatch>)
BIND(SpriteBatchNode, removeAllChildrenWithCleanup, Member, F<&SpriteBatchNode::removeAllChildrenWithCleanup>)
BIND(SpriteBatchNode, lowestAtlasIndexInChild, Member, F<&SpriteBatchNode::lowestAtlasIndexInChild>)
BIND(SpriteBatchNode, atlasIndexForChild, Member, F<&SpriteBatchNode::atlasIndexForChild>)
BIND(SpriteBatchNode, setTextureAtlas, Member, F<&SpriteBatchNode::setTextureAtlas>)
BIND(SpriteBatchNode, getTexture, Member, F<&SpriteBatchNode::getTexture>)
BIND(SpriteBatchNode, increaseAtlasCapacity, Member, F<&SpriteBatchNode::increaseAtlasCapacity>)
BIND(SpriteBatchNode, getTextureAtlas, Member, F<&SpriteBatchNode::getTextureAtlas>)
BIND(SpriteBatchNode, insertQuadFromSprite, Member, F<&SpriteBatchNode::insertQuadFromSprite>)
BIND(SpriteBatchNode, setTexture, Member, F<&SpriteBatchNode::setTexture>)
BIND(SpriteBatchNode, rebuildIndexInOrder, Member, F<&SpriteBatchNode::rebuildIndexInOrder>)
BIND(SpriteBatchNode, highestAtlasIndexInChild, Member, F<&SpriteBatchNode::highestAtlasIndexInChild>)
BIND(SpriteBatchNode, removeChildAtIndex, Member, F<&SpriteBatchNode::removeChildAtIndex>)
BIND(SpriteBatchNode, removeSpriteFromAtlas, Member, F<&SpriteBatchNode::removeSpriteFromAtlas>)
BIND(SpriteBatchNode, create, Static, F<&batchWithFile>,
     F<sig<SpriteBatchNode*(const std::string&, ssize_t)>(&SpriteBatchNode::create)>)
BIND(SpriteBatchNode, createWithTexture, Static, F<&batchWithTexture>, F<&SpriteBatchNode::createWithTexture>)

// ---------------------------------------------------------------- cc.SpriteFrame

BIND(SpriteFrame, clone, Member, F<&SpriteFrame::clone>)
BIND(SpriteFrame, setRotated, Member, F<&SpriteFrame::setRotated>)
BIND(SpriteFrame, setTexture, Member, F<&SpriteFrame::setTexture>)
BIND(SpriteFrame, getOffset, Member, F<&SpriteFrame::getOffset>)
BIND(SpriteFrame, setRectInPixels, Member, F<&SpriteFrame::setRectInPixels>)
BIND(SpriteFrame, getTexture, Member, F<&SpriteFrame::getTexture>)
BIND(SpriteFrame, getRect, Member, F<&SpriteFrame::getRect>)
BIND(SpriteFrame, setOffsetInPixels, Member, F<&SpriteFrame::setOffsetInPixels>)
BIND(SpriteFrame, getRectInPixels, Member, F<&SpriteFrame::getRectInPixels>)
BIND(SpriteFrame, setOriginalSize, Member, F<&SpriteFrame::setOriginalSize>)
BIND(SpriteFrame, getOriginalSizeInPixels, Member, F<&SpriteFrame::getOriginalSizeInPixels>)
BIND(SpriteFrame, setOriginalSizeInPixels, Member, F<&SpriteFrame::setOriginalSizeInPixels>)
BIND(SpriteFrame, setOffset, Member, F<&SpriteFrame::setOffset>)
BIND(SpriteFrame, isRotated, Member, F<&SpriteFrame::isRotated>)
BIND(SpriteFrame, setRect, Member, F<&SpriteFrame::setRect>)
BIND(SpriteFrame, getOffsetInPixels, Member, F<&SpriteFrame::getOffsetInPixels>)
BIND(SpriteFrame, getOriginalSize, Member, F<&SpriteFrame::getOriginalSize>)
BIND(SpriteFrame, create, StaticOverloaded,
     F<sig<SpriteFrame*(const std::string&, const Rect&, bool, const Vec2&, const Size&)>(&SpriteFrame::create)>,
     F<sig<SpriteFrame*(const std::string&, const Rect&)>(&SpriteFrame::create)>)
BIND(SpriteFrame, createWithTexture, StaticOverloaded,
     F<sig<SpriteFrame*(Texture2D*, const Rect&, bool, const Vec2&, const Size&)>(&SpriteFrame::createWithTexture)>,
     F<sig<SpriteFrame*(Texture2D*, const Rect&)>(&SpriteFrame::createWithTexture)>)

// ---------------------------------------------------------------- cc.SpriteFrameCache

// Lua name "addSpriteFrames"; its messages name the engine method.
// Lua name "getSpriteFrame"; its messages name the engine method.

BIND(SpriteFrameCache, addSpriteFramesWithFileContent, Member, F<&SpriteFrameCache::addSpriteFramesWithFileContent>)
BIND_AS(SpriteFrameCache, addSpriteFramesWithFile, "addSpriteFrames", MemberOverloaded,
        F<sig<void(const std::string&)>(&SpriteFrameCache::addSpriteFramesWithFile)>,
        F<sig<void(const std::string&, const std::string&)>(&SpriteFrameCache::addSpriteFramesWithFile)>,
        F<sig<void(const std::string&, Texture2D*)>(&SpriteFrameCache::addSpriteFramesWithFile)>)
BIND(SpriteFrameCache, addSpriteFrame, Member, F<&SpriteFrameCache::addSpriteFrame>)
BIND(SpriteFrameCache, removeUnusedSpriteFrames, Member, F<&SpriteFrameCache::removeUnusedSpriteFrames>)
BIND_AS(SpriteFrameCache, getSpriteFrameByName, "getSpriteFrame", Member, F<&SpriteFrameCache::getSpriteFrameByName>)
BIND(SpriteFrameCache, removeSpriteFramesFromFile, Member, F<&SpriteFrameCache::removeSpriteFramesFromFile>)
BIND(SpriteFrameCache, init, Member, F<&SpriteFrameCache::init>)
BIND(SpriteFrameCache, removeSpriteFrames, Member, F<&SpriteFrameCache::removeSpriteFrames>)
BIND(SpriteFrameCache, removeSpriteFramesFromTexture, Member, F<&SpriteFrameCache::removeSpriteFramesFromTexture>)
BIND(SpriteFrameCache, removeSpriteFramesFromFileContent, Member,
     F<&SpriteFrameCache::removeSpriteFramesFromFileContent>)
BIND(SpriteFrameCache, removeSpriteFrameByName, Member, F<&SpriteFrameCache::removeSpriteFrameByName>)
BIND(SpriteFrameCache, destroyInstance, Static, F<&SpriteFrameCache::destroyInstance>)
BIND(SpriteFrameCache, getInstance, Static, F<&SpriteFrameCache::getInstance>)
