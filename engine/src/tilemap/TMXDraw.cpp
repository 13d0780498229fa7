// How TMX layers draw: one quad per tile, at the tile's place for the map's
// orientation, showing the gid's rectangle of the tile set's image with the
// gid's flips (and on hexagonal maps its turns).
#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Log.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/MatrixStacks.h"
#include "renderer/Texture2D.h"
#include "tilemap/TMX.h"

namespace cc {

namespace {

enum Corner { TL = 0, TR = 1, BL = 2, BR = 3 };

Corner flipVertical(Corner c) { return Corner(c ^ 2); }
Corner flipHorizontal(Corner c) { return Corner(c ^ 1); }
// The diagonal flip swaps the top right and bottom left corners.
Corner flipDiagonal(Corner c) { return c == TR ? BL : c == BL ? TR : c; }

}  // namespace

V3F_C4B_T2F_Quad TMXLayer::tileQuad(long column, long row, uint32_t gid, const Color4B& color) {
    Rect rect = _tileSet ? _tileSet->getRectForGID(gid) : Rect(Vec2::ZERO, _mapTileSize);
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    if (!(tw > 0.f)) tw = 1.f;
    if (!(th > 0.f)) th = 1.f;
    // The rectangle's own edges: where texels land on whole pixels each
    // pixel shows its texel. Elsewhere TMXFitTileTexels moves them in.
    float l = rect.origin.x / tw, r = (rect.origin.x + rect.size.width) / tw;
    float t = rect.origin.y / th, b = (rect.origin.y + rect.size.height) / th;
    const Tex2F original[4] = {Tex2F(l, t), Tex2F(r, t), Tex2F(l, b), Tex2F(r, b)};
    // Tiled flips the image diagonally first, then horizontally, then
    // vertically. On hexagonal maps the diagonal bit and the 120 degree bit
    // turn the tile instead: its flipped quad turns about its centre.
    bool hexagonal = _layerOrientation == TMXOrientationHex;
    TMXTileTurn turn = hexagonal ? TMXTurnOf(_layerOrientation, gid) : TMXTileTurn();
    Tex2F tex[4];
    for (int c = 0; c < 4; ++c) {
        Corner from = Corner(c);
        if (gid & kTMXTileVerticalFlag) from = flipVertical(from);
        if (gid & kTMXTileHorizontalFlag) from = flipHorizontal(from);
        if (!hexagonal && (gid & kTMXTileDiagonalFlag)) from = flipDiagonal(from);
        tex[c] = original[from];
    }
    Vec2 p = getPositionAt(Vec2(float(column), float(row))) + TMXTileShift(_tileSet);
    Vec2 corner[4] = {Vec2(p.x, p.y + rect.size.height), Vec2(p.x + rect.size.width, p.y + rect.size.height), p,
                      Vec2(p.x + rect.size.width, p.y)};
    if (turn.turned) {
        Vec2 centre(p.x + rect.size.width / 2, p.y + rect.size.height / 2);
        float radians = turn.rotation * 3.14159265358979f / 180.f;
        float cs = std::cos(radians), sn = std::sin(radians);
        for (Vec2& v : corner) {
            Vec2 d = v - centre;
            v = centre + Vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);  // clockwise
        }
    }
    V3F_C4B_T2F_Quad q;
    q.tl = {Vec3(corner[TL].x, corner[TL].y, 0.f), color, tex[TL]};
    q.tr = {Vec3(corner[TR].x, corner[TR].y, 0.f), color, tex[TR]};
    q.bl = {Vec3(corner[BL].x, corner[BL].y, 0.f), color, tex[BL]};
    q.br = {Vec3(corner[BR].x, corner[BR].y, 0.f), color, tex[BR]};
    return q;
}

namespace {

// Moves a quad's texture coordinates towards its centre by du and dv.
void insetTexels(V3F_C4B_T2F_Quad& q, float du, float dv) {
    V3F_C4B_T2F* corners[4] = {&q.tl, &q.tr, &q.bl, &q.br};
    float cu = 0.f, cv = 0.f;
    for (V3F_C4B_T2F* c : corners) {
        cu += c->texCoords.u / 4;
        cv += c->texCoords.v / 4;
    }
    for (V3F_C4B_T2F* c : corners) {
        c->texCoords.u += c->texCoords.u < cu ? du : -du;
        c->texCoords.v += c->texCoords.v < cv ? dv : -dv;
    }
}

bool nearWhole(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

// Whether points of that model-view land on the current render target with
// one point per pixel along its axes (in any quarter turn or flip) and the
// origin on a pixel corner, so that each texel of a tile fills one pixel.
bool pointsOnPixels(const Mat4& modelView) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Mat4 toClip = MatrixStacks::get(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) * modelView;
    Vec2 pixel[4];
    const Vec2 corner[4] = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
    for (int i = 0; i < 4; ++i) {
        Vec4 clip;
        toClip.transformVector(Vec4(corner[i].x, corner[i].y, 0.f, 1.f), &clip);
        if (!(std::fabs(clip.w) > 1e-6f)) return false;
        pixel[i] = Vec2(float(viewport[0]) + (clip.x / clip.w + 1.f) / 2 * float(viewport[2]),
                        float(viewport[1]) + (clip.y / clip.w + 1.f) / 2 * float(viewport[3]));
    }
    Vec2 x = pixel[1] - pixel[0], y = pixel[2] - pixel[0], far = pixel[3] - pixel[0] - x - y;
    bool axes = nearWhole(x.x) && nearWhole(x.y) && nearWhole(y.x) && nearWhole(y.y) &&
                std::fabs(std::fabs(x.x) + std::fabs(x.y) - 1.f) < 1e-3f &&
                std::fabs(std::fabs(y.x) + std::fabs(y.y) - 1.f) < 1e-3f && std::fabs(x.x * y.x + x.y * y.y) < 1e-3f;
    return axes && std::fabs(far.x) < 1e-3f && std::fabs(far.y) < 1e-3f && nearWhole(pixel[0].x) &&
           nearWhole(pixel[0].y);
}

bool cornersWhole(const V3F_C4B_T2F_Quad& q) {
    for (const V3F_C4B_T2F* c : {&q.bl, &q.br, &q.tl, &q.tr})
        if (!nearWhole(c->vertices.x) || !nearWhole(c->vertices.y)) return false;
    return true;
}

}  // namespace

void TMXFitTileTexels(std::vector<V3F_C4B_T2F_Quad>& quads, const std::vector<size_t>& tiles, const Mat4& modelView,
                      int pixelsWide, int pixelsHigh) {
    if (tiles.empty()) return;
    // On pixels, a tile at a fractional point of the layer (an isometric
    // tile of odd width, a fractional tile offset) or turned by 60 or 120
    // degrees is still off them.
    bool onPixels = pointsOnPixels(modelView);
    float du = 0.5f / std::max(1.f, float(pixelsWide));
    float dv = 0.5f / std::max(1.f, float(pixelsHigh));
    for (size_t index : tiles) {
        if (index >= quads.size()) continue;
        V3F_C4B_T2F_Quad& q = quads[index];
        if (onPixels && cornersWhole(q)) continue;
        insetTexels(q, du, dv);
    }
}

void TMXLayer::addTile(long index, const Color4B& color, const std::vector<Sprite*>& sprites) {
    uint32_t gid = _grid.rawAt(index);
    if ((gid & kTMXFlippedMask) == 0) return;
    if (Sprite* sprite = sprites.empty() ? nullptr : sprites[size_t(index)]) {
        if (!sprite->isVisible()) return;
        Mat4 local = sprite->getNodeToParentTransform();
        _batchQuads.push_back(sprite->computeQuad(&local));
        return;
    }
    _batchQuads.push_back(tileQuad(index % _grid.columns(), index / _grid.columns(), gid, color));
    _fitQuads.push_back(_batchQuads.size() - 1);
}

void TMXLayer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // It draws its tiles and sprites itself: a camera its mask does not name draws none of them.
    Mat4 transform;
    if (!beginOwnVisit(renderer, parentTransform, parentFlags, &transform)) return;
    _batchQuads.clear();
    _fitQuads.clear();
    if (!GLContext::available() || !_texture || _grid.empty() || _grid.columns() <= 0 || _grid.rows() <= 0) return;
    GLuint name = _texture->getName();
    if (!name) {
        if (draw_first_report(_texture)) log("TMXLayer: a draw with a texture that did not load was skipped");
        return;
    }
    Color4B color = draw_vertex_color(this, _texture->hasPremultipliedAlpha());
    // The tiles that scripts took as sprites, by tile index.
    std::vector<Sprite*> sprites;
    for (Node* child : getChildren()) {
        long tag = child->getTag();
        if (tag < 0 || tag >= _grid.columns() * _grid.rows()) continue;
        if (sprites.empty()) sprites.assign(size_t(_grid.columns() * _grid.rows()), nullptr);
        if (!sprites[size_t(tag)]) sprites[size_t(tag)] = dynamic_cast<Sprite*>(child);
    }
    TMXDrawOrder(_layerOrientation, _stagger, _grid.columns(), _grid.rows(), _drawOrder);
    for (long index : _drawOrder) addTile(index, color, sprites);
    // Other sprites that a script added to the layer draw over the tiles.
    for (Node* child : getChildren()) {
        long tag = child->getTag();
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (!sprite || !sprite->isVisible()) continue;
        if (tag >= 0 && tag < _grid.columns() * _grid.rows() && sprites[size_t(tag)] == sprite &&
            (_grid.rawAt(tag) & kTMXFlippedMask) != 0)
            continue;
        Mat4 local = sprite->getNodeToParentTransform();
        _batchQuads.push_back(sprite->computeQuad(&local));
    }
    if (_batchQuads.empty()) return;
    // The tiles' texture coordinates are settled when the draw runs, under
    // the projection and viewport it draws with.
    if (!_fitQuads.empty()) {
        _fitTransform = transform;
        _fitCommand.init(_globalZOrder);
        _fitCommand.func = [this] {
            if (_texture)
                TMXFitTileTexels(_batchQuads, _fitQuads, _fitTransform, _texture->getPixelsWide(),
                                 _texture->getPixelsHigh());
        };
        renderer->addCommand(&_fitCommand);
    }
    _quadCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                      getBlendFunc(), _batchQuads.data(), ssize_t(_batchQuads.size()), transform, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
