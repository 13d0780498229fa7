// An off-screen render target: a texture attached to a framebuffer object (with
// a depth and stencil buffer when a depth-stencil format is given). Commands
// queued between begin and end draw into it, with world points mapped 1:1 to
// its pixels; called outside the scene's visit, end renders them at once.
// newImage and saveToFile read the real pixels. Without a GL context a render
// texture has no framebuffer: it draws nothing and gives no image.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Types.h"
#include "math/Rect.h"
#include "platform/Image.h"
#include "renderer/CommandSets.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace cc {

class Sprite;

class RenderTexture : public Node {
public:
    RenderTexture();

    static RenderTexture* create() {
        auto* object = new RenderTexture();
        object->autorelease();
        return object;
    }
    // Null for sides below 1 or above the GL texture limit (8192 without a
    // context) or an unknown pixel format.
    static RenderTexture* create(int w, int h);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, unsigned int depthStencilFormat);

    virtual void begin();
    virtual void end();
    void endToLua() { end(); }
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void clear(float r, float g, float b, float a);
    void clearDepth(float depth);
    void clearStencil(int stencil);
    bool isDrawing() const { return _drawing; }
    // The framebuffer object; 0 without a GL context.
    unsigned int getFramebuffer() const { return _fbo; }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

    // A new image of the pixels (reference count 1, not autoreleased: the
    // caller releases it), top row first unless flipImage is false. Null
    // without a framebuffer.
    Image* newImage(bool flipImage = true);
    // Writes the pixels as a PNG file under the writable path; only PNG is
    // written, other formats are refused, and so is a name that leads out of
    // the writable path ("..", symbolic links), with one line. The callback, when given, is called
    // after the file was written.
    bool saveToFile(const std::string& filename, Image::Format format, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);
    bool saveToFile(const std::string& filename, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);

    void setVirtualViewport(const Vec2& rtBegin, const Rect& fullRect, const Rect& fullViewport);
    const Rect& getVirtualViewportRect() const { return _viewportRect; }
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& color) { _clearColor = color; }
    float getClearDepth() const { return _clearDepth; }
    void setClearDepth(float depth) { _clearDepth = depth; }
    int getClearStencil() const { return _clearStencil; }
    void setClearStencil(int stencil) { _clearStencil = stencil; }
    unsigned int getClearFlags() const { return _clearFlags; }
    void setClearFlags(unsigned int flags) { _clearFlags = flags; }
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool autoDraw) { _autoDraw = autoDraw; }
    bool getKeepMatrix() const { return _keepMatrix; }
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Texture2D::PixelFormat getPixelFormat() const { return _pixelFormat; }
    unsigned int getDepthStencilFormat() const { return _depthStencilFormat; }

    // While commands render: the render texture they draw into (the innermost
    // one begun), or null when they draw to the screen.
    static RenderTexture* drawingInto();
    // Called by a clipping node drawn into this render texture: without a
    // depth-stencil format it has no stencil buffer, so the content is not
    // clipped; the first time, one log line says so and names the format.
    void noteStencilClip();

protected:
    ~RenderTexture() override;

private:
    void queueClear(GLbitfield flags, const Color4F& color, float depth, int stencil);
    void onBegin();
    void onEnd();
    void deleteGL();
    // The commands of one begin ... end: a frame that draws the texture's
    // node through several cameras begins it once in each pass.
    struct Drawing {
        GroupCommand group;
        CustomCommand begin, end;
        bool queued() const { return group.isQueued() || begin.isQueued() || end.isQueued(); }
    };
    CommandSets<Drawing> _drawings;
    Drawing* _current = nullptr;                 // between begin and end
    std::vector<CustomCommand*> _clearCommands;  // one per clear queued this frame
    GLuint _fbo = 0, _depthStencil = 0;
    GLint _oldFbo = 0;
    GLint _oldViewport[4] = {0, 0, 0, 0};
    Texture2D* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    unsigned int _depthStencilFormat = 0;
    Sprite* _sprite = nullptr;
    Color4F _clearColor;
    float _clearDepth = 0.f;
    int _clearStencil = 0;
    unsigned int _clearFlags = 0;
    bool _autoDraw = false;
    bool _keepMatrix = false;
    bool _drawing = false;
    bool _unclippedNoted = false;
    RenderTexture* _outerTarget = nullptr;  // the target before onBegin, restored by onEnd
    Rect _viewportRect;
};

}  // namespace cc
