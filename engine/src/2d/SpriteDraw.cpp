// How sprites and sprite batch nodes draw: one quad per sprite, queued as a quad
// command of the sprite's texture, program and blend function.
#include "2d/Sprite.h"
#include "base/Log.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

Texture2D* draw_white_texture() {
    static Texture2D* white = [] {
        auto* t = new Texture2D();
        const unsigned char pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                          255, 255, 255, 255, 255, 255, 255, 255};
        t->initWithData(pixels, sizeof pixels, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2.f, 2.f));
        return t;
    }();
    return white;
}

GLProgram* draw_program_for(const Node* node, const char* defaultName) {
    if (GLProgram* own = node->getGLProgram()) return own;
    return GLProgramCache::getNamedProgram(defaultName);
}

Color4B draw_vertex_color(const Node* node, bool premultiplied) {
    Color3B c = node->getDisplayedColor();
    GLubyte a = node->getDisplayedOpacity();
    if (premultiplied || node->isOpacityModifyRGB())
        return Color4B(GLubyte(c.r * a / 255), GLubyte(c.g * a / 255), GLubyte(c.b * a / 255), a);
    return Color4B(c.r, c.g, c.b, a);
}

BlendFunc draw_blend_for(const BlendFunc& blend, bool premultiplied) {
    if (premultiplied && blend.src == GL_SRC_ALPHA) return BlendFunc(GL_ONE, blend.dst);
    return blend;
}

bool draw_first_report(const void* key) {
    static std::vector<const void*> seen;
    for (const void* t : seen)
        if (t == key) return false;
    if (seen.size() < 4096) seen.push_back(key);
    return true;
}

namespace {

Texture2D* whiteTexture() { return draw_white_texture(); }
// The program a sprite's command is given: the default one. A node's own
// program is its program state's, and the command takes the state's program
// in place of the one given (TrianglesCommand::init), so the draw asks the
// node nothing. Inline in the draw: a moved sprite asks it every frame.
[[gnu::always_inline]] inline GLProgram* programFor() {
    return GLProgramCache::getNamedProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
}
Color4B vertexColor(const Node* node, bool premultiplied) { return draw_vertex_color(node, premultiplied); }
bool firstSkip(const void* texture) { return draw_first_report(texture); }

Vec3 apply(const Mat4* m, float x, float y) {
    if (!m) return Vec3(x, y, 0.f);
    const float* a = m->m;
    return Vec3(a[0] * x + a[4] * y + a[12], a[1] * x + a[5] * y + a[13], a[2] * x + a[6] * y + a[14]);
}

// The corners of a quad at offset of the given size (bl, br, tl, tr), taken
// through the transform.
void placeCorners(const Mat4* transform, const Vec2& offset, const Size& size, V3F_C4B_T2F_Quad* q) {
    const float x1 = offset.x, y1 = offset.y;
    const float x2 = x1 + size.width, y2 = y1 + size.height;
    q->bl.vertices = apply(transform, x1, y1);
    q->br.vertices = apply(transform, x2, y1);
    q->tl.vertices = apply(transform, x1, y2);
    q->tr.vertices = apply(transform, x2, y2);
}

}  // namespace

Texture2D* Sprite::getDrawnTexture() const { return _texture ? _texture : whiteTexture(); }

const BlendFunc& Sprite::getBlendFunc() const {
    if (!_blendFuncSet)
        _blendFunc = _texture && !_texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                    : BlendFunc::ALPHA_PREMULTIPLIED;
    return _blendFunc;
}

V3F_C4B_T2F_Quad Sprite::computeQuad(const Mat4* transform) const {
    V3F_C4B_T2F_Quad q;
    placeCorners(transform, _offsetPosition, _rect.size, &q);
    fillQuad(&q, getDrawnTexture());
    return q;
}

void Sprite::fillQuad(V3F_C4B_T2F_Quad* q, const Texture2D* texture) const {
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    if (!(tw > 0.f)) tw = 1.f;
    if (!(th > 0.f)) th = 1.f;
    Rect r = _texture ? _rect : Rect(0.f, 0.f, 2.f, 2.f);
    float left, right, top, bottom;
    if (_rectRotated) {
        left = r.origin.x / tw;
        right = (r.origin.x + r.size.height) / tw;
        top = r.origin.y / th;
        bottom = (r.origin.y + r.size.width) / th;
        if (_flippedX) std::swap(top, bottom);
        if (_flippedY) std::swap(left, right);
        q->bl.texCoords = Tex2F(left, top);
        q->br.texCoords = Tex2F(left, bottom);
        q->tl.texCoords = Tex2F(right, top);
        q->tr.texCoords = Tex2F(right, bottom);
    } else {
        left = r.origin.x / tw;
        right = (r.origin.x + r.size.width) / tw;
        top = r.origin.y / th;
        bottom = (r.origin.y + r.size.height) / th;
        if (_flippedX) std::swap(left, right);
        if (_flippedY) std::swap(top, bottom);
        q->bl.texCoords = Tex2F(left, bottom);
        q->br.texCoords = Tex2F(right, bottom);
        q->tl.texCoords = Tex2F(left, top);
        q->tr.texCoords = Tex2F(right, top);
    }
    // Without a texture the sprite draws white with the premultiplied blend, so
    // its colour is premultiplied as well.
    Color4B color = vertexColor(this, !_texture || texture->hasPremultipliedAlpha());
    q->bl.colors = q->br.colors = q->tl.colors = q->tr.colors = color;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (_batchNode || !GLContext::available()) return;
    if (!(_rect.size.width > 0.f) || !(_rect.size.height > 0.f)) return;
    // The corners are taken to world space first: the renderer copies them as
    // they are (the same floats as its own product with the transform), and
    // the cull test reads them.
    V3F_C4B_T2F_Quad world;
    placeCorners(&transform, _offsetPosition, _rect.size, &world);
    // Off screen: nothing queued, so neighbours of another texture still batch.
    if (renderer->isOutsideView(world)) return;
    Texture2D* texture = getDrawnTexture();
    GLuint name = texture->getName();
    if (!name) {
        if (firstSkip(texture)) log("Sprite: a draw with a texture that did not load was skipped");
        return;
    }
    _quad.bl.vertices = world.bl.vertices;
    _quad.br.vertices = world.br.vertices;
    _quad.tl.vertices = world.tl.vertices;
    _quad.tr.vertices = world.tr.vertices;
    fillQuad(&_quad, texture);
    if (!_quadCommand) _quadCommand.reset(new QuadCommand());
    _quadCommand->init(_globalZOrder, name, programFor(),
                       draw_blend_for(getBlendFunc(), !_texture || _texture->hasPremultipliedAlpha()), &_quad, 1,
                       Mat4::IDENTITY, getGLProgramState());
    renderer->addCommand(_quadCommand.get());
}

const BlendFunc& SpriteBatchNode::getBlendFunc() const {
    if (!_blendFuncSet)
        _blendFunc = _texture && !_texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                                    : BlendFunc::ALPHA_PREMULTIPLIED;
    return _blendFunc;
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // It draws its sprites itself: a camera its mask does not name draws none of them.
    Mat4 transform;
    if (!beginOwnVisit(renderer, parentTransform, parentFlags, &transform)) return;
    sortAllChildren();
    _batchQuads.clear();
    if (!_texture || !GLContext::available()) return;
    // The quads are made in world space (the renderer then copies them as
    // they are): one product of matrices per sprite.
    Mat4 world;
    for (Sprite* sprite : _descendants) {
        if (!(sprite->getTextureRect().size.width > 0.f)) continue;
        if (sprite->getParent() == this) {
            if (!sprite->isVisible()) continue;
            world = transform * sprite->getNodeToParentTransform();
        } else {
            // The sprite's transform up to this node; hidden sprites or ancestors hide it.
            Mat4 local = Mat4::IDENTITY;
            bool shown = true;
            for (Node* n = sprite; n && n != this; n = n->getParent()) {
                if (!n->isVisible()) {
                    shown = false;
                    break;
                }
                local = n->getNodeToParentTransform() * local;
            }
            if (!shown) continue;
            world = transform * local;
        }
        _batchQuads.push_back(sprite->computeQuad(&world));
    }
    GLuint name = _texture->getName();
    if (_batchQuads.empty()) return;
    if (!name) {
        if (firstSkip(_texture)) log("SpriteBatchNode: a draw with a texture that did not load was skipped");
        return;
    }
    _quadCommand.init(_globalZOrder, name, programFor(),
                      draw_blend_for(getBlendFunc(), !_texture || _texture->hasPremultipliedAlpha()),
                      _batchQuads.data(), ssize_t(_batchQuads.size()), Mat4::IDENTITY, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
