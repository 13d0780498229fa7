// Module "cc": the bindings of the textures, the texture cache, images and
// render textures.
#include "2d/RenderTexture.h"
#include "2d/SpecialNodes.h"
#include "2d/Sprite.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "text/FontTypes.h"

#include "script_runtime/ScriptReferences.h"

#include "bindings/cc/lua_cc_module.h"

using cc::Image;
using cc::RenderTexture;
using cc::Size;
using cc::TextHAlignment;
using cc::Texture2D;
using cc::TextureCache;
using cc::TextVAlignment;
using PixelFormat = cc::Texture2D::PixelFormat;

namespace {

// The forms that fill default arguments.
bool textureWithString3(Texture2D* t, const char* text, const std::string& font, float size) {
    // A three-argument initWithString: the dimensions are 0 by 0, with horizontal CENTER and
    // vertical TOP alignment.
    return t->initWithString(text, font, size, Size(0.f, 0.f), TextHAlignment::CENTER, TextVAlignment::TOP);
}
bool textureWithString4(Texture2D* t, const char* text, const std::string& font, float size, const Size& dims) {
    // A four-argument form: the caller's dimensions, with the same CENTER and TOP alignment.
    return t->initWithString(text, font, size, dims, TextHAlignment::CENTER, TextVAlignment::TOP);
}
bool textureWithString5(Texture2D* t, const char* text, const std::string& font, float size, const Size& dims,
                        TextHAlignment h) {
    // A five-argument form: only the vertical alignment is filled, with TOP. The six-argument
    // engine form in the binding takes all of them from Lua.
    return t->initWithString(text, font, size, dims, h, TextVAlignment::TOP);
}
// The texture is ignored. This lets a member call t:getBitsPerPixelForFormat(format) reach the
// static engine function, while the binding's other overload takes no argument and is a const
// member of the texture.
unsigned int bitsForFormat(Texture2D*, PixelFormat format) { return Texture2D::getBitsPerPixelForFormat(format); }
// Returns the format name as a C string for the binding to push.
const char* textureFormatName(Texture2D* t) { return t->getStringForFormat(); }

// A script's image is written only inside the writable path (a relative path
// counts from the current folder); anything else is refused with one line.
bool imageSave2(Image* image, const std::string& file, bool isToRGB) {
    // The method name and true are passed to confineToWritablePath. An empty result means refused,
    // and the && then skips saveToFile and returns false.
    std::string target = cc::FileUtils::getInstance()->confineToWritablePath(file, "cc.Image:saveToFile", true);
    return !target.empty() && image->saveToFile(target, isToRGB);
}
// Without the flag, the image is saved with isToRGB true.
bool imageSave1(Image* image, const std::string& file) { return imageSave2(image, file, true); }

using SavedCallback = std::function<void(RenderTexture*, const std::string&)>;
bool rtSaveFormat2(RenderTexture* rt, const std::string& file, Image::Format format) {
    // An empty SavedCallback means nothing is called after the save. This two-argument form passes
    // true for the RGBA flag.
    return rt->saveToFile(file, format, true, SavedCallback());
}
bool rtSaveFormat3(RenderTexture* rt, const std::string& file, Image::Format format, bool isRGBA) {
    // The format form with the caller's RGBA flag and no callback.
    return rt->saveToFile(file, format, isRGBA, SavedCallback());
}
// A file name alone: RGBA true and no callback.
bool rtSave1(RenderTexture* rt, const std::string& file) { return rt->saveToFile(file, true, SavedCallback()); }
// A file name and an RGBA flag, with no callback.
bool rtSave2(RenderTexture* rt, const std::string& file, bool isRGBA) {
    return rt->saveToFile(file, isRGBA, SavedCallback());
}
// newImage hands its creation reference to the script, which releases it.
Image* ownedImage(Image* image) {
    // A null result from newImage is returned unchanged, and no script reference is recorded for
    // it.
    if (image) luaref_script_retained(image);
    return image;
}
// Without an argument, newImage is asked for a flipped image (true).
Image* rtNewImage0(RenderTexture* rt) { return ownedImage(rt->newImage(true)); }
// The caller's flip flag is passed through. Ownership is handed over the same way as in the
// no-argument form.
Image* rtNewImage1(RenderTexture* rt, bool flipImage) { return ownedImage(rt->newImage(flipImage)); }

}  // namespace

// ---------------------------------------------------------------- cc.Texture2D

BIND_NEW(Texture2D, New<>)
BIND(Texture2D, getMaxT, Member, F<&Texture2D::getMaxT>)
BIND(Texture2D, getStringForFormat, Member, F<&textureFormatName>)
BIND(Texture2D, initWithImage, MemberOverloaded, F<sig<bool(Image*, PixelFormat)>(&Texture2D::initWithImage)>,
     F<sig<bool(Image*)>(&Texture2D::initWithImage)>)
BIND(Texture2D, getMaxS, Member, F<&Texture2D::getMaxS>)
BIND(Texture2D, releaseGLTexture, Member, F<&Texture2D::releaseGLTexture>)
BIND(Texture2D, hasPremultipliedAlpha, Member, F<&Texture2D::hasPremultipliedAlpha>)
BIND(Texture2D, getPixelsHigh, Member, F<&Texture2D::getPixelsHigh>)
BIND(Texture2D, getBitsPerPixelForFormat, MemberOverloaded, F<&bitsForFormat>,
     F<sig<unsigned int() const>(&Texture2D::getBitsPerPixelForFormat)>)
BIND(Texture2D, getName, Member, F<&Texture2D::getName>)
BIND(Texture2D, initWithString, MemberOverloaded,
     F<sig<bool(const char*, const cc::FontDefinition&)>(&Texture2D::initWithString)>, F<&textureWithString3>,
     F<&textureWithString4>, F<&textureWithString5>,
     F<sig<bool(const char*, const std::string&, float, const Size&, TextHAlignment, TextVAlignment)>(
         &Texture2D::initWithString)>,
     Expect<3>)
BIND(Texture2D, setMaxT, Member, F<&Texture2D::setMaxT>)
BIND(Texture2D, drawInRect, Member, F<&Texture2D::drawInRect>)
BIND(Texture2D, getContentSize, Member, F<&Texture2D::getContentSize>)
BIND(Texture2D, setAliasTexParameters, Member, F<&Texture2D::setAliasTexParameters>)
BIND(Texture2D, setAntiAliasTexParameters, Member, F<&Texture2D::setAntiAliasTexParameters>)
BIND(Texture2D, generateMipmap, Member, F<&Texture2D::generateMipmap>)
BIND(Texture2D, getDescription, Member, F<&Texture2D::getDescription>)
BIND(Texture2D, getPixelFormat, Member, F<&Texture2D::getPixelFormat>)
BIND(Texture2D, setGLProgram, Member, F<&Texture2D::setGLProgram>)
BIND(Texture2D, getContentSizeInPixels, Member, F<&Texture2D::getContentSizeInPixels>)
BIND(Texture2D, getPixelsWide, Member, F<&Texture2D::getPixelsWide>)
BIND(Texture2D, drawAtPoint, Member, F<&Texture2D::drawAtPoint>)
BIND(Texture2D, getGLProgram, Member, F<&Texture2D::getGLProgram>)
BIND(Texture2D, hasMipmaps, Member, F<&Texture2D::hasMipmaps>)
BIND(Texture2D, setMaxS, Member, F<&Texture2D::setMaxS>)
BIND(Texture2D, setDefaultAlphaPixelFormat, Static, F<&Texture2D::setDefaultAlphaPixelFormat>)
BIND(Texture2D, getDefaultAlphaPixelFormat, Static, F<&Texture2D::getDefaultAlphaPixelFormat>)

// ---------------------------------------------------------------- cc.TextureCache

BIND_NEW(TextureCache, New<>)
BIND(TextureCache, reloadTexture, Member, F<&TextureCache::reloadTexture>)
BIND(TextureCache, unbindAllImageAsync, Member, F<&TextureCache::unbindAllImageAsync>)
BIND(TextureCache, removeTextureForKey, Member, F<&TextureCache::removeTextureForKey>)
BIND(TextureCache, removeAllTextures, Member, F<&TextureCache::removeAllTextures>)
BIND(TextureCache, getDescription, Member, F<&TextureCache::getDescription>)
BIND(TextureCache, getCachedTextureInfo, Member, F<&TextureCache::getCachedTextureInfo>)
BIND(TextureCache, addImage, MemberOverloaded, F<sig<Texture2D*(Image*, const std::string&)>(&TextureCache::addImage)>,
     F<sig<Texture2D*(const std::string&)>(&TextureCache::addImage)>)
BIND(TextureCache, unbindImageAsync, Member, F<&TextureCache::unbindImageAsync>)
BIND(TextureCache, getTextureForKey, Member, F<&TextureCache::getTextureForKey>)
BIND(TextureCache, removeUnusedTextures, Member, F<&TextureCache::removeUnusedTextures>)
BIND(TextureCache, removeTexture, Member, F<&TextureCache::removeTexture>)
BIND(TextureCache, waitForQuit, Member, F<&TextureCache::waitForQuit>)

// ---------------------------------------------------------------- cc.Image

BIND_NEW(Image, New<>)
BIND(Image, hasPremultipliedAlpha, Member, F<&Image::hasPremultipliedAlpha>)
BIND(Image, saveToFile, Member, F<&imageSave1>, F<&imageSave2>)
BIND(Image, hasAlpha, Member, F<&Image::hasAlpha>)
BIND(Image, isCompressed, Member, F<&Image::isCompressed>)
BIND(Image, getHeight, Member, F<&Image::getHeight>)
BIND(Image, initWithImageFile, Member, F<&Image::initWithImageFile>)
BIND(Image, getWidth, Member, F<&Image::getWidth>)
BIND(Image, getBitPerPixel, Member, F<&Image::getBitPerPixel>)
BIND(Image, getFileType, Member, F<&Image::getFileType>)
BIND(Image, getNumberOfMipmaps, Member, F<&Image::getNumberOfMipmaps>)
BIND(Image, getRenderFormat, Member, F<&Image::getRenderFormat>)
BIND(Image, setPVRImagesHavePremultipliedAlpha, Static, F<&Image::setPVRImagesHavePremultipliedAlpha>)
BIND(Image, getRGB, Member, F<&Image::getRGB>)

// ---------------------------------------------------------------- cc.RenderTexture

BIND_NEW(RenderTexture, New<>)
BIND(RenderTexture, setVirtualViewport, Member, F<&RenderTexture::setVirtualViewport>)
BIND(RenderTexture, clearStencil, Member, F<&RenderTexture::clearStencil>)
BIND(RenderTexture, getClearDepth, Member, F<&RenderTexture::getClearDepth>)
BIND(RenderTexture, getClearStencil, Member, F<&RenderTexture::getClearStencil>)
BIND(RenderTexture, end, Member, F<&RenderTexture::end>)
BIND(RenderTexture, setClearStencil, Member, F<&RenderTexture::setClearStencil>)
BIND(RenderTexture, setSprite, Member, F<&RenderTexture::setSprite>)
BIND(RenderTexture, getSprite, Member, F<&RenderTexture::getSprite>)
BIND(RenderTexture, isAutoDraw, Member, F<&RenderTexture::isAutoDraw>)
BIND(RenderTexture, setKeepMatrix, Member, F<&RenderTexture::setKeepMatrix>)
BIND(RenderTexture, setClearFlags, Member, F<&RenderTexture::setClearFlags>)
BIND(RenderTexture, begin, Member, F<&RenderTexture::begin>)
BIND(RenderTexture, saveToFile, MemberOverloaded, F<&rtSaveFormat2>, F<&rtSaveFormat3>,
     F<sig<bool(const std::string&, Image::Format, bool, SavedCallback)>(&RenderTexture::saveToFile)>, F<&rtSave1>,
     F<&rtSave2>, F<sig<bool(const std::string&, bool, SavedCallback)>(&RenderTexture::saveToFile)>, Expect<1>)
BIND(RenderTexture, setAutoDraw, Member, F<&RenderTexture::setAutoDraw>)
BIND(RenderTexture, setClearColor, Member, F<&RenderTexture::setClearColor>)
BIND(RenderTexture, endToLua, Member, F<&RenderTexture::endToLua>)
BIND(RenderTexture, beginWithClear, MemberOverloaded,
     F<sig<void(float, float, float, float, float)>(&RenderTexture::beginWithClear)>,
     F<sig<void(float, float, float, float)>(&RenderTexture::beginWithClear)>,
     F<sig<void(float, float, float, float, float, int)>(&RenderTexture::beginWithClear)>)
BIND(RenderTexture, clearDepth, Member, F<&RenderTexture::clearDepth>)
BIND(RenderTexture, getClearColor, Member, F<&RenderTexture::getClearColor>)
BIND(RenderTexture, clear, Member, F<&RenderTexture::clear>)
BIND(RenderTexture, getClearFlags, Member, F<&RenderTexture::getClearFlags>)
BIND(RenderTexture, newImage, Member, F<&rtNewImage0>, F<&rtNewImage1>)
BIND(RenderTexture, setClearDepth, Member, F<&RenderTexture::setClearDepth>)
BIND(RenderTexture, initWithWidthAndHeight, MemberOverloaded,
     F<sig<bool(int, int, PixelFormat, unsigned int)>(&RenderTexture::initWithWidthAndHeight)>,
     F<sig<bool(int, int, PixelFormat)>(&RenderTexture::initWithWidthAndHeight)>)
BIND(RenderTexture, create, StaticOverloaded, F<sig<RenderTexture*(int, int, PixelFormat)>(&RenderTexture::create)>,
     F<sig<RenderTexture*(int, int, PixelFormat, unsigned int)>(&RenderTexture::create)>,
     F<sig<RenderTexture*(int, int)>(&RenderTexture::create)>)
