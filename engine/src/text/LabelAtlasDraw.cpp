// How atlas nodes draw: the quads of their texture atlas; character-map labels
// draw a quad per byte of the text, showing its tile.
#include <algorithm>

#include "2d/AtlasNode.h"
#include "base/Log.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"

namespace cc {

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Without a renderer, the base node's draw is used instead.
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    Texture2D* texture = getTexture();
    if (!GLContext::available() || !texture || !_textureAtlas) return;
    // The smallest of the requested count and the atlas's total and stored quads, so the loop
    // never reads past what the atlas holds.
    ssize_t count = std::min({_quadsToDraw, _textureAtlas->getTotalQuads(), _textureAtlas->getStoredQuads()});
    if (count <= 0) return;
    GLuint name = texture->getName();
    // A texture name of 0 means the texture did not load; draw_first_report keeps the log to once
    // per texture.
    if (!name) {
        if (draw_first_report(texture)) log("AtlasNode: a draw with a texture that did not load was skipped");
        return;
    }
    Color4B color = draw_vertex_color(this, texture->hasPremultipliedAlpha());
    _atlasDrawQuads.clear();
    const V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    // Disabled quads are skipped; each kept quad is copied and given the node's vertex colour on
    // all four corners, leaving the atlas's own quads untouched.
    for (ssize_t i = 0; i < count; ++i) {
        if (_textureAtlas->isQuadDisabled(i)) continue;
        V3F_C4B_T2F_Quad q = quads[i];
        q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = color;
        _atlasDrawQuads.push_back(q);
    }
    if (_atlasDrawQuads.empty()) return;
    BlendFunc blend = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                       : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // The command points into the member _atlasDrawQuads, so the quads it uses stay in place after
    // draw returns.
    _atlasCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR),
                       blend, _atlasDrawQuads.data(), ssize_t(_atlasDrawQuads.size()), transform, getGLProgramState());
    renderer->addCommand(&_atlasCommand);
}

void LabelAtlas::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    Texture2D* texture = getTexture();
    if (!GLContext::available() || !texture || _tileRects.empty()) return;
    GLuint name = texture->getName();
    if (!name) {
        if (draw_first_report(texture)) log("LabelAtlas: a draw with a texture that did not load was skipped");
        return;
    }
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    Color4B color = draw_vertex_color(this, texture->hasPremultipliedAlpha());
    _drawQuads.clear();
    // Never more quads than there are tile rectangles.
    ssize_t count = std::min<ssize_t>(ssize_t(_tileRects.size()), _quadsToDraw);
    for (ssize_t i = 0; i < count; ++i) {
        const Rect& r = _tileRects[size_t(i)];
        // Tile i spans x from i times the item width: with items 16 wide, tile 3 covers 48 to 64,
        // and every tile runs from 0 up to the item height.
        float x1 = float(i) * float(_itemWidth), x2 = x1 + float(_itemWidth), y2 = float(_itemHeight);
        // Texture coordinates are pixel edges divided by the texture size; t comes from the
        // rectangle's origin and b from its far edge, so the top corners sample the tile's origin
        // row.
        float l = r.origin.x / tw, rr = (r.origin.x + r.size.width) / tw;
        float t = r.origin.y / th, b = (r.origin.y + r.size.height) / th;
        V3F_C4B_T2F_Quad q;
        q.bl = {Vec3(x1, 0.f, 0.f), color, Tex2F(l, b)};
        q.br = {Vec3(x2, 0.f, 0.f), color, Tex2F(rr, b)};
        q.tl = {Vec3(x1, y2, 0.f), color, Tex2F(l, t)};
        q.tr = {Vec3(x2, y2, 0.f), color, Tex2F(rr, t)};
        _drawQuads.push_back(q);
    }
    BlendFunc blend = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                       : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _quadCommand.init(_globalZOrder, name, draw_program_for(this, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR), blend,
                      _drawQuads.data(), ssize_t(_drawQuads.size()), transform, getGLProgramState());
    renderer->addCommand(&_quadCommand);
}

}  // namespace cc
