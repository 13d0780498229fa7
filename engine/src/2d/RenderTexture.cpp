#include "2d/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "base/Log.h"
#include "platform/FileUtils.h"

namespace cc {

namespace {
constexpr int kMaxSide = 8192;

unsigned char toByte(float v) {
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    return static_cast<unsigned char>(std::lround(v * 255.f));
}
}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (_sprite) _sprite->release();
}

RenderTexture* RenderTexture::create(int w, int h) { return create(w, h, Texture2D::PixelFormat::RGBA8888, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) { return create(w, h, format, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    if (static_cast<int>(format) <= 0 || format > Texture2D::PixelFormat::RGB5A1) return false;
    _width = w;
    _height = h;
    _pixelFormat = format;
    _depthStencilFormat = depthStencilFormat;
    _pixels.assign(size_t(w) * size_t(h) * 4, 0);

    // The sprite that shows the render target: a texture of its size, flipped
    // vertically as GL render targets are.
    Image* image = new Image();
    image->initWithRGBAData(_pixels.data(), w, h);
    auto* texture = new Texture2D();
    texture->initWithImage(image, format);
    image->release();
    Sprite* sprite = Sprite::createWithTexture(texture);
    texture->release();
    if (sprite) sprite->setFlippedY(true);
    setSprite(sprite);
    setContentSize(Size(float(w), float(h)));
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

void RenderTexture::begin() {
    _drawing = true;
    log("RenderTexture::begin %d x %d", _width, _height);
}

void RenderTexture::end() {
    if (!_drawing) return;
    _drawing = false;
    log("RenderTexture::end %d x %d", _width, _height);
}

void RenderTexture::fill(float r, float g, float b, float a) {
    unsigned char px[4] = {toByte(r), toByte(g), toByte(b), toByte(a)};
    for (size_t i = 0; i < _pixels.size(); i += 4) std::copy(px, px + 4, _pixels.begin() + long(i));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    fill(r, g, b, a);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    beginWithClear(r, g, b, a);
    clearDepth(depth);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    beginWithClear(r, g, b, a, depth);
    clearStencil(stencil);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    bool wasDrawing = _drawing;
    if (!wasDrawing) begin();
    fill(r, g, b, a);
    if (!wasDrawing) end();
}

void RenderTexture::clearDepth(float depth) { log("RenderTexture::clearDepth %.3f", depth); }

void RenderTexture::clearStencil(int stencil) { log("RenderTexture::clearStencil %d", stencil); }

Image* RenderTexture::newImage(bool flipImage) {
    if (_pixels.empty()) return nullptr;
    std::vector<unsigned char> rows(_pixels.size());
    size_t rowBytes = size_t(_width) * 4;
    // The pixels are kept bottom row first, as GL reads them.
    for (int y = 0; y < _height; ++y) {
        int from = flipImage ? _height - 1 - y : y;
        std::copy(_pixels.begin() + long(size_t(from) * rowBytes), _pixels.begin() + long(size_t(from + 1) * rowBytes),
                  rows.begin() + long(size_t(y) * rowBytes));
    }
    auto* image = new Image();
    image->initWithRGBAData(rows.data(), _width, _height);
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    if (format != Image::Format::PNG || filename.empty()) return false;
    Image* image = newImage(true);
    if (!image) return false;
    std::string fullPath = FileUtils::getInstance()->getWritablePath() + filename;
    bool ok = image->saveToFile(fullPath, !isRGBA);
    image->release();
    if (ok && callback) callback(this, fullPath);
    return ok;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    std::string ext = filename.size() >= 4 ? filename.substr(filename.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(tolower(c)); });
    Image::Format format = ext == ".png" ? Image::Format::PNG : Image::Format::JPG;
    return saveToFile(filename, format, isRGBA, std::move(callback));
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    // The part of the full viewport that the render target covers.
    float sx = fullRect.size.width > 0.f ? fullViewport.size.width / fullRect.size.width : 0.f;
    float sy = fullRect.size.height > 0.f ? fullViewport.size.height / fullRect.size.height : 0.f;
    _viewportRect = Rect(rtBegin.x * sx, rtBegin.y * sy, float(_width) * sx, float(_height) * sy);
}

}  // namespace cc
