// How TMX layers draw: one quad per tile, at the tile's place for the map's
// orientation, showing the gid's rectangle of the tile set's image with the
// gid's flips (and on hexagonal maps its turns).
#include <algorithm>
#include <cmath>
#include <vector>

#include "2d/TMX.h"
#include "base/Log.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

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
    // Half a texel in from the rectangle's edges, so that filtering never
    // reaches the neighbouring tiles of the image.
    float l = (rect.origin.x + 0.5f) / tw, r = (rect.origin.x + rect.size.width - 0.5f) / tw;
    float t = (rect.origin.y + 0.5f) / th, b = (rect.origin.y + rect.size.height - 0.5f) / th;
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
    Vec2 p = getPositionAt(Vec2(float(column), float(row)));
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
}

void TMXLayer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_visible) return;
    // It draws its tiles and sprites itself: a camera its mask does not name draws none of them.
    if (!isVisitableByVisitingCamera()) return;
    ++_drawCount;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    _batchQuads.clear();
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
    _quadCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                      getBlendFunc(), _batchQuads.data(), ssize_t(_batchQuads.size()), transform, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
