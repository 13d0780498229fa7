// How grids draw: the grid node's content is rendered into the grid's render
// texture, which is then drawn as one quad per cell (Grid3D, sharing the moved
// vertices) or per tile (TiledGrid3D), each showing its place in the grid as
// first laid out (a reused grid's moved originals keep their texture).
#include <cmath>

#include "2d/Grid.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "base/Log.h"
#include "math/Whole.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

namespace {

// Texture coordinates come from the layout position divided by the grab size, so a vertex laid out
// at (48, 40) in a 480 x 320 grab samples (0.1, 0.125) wherever it has moved.
V3F_C4B_T2F vertex(const Vec3& at, const Vec3& original, float w, float h) {
    return {at, Color4B(255, 255, 255, 255), Tex2F(original.x / w, original.y / h)};
}

}  // namespace

RenderTexture* GridBase::getGrabber() {
    // Without a GL context there is no grabber, and the content is drawn without one.
    if (!GLContext::available()) return nullptr;
    // The step is the script's (setStep): any number.
    int w = toWhole<int>(std::ceil(_step.x * _gridSize.width)), h = toWhole<int>(std::ceil(_step.y * _gridSize.height));
    // The size is step times cell count, rounded up, e.g. a step of 48.5 over 10 cells gives 485
    // pixels; an existing grabber of exactly that size is reused.
    if (_grabber && _grabber->getPixelsWide() == w && _grabber->getPixelsHigh() == h) return _grabber;
    if (_grabber) {
        // A grabber that is still drawing is not replaced; null is returned instead.
        if (_grabber->isDrawing()) return nullptr;
        _grabber->release();
        _grabber = nullptr;
    }
    RenderTexture* rt = RenderTexture::create(w, h, Texture2D::PixelFormat::RGBA8888, 0x88F0 /* GL_DEPTH24_STENCIL8 */);
    if (!rt) {
        log("GridBase: no render texture of %d x %d for the grid; its content is drawn without it", w, h);
        return nullptr;
    }
    // Retained here; released in the destructor, or when a size change replaces it.
    rt->retain();
    _grabber = rt;
    return _grabber;
}

void GridBase::queueBlit(Renderer* renderer, float globalZOrder) {
    // Nothing is queued unless the grab produced a texture with a GL name.
    if (!renderer || !_grabber || !_grabber->getSprite()) return;
    Texture2D* texture = _grabber->getSprite()->getTexture();
    GLuint name = texture ? texture->getName() : 0;
    if (!name) return;
    // _blitQuads is a member, so the pointer given to the command stays valid after this returns;
    // it is rebuilt on each call.
    _blitQuads.clear();
    appendQuads(&_blitQuads, float(_grabber->getPixelsWide()), float(_grabber->getPixelsHigh()));
    if (_blitQuads.empty()) return;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    // The quads are already in their drawn positions, so they go out with the identity matrix and
    // premultiplied-alpha blending.
    _blitCommand.init(globalZOrder, name, program, BlendFunc::ALPHA_PREMULTIPLIED, _blitQuads.data(),
                      ssize_t(_blitQuads.size()), Mat4::IDENTITY);
    renderer->addCommand(&_blitCommand);
}

void Grid3D::appendQuads(std::vector<V3F_C4B_T2F_Quad>* quads, float w, float h) const {
    int gw = int(_gridSize.width), gh = int(_gridSize.height);
    // Arrays that do not match the current grid size produce no quads.
    if (_vertices.size() != size_t((gw + 1) * (gh + 1)) || _texVertices.size() != _vertices.size()) return;
    auto at = [&](int x, int y) { return size_t(x * (gh + 1) + y); };
    for (int x = 0; x < gw; ++x)
        for (int y = 0; y < gh; ++y) {
            V3F_C4B_T2F_Quad q;
            // Each cell takes its corners from the shared lattice, so moving one vertex bends
            // every cell that touches it.
            q.bl = vertex(_vertices[at(x, y)], _texVertices[at(x, y)], w, h);
            q.br = vertex(_vertices[at(x + 1, y)], _texVertices[at(x + 1, y)], w, h);
            q.tl = vertex(_vertices[at(x, y + 1)], _texVertices[at(x, y + 1)], w, h);
            q.tr = vertex(_vertices[at(x + 1, y + 1)], _texVertices[at(x + 1, y + 1)], w, h);
            quads->push_back(q);
        }
}

void TiledGrid3D::appendQuads(std::vector<V3F_C4B_T2F_Quad>* quads, float w, float h) const {
    // Stops at the shorter of the two arrays; each tile keeps its own corners, so tiles can split
    // apart.
    for (size_t i = 0; i < _tiles.size() && i < _texTiles.size(); ++i) {
        const Quad3& t = _tiles[i];
        const Quad3& o = _texTiles[i];
        V3F_C4B_T2F_Quad q;
        q.bl = vertex(t.bl, o.bl, w, h);
        q.br = vertex(t.br, o.br, w, h);
        q.tl = vertex(t.tl, o.tl, w, h);
        q.tr = vertex(t.tr, o.tr, w, h);
        quads->push_back(q);
    }
}

}  // namespace cc
