// Module "cc": the bindings of the textures, the texture cache, images and
// render textures.
#include "2d/FontTypes.h"
#include "2d/RenderTexture.h"
#include "2d/SpecialNodes.h"
#include "2d/Sprite.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "bindings/core_generated/lua_cc_binding.h"

// Defines lua_cc_<Name>_constructor as a Constructor binding built on binding::Ctor<Cls>, with
// Name as its message name. For example, CC_CONSTRUCTOR(Image, Image) yields
// lua_cc_Image_constructor. CC_NEW_LINE refers to that symbol, so each CC_CONSTRUCTOR has to come
// earlier in the file than the register function that lists it.
#define CC_CONSTRUCTOR(Cls, Name) \
    LUA_BINDING(lua_cc_##Name##_constructor, Cls, Name, Constructor, binding::Ctor<Cls>)
// Builds the class-table entry that exposes the constructor under the Lua name "new". It points at
// the lua_cc_<Name>_constructor function that CC_CONSTRUCTOR defines, with the same Cls,
// Constructor kind and Ctor<Cls>. Both macros must be given the same Cls and Name, or the entry
// names a function that was never declared.
#define CC_NEW_LINE(Cls, Name) LUA_METHOD("new", lua_cc_##Name##_constructor, Cls, Constructor, binding::Ctor<Cls>)

using binding::F;
using binding::sig;
using cc::Image;
using cc::RenderTexture;
using cc::Size;
using cc::TextHAlignment;
using cc::TextVAlignment;
using cc::Texture2D;
using cc::TextureCache;
using PixelFormat = cc::Texture2D::PixelFormat;

namespace {

// The forms that fill default arguments.
bool textureWithString3(Texture2D* t, const char* text, const std::string& font, float size) {
    // Handles the three-argument form of initWithString (text, font, size). It fills the
    // dimensions with Size(0, 0), the horizontal alignment with CENTER and the vertical one with
    // TOP, then returns the engine's result. So t:initWithString("Hi", "Arial", 12) becomes
    // initWithString("Hi", "Arial", 12, Size(0, 0), CENTER, TOP). Like every helper in this
    // namespace, it takes the object as its first parameter, where a member call's object would
    // go, and is listed among the member overloads of its binding.
    return t->initWithString(text, font, size, Size(0.f, 0.f), TextHAlignment::CENTER, TextVAlignment::TOP);
}
// Handles the four-argument form: the caller supplies the dimensions, and both alignments are
// still filled with CENTER and TOP.
bool textureWithString4(Texture2D* t, const char* text, const std::string& font, float size, const Size& dims) {
    return t->initWithString(text, font, size, dims, TextHAlignment::CENTER, TextVAlignment::TOP);
}
// Handles the five-argument form: the caller also picks the horizontal alignment, and only the
// vertical one defaults to TOP. With these three helpers, the FontDefinition overload and the full
// six-argument overload, initWithString has a candidate for every Lua argument count from two to
// six.
bool textureWithString5(Texture2D* t, const char* text, const std::string& font, float size, const Size& dims,
                        TextHAlignment h) {
    return t->initWithString(text, font, size, dims, h, TextVAlignment::TOP);
}
// Lets the static getBitsPerPixelForFormat be called as a method that takes a format. The texture
// pointer is ignored, and only the given format decides the result. It is listed beside the member
// form that takes no argument, so t:getBitsPerPixelForFormat(fmt) and t:getBitsPerPixelForFormat()
// reach different functions.
unsigned int bitsForFormat(Texture2D*, PixelFormat format) { return Texture2D::getBitsPerPixelForFormat(format); }
// Returns the pointer that getStringForFormat gives without copying the text, so the string's
// lifetime is whatever Texture2D gives it.
const char* textureFormatName(Texture2D* t) { return t->getStringForFormat(); }

// Handles the one-argument form of Image saveToFile: the second argument is always true. The
// binding lists it ahead of the full Image::saveToFile, which takes that flag from Lua instead.
bool imageSave1(Image* image, const std::string& file) { return image->saveToFile(file, true); }

using SavedCallback = std::function<void(RenderTexture*, const std::string&)>;
// Handles saveToFile with a file name and an Image::Format. isRGBA is fixed to true, and the
// callback is a default-constructed std::function, which holds no target.
bool rtSaveFormat2(RenderTexture* rt, const std::string& file, Image::Format format) {
    return rt->saveToFile(file, format, true, SavedCallback());
}
// Works like the form above, except that the caller chooses isRGBA. The callback is still empty,
// so a completion function can only come in through the full four-argument overload listed in the
// binding.
bool rtSaveFormat3(RenderTexture* rt, const std::string& file, Image::Format format, bool isRGBA) {
    return rt->saveToFile(file, format, isRGBA, SavedCallback());
}
// Handles the format-less saveToFile with only a file name: isRGBA is true and no callback is set.
// A call such as rt:saveToFile("shot.png") matches this helper, since the format forms need at
// least two arguments.
bool rtSave1(RenderTexture* rt, const std::string& file) { return rt->saveToFile(file, true, SavedCallback()); }
// Handles the format-less form that takes the caller's isRGBA; the callback is again empty. The
// binding lists the format forms first, then these two helpers, then the full format-less overload
// with its callback.
bool rtSave2(RenderTexture* rt, const std::string& file, bool isRGBA) {
    return rt->saveToFile(file, isRGBA, SavedCallback());
}
// Calls newImage with its flag fixed to true. The binding lists it before the member newImage that
// takes the flag from Lua, and the Image pointer the engine returns is handed back unchanged.
Image* rtNewImage0(RenderTexture* rt) { return rt->newImage(true); }

}  // namespace

// ---------------------------------------------------------------- cc.Texture2D

CC_CONSTRUCTOR(Texture2D, Texture2D)
CC_BINDING(Texture2D, Texture2D, getMaxT, Member, F<&Texture2D::getMaxT>)
CC_BINDING(Texture2D, Texture2D, getStringForFormat, Member, F<&textureFormatName>)
CC_BINDING(Texture2D, Texture2D, initWithImage, MemberOverloaded,
           F<sig<bool(Image*, PixelFormat)>(&Texture2D::initWithImage)>,
           F<sig<bool(Image*)>(&Texture2D::initWithImage)>)
CC_BINDING(Texture2D, Texture2D, getMaxS, Member, F<&Texture2D::getMaxS>)
CC_BINDING(Texture2D, Texture2D, releaseGLTexture, Member, F<&Texture2D::releaseGLTexture>)
CC_BINDING(Texture2D, Texture2D, hasPremultipliedAlpha, Member, F<&Texture2D::hasPremultipliedAlpha>)
CC_BINDING(Texture2D, Texture2D, getPixelsHigh, Member, F<&Texture2D::getPixelsHigh>)
CC_BINDING(Texture2D, Texture2D, getBitsPerPixelForFormat, MemberOverloaded, F<&bitsForFormat>,
           F<sig<unsigned int() const>(&Texture2D::getBitsPerPixelForFormat)>)
CC_BINDING(Texture2D, Texture2D, getName, Member, F<&Texture2D::getName>)
CC_BINDING(Texture2D, Texture2D, initWithString, MemberOverloaded,
           F<sig<bool(const char*, const cc::FontDefinition&)>(&Texture2D::initWithString)>, F<&textureWithString3>,
           F<&textureWithString4>, F<&textureWithString5>,
           F<sig<bool(const char*, const std::string&, float, const Size&, TextHAlignment, TextVAlignment)>(
               &Texture2D::initWithString)>,
           binding::Expect<3>)
CC_BINDING(Texture2D, Texture2D, setMaxT, Member, F<&Texture2D::setMaxT>)
CC_BINDING(Texture2D, Texture2D, drawInRect, Member, F<&Texture2D::drawInRect>)
CC_BINDING(Texture2D, Texture2D, getContentSize, Member, F<&Texture2D::getContentSize>)
CC_BINDING(Texture2D, Texture2D, setAliasTexParameters, Member, F<&Texture2D::setAliasTexParameters>)
CC_BINDING(Texture2D, Texture2D, setAntiAliasTexParameters, Member, F<&Texture2D::setAntiAliasTexParameters>)
CC_BINDING(Texture2D, Texture2D, generateMipmap, Member, F<&Texture2D::generateMipmap>)
CC_BINDING(Texture2D, Texture2D, getDescription, Member, F<&Texture2D::getDescription>)
CC_BINDING(Texture2D, Texture2D, getPixelFormat, Member, F<&Texture2D::getPixelFormat>)
CC_BINDING(Texture2D, Texture2D, setGLProgram, Member, F<&Texture2D::setGLProgram>)
CC_BINDING(Texture2D, Texture2D, getContentSizeInPixels, Member, F<&Texture2D::getContentSizeInPixels>)
CC_BINDING(Texture2D, Texture2D, getPixelsWide, Member, F<&Texture2D::getPixelsWide>)
CC_BINDING(Texture2D, Texture2D, drawAtPoint, Member, F<&Texture2D::drawAtPoint>)
CC_BINDING(Texture2D, Texture2D, getGLProgram, Member, F<&Texture2D::getGLProgram>)
CC_BINDING(Texture2D, Texture2D, hasMipmaps, Member, F<&Texture2D::hasMipmaps>)
CC_BINDING(Texture2D, Texture2D, setMaxS, Member, F<&Texture2D::setMaxS>)
CC_BINDING(Texture2D, Texture2D, setDefaultAlphaPixelFormat, Static, F<&Texture2D::setDefaultAlphaPixelFormat>)
CC_BINDING(Texture2D, Texture2D, getDefaultAlphaPixelFormat, Static, F<&Texture2D::getDefaultAlphaPixelFormat>)

int lua_cc_Texture2D_register(lua_State* L) {
    // Registers the Lua class Texture2D with cc.Ref as its base. Its method table is the "new"
    // constructor entry plus one CC_LINE for each CC_BINDING declared above, in the same order.
    // The two static bindings, setDefaultAlphaPixelFormat and getDefaultAlphaPixelFormat, sit in
    // the same table as the members. getBitsPerPixelForFormat, initWithImage and initWithString
    // are the entries that carry more than one candidate.
    return binding::register_class<Texture2D>(
        L, "Texture2D", "cc.Ref",
        {
            CC_NEW_LINE(Texture2D, Texture2D),
            CC_LINE(Texture2D, getMaxT),
            CC_LINE(Texture2D, getStringForFormat),
            CC_LINE(Texture2D, initWithImage),
            CC_LINE(Texture2D, getMaxS),
            CC_LINE(Texture2D, releaseGLTexture),
            CC_LINE(Texture2D, hasPremultipliedAlpha),
            CC_LINE(Texture2D, getPixelsHigh),
            CC_LINE(Texture2D, getBitsPerPixelForFormat),
            CC_LINE(Texture2D, getName),
            CC_LINE(Texture2D, initWithString),
            CC_LINE(Texture2D, setMaxT),
            CC_LINE(Texture2D, drawInRect),
            CC_LINE(Texture2D, getContentSize),
            CC_LINE(Texture2D, setAliasTexParameters),
            CC_LINE(Texture2D, setAntiAliasTexParameters),
            CC_LINE(Texture2D, generateMipmap),
            CC_LINE(Texture2D, getDescription),
            CC_LINE(Texture2D, getPixelFormat),
            CC_LINE(Texture2D, setGLProgram),
            CC_LINE(Texture2D, getContentSizeInPixels),
            CC_LINE(Texture2D, getPixelsWide),
            CC_LINE(Texture2D, drawAtPoint),
            CC_LINE(Texture2D, getGLProgram),
            CC_LINE(Texture2D, hasMipmaps),
            CC_LINE(Texture2D, setMaxS),
            CC_LINE(Texture2D, setDefaultAlphaPixelFormat),
            CC_LINE(Texture2D, getDefaultAlphaPixelFormat),
        });
}

// ---------------------------------------------------------------- cc.TextureCache

CC_CONSTRUCTOR(TextureCache, TextureCache)
CC_BINDING(TextureCache, TextureCache, reloadTexture, Member, F<&TextureCache::reloadTexture>)
CC_BINDING(TextureCache, TextureCache, unbindAllImageAsync, Member, F<&TextureCache::unbindAllImageAsync>)
CC_BINDING(TextureCache, TextureCache, removeTextureForKey, Member, F<&TextureCache::removeTextureForKey>)
CC_BINDING(TextureCache, TextureCache, removeAllTextures, Member, F<&TextureCache::removeAllTextures>)
CC_BINDING(TextureCache, TextureCache, getDescription, Member, F<&TextureCache::getDescription>)
CC_BINDING(TextureCache, TextureCache, getCachedTextureInfo, Member, F<&TextureCache::getCachedTextureInfo>)
CC_BINDING(TextureCache, TextureCache, addImage, MemberOverloaded,
           F<sig<Texture2D*(Image*, const std::string&)>(&TextureCache::addImage)>,
           F<sig<Texture2D*(const std::string&)>(&TextureCache::addImage)>)
CC_BINDING(TextureCache, TextureCache, unbindImageAsync, Member, F<&TextureCache::unbindImageAsync>)
CC_BINDING(TextureCache, TextureCache, getTextureForKey, Member, F<&TextureCache::getTextureForKey>)
CC_BINDING(TextureCache, TextureCache, removeUnusedTextures, Member, F<&TextureCache::removeUnusedTextures>)
CC_BINDING(TextureCache, TextureCache, removeTexture, Member, F<&TextureCache::removeTexture>)
CC_BINDING(TextureCache, TextureCache, waitForQuit, Member, F<&TextureCache::waitForQuit>)

int lua_cc_TextureCache_register(lua_State* L) {
    // Registers TextureCache under cc.Ref with its constructor and each binding declared above.
    // addImage is the only overloaded entry: one candidate takes an Image and a key string, the
    // other a single string. The removal calls are bound separately, by texture (removeTexture),
    // by key (removeTextureForKey), for unused textures and for all textures.
    return binding::register_class<TextureCache>(
        L, "TextureCache", "cc.Ref",
        {
            CC_NEW_LINE(TextureCache, TextureCache),
            CC_LINE(TextureCache, reloadTexture),
            CC_LINE(TextureCache, unbindAllImageAsync),
            CC_LINE(TextureCache, removeTextureForKey),
            CC_LINE(TextureCache, removeAllTextures),
            CC_LINE(TextureCache, getDescription),
            CC_LINE(TextureCache, getCachedTextureInfo),
            CC_LINE(TextureCache, addImage),
            CC_LINE(TextureCache, unbindImageAsync),
            CC_LINE(TextureCache, getTextureForKey),
            CC_LINE(TextureCache, removeUnusedTextures),
            CC_LINE(TextureCache, removeTexture),
            CC_LINE(TextureCache, waitForQuit),
        });
}

// ---------------------------------------------------------------- cc.Image

CC_CONSTRUCTOR(Image, Image)
CC_BINDING(Image, Image, hasPremultipliedAlpha, Member, F<&Image::hasPremultipliedAlpha>)
CC_BINDING(Image, Image, saveToFile, Member, F<&imageSave1>, F<&Image::saveToFile>)
CC_BINDING(Image, Image, hasAlpha, Member, F<&Image::hasAlpha>)
CC_BINDING(Image, Image, isCompressed, Member, F<&Image::isCompressed>)
CC_BINDING(Image, Image, getHeight, Member, F<&Image::getHeight>)
CC_BINDING(Image, Image, initWithImageFile, Member, F<&Image::initWithImageFile>)
CC_BINDING(Image, Image, getWidth, Member, F<&Image::getWidth>)
CC_BINDING(Image, Image, getBitPerPixel, Member, F<&Image::getBitPerPixel>)
CC_BINDING(Image, Image, getFileType, Member, F<&Image::getFileType>)
CC_BINDING(Image, Image, getNumberOfMipmaps, Member, F<&Image::getNumberOfMipmaps>)
CC_BINDING(Image, Image, getRenderFormat, Member, F<&Image::getRenderFormat>)
CC_BINDING(Image, Image, setPVRImagesHavePremultipliedAlpha, Static, F<&Image::setPVRImagesHavePremultipliedAlpha>)
CC_BINDING(Image, Image, getRGB, Member, F<&Image::getRGB>)

int lua_cc_Image_register(lua_State* L) {
    // Registers Image under cc.Ref. saveToFile offers the one-argument helper and the full member
    // form. setPVRImagesHavePremultipliedAlpha is the only static entry in this table, and the
    // rest are plain members reporting size, format, alpha and mipmap details or loading from a
    // file.
    return binding::register_class<Image>(L, "Image", "cc.Ref",
                                          {
                                              CC_NEW_LINE(Image, Image),
                                              CC_LINE(Image, hasPremultipliedAlpha),
                                              CC_LINE(Image, saveToFile),
                                              CC_LINE(Image, hasAlpha),
                                              CC_LINE(Image, isCompressed),
                                              CC_LINE(Image, getHeight),
                                              CC_LINE(Image, initWithImageFile),
                                              CC_LINE(Image, getWidth),
                                              CC_LINE(Image, getBitPerPixel),
                                              CC_LINE(Image, getFileType),
                                              CC_LINE(Image, getNumberOfMipmaps),
                                              CC_LINE(Image, getRenderFormat),
                                              CC_LINE(Image, setPVRImagesHavePremultipliedAlpha),
                                              CC_LINE(Image, getRGB),
                                          });
}

// ---------------------------------------------------------------- cc.RenderTexture

CC_CONSTRUCTOR(RenderTexture, RenderTexture)
CC_BINDING(RenderTexture, RenderTexture, setVirtualViewport, Member, F<&RenderTexture::setVirtualViewport>)
CC_BINDING(RenderTexture, RenderTexture, clearStencil, Member, F<&RenderTexture::clearStencil>)
CC_BINDING(RenderTexture, RenderTexture, getClearDepth, Member, F<&RenderTexture::getClearDepth>)
CC_BINDING(RenderTexture, RenderTexture, getClearStencil, Member, F<&RenderTexture::getClearStencil>)
CC_BINDING(RenderTexture, RenderTexture, end, Member, F<&RenderTexture::end>)
CC_BINDING(RenderTexture, RenderTexture, setClearStencil, Member, F<&RenderTexture::setClearStencil>)
CC_BINDING(RenderTexture, RenderTexture, setSprite, Member, F<&RenderTexture::setSprite>)
CC_BINDING(RenderTexture, RenderTexture, getSprite, Member, F<&RenderTexture::getSprite>)
CC_BINDING(RenderTexture, RenderTexture, isAutoDraw, Member, F<&RenderTexture::isAutoDraw>)
CC_BINDING(RenderTexture, RenderTexture, setKeepMatrix, Member, F<&RenderTexture::setKeepMatrix>)
CC_BINDING(RenderTexture, RenderTexture, setClearFlags, Member, F<&RenderTexture::setClearFlags>)
CC_BINDING(RenderTexture, RenderTexture, begin, Member, F<&RenderTexture::begin>)
CC_BINDING(RenderTexture, RenderTexture, saveToFile, MemberOverloaded, F<&rtSaveFormat2>, F<&rtSaveFormat3>,
           F<sig<bool(const std::string&, Image::Format, bool, SavedCallback)>(&RenderTexture::saveToFile)>,
           F<&rtSave1>, F<&rtSave2>,
           F<sig<bool(const std::string&, bool, SavedCallback)>(&RenderTexture::saveToFile)>, binding::Expect<1>)
CC_BINDING(RenderTexture, RenderTexture, setAutoDraw, Member, F<&RenderTexture::setAutoDraw>)
CC_BINDING(RenderTexture, RenderTexture, setClearColor, Member, F<&RenderTexture::setClearColor>)
CC_BINDING(RenderTexture, RenderTexture, endToLua, Member, F<&RenderTexture::endToLua>)
CC_BINDING(RenderTexture, RenderTexture, beginWithClear, MemberOverloaded,
           F<sig<void(float, float, float, float, float)>(&RenderTexture::beginWithClear)>,
           F<sig<void(float, float, float, float)>(&RenderTexture::beginWithClear)>,
           F<sig<void(float, float, float, float, float, int)>(&RenderTexture::beginWithClear)>)
CC_BINDING(RenderTexture, RenderTexture, clearDepth, Member, F<&RenderTexture::clearDepth>)
CC_BINDING(RenderTexture, RenderTexture, getClearColor, Member, F<&RenderTexture::getClearColor>)
CC_BINDING(RenderTexture, RenderTexture, clear, Member, F<&RenderTexture::clear>)
CC_BINDING(RenderTexture, RenderTexture, getClearFlags, Member, F<&RenderTexture::getClearFlags>)
CC_BINDING(RenderTexture, RenderTexture, newImage, Member, F<&rtNewImage0>, F<&RenderTexture::newImage>)
CC_BINDING(RenderTexture, RenderTexture, setClearDepth, Member, F<&RenderTexture::setClearDepth>)
CC_BINDING(RenderTexture, RenderTexture, initWithWidthAndHeight, MemberOverloaded,
           F<sig<bool(int, int, PixelFormat, unsigned int)>(&RenderTexture::initWithWidthAndHeight)>,
           F<sig<bool(int, int, PixelFormat)>(&RenderTexture::initWithWidthAndHeight)>)
CC_BINDING(RenderTexture, RenderTexture, create, StaticOverloaded,
           F<sig<RenderTexture*(int, int, PixelFormat)>(&RenderTexture::create)>,
           F<sig<RenderTexture*(int, int, PixelFormat, unsigned int)>(&RenderTexture::create)>,
           F<sig<RenderTexture*(int, int)>(&RenderTexture::create)>)

int lua_cc_RenderTexture_register(lua_State* L) {
    // Registers RenderTexture with cc.Node as its base, unlike the three classes above, which
    // derive from cc.Ref. beginWithClear has candidates with four, five and six arguments, the
    // sixth an int. initWithWidthAndHeight takes three or four arguments, and the static create
    // takes two, three or four. saveToFile gathers the six forms built from the helpers and the
    // two direct overloads.
    return binding::register_class<RenderTexture>(
        L, "RenderTexture", "cc.Node",
        {
            CC_NEW_LINE(RenderTexture, RenderTexture),
            CC_LINE(RenderTexture, setVirtualViewport),
            CC_LINE(RenderTexture, clearStencil),
            CC_LINE(RenderTexture, getClearDepth),
            CC_LINE(RenderTexture, getClearStencil),
            CC_LINE(RenderTexture, end),
            CC_LINE(RenderTexture, setClearStencil),
            CC_LINE(RenderTexture, setSprite),
            CC_LINE(RenderTexture, getSprite),
            CC_LINE(RenderTexture, isAutoDraw),
            CC_LINE(RenderTexture, setKeepMatrix),
            CC_LINE(RenderTexture, setClearFlags),
            CC_LINE(RenderTexture, begin),
            CC_LINE(RenderTexture, saveToFile),
            CC_LINE(RenderTexture, setAutoDraw),
            CC_LINE(RenderTexture, setClearColor),
            CC_LINE(RenderTexture, endToLua),
            CC_LINE(RenderTexture, beginWithClear),
            CC_LINE(RenderTexture, clearDepth),
            CC_LINE(RenderTexture, getClearColor),
            CC_LINE(RenderTexture, clear),
            CC_LINE(RenderTexture, getClearFlags),
            CC_LINE(RenderTexture, newImage),
            CC_LINE(RenderTexture, setClearDepth),
            CC_LINE(RenderTexture, initWithWidthAndHeight),
            CC_LINE(RenderTexture, create),
        });
}
