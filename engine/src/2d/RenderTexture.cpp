// Render textures: a framebuffer object with a colour texture, drawn into by the
// commands queued between begin and end.
#include "2d/RenderTexture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"
#include "platform/FileUtils.h"
#include "renderer/GLContext.h"
#include "renderer/GLStateCache.h"
#include "renderer/MatrixStacks.h"

namespace cc {

namespace {
// The largest width or height accepted when no GL context is there to report its own limit.
constexpr int kMaxSideWithoutContext = 8192;
// Render textures can nest: each onBegin saves this in _outerTarget and onEnd restores it, so the
// chain behaves as a stack.
RenderTexture* g_renderTarget = nullptr;  // the render texture the rendered commands draw into
}  // namespace

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    // Keeps drawingInto from returning this object after it is gone. The clear commands are owned
    // here and deleted last.
    if (g_renderTarget == this) g_renderTarget = _outerTarget;
    if (_sprite) _sprite->release();
    deleteGL();
    for (CustomCommand* c : _clearCommands) delete c;
}

// GL names are deleted only while a context exists; without one they are only forgotten. Zeroing
// them lets repeated calls and a later init run without a second delete.
void RenderTexture::deleteGL() {
    if (_texture) {
        _texture->release();
        _texture = nullptr;
    }
    if (GLContext::available()) {
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    }
    _fbo = _depthStencil = 0;
}

// Defaults to RGBA8888 and no depth-stencil buffer.
RenderTexture* RenderTexture::create(int w, int h) { return create(w, h, Texture2D::PixelFormat::RGBA8888, 0); }

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) { return create(w, h, format, 0); }

// Returns an autoreleased texture, or nullptr when init fails.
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

// Sides must lie in 1 to maxSide: with a limit of 4096, 5000 x 100 is refused and so is 0 x 100.
// Init is refused between begin and end. Calling it again replaces the framebuffer, and deleteGL
// frees the old one first.
bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format,
                                           unsigned int depthStencilFormat) {
    int maxSide = GLContext::available() ? GLContext::maxTextureSize() : kMaxSideWithoutContext;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        log("RenderTexture: refused, %d x %d is outside 1 to %d", w, h, maxSide);
        return false;
    }
    // Formats at or below zero, or after RGB5A1, are refused.
    if (static_cast<int>(format) <= 0 || format > Texture2D::PixelFormat::RGB5A1) return false;
    if (_drawing) return false;
    deleteGL();
    _width = w;
    _height = h;
    _pixelFormat = format;
    _depthStencilFormat = depthStencilFormat;
    _texture = new Texture2D();
    if (GLContext::available()) {
        // The caller's framebuffer binding is saved so it can be restored at 392, on both success
        // and failure.
        GLint oldFbo = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
        GLuint name = 0;
        glGenTextures(1, &name);
        GL::bindTexture2D(name);
        // Zero bytes make the texture start transparent black; 256 x 128 needs 131072 bytes. The
        // GL storage is RGBA with one byte per channel whichever format is passed, and the format
        // is only recorded on the Texture2D.
        std::vector<unsigned char> clear(size_t(w) * size_t(h) * 4, 0);
        // With alignment 1, rows of any width are read tightly packed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _texture->initWithGLName(name, w, h, format);
        glGenFramebuffers(1, &_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        // Any nonzero format gives a combined GL_DEPTH24_STENCIL8 renderbuffer attached as both
        // depth and stencil; the value itself is only stored.
        if (depthStencilFormat) {
            glGenRenderbuffers(1, &_depthStencil);
            glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glBindRenderbuffer(GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
        }
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(oldFbo));
        // On failure the size and format fields keep their new values, but the texture and the GL
        // names are freed.
        if (!complete) {
            log("RenderTexture: refused, the framebuffer of %d x %d is incomplete", w, h);
            deleteGL();
            return false;
        }
    } else {
        // Without a context, _fbo stays 0, so begin queues nothing and newImage refuses.
        _texture->initWithGLName(0, w, h, format);
    }

    // The sprite that shows the render target, flipped vertically as GL render
    // targets are.
    Sprite* sprite = Sprite::createWithTexture(_texture);
    // The sprite can be null; setSprite accepts that and clears the old one.
    if (sprite) sprite->setFlippedY(true);
    setSprite(sprite);
    setContentSize(Size(float(w), float(h)));
    return true;
}

// Retains the new sprite before releasing the old.
void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
}

// Only non-null while the commands between a texture's begin and end commands are being rendered.
RenderTexture* RenderTexture::drawingInto() { return g_renderTarget; }

void RenderTexture::noteStencilClip() {
    // Warns once per texture, and only when it has no depth-stencil buffer.
    if (_depthStencilFormat || _unclippedNoted) return;
    _unclippedNoted = true;
    log("RenderTexture: a ClippingNode drawn into this %d x %d render texture is not clipped, it has no stencil "
        "buffer; made with the depth-stencil format 0x88F0 (GL_DEPTH24_STENCIL8) it clips",
        _width, _height);
}

void RenderTexture::onBegin() {
    _outerTarget = g_renderTarget;
    g_renderTarget = this;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFbo);
    glGetIntegerv(GL_VIEWPORT, _oldViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
    MatrixStacks::push(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    Mat4 ortho;
    Mat4::createOrthographicOffCenter(0.f, float(_width), 0.f, float(_height), -1024.f, 1024.f, &ortho);
    MatrixStacks::load(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, ortho);
}

// Undoes onBegin: the outer target, framebuffer, viewport and projection come back.
void RenderTexture::onEnd() {
    g_renderTarget = _outerTarget;
    _outerTarget = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(_oldFbo));
    glViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
    MatrixStacks::pop(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

// A second begin is refused. _drawing is set even without a framebuffer so that end still pairs
// with this begin. Self is retained because the queued commands capture this.
void RenderTexture::begin() {
    if (_drawing) {
        log("RenderTexture::begin: refused, already begun");
        return;
    }
    _drawing = true;
    if (!_fbo) return;
    retain();  // held until end
    Renderer* renderer = Renderer::getInstance();
    _current = &_drawings.take();
    _current->group.init(_globalZOrder);
    renderer->addCommand(&_current->group);
    // Commands queued from here until popGroup in end go into this group.
    renderer->pushGroup(_current->group.getRenderQueueID());
    // Its commands draw with the texture's own projection: nothing is culled
    // by the frame's until end.
    renderer->pushCullMatrix(nullptr);
    _current->begin.init(_globalZOrder);
    _current->begin.func = [this] { onBegin(); };
    renderer->addCommand(&_current->begin);
}

void RenderTexture::end() {
    if (!_drawing) return;
    _drawing = false;
    // Returns before release, matching begin's return before retain.
    if (!_current) return;  // begun without a framebuffer
    Renderer* renderer = Renderer::getInstance();
    _current->end.init(_globalZOrder);
    _current->end.func = [this] { onEnd(); };
    renderer->addCommand(&_current->end);
    _current = nullptr;
    // Pops in the reverse of begin's push order.
    renderer->popCullMatrix();
    renderer->popGroup();
    // Outside the scene's visit nothing else will render the commands soon:
    // they are rendered now, so the texture holds them when end returns.
    if (!Services::getLoop()->isVisitingScene()) renderer->render();
    release();
}

// Only works between begin and end with a framebuffer. A clear command not in the queue is reused,
// otherwise a new one is kept for later reuse. The values are captured by copy. Depth and stencil
// writes are switched on so glClear reaches those buffers, and they are left on afterwards.
void RenderTexture::queueClear(GLbitfield flags, const Color4F& color, float depth, int stencil) {
    if (!_fbo || !_drawing) return;
    CustomCommand* command = nullptr;
    for (CustomCommand* c : _clearCommands)
        if (!c->isQueued()) {
            command = c;
            break;
        }
    if (!command) {
        command = new CustomCommand();
        _clearCommands.push_back(command);
    }
    command->init(_globalZOrder);
    command->func = [flags, color, depth, stencil] {
        glClearColor(color.r, color.g, color.b, color.a);
        glClearDepth(depth);
        glClearStencil(stencil);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClear(flags);
    };
    Renderer::getInstance()->addCommand(command);
}

// The clear defaults to depth 1 and stencil 0 and only touches the buffers named by its overload.
void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    queueClear(GL_COLOR_BUFFER_BIT, Color4F(r, g, b, a), 1.f, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth) {
    begin();
    queueClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, Color4F(r, g, b, a), depth, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    begin();
    queueClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, Color4F(r, g, b, a), depth, stencil);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Works inside or outside begin and end. Outside them it wraps its own pair, so the clear is
    // rendered by that end when no scene visit is under way.
    bool wasDrawing = _drawing;
    if (!wasDrawing) begin();
    queueClear(GL_COLOR_BUFFER_BIT, Color4F(r, g, b, a), 1.f, 0);
    if (!wasDrawing) end();
}

void RenderTexture::clearDepth(float depth) {
    bool wasDrawing = _drawing;
    if (!wasDrawing) begin();
    queueClear(GL_DEPTH_BUFFER_BIT, Color4F(), depth, 0);
    if (!wasDrawing) end();
}

void RenderTexture::clearStencil(int stencil) {
    bool wasDrawing = _drawing;
    if (!wasDrawing) begin();
    queueClear(GL_STENCIL_BUFFER_BIT, Color4F(), 1.f, stencil);
    if (!wasDrawing) end();
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A camera's pass that does not draw the render texture leaves it as it is.
    Mat4 transform;
    // With auto-draw on, each visit draws the children other than the sprite into the texture,
    // then draws the sprite. Nothing is drawn into it while a user-started begin is open.
    if (!beginOwnVisit(renderer, parentTransform, parentFlags, &transform)) return;
    if (_autoDraw && _fbo && !_drawing) {
        // The children draw into the texture each frame, after the clear flags.
        begin();
        if (_clearFlags) queueClear(_clearFlags, _clearColor, _clearDepth, _clearStencil);
        sortAllChildren();
        // A copy, because child visits may change the children.
        Vector<Node*> copy(_children);
        for (Node* child : copy)
            if (child != _sprite) child->visit(renderer, transform, parentFlags);
        end();
    }
    if (_sprite) {
        // The sprite takes only this mask, without recursion.
        _sprite->setCameraMask(_cameraMask, false);
        _sprite->visit(renderer, transform, parentFlags);
    }
}

// The caller owns the returned Image, which is neither retained nor autoreleased here. The
// framebuffer is bound only for the read, and the caller's binding is put back.
Image* RenderTexture::newImage(bool flipImage) {
    if (!_fbo || !GLContext::available()) {
        log("RenderTexture::newImage: refused, no framebuffer");
        return nullptr;
    }
    GLint oldFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    std::vector<unsigned char> topFirst;
    bool ok = GLContext::readPixels(0, 0, _width, _height, &topFirst);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(oldFbo));
    if (!ok) return nullptr;
    if (!flipImage) {
        // Bottom row first, as GL keeps them.
        size_t rowBytes = size_t(_width) * 4;
        std::vector<unsigned char> rows(topFirst.size());
        for (int y = 0; y < _height; ++y)
            std::copy(topFirst.begin() + long(size_t(_height - 1 - y) * rowBytes),
                      topFirst.begin() + long(size_t(_height - y) * rowBytes),
                      rows.begin() + long(size_t(y) * rowBytes));
        topFirst.swap(rows);
    }
    auto* image = new Image();
    // What is drawn into the texture is premultiplied.
    image->initWithRGBAData(topFirst.data(), _width, _height, true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename, Image::Format format, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    // Only non-empty PNG names are written. The callback receives the joined path, not the
    // confined one, and the image is always read with flipImage set.
    if (format != Image::Format::PNG || filename.empty()) return false;
    // The name counts from the writable path, and the file stays inside it.
    std::string fullPath = FileUtils::getInstance()->getWritablePath() + filename;
    std::string target = FileUtils::getInstance()->confineToWritablePath(fullPath, "RenderTexture::saveToFile", true);
    if (target.empty()) return false;
    Image* image = newImage(true);
    if (!image) return false;
    bool ok = image->saveToFile(target, !isRGBA);
    image->release();
    if (ok && callback) callback(this, fullPath);
    return ok;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    // Only the last four characters are compared, lowercased: "shot.PNG" gives PNG. Anything else
    // gives JPG, which the overload above refuses.
    std::string ext = filename.size() >= 4 ? filename.substr(filename.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(tolower(c)); });
    Image::Format format = ext == ".png" ? Image::Format::PNG : Image::Format::JPG;
    return saveToFile(filename, format, isRGBA, std::move(callback));
}

void RenderTexture::setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport) {
    // The part of the full viewport that the render target covers.
    float sx = fullRect.size.width > 0.f ? fullViewport.size.width / fullRect.size.width : 0.f;
    float sy = fullRect.size.height > 0.f ? fullViewport.size.height / fullRect.size.height : 0.f;
    // Example: a full rect 960 wide in a 1920-wide viewport gives sx = 2, so rtBegin.x 10 and
    // width 256 become x 20 and width 512. A zero rect size gives zero scale.
    _viewportRect = Rect(rtBegin.x * sx, rtBegin.y * sy, float(_width) * sx, float(_height) * sy);
}

}  // namespace cc
