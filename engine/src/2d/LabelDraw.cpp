// How labels draw: one quad per glyph image, placed on the letter boxes of the
// layout. TrueType and system-font glyphs come from an A8 atlas of rendered
// glyphs; system font names that are no font file render with DejaVu Sans at
// the label's size, centred in the boxes of the fixed-proportion layout.
#include "2d/Label.h"

#include <map>

#include "2d/FontAtlas.h"
#include "base/Log.h"
#include "math/Rect.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

namespace cc {

namespace {

const char* const kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The glyph images of system fonts, by pixel size; kept for the process.
FontAtlas* systemGlyphs(float size) {
    // The map is never destroyed, and a failed load is stored as null, so each size is tried and
    // logged only once.
    static auto& atlases = *new std::map<int, FontAtlas*>();
    // Sizes round to whole pixels, so 11.6 and 12.4 share the entry for 12; outside 1 to 512
    // nothing is drawn.
    int key = int(size + 0.5f);
    if (key < 1 || key > 512) return nullptr;
    auto it = atlases.find(key);
    if (it != atlases.end()) return it->second;
    FontAtlas* atlas = FontAtlas::createWithTTF(kFallbackFont, float(key));
    if (atlas) atlas->retain();
    else log("Label: the system font '%s' cannot be read; system-font labels draw nothing", kFallbackFont);
    atlases[key] = atlas;
    return atlas;
}

// Channels scale in integer steps: a red of 200 under a node red of 128 gives 200 * 128 / 255 =
// 100. Alpha scales by opacity only.
Color4B times(const Color4B& a, const Color3B& node, GLubyte opacity) {
    return Color4B(GLubyte(a.r * node.r / 255), GLubyte(a.g * node.g / 255), GLubyte(a.b * node.b / 255),
                   GLubyte(a.a * opacity / 255));
}

void addQuad(std::vector<V3F_C4B_T2F_Quad>* out, const Rect& box, const Rect& tex, float tw, float th,
             const Color4B& color) {
    V3F_C4B_T2F_Quad q;
    float x1 = box.origin.x, y1 = box.origin.y, x2 = x1 + box.size.width, y2 = y1 + box.size.height;
    // Texture coordinates are normalized by the texture's pixel size, so a 16-pixel cell at x 32
    // in a 256-wide texture spans 0.125 to 0.1875. The image's top edge goes to the upper
    // vertices.
    float l = tex.origin.x / tw, r = (tex.origin.x + tex.size.width) / tw;
    float t = tex.origin.y / th, b = (tex.origin.y + tex.size.height) / th;
    q.bl = {Vec3(x1, y1, 0.f), color, Tex2F(l, b)};
    q.br = {Vec3(x2, y1, 0.f), color, Tex2F(r, b)};
    q.tl = {Vec3(x1, y2, 0.f), color, Tex2F(l, t)};
    q.tr = {Vec3(x2, y2, 0.f), color, Tex2F(r, t)};
    out->push_back(q);
}

}  // namespace

void Label::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Node::visit(renderer, parentTransform, parentFlags);
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Without a renderer the base draw handles the call.
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _chars.empty()) return;
    FontAtlas* font = _fontAtlas;
    bool fixedLayout = false;
    // System labels, and labels without an atlas, use the system atlas or else the shared fallback
    // at their size. Only that fallback sets fixedLayout.
    if (_fontKind == FontKind::SYSTEM || !font) {
        font = _systemFontFile ? _systemFontFile : systemGlyphs(_systemFontSize);
        fixedLayout = !_systemFontFile;
    }
    if (!font) return;

    // Glyph boxes and their images, in text order.
    struct Placed {
        Rect box, tex;
    };
    std::vector<Placed> placed;
    Texture2D* texture = nullptr;
    for (size_t i = 0; i < _chars.size() && i < _letters.size(); ++i) {
        const LetterInfo& letter = _letters[i];
        if (!letter.valid) continue;
        auto sprite = _letterSprites.find(int(i));
        // A letter sprite made invisible hides its glyph.
        if (sprite != _letterSprites.end() && !sprite->second->isVisible()) continue;
        Texture2D* t = nullptr;
        Rect tex;
        if (!font->getGlyphImage(_chars[i], &t, &tex) || !t) continue;
        texture = t;
        // Fallback and TrueType images keep their pixel size, centred on the letter box; other
        // sources stretch to fill the box.
        Size size = fixedLayout || font->getSource() == FontAtlas::Source::TTF ? tex.size : letter.size;
        placed.push_back({Rect(letter.center.x - size.width / 2.f, letter.center.y - size.height / 2.f, size.width,
                               size.height),
                          tex});
    }
    // Nothing is queued when no visible letter had a glyph image.
    if (placed.empty() || !texture) return;
    GLuint name = texture->getName();
    if (!name) {
        if (draw_first_report(texture)) log("Label: a draw with a glyph texture that did not load was skipped");
        return;
    }
    float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // The quads live in a member because the command is handed a pointer to their data that
    // outlasts this call.
    _glyphQuads.clear();
    const Color3B& node = getDisplayedColor();
    GLubyte opacity = getDisplayedOpacity();
    // Shadow quads go in first and text quads last, so the text is listed after its effects.
    // Shadow and outline ignore the node colour and take only its opacity.
    if (_shadowEnabled || _currentEffect == LabelEffect::SHADOW) {
        Color4B shadow = times(_shadowColor, Color3B::WHITE, opacity);
        for (const Placed& p : placed) {
            Rect box = p.box;
            box.origin.x += _shadowOffset.width;
            box.origin.y += _shadowOffset.height;
            addQuad(&_glyphQuads, box, p.tex, tw, th, shadow);
        }
    }
    if (_currentEffect == LabelEffect::OUTLINE && _outlineSize > 0) {
        Color4B outline = times(_effectColor, Color3B::WHITE, opacity);
        float o = float(_outlineSize);
        // Each glyph gets eight copies, shifted by the outline size along the axes and the
        // diagonals.
        const float offsets[8][2] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {-o, -o}, {o, o}, {-o, o}, {o, -o}};
        for (const auto& d : offsets)
            for (const Placed& p : placed) {
                Rect box = p.box;
                box.origin.x += d[0];
                box.origin.y += d[1];
                addQuad(&_glyphQuads, box, p.tex, tw, th, outline);
            }
    }
    Color4B text = times(_textColor, node, opacity);
    for (const Placed& p : placed) addQuad(&_glyphQuads, p.box, p.tex, tw, th, text);

    // A8 textures carry coverage only, so they use the label shader; other formats use the plain
    // textured one.
    bool coverage = texture->getPixelFormat() == Texture2D::PixelFormat::A8;
    GLProgram* program = draw_program_for(
        this, coverage ? GLProgram::SHADER_NAME_LABEL_NORMAL : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    _glyphCommand.init(_globalZOrder, name, program, BlendFunc::ALPHA_NON_PREMULTIPLIED, _glyphQuads.data(),
                       ssize_t(_glyphQuads.size()), transform, getGLProgramState());
    renderer->addCommand(&_glyphCommand);
}

}  // namespace cc
