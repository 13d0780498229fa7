// Drawing in the headless GL context: nodes draw into render textures whose
// pixels are read back; batching counts; shader logs; refusals.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "2d/AtlasNode.h"
#include "2d/Camera.h"
#include "2d/ClippingNode.h"
#include "2d/DrawNode.h"
#include "2d/Layer.h"
#include "2d/Particle.h"
#include "2d/RenderTexture.h"
#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "3d/Sprite3D.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "text/FontAtlas.h"
#include "text/Label.h"
#include "ui/RichText.h"
#include "ui/Scale9Sprite.h"
#include "ui/Text.h"

using namespace cc;

namespace {

struct Pixel {
    int r, g, b, a;
};

// The pixels of a render texture, top row first.
struct Pixels {
    int w = 0, h = 0;
    std::vector<unsigned char> data;
    Pixel at(int x, int yFromTop) const {
        const unsigned char* p = &data[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The pixel at world point (x, y) of the texture (y up).
    Pixel world(int x, int y) const { return at(x, h - 1 - y); }
};

Pixels read(RenderTexture* rt) {
    Pixels p;
    Image* image = rt->newImage(true);
    EXPECT_NE(image, nullptr);
    if (!image) return p;
    p.w = image->getWidth();
    p.h = image->getHeight();
    p.data.assign(image->getData(), image->getData() + image->getDataLen());
    image->release();
    return p;
}

void expectPixel(const Pixel& p, int r, int g, int b, int a, const std::string& where, int tolerance = 2) {
    EXPECT_NEAR(p.r, r, tolerance) << where;
    EXPECT_NEAR(p.g, g, tolerance) << where;
    EXPECT_NEAR(p.b, b, tolerance) << where;
    EXPECT_NEAR(p.a, a, tolerance) << where;
}

// Draws the node alone into the render texture, cleared to the colour first.
void drawInto(RenderTexture* rt, Node* node, const Color4F& clear = Color4F(0.f, 0.f, 0.f, 0.f)) {
    rt->beginWithClear(clear.r, clear.g, clear.b, clear.a);
    node->visit();
    rt->end();
}

// A 4 x 4 texture of four 2 x 2 quarters: red top-left, green top-right,
// blue bottom-left, white bottom-right; sampled without filtering.
Texture2D* quarters() {
    std::vector<unsigned char> rgba(4 * 4 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            unsigned char* p = &rgba[size_t(y * 4 + x) * 4];
            bool right = x >= 2, bottom = y >= 2;
            p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
            p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
            p[2] = bottom ? 255 : 0;
            p[3] = 255;
        }
    Image* image = new Image();
    image->initWithRGBAData(rgba.data(), 4, 4);
    std::string path = testing::TempDir() + "quarters-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(image->saveToFile(path, false));
    image->release();
    auto* texture = new Texture2D();
    FILE* f = fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes(4096);
    size_t n = f ? fread(bytes.data(), 1, bytes.size(), f) : 0;
    if (f) fclose(f);
    EXPECT_TRUE(texture->initWithFileData(bytes.data(), n, path));
    texture->setAliasTexParameters();
    texture->autorelease();
    return texture;
}

class Drawing : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GLContext::createHeadless(64, 64));
        ASSERT_TRUE(GLContext::available());
    }
    void TearDown() override { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(Drawing, AColourLayerFillsItsRectangle) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    ASSERT_NE(rt, nullptr);
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 8, 16);
    drawInto(rt, layer);
    Pixels p = read(rt);
    expectPixel(p.world(0, 0), 255, 0, 0, 255, "inside, bottom left");
    expectPixel(p.world(7, 15), 255, 0, 0, 255, "inside, top right corner");
    expectPixel(p.world(8, 0), 0, 0, 0, 0, "right of the layer");
    expectPixel(p.world(15, 15), 0, 0, 0, 0, "far corner");
}

TEST_F(Drawing, ASpriteShowsItsTexelsWhereItStandsFlippedAndTinted) {
    struct Case {
        bool flipX, flipY;
        Color3B tint;
        // Expected colours at the sprite's four quarters: top-left, top-right,
        // bottom-left, bottom-right (as seen on screen).
        Pixel tl, tr, bl, br;
    };
    const Pixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Pixel half{128, 128, 128, 255}, halfRed{128, 0, 0, 255};
    const Case cases[] = {
        {false, false, Color3B::WHITE, red, green, blue, white},
        {true, false, Color3B::WHITE, green, red, white, blue},
        {false, true, Color3B::WHITE, blue, white, red, green},
        {false, false, Color3B(128, 128, 128), halfRed, {0, 128, 0, 255}, {0, 0, 128, 255}, half},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(16, 16);
        Sprite* sprite = Sprite::createWithTexture(quarters());
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(8, 8);  // anchored at its centre: covers 6..9
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setColor(c.tint);
        drawInto(rt, sprite);
        Pixels p = read(rt);
        std::string where = "flip " + std::to_string(c.flipX) + std::to_string(c.flipY);
        expectPixel(p.world(6, 9), c.tl.r, c.tl.g, c.tl.b, c.tl.a, where + " top left");
        expectPixel(p.world(9, 9), c.tr.r, c.tr.g, c.tr.b, c.tr.a, where + " top right");
        expectPixel(p.world(6, 6), c.bl.r, c.bl.g, c.bl.b, c.bl.a, where + " bottom left");
        expectPixel(p.world(9, 6), c.br.r, c.br.g, c.br.b, c.br.a, where + " bottom right");
        expectPixel(p.world(5, 6), 0, 0, 0, 0, where + " left of it");
        expectPixel(p.world(10, 9), 0, 0, 0, 0, where + " right of it");
    }
}

TEST_F(Drawing, BlendFunctionsCombineWithWhatIsThere) {
    struct Case {
        const char* name;
        BlendFunc blend;
        Pixel expected;
    };
    // Cleared to (100, 0, 0); a sprite of (0, 100, 0) at opacity 255 drawn over it.
    const Case cases[] = {
        {"additive", BlendFunc::ADDITIVE, {100, 100, 0, 255}},
        {"normal", BlendFunc::ALPHA_NON_PREMULTIPLIED, {0, 100, 0, 255}},
        {"disabled", BlendFunc::DISABLE, {0, 100, 0, 255}},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(8, 8);
        Sprite* sprite = Sprite::create();
        sprite->setTextureRect(Rect(0, 0, 8, 8));
        sprite->setPosition(4, 4);
        sprite->setColor(Color3B(0, 100, 0));
        sprite->setBlendFunc(c.blend);
        drawInto(rt, sprite, Color4F(100.f / 255.f, 0.f, 0.f, 1.f));
        Pixels p = read(rt);
        expectPixel(p.world(3, 3), c.expected.r, c.expected.g, c.expected.b, c.expected.a, c.name);
    }
}

TEST_F(Drawing, AClippingNodeShowsItsContentOnlyInsideOrOutsideItsStencil) {
    for (bool inverted : {false, true}) {
        RenderTexture* rt = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, 0x88F0);
        ASSERT_NE(rt, nullptr);
        ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B(0, 0, 255, 255), 8, 8));
        clip->setInverted(inverted);
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 16, 16));
        drawInto(rt, clip);
        Pixels p = read(rt);
        int in = inverted ? 0 : 255, out = inverted ? 255 : 0;
        std::string where = inverted ? "inverted " : "";
        expectPixel(p.world(2, 2), in, 0, 0, in, where + "inside the stencil");
        expectPixel(p.world(12, 12), out, 0, 0, out, where + "outside the stencil");
        expectPixel(p.world(12, 2), out, 0, 0, out, where + "beside the stencil");
    }
}

TEST_F(Drawing, AClippingNodeInARenderTextureWithoutStencilSaysOnceThatItIsNotClipped) {
    const std::string line =
        "RenderTexture: a ClippingNode drawn into this 16 x 16 render texture is not clipped, it has no stencil "
        "buffer; made with the depth-stencil format 0x88F0 (GL_DEPTH24_STENCIL8) it clips";
    auto count = [&] {
        return std::count(LogSink::getInstance()->lines().begin(), LogSink::getInstance()->lines().end(), line);
    };
    for (unsigned int format : {0u, 0x88F0u}) {
        SCOPED_TRACE(format);
        LogSink::getInstance()->clear();
        RenderTexture* rt = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, format);
        ASSERT_NE(rt, nullptr);
        ClippingNode* clip = ClippingNode::create(LayerColor::create(Color4B(0, 0, 255, 255), 8, 8));
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 16, 16));
        for (int frame = 0; frame < 3; ++frame) drawInto(rt, clip);
        // The same node drawn on the screen (which has a stencil buffer) says nothing.
        clip->visit();
        Renderer::getInstance()->render();
        EXPECT_EQ(count(), format ? 0 : 1);
        // Without a stencil buffer the content shows outside the stencil too.
        Pixels p = read(rt);
        expectPixel(p.world(12, 12), format ? 0 : 255, 0, 0, format ? 0 : 255, "outside the stencil");
        // Another render texture of its own says it again.
        RenderTexture* other = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, format);
        drawInto(other, clip);
        EXPECT_EQ(count(), format ? 0 : 2);
    }
}

TEST_F(Drawing, NestedClippingNodesClipToTheIntersection) {
    RenderTexture* rt = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, 0x88F0);
    ClippingNode* outer = ClippingNode::create(LayerColor::create(Color4B(0, 0, 255, 255), 8, 16));
    LayerColor* lowHalf = LayerColor::create(Color4B(0, 0, 255, 255), 16, 8);
    ClippingNode* inner = ClippingNode::create(lowHalf);
    inner->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 16, 16));
    outer->addChild(inner);
    drawInto(rt, outer);
    Pixels p = read(rt);
    expectPixel(p.world(2, 2), 0, 255, 0, 255, "in both");
    expectPixel(p.world(12, 2), 0, 0, 0, 0, "in the inner only");
    expectPixel(p.world(2, 12), 0, 0, 0, 0, "in the outer only");
}

TEST_F(Drawing, QuadsOfOneMaterialShareABatch) {
    Texture2D* a = quarters();
    Texture2D* b = quarters();
    struct Case {
        const char* name;
        bool alternate, batchNode;
        ssize_t batches;
    };
    const Case cases[] = {
        {"one texture", false, false, 1},
        {"two textures in turn", true, false, 100},
        {"a sprite batch node", false, true, 1},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(32, 32);
        Node* root = c.batchNode ? static_cast<Node*>(SpriteBatchNode::createWithTexture(a)) : Node::create();
        for (int i = 0; i < 100; ++i) {
            Sprite* s = Sprite::createWithTexture(c.alternate && i % 2 ? b : a);
            s->setPosition(float(i % 10) * 3.f, float(i / 10) * 3.f);
            root->addChild(s);
        }
        drawInto(rt, root);
        EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), c.batches) << c.name;
        EXPECT_EQ(Renderer::getInstance()->getDrawnVertices(), 400) << c.name;
    }
}

// Bytes handed to GL by glBufferData (with data) and glBufferSubData, by target.
size_t g_indexBytes = 0, g_vertexBytes = 0;
PFNGLBUFFERDATAPROC g_bufferData = nullptr;
PFNGLBUFFERSUBDATAPROC g_bufferSubData = nullptr;
void GLAPIENTRY countBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    if (data) (target == GL_ELEMENT_ARRAY_BUFFER ? g_indexBytes : g_vertexBytes) += size_t(size);
    g_bufferData(target, size, data, usage);
}
void GLAPIENTRY countBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    (target == GL_ELEMENT_ARRAY_BUFFER ? g_indexBytes : g_vertexBytes) += size_t(size);
    g_bufferSubData(target, offset, size, data);
}

TEST_F(Drawing, QuadBatchesUploadTheirVerticesAloneAndFlatOnesInTwentyBytes) {
    Texture2D* texture = quarters();
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
    Node* plain = Node::create();
    for (int i = 0; i < 50; ++i) {
        for (Node* parent : {static_cast<Node*>(batch), plain}) {
            Sprite* s = Sprite::createWithTexture(texture);
            s->setPosition(2.f + float(i % 8) * 3.f, 2.f + float(i / 8) * 3.f);
            parent->addChild(s);
        }
    }
    // A sprite off the plane (z 0.5) after a flat one: the batch is kept in
    // 24 bytes a vertex from then on, and both still draw.
    Node* raised = Node::create();
    Sprite* flat = Sprite::createWithTexture(texture);
    flat->setPosition(4.f, 4.f);
    Sprite* lifted = Sprite::createWithTexture(texture);
    lifted->setPosition(20.f, 20.f);
    lifted->setPositionZ(0.5f);
    raised->addChild(flat);
    raised->addChild(lifted);
    RenderTexture* rt = RenderTexture::create(32, 32);
    drawInto(rt, batch);  // the shared quad indices may be uploaded here, once
    struct Case {
        const char* name;
        Node* node;
        size_t vertexBytes;
    };
    const Case cases[] = {
        {"a batch node", batch, 200 * 20},
        {"sprites one by one", plain, 200 * 20},
        {"a sprite off the plane", raised, 8 * 24},
    };
    g_bufferData = glBufferData;
    g_bufferSubData = glBufferSubData;
    glBufferData = countBufferData;
    glBufferSubData = countBufferSubData;
    for (const Case& c : cases) {
        g_indexBytes = g_vertexBytes = 0;
        drawInto(rt, c.node);
        EXPECT_EQ(g_indexBytes, 0u) << c.name;
        EXPECT_EQ(g_vertexBytes, c.vertexBytes) << c.name;
    }
    glBufferData = g_bufferData;
    glBufferSubData = g_bufferSubData;
    Pixels p = read(rt);
    EXPECT_EQ(p.world(4, 4).a, 255);
    EXPECT_EQ(p.world(20, 20).a, 255);
}

TEST_F(Drawing, MoreVerticesThanOneBufferHoldsDrawInSeveralBatches) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    // Just past one buffer's quads: 16,400 sprites of four vertices.
    const int sprites = Renderer::VBO_SIZE / 4 + 16;
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(quarters(), sprites);
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        s->setPosition(2.f + float(i % 12), 2.f + float(i % 12));
        batch->addChild(s);
    }
    drawInto(rt, batch);
    EXPECT_EQ(Renderer::getInstance()->getDrawnVertices(), sprites * 4);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 2);
    Pixels p = read(rt);
    // The last sprite (i = 16399, at 9 + 2 = 11) is drawn on top.
    EXPECT_EQ(p.world(13, 13).a, 255);
}

TEST_F(Drawing, QuadsPastOneBufferLeaveThePlaneAtTheirFirstRaisedSprite) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    // One command of 16,400 quads, more than one buffer holds: the first batch
    // takes 16,384 of them, the second the last 16. Sprite 100 lies off the
    // plane, so the first batch goes to 24 bytes a vertex from there while the
    // second, all flat, stays in 20.
    const int sprites = Renderer::VBO_SIZE / 4 + 16;
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(quarters(), sprites);
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(batch->getTexture());
        if (i == 100) {
            s->setPosition(24.f, 24.f);
            s->setPositionZ(0.5f);
        } else if (i == sprites - 1) {
            s->setPosition(28.f, 4.f);
        } else {
            s->setPosition(2.f + float(i % 12), 2.f + float(i % 12));
        }
        batch->addChild(s);
    }
    drawInto(rt, batch);  // the shared quad indices may be uploaded here, once
    g_bufferData = glBufferData;
    g_bufferSubData = glBufferSubData;
    glBufferData = countBufferData;
    glBufferSubData = countBufferSubData;
    g_indexBytes = g_vertexBytes = 0;
    drawInto(rt, batch);
    glBufferData = g_bufferData;
    glBufferSubData = g_bufferSubData;
    EXPECT_EQ(g_indexBytes, 0u);
    EXPECT_EQ(g_vertexBytes, size_t(Renderer::VBO_SIZE) * 24 + 16 * 4 * 20);
    EXPECT_EQ(Renderer::getInstance()->getDrawnVertices(), sprites * 4);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 2);
    Pixels p = read(rt);
    EXPECT_EQ(p.world(24, 24).a, 255);  // the raised sprite
    EXPECT_EQ(p.world(28, 4).a, 255);   // the last sprite, from the second batch
    EXPECT_EQ(p.world(28, 28).a, 0);    // where no sprite lies
}

TEST_F(Drawing, ABatchListsEachSpriteOnceAtItsAtlasIndex) {
    SpriteBatchNode* a = SpriteBatchNode::createWithTexture(quarters(), 4);
    SpriteBatchNode* b = SpriteBatchNode::createWithTexture(quarters(), 4);
    Sprite* s[3];
    for (Sprite*& one : s) {
        one = Sprite::createWithTexture(a->getTexture());
        a->addChild(one);
    }
    auto indices = [](SpriteBatchNode* batch) {
        std::vector<ssize_t> out;
        for (Sprite* one : batch->getDescendants()) out.push_back(one->getAtlasIndex());
        return out;
    };
    EXPECT_EQ(indices(a), (std::vector<ssize_t>{0, 1, 2}));
    a->appendChild(s[1]);  // listed already: nothing changes
    EXPECT_EQ(indices(a), (std::vector<ssize_t>{0, 1, 2}));
    a->removeSpriteFromAtlas(s[0]);
    a->appendChild(s[2]);  // found at its new index after a removal
    ASSERT_EQ(a->getDescendants().size(), 2u);
    EXPECT_EQ(a->getDescendants()[0], s[1]);
    EXPECT_EQ(indices(a), (std::vector<ssize_t>{0, 1}));
    s[2]->setAtlasIndex(0);  // a stale index still finds it listed
    a->appendChild(s[2]);
    EXPECT_EQ(a->getDescendants().size(), 2u);
    b->appendChild(s[1]);  // another batch takes it from this one
    ASSERT_EQ(a->getDescendants().size(), 1u);
    EXPECT_EQ(a->getDescendants()[0], s[2]);
    ASSERT_EQ(b->getDescendants().size(), 1u);
    EXPECT_EQ(s[1]->getBatchNode(), b);
    EXPECT_EQ(s[1]->getAtlasIndex(), 0);
}

TEST_F(Drawing, ShaderCompileAndLinkFailuresKeepTheirLogs) {
    const char* vs = "attribute vec4 a_position; void main() { gl_Position = CC_MVPMatrix * a_position; }";
    const char* fs = "void main() { gl_FragColor = vec4(1.0); }";
    auto* bad = new GLProgram();
    EXPECT_FALSE(bad->initWithByteArrays("void main() { gl_Position = undefined_thing; }", fs));
    EXPECT_NE(bad->getVertexShaderLog().find("undefined_thing"), std::string::npos) << bad->getVertexShaderLog();
    EXPECT_FALSE(bad->link());
    bad->release();

    // Both compile, but the fragment shader reads a varying the vertex shader never writes.
    auto* unlinked = new GLProgram();
    ASSERT_TRUE(
        unlinked->initWithByteArrays(vs, "varying vec4 v_only_here; void main() { gl_FragColor = v_only_here; }"));
    bool linked = unlinked->link();
    if (!linked) {
        EXPECT_FALSE(unlinked->getProgramLog().empty());
    }
    unlinked->release();

    GLProgram* good = GLProgram::createWithByteArrays(vs, fs);
    ASSERT_NE(good, nullptr);
    EXPECT_TRUE(good->isLinked());
    EXPECT_NE(good->getProgram(), 0u);
    EXPECT_GE(good->getUniformLocation("CC_MVPMatrix"), 0);
    EXPECT_EQ(good->getAttribLocation("a_position"), 0);
    EXPECT_EQ(GLProgram::createWithByteArrays("void main() { nonsense }", fs), nullptr);
}

TEST_F(Drawing, DefaultProgramsAllLink) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    for (const char* name :
         {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, GLProgram::SHADER_NAME_POSITION_COLOR,
          GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, GLProgram::SHADER_NAME_POSITION_TEXTURE,
          GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR,
          GLProgram::SHADER_NAME_POSITION_U_COLOR, GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR,
          GLProgram::SHADER_NAME_LABEL_NORMAL, GLProgram::SHADER_NAME_LABEL_OUTLINE}) {
        GLProgram* p = cache->getGLProgram(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_TRUE(p->isLinked()) << name << ": " << p->getVertexShaderLog() << p->getFragmentShaderLog()
                                   << p->getProgramLog();
    }
}

TEST_F(Drawing, AnUnlinkedProgramOrAnUnloadedTextureSkipsTheDraw) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    auto* unlinked = new GLProgram();
    ASSERT_TRUE(unlinked->initWithByteArrays("attribute vec4 a_position; void main() { gl_Position = a_position; }",
                                             "void main() { gl_FragColor = vec4(1.0); }"));
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 8, 8));
    sprite->setPosition(4, 4);
    sprite->setGLProgram(unlinked);
    unlinked->release();
    drawInto(rt, sprite);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 0);
    expectPixel(read(rt).world(4, 4), 0, 0, 0, 0, "nothing drawn");

    auto* empty = new Texture2D();  // never loaded: no GL name
    Sprite* blank = Sprite::createWithTexture(empty, Rect(0, 0, 4, 4));
    empty->release();
    if (blank) {
        blank->setPosition(4, 4);
        drawInto(rt, blank);
        EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 0);
    }
}

TEST_F(Drawing, RenderTexturesRefuseSizesOutsideTheGLLimit) {
    int limit = GLContext::maxTextureSize();
    ASSERT_GT(limit, 0);
    for (int side : {0, -4, limit + 1}) EXPECT_EQ(RenderTexture::create(side, 4), nullptr) << side;
    EXPECT_EQ(RenderTexture::create(4, limit + 1), nullptr);
    EXPECT_NE(RenderTexture::create(1, 1), nullptr);
}

TEST_F(Drawing, TexturesUploadInTheirFormat) {
    auto* t = new Texture2D();
    const unsigned char alpha[4] = {0, 85, 170, 255};
    ASSERT_TRUE(t->initWithData(alpha, 4, Texture2D::PixelFormat::A8, 2, 2, Size(2, 2)));
    EXPECT_NE(t->getName(), 0u);
    EXPECT_FALSE(t->initWithData(alpha, 3, Texture2D::PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    t->release();
}

TEST_F(Drawing, ImagesArePremultipliedOnLoadAndSavedWithStraightAlpha) {
    struct Case {
        unsigned char straight[4];
        unsigned char loaded[4];  // colour times alpha, rounded
    };
    const Case cases[] = {
        {{200, 100, 50, 128}, {100, 50, 25, 128}},
        {{255, 255, 255, 0}, {0, 0, 0, 0}},
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{255, 0, 255, 1}, {1, 0, 1, 1}},
    };
    std::string path = testing::TempDir() + "straight-" + std::to_string(getpid()) + ".png";
    std::string again = testing::TempDir() + "again-" + std::to_string(getpid()) + ".png";
    for (const Case& c : cases) {
        std::string name = std::to_string(c.straight[0]) + "," + std::to_string(c.straight[3]);
        Image* raw = new Image();
        ASSERT_TRUE(raw->initWithRGBAData(c.straight, 1, 1));
        EXPECT_FALSE(raw->hasPremultipliedAlpha()) << "raw pixels are kept as given";
        ASSERT_TRUE(raw->saveToFile(path, false));
        raw->release();
        Image* image = new Image();
        ASSERT_TRUE(image->initWithImageFile(path));
        EXPECT_TRUE(image->hasPremultipliedAlpha()) << name;
        for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(image->getRGB(0, 0, ch), c.loaded[ch]) << name << " channel " << ch;
        // Saved again, the colour is divided back: loading that file gives
        // the same premultiplied pixel (not one multiplied twice).
        ASSERT_TRUE(image->saveToFile(again, false));
        Image* reloaded = new Image();
        ASSERT_TRUE(reloaded->initWithImageFile(again));
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(reloaded->getRGB(0, 0, ch), c.loaded[ch], 1) << name << " again, " << ch;
        reloaded->release();
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithImage(image));
        EXPECT_TRUE(texture->hasPremultipliedAlpha()) << name;
        texture->release();
        image->release();
    }
    // An image without alpha is left as it is.
    const unsigned char opaque[4] = {1, 2, 3, 255};
    Image* rgb = new Image();
    ASSERT_TRUE(rgb->initWithRGBAData(opaque, 1, 1));
    ASSERT_TRUE(rgb->saveToFile(path, true));
    rgb->release();
    rgb = new Image();
    ASSERT_TRUE(rgb->initWithImageFile(path));
    EXPECT_FALSE(rgb->hasPremultipliedAlpha());
    EXPECT_EQ(rgb->getRGB(0, 0, 2), 3);
    rgb->release();
    std::remove(path.c_str());
    std::remove(again.c_str());
}

TEST_F(Drawing, ARenderTexturesImageIsPremultipliedAndSavesWithStraightAlpha) {
    RenderTexture* rt = RenderTexture::create(4, 4);
    ASSERT_NE(rt, nullptr);
    drawInto(rt, LayerColor::create(Color4B(0, 0, 255, 128), 4, 4));
    Image* image = rt->newImage(true);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_NEAR(image->getRGB(1, 1, 2), 128, 1) << "blue times alpha";
    EXPECT_NEAR(image->getRGB(1, 1, 3), 128, 1) << "the layer's alpha, not alpha times alpha";
    image->release();
    std::string name = "rt-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(rt->saveToFile(name, true));
    std::string path = FileUtils::getInstance()->getWritablePath() + name;
    Image* saved = new Image();
    ASSERT_TRUE(saved->initWithImageFile(path));
    EXPECT_NEAR(saved->getRGB(1, 1, 2), 128, 1) << "saved straight (255 at alpha 128), loaded premultiplied";
    EXPECT_NEAR(saved->getRGB(1, 1, 3), 128, 1);
    saved->release();
    std::remove(path.c_str());
}

TEST_F(Drawing, ALabelsPixelsCoverItsContentSize) {
    RenderTexture* rt = RenderTexture::create(96, 64);
    Label* label = Label::createWithSystemFont("HHHH", "Helvetica", 32);
    ASSERT_NE(label, nullptr);
    label->setPosition(48, 32);  // anchored at its centre
    drawInto(rt, label);
    Pixels p = read(rt);
    Size size = label->getContentSize();
    float left = 48 - size.width / 2, right = 48 + size.width / 2;
    float bottom = 32 - size.height / 2, top = 32 + size.height / 2;
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1, lit = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.world(x, y).a > 128) {
                ++lit;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GT(lit, 100);
    EXPECT_GE(minX, left - 1);
    EXPECT_LE(maxX, right + 1);
    EXPECT_GE(minY, bottom - 1);
    EXPECT_LE(maxY, top + 1);
    EXPECT_GE(maxX - minX, size.width * 0.6f);
    EXPECT_GE(maxY - minY, size.height * 0.5f);
    // White text: lit pixels are white.
    expectPixel(p.world((minX + maxX) / 2, (minY + maxY) / 2), 255, 255, 255, 255, "the bar of the H", 255);
}

TEST_F(Drawing, ALabelShadowDrawsBelowAndBesideTheText) {
    RenderTexture* rt = RenderTexture::create(64, 64);
    Label* label = Label::createWithSystemFont("I", "Helvetica", 40);
    label->setPosition(32, 32);
    label->enableShadow(Color4B(255, 0, 0, 255), Size(6, -6), 0);
    drawInto(rt, label);
    Pixels p = read(rt);
    int red = 0, white = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Pixel q = p.world(x, y);
            if (q.r > 200 && q.g < 50 && q.a > 200) ++red;
            if (q.r > 200 && q.g > 200 && q.a > 200) ++white;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 20);
}

// The horizontal extent of the pixels that pass a test: {count, leftmost, rightmost}.
struct Spread {
    int count = 0, left = 100000, right = -1;
};
template <typename Test>
Spread spreadOf(const Pixels& p, Test test) {
    Spread s;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (test(p.world(x, y))) {
                ++s.count;
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
            }
    return s;
}

// A glow is a halo of its colour behind the glyphs, for TrueType and system
// fonts, on labels and on UI text; it replaces an outline.
TEST_F(Drawing, AGlowDrawsAHaloOfItsColourAroundTheText) {
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind == 0 ? "system font" : kind == 1 ? "TrueType" : "ui text");
        RenderTexture* rt = RenderTexture::create(220, 80);
        Node* drawn = nullptr;
        if (kind == 2) {
            ui::Text* text = ui::Text::create("Glow Wy", "Helvetica", 40);
            text->enableOutline(Color4B(255, 0, 0, 255), 3);
            text->enableGlow(Color4B(0, 255, 0, 255));
            drawn = text;
        } else {
            Label* label = kind == 0 ? Label::createWithSystemFont("Glow Wy", "Helvetica", 40)
                                     : Label::createWithTTF("Glow Wy", ttf, 40);
            ASSERT_NE(label, nullptr);
            label->enableOutline(Color4B(255, 0, 0, 255), 3);
            label->enableGlow(Color4B(0, 255, 0, 255));
            EXPECT_EQ(label->getLabelEffectType(), LabelEffect::GLOW);
            drawn = label;
        }
        drawn->setPosition(110, 40);
        drawInto(rt, drawn);
        Pixels p = read(rt);
        Spread glow = spreadOf(p, [](const Pixel& q) { return q.g > 30 && q.r < q.g / 2 && q.b < q.g / 2; });
        Spread red = spreadOf(p, [](const Pixel& q) { return q.r > 30 && q.g < q.r / 2; });
        EXPECT_GT(glow.count, 200);
        EXPECT_EQ(red.count, 0) << "the glow replaced the outline";
        // Fading: some glow pixels are faint, some strong.
        Spread faint = spreadOf(p, [](const Pixel& q) { return q.g > 10 && q.g < 120 && q.r < q.g / 2; });
        Spread strong = spreadOf(p, [](const Pixel& q) { return q.g > 180 && q.r < q.g / 2; });
        EXPECT_GT(faint.count, 50);
        EXPECT_GT(strong.count, 20);
    }
}

// A shadow's blur radius spreads its ink: wider with blur 6 than with none.
TEST_F(Drawing, AShadowIsBlurredByItsRadius) {
    int widths[2] = {0, 0}, counts[2] = {0, 0};
    for (int blur : {0, 6}) {
        RenderTexture* rt = RenderTexture::create(96, 96);
        Label* label = Label::createWithSystemFont("I", "Helvetica", 40);
        label->setTextColor(Color4B(0, 0, 0, 0));
        label->setPosition(40, 48);
        label->enableShadow(Color4B(255, 0, 0, 255), Size(10, -10), blur);
        drawInto(rt, label);
        Pixels p = read(rt);
        Spread ink = spreadOf(p, [](const Pixel& q) { return q.a > 8; });
        widths[blur ? 1 : 0] = ink.right - ink.left + 1;
        counts[blur ? 1 : 0] = ink.count;
        EXPECT_GT(ink.count, 20) << "blur " << blur;
    }
    EXPECT_GE(widths[1], widths[0] + 6);
    EXPECT_GT(counts[1], counts[0]);
}

// An outline is a solid ring of its size about the glyphs: every pixel within
// the outline size of the text's ink (outside the ink) is outline-coloured, and
// the content size grows by the outline size on each side.
TEST_F(Drawing, AnOutlineIsASolidRingAndWidensTheContent) {
    const std::string ttf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    for (int system = 0; system < 2; ++system)
        for (int size = 1; size <= 8; ++size) {
            SCOPED_TRACE((system ? "system font, size " : "TrueType, size ") + std::to_string(size));
            auto make = [&] {
                return system ? Label::createWithSystemFont("Ring 8", "Helvetica", 40)
                              : Label::createWithTTF("Ring 8", ttf, 40);
            };
            Label* plain = make();
            Label* outlined = make();
            ASSERT_TRUE(plain && outlined);
            outlined->enableOutline(Color4B(255, 0, 0, 255), size);
            EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 2 * size);
            EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 2 * size);
            for (Label* l : {plain, outlined}) l->setAnchorPoint(Vec2::ZERO);
            plain->setPosition(20, 20);
            outlined->setPosition(20 - size, 20 - size);  // so its glyphs stand where the plain ones do
            RenderTexture* rt = RenderTexture::create(200, 90);
            drawInto(rt, plain);
            Pixels text = read(rt);
            drawInto(rt, outlined);
            Pixels ring = read(rt);
            int checked = 0, off = 0;
            for (int y = 0; y < text.h; ++y)
                for (int x = 0; x < text.w; ++x) {
                    if (text.world(x, y).a > 0) continue;
                    bool near = false;
                    for (int dy = -size; dy <= size && !near; ++dy)
                        for (int dx = -size; dx <= size && !near; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            near = dx * dx + dy * dy <= size * size && nx >= 0 && ny >= 0 && nx < text.w &&
                                   ny < text.h && text.world(nx, ny).a == 255;
                        }
                    if (!near) continue;
                    ++checked;
                    Pixel q = ring.world(x, y);
                    if (q.a < 240 || q.r < 240 || q.g > 15 || q.b > 15) ++off;
                }
            EXPECT_GT(checked, 40);
            EXPECT_EQ(off, 0) << "of " << checked << " ring pixels";
        }
}

// The ink rows of the columns a letter covers: its lowest and highest lit
// pixel (world rows, y up); -1 for a letter without ink.
struct Ink {
    int bottom = -1, top = -1;
};
// The middle half of the letter's box by default, so that neighbours kerned
// close stay out; the whole box for a stem at its side.
Ink inkOf(const Pixels& p, Label* label, int letter, float part = 0.5f) {
    Sprite* s = label->getLetter(letter);
    Ink ink;
    if (!s) return ink;
    float cx = label->getPositionX() + s->getPositionX(), w = s->getContentSize().width * part;
    for (int x = int(cx - w / 2); x <= int(cx + w / 2); ++x)
        for (int y = 0; y < p.h; ++y)
            if (x >= 0 && x < p.w && p.world(x, y).a > 128) {
                if (ink.bottom < 0 || y < ink.bottom) ink.bottom = y;
                if (y > ink.top) ink.top = y;
            }
    return ink;
}

// System-font letters stand on one baseline with their ascenders and
// descenders where the font puts them, and draw exactly as the font file
// fontconfig finds for the name.
TEST_F(Drawing, SystemFontLettersShareOneBaselineAndDrawAsTheirFontFile) {
    for (const char* name : {"Arial", "Helvetica", ""}) {
        SCOPED_TRACE(std::string("font '") + name + "'");
        RenderTexture* rt = RenderTexture::create(200, 64);
        Label* label = Label::createWithSystemFont("wrapPed", name, 32);
        ASSERT_NE(label, nullptr);
        label->setAnchorPoint(Vec2::ZERO);
        label->setPosition(8, 8);
        drawInto(rt, label);
        Pixels p = read(rt);
        // w r a P e d: x-height letters share the bottom row with P and d
        const int onBaseline[] = {0, 1, 2, 4, 5, 6};
        Ink w = inkOf(p, label, 0);
        ASSERT_GE(w.bottom, 0);
        for (int i : onBaseline) {
            Ink ink = inkOf(p, label, i, i == 4 || i == 6 ? 1.f : 0.5f);  // P and d stand on a stem
            EXPECT_NEAR(ink.bottom, w.bottom, 1) << "letter " << i;
        }
        EXPECT_LE(inkOf(p, label, 3, 1.f).bottom, w.bottom - 5) << "p descends";
        EXPECT_GE(inkOf(p, label, 4, 1.f).top, inkOf(p, label, 2).top + 5) << "P rises over a";
        EXPECT_GE(inkOf(p, label, 6, 1.f).top, inkOf(p, label, 5).top + 5) << "d rises over e";
        // the baseline sits above the label's bottom by the descent, below its top
        EXPECT_GT(w.bottom, 8 + 2);
        EXPECT_LT(inkOf(p, label, 4, 1.f).top, 8 + int(label->getContentSize().height));
        // the ink stays inside the content width
        int minX = 1000, maxX = -1;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.world(x, y).a > 128) minX = std::min(minX, x), maxX = std::max(maxX, x);
        EXPECT_GE(minX, 8 - 1);
        EXPECT_LE(maxX, 8 + int(label->getContentSize().width) + 1);

        RenderTexture* rt2 = RenderTexture::create(200, 64);
        Label* file = Label::createWithTTF("wrapPed", FontAtlas::findSystemFont(name), 32);
        ASSERT_NE(file, nullptr);
        file->setAnchorPoint(Vec2::ZERO);
        file->setPosition(8, 8);
        drawInto(rt2, file);
        Pixels q = read(rt2);
        int differing = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                if (std::abs(p.world(x, y).a - q.world(x, y).a) > 1) ++differing;
        EXPECT_EQ(differing, 0);
    }
}

// A label whose glyphs lie on two atlas pages draws every letter, each from
// its own page.
TEST_F(Drawing, ALabelDrawsGlyphsFromEveryAtlasPage) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FontAtlas* atlas = FontAtlas::createWithTTF(font, 90);
    ASSERT_NE(atlas, nullptr);
    atlas->retain();
    Texture2D *first = nullptr, *last = nullptr;
    Rect r;
    for (char32_t c = U'!'; c <= U'~'; ++c) ASSERT_TRUE(atlas->getGlyphImage(c, c == U'~' ? &last : &first, &r));
    ASSERT_TRUE(atlas->getGlyphImage(U'H', &first, &r));
    ASSERT_NE(first, last);  // H and ~ are on different pages

    RenderTexture* rt = RenderTexture::create(200, 128);
    Label* label = Label::createWithTTF("H~", font, 90);
    ASSERT_EQ(label->getFontAtlas(), atlas);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(4, 4);
    label->setTextColor(Color4B(0, 255, 0, 255));
    drawInto(rt, label);
    Pixels p = read(rt);
    for (int i : {0, 1}) {
        Sprite* s = label->getLetter(i);
        ASSERT_NE(s, nullptr);
        int x = int(4 + s->getPositionX()), lit = 0;
        for (int y = 0; y < p.h; ++y)
            for (int dx = -3; dx <= 3; ++dx) {
                Pixel q = p.world(x + dx, y);
                if (q.a > 200 && q.g > 200 && q.r < 50) ++lit;
            }
        EXPECT_GT(lit, 20) << "letter " << i;
    }
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 2);  // one a page
    atlas->release();
}

TEST_F(Drawing, ADrawNodeFillsOutlinesAndDotsItsPrimitives) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    DrawNode* node = DrawNode::create();
    node->drawSolidRect(Vec2(0, 0), Vec2(8, 8), Color4F(1, 0, 0, 1));
    node->drawDot(Vec2(20, 20), 3, Color4F(0, 1, 0, 1));
    node->drawLine(Vec2(0, 28.5f), Vec2(32, 28.5f), Color4F(0, 0, 1, 1));
    node->drawTriangle(Vec2(16, 0), Vec2(24, 0), Vec2(16, 8), Color4F(1, 1, 0, 0.5f));
    drawInto(rt, node);
    Pixels p = read(rt);
    expectPixel(p.world(4, 4), 255, 0, 0, 255, "solid rect");
    expectPixel(p.world(10, 4), 0, 0, 0, 0, "beside the rect");
    expectPixel(p.world(20, 20), 0, 255, 0, 255, "dot centre");
    expectPixel(p.world(20, 25), 0, 0, 0, 0, "outside the dot");
    expectPixel(p.world(10, 28), 0, 0, 255, 255, "line");
    expectPixel(p.world(17, 1), 128, 128, 0, 128, "half-transparent triangle", 3);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 1);
}

TEST_F(Drawing, ADrawNodeOfMoreThan65535VerticesDrawsInSeveralBatches) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    DrawNode* node = DrawNode::create();
    for (int i = 0; i < 12000; ++i) node->drawSolidRect(Vec2(0, 0), Vec2(16, 16), Color4F(0, 0, 1, 1));
    drawInto(rt, node);
    EXPECT_EQ(Renderer::getInstance()->getDrawnVertices(), 12000 * 6);
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 2);
    expectPixel(read(rt).world(8, 8), 0, 0, 255, 255, "filled");
}

TEST_F(Drawing, ParticlesDrawWhereTheyLive) {
    RenderTexture* rt = RenderTexture::create(32, 32);
    ParticleSystemQuad* emitter = ParticleSystemQuad::createWithTotalParticles(4);
    ASSERT_NE(emitter, nullptr);
    emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    emitter->setPosition(16, 16);
    emitter->setPosVar(Vec2(0, 0));
    emitter->setSpeed(0);
    emitter->setSpeedVar(0);
    emitter->setLife(10);
    emitter->setLifeVar(0);
    emitter->setDuration(-1);
    emitter->setStartSize(8);
    emitter->setStartSizeVar(0);
    emitter->setEndSize(8);
    Color4F green(0, 1, 0, 1);
    emitter->setStartColor(green);
    emitter->setEndColor(green);
    emitter->setStartColorVar(Color4F(0, 0, 0, 0));
    emitter->setEndColorVar(Color4F(0, 0, 0, 0));
    emitter->setEmissionRate(100);
    emitter->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    emitter->update(0.05f);
    ASSERT_GT(emitter->getParticleCount(), 0);
    drawInto(rt, emitter);
    Pixels p = read(rt);
    expectPixel(p.world(16, 16), 0, 255, 0, 255, "a particle at the emitter");
    expectPixel(p.world(16, 24), 0, 0, 0, 0, "beyond its size");
}

// Snow and rain fall from the whole top edge: after ten seconds their
// particles spread across most of the window's width.
TEST_F(Drawing, SnowAndRainFallFromTheWholeTopEdge) {
    Director* director = Director::getInstance();
    director->setWinSize(Size(240, 160));
    for (int rain = 0; rain < 2; ++rain) {
        SCOPED_TRACE(rain ? "rain" : "snow");
        ParticleSystemQuad* emitter = rain ? static_cast<ParticleSystemQuad*>(ParticleRain::create())
                                           : static_cast<ParticleSystemQuad*>(ParticleSnow::create());
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->getPosVar().x, 120.f);
        EXPECT_EQ(emitter->getPosVar().y, 0.f);
        for (int step = 0; step < 200; ++step) emitter->update(0.05f);
        RenderTexture* rt = RenderTexture::create(240, 160);
        drawInto(rt, emitter);
        Pixels p = read(rt);
        Spread ink = spreadOf(p, [](const Pixel& q) { return q.a > 20; });
        EXPECT_GT(ink.count, 50);
        EXPECT_LT(ink.left, 30);
        EXPECT_GT(ink.right, 210);
    }
}

// An edit box keeps 4 points between its frame and its text, and clips the
// text to the box within that padding.
TEST_F(Drawing, AnEditBoxPadsAndClipsItsText) {
    for (int placeholder = 0; placeholder < 2; ++placeholder) {
        SCOPED_TRACE(placeholder ? "placeholder" : "text");
        RenderTexture* rt = RenderTexture::create(200, 60);
        ui::EditBox* box = ui::EditBox::create(Size(100, 40), ui::Scale9Sprite::create());
        ASSERT_NE(box, nullptr);
        box->setAnchorPoint(Vec2::ZERO);
        box->setPosition(40, 10);
        box->setFontSize(30);
        box->setPlaceholderFontSize(30);
        box->setPlaceholderFontColor(Color3B::WHITE);
        if (placeholder)
            box->setPlaceHolder("WWWWWWWWWW");
        else
            box->setText("WWWWWWWWWW");
        drawInto(rt, box);
        Pixels p = read(rt);
        Spread ink = spreadOf(p, [](const Pixel& q) { return q.a > 0; });
        ASSERT_GT(ink.count, 100);
        EXPECT_GE(ink.left, 44);
        EXPECT_LE(ink.left, 48);
        EXPECT_LE(ink.right, 135) << "clipped 4 points inside the right edge";
        EXPECT_GE(ink.right, 130);
    }
}

// A rich text of a custom size stacks its lines from the top of its box.
TEST_F(Drawing, ARichTextOfACustomSizeStacksItsLinesFromTheTop) {
    RenderTexture* rt = RenderTexture::create(400, 300);
    ui::RichText* text = ui::RichText::create();
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(Size(400, 300));
    text->pushBackElement(ui::RichElementText::create(1, Color3B::WHITE, 255, "First line\nSecond", "Helvetica", 30));
    text->setAnchorPoint(Vec2::ZERO);
    drawInto(rt, text);
    Pixels p = read(rt);
    int top = -1, bottom = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.world(x, y).a > 128) {
                if (bottom < 0) bottom = y;
                top = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_GE(top, 300 - 15) << "the first line's ink at the top";
    EXPECT_GE(bottom, 300 - 90) << "two lines of 30 points below the top, not at the bottom";
    EXPECT_FLOAT_EQ(text->getContentSize().height, 300.f);
}

TEST_F(Drawing, ACharacterMapLabelShowsTheTileOfEachCharacter) {
    // The 4 x 4 quarters as a map of 2 x 2 tiles from '0': "0" red, "1" green,
    // "2" blue, "3" white.
    RenderTexture* rt = RenderTexture::create(8, 2);
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("3120", quarters(), 2, 2, '0'));
    drawInto(rt, label);
    Pixels p = read(rt);
    expectPixel(p.world(0, 0), 255, 255, 255, 255, "3");
    expectPixel(p.world(3, 1), 0, 255, 0, 255, "1");
    expectPixel(p.world(5, 0), 0, 0, 255, 255, "2");
    expectPixel(p.world(7, 1), 255, 0, 0, 255, "0");
}

TEST_F(Drawing, TheDirectorsStatsShowTheLastFramesBatchesAndVertices) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(quarters());
        s->setPosition(100.f + 10.f * float(i), 100.f);
        scene->addChild(s);
    }
    director->runWithScene(scene);
    director->setDisplayStats(true);
    director->drawScene();
    director->drawScene();
    EXPECT_EQ(director->getDrawnBatches(), 3);  // three textures
    EXPECT_EQ(director->getDrawnVertices(), 12);
    EXPECT_NE(director->getStatsText().find("GL verts: 12\nGL calls: 3"), std::string::npos)
        << director->getStatsText();
}

// Rows of a label and a sprite, some on screen and some off it, in the child
// order of a list of rows: nodes off screen queue nothing, so the visible ones
// batch as if the others were not there: a draw call at each change of texture
// between visible nodes, whatever lies between them.
TEST_F(Drawing, NodesOffScreenQueueNothingAndBreakNoBatch) {
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setWinSize(Size(200, 100));
    Texture2D* icon = quarters();
    Scene* scene = Scene::create();
    ssize_t visibleQuads = 0;
    auto addRow = [&](bool labelShown, bool spriteShown, float y) {
        Label* label = Label::createWithSystemFont("ab", "Helvetica", 10);
        ASSERT_NE(label, nullptr);
        label->setPosition(labelShown ? Vec2(40.f, y) : Vec2(-500.f, y));
        scene->addChild(label);
        Sprite* sprite = Sprite::createWithTexture(icon);
        // Straddling the left edge is on screen.
        sprite->setPosition(spriteShown ? Vec2(0.f, y) : Vec2(120.f, 400.f + y));
        scene->addChild(sprite);
        visibleQuads += (labelShown ? 2 : 0) + (spriteShown ? 1 : 0);
    };
    // Shown rows with hidden rows between them; then two labels shown with a
    // sprite between them off screen, which share one batch.
    for (int i = 0; i < 10; ++i) addRow(i % 2 == 0, i % 2 == 0, 5.f + 8.f * float(i));
    addRow(true, false, 90.f);
    Label* last = Label::createWithSystemFont("ab", "Helvetica", 10);
    last->setPosition(160.f, 90.f);
    scene->addChild(last);
    visibleQuads += 2;
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->drawScene();
    director->drawScene();
    // Five shown rows switch texture ten times; the last two labels make one more.
    EXPECT_EQ(director->getDrawnBatches(), 11);
    EXPECT_EQ(director->getDrawnVertices(), visibleQuads * 4);
    // Off screen in every direction, under a parent that moves it there, with
    // effects that reach back onto the screen or not.
    struct Case {
        const char* name;
        Vec2 at;
        bool shadowBack;
        ssize_t batches;
    };
    const Case cases[] = {
        {"left", Vec2(-300.f, 50.f), false, 0},     {"right", Vec2(500.f, 50.f), false, 0},
        {"below", Vec2(100.f, -300.f), false, 0},   {"above", Vec2(100.f, 400.f), false, 0},
        {"on screen", Vec2(100.f, 50.f), false, 2}, {"its shadow on screen", Vec2(100.f, 150.f), true, 1},
    };
    for (const Case& c : cases) {
        Scene* alone = Scene::create();
        Node* parent = Node::create();
        parent->setPosition(c.at - Vec2(10.f, 10.f));
        alone->addChild(parent);
        Label* label = Label::createWithSystemFont("ab", "Helvetica", 10);
        label->setPosition(10.f, 10.f);
        if (c.shadowBack) label->enableShadow(Color4B::BLACK, Size(0.f, -90.f), 0);
        parent->addChild(label);
        Sprite* sprite = Sprite::createWithTexture(icon);
        sprite->setPosition(10.f, c.shadowBack ? 100.f : 10.f);
        parent->addChild(sprite);
        director->replaceScene(alone);
        director->drawScene();
        director->drawScene();
        EXPECT_EQ(director->getDrawnBatches(), c.batches) << c.name;
    }
}

// A render texture draws its children with its own projection: what lies
// beyond the frame but inside the texture is drawn into it.
TEST_F(Drawing, ARenderTextureDrawsWhatLiesBeyondTheFrame) {
    Director* director = Director::getInstance();
    director->setDisplayStats(false);
    director->setWinSize(Size(64, 64));
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(200, 100);
    rt->setAutoDraw(true);
    rt->setClearFlags(GL_COLOR_BUFFER_BIT);
    scene->addChild(rt);
    Sprite* beyond = Sprite::createWithTexture(quarters());
    beyond->setScale(4.f);
    beyond->setPosition(150.f, 50.f);
    rt->addChild(beyond);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->drawScene();
    director->drawScene();
    Pixels p = read(rt);
    ASSERT_EQ(p.w, 200);
    EXPECT_GT(p.world(150, 50).a, 200) << "the sprite beyond the 64 x 64 frame, inside the texture";
}

TEST(DrawingWithoutContext, RenderTexturesGiveNoImageAndNothingCrashes) {
    ASSERT_FALSE(GLContext::available());
    RenderTexture* rt = RenderTexture::create(4, 4);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getFramebuffer(), 0u);
    rt->beginWithClear(1, 0, 0, 1);
    LayerColor::create(Color4B(255, 0, 0, 255), 4, 4)->visit();
    rt->end();
    EXPECT_EQ(rt->newImage(), nullptr);
    EXPECT_FALSE(rt->saveToFile("never.png"));
    Renderer::getInstance()->render();
    EXPECT_EQ(Renderer::getInstance()->getDrawnBatches(), 0);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A unit square facing +z, written for the test.
static std::string squareModel() {
    std::string path = testing::TempDir() + "square-" + std::to_string(getpid()) + ".obj";
    FILE* f = fopen(path.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f) {
        fputs("o square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n", f);
        fclose(f);
    }
    return path;
}

TEST_F(Drawing, ASprite3DDrawsItsMeshTintedWithTheDepthTestAndItsCullFace) {
    RenderTexture* rt = RenderTexture::create(16, 16, Texture2D::PixelFormat::RGBA8888, 0x88F0);
    ASSERT_NE(rt, nullptr);
    std::string model = squareModel();
    Node* root = Node::create();
    // The near square is drawn first: the depth test keeps it in front of the
    // far one drawn after it.
    Sprite3D* nearSquare = Sprite3D::create(model);
    Sprite3D* farSquare = Sprite3D::create(model);
    ASSERT_TRUE(nearSquare && farSquare);
    nearSquare->setScale(8.f);
    nearSquare->setPosition(2.f, 2.f);
    nearSquare->setPositionZ(10.f);
    nearSquare->setColor(Color3B(0, 0, 255));
    farSquare->setScale(8.f);
    farSquare->setPosition(6.f, 6.f);
    farSquare->setColor(Color3B(255, 0, 0));
    root->addChild(nearSquare);
    root->addChild(farSquare);
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f, 1.f);
    root->visit();
    rt->end();
    Pixels p = read(rt);
    expectPixel(p.world(3, 3), 0, 0, 255, 255, "near square alone");
    expectPixel(p.world(13, 13), 255, 0, 0, 255, "far square alone");
    expectPixel(p.world(8, 8), 0, 0, 255, 255, "both: the near one");
    expectPixel(p.world(1, 1), 0, 0, 0, 0, "outside both");
    expectPixel(p.world(14, 2), 0, 0, 0, 0, "outside both, right");
    // The draw read the meshes' vertices from client memory: no attribute
    // array keeps pointing there, nor stays enabled.
    for (GLuint index : {GLuint(GLProgram::VERTEX_ATTRIB_POSITION), GLuint(GLProgram::VERTEX_ATTRIB_TEX_COORD)}) {
        void* pointer = reinterpret_cast<void*>(1);
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        EXPECT_EQ(pointer, nullptr) << index;
        GLint enabled = 1;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(enabled, 0) << index;
    }

    // Culling the front faces hides a square that faces the viewer.
    nearSquare->setCullFace(0x0404);  // GL_FRONT
    rt->beginWithClear(0.f, 0.f, 0.f, 0.f, 1.f);
    root->visit();
    rt->end();
    p = read(rt);
    expectPixel(p.world(3, 3), 0, 0, 0, 0, "near square culled");
    expectPixel(p.world(8, 8), 255, 0, 0, 255, "the far one shows where the near one was");
    std::remove(model.c_str());
}

// The default framebuffer's pixels after a frame, top row first.
Pixels readFrame() {
    Pixels p;
    p.w = GLContext::width();
    p.h = GLContext::height();
    std::vector<unsigned char> rows(size_t(p.w) * size_t(p.h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.w, p.h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    p.data.resize(rows.size());
    for (int y = 0; y < p.h; ++y)
        std::copy_n(&rows[size_t(p.h - 1 - y) * size_t(p.w) * 4], size_t(p.w) * 4,
                    &p.data[size_t(y) * size_t(p.w) * 4]);
    return p;
}

// Runs its function each time it is drawn (while its scene is visited).
class DrawProbe : public Node {
public:
    static DrawProbe* create(std::function<void()> onDraw) {
        auto* probe = new DrawProbe();
        probe->_onDraw = std::move(onDraw);
        probe->autorelease();
        return probe;
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        _onDraw();
        Node::draw(renderer, transform, flags);
    }

private:
    std::function<void()> _onDraw;
};

// Cameras draw in the order of their flag, each the nodes of its mask with
// its own view and projection, the depth buffer cleared between them; nodes
// no camera serves are not drawn.
TEST_F(Drawing, CamerasDrawTheNodesOfTheirMaskThroughTheirOwnView) {
    Director* director = Director::getInstance();
    director->setWinSize(Size(200, 100));
    director->setClearColor(Color4F(0, 0, 0, 1));
    std::string model = squareModel();
    Scene* scene = Scene::create();

    // Default camera (the director's 3D projection): a grey 3D square over the
    // whole view near the eye (its depth stays unless cleared), then a green 2D panel.
    Sprite3D* backdrop = Sprite3D::create(model);
    ASSERT_NE(backdrop, nullptr);
    backdrop->setScale(400.f);
    backdrop->setPosition(-100.f, -100.f);
    backdrop->setPositionZ(50.f);
    backdrop->setColor(Color3B(100, 100, 100));
    scene->addChild(backdrop, -1);
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 30, 30));  // at (0, 0)
    // A perspective camera (USER1) 100 in front of a blue 3D square at the origin.
    Sprite3D* cube = Sprite3D::create(model);
    cube->setScale(20.f);
    cube->setColor(Color3B(0, 0, 255));
    cube->setCameraMask(unsigned(CameraFlag::USER1));
    scene->addChild(cube);
    // An orthographic camera (USER2) moved 50 to the right: its yellow panel at
    // x 100 shows at x 50. It comes before the USER1 camera in child order.
    Camera* side = Camera::createOrthographic(200, 100, -1024, 1024);
    side->setCameraFlag(CameraFlag::USER2);
    side->setPosition(50, 0);
    scene->addChild(side);
    LayerColor* panel = LayerColor::create(Color4B(255, 255, 0, 255), 10, 10);
    panel->setPosition(100, 40);
    panel->setCameraMask(unsigned(CameraFlag::USER2));
    scene->addChild(panel);
    Camera* eye = Camera::createPerspective(60, 2, 1, 1000);
    eye->setCameraFlag(CameraFlag::USER1);
    eye->setPosition3D(Vec3(0, 0, 100));
    scene->addChild(eye);
    // Served by no camera: a red cover.
    LayerColor* unserved = LayerColor::create(Color4B(255, 0, 0, 255), 200, 100);
    unserved->setCameraMask(unsigned(CameraFlag::USER3));
    scene->addChild(unserved);
    // Records the camera drawing it at each draw.
    std::vector<const Camera*> seen;
    DrawProbe* probe = DrawProbe::create([&seen] { seen.push_back(Camera::getVisitingCamera()); });
    probe->setCameraMask(unsigned(CameraFlag::DEFAULT) | unsigned(CameraFlag::USER1) | unsigned(CameraFlag::USER2));
    scene->addChild(probe);

    director->runWithScene(scene);
    director->drawScene();
    EXPECT_EQ(Camera::getVisitingCamera(), nullptr) << "outside a draw";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], scene->getDefaultCamera());
    EXPECT_EQ(seen[1], eye);
    EXPECT_EQ(seen[2], side);

    Pixels p = readFrame();
    ASSERT_EQ(p.w, 200);
    Spread red = spreadOf(p, [](const Pixel& q) { return q.r > 200 && q.g < 50; });
    EXPECT_EQ(red.count, 0) << "a mask no camera serves is not drawn";
    expectPixel(p.world(10, 10), 0, 255, 0, 255, "the 2D panel at its place");
    expectPixel(p.world(150, 20), 100, 100, 100, 255, "the default camera's 3D backdrop");
    // 20 units at 100 in front of a 60 degree camera: 17 pixels right and up of the middle.
    expectPixel(p.world(108, 58), 0, 0, 255, 255, "the 3D square through its camera, over the cleared depth");
    expectPixel(p.world(125, 58), 100, 100, 100, 255, "beside it");
    expectPixel(p.world(55, 45), 255, 255, 0, 255, "the panel moved left by its camera");
    expectPixel(p.world(105, 45), 100, 100, 100, 255, "not at its own place");
    std::remove(model.c_str());
}

// A frame's clear clears the depth and stencil buffers after a frame that may
// have written them, whoever switched the test on: a test switched on while a
// frame draws or before it, and left on, or one that a Sprite3D switches on
// for its own draw. The second frame draws where the first one did, with a
// test that fails on what the first one left. After a frame that wrote
// neither buffer, the clear is of the colour alone.
TEST_F(Drawing, AFrameClearsTheDepthAndStencilThatTheFrameBeforeMayHaveWritten) {
    Director* director = Director::getInstance();
    director->setWinSize(Size(64, 64));
    director->setClearColor(Color4F(0, 0, 0, 1));
    const std::string model = squareModel();
    auto twoFrames = [&](Node* content, const std::function<void()>& between) {
        Scene* scene = Scene::create();
        scene->addChild(content);
        director->replaceScene(scene);
        director->drawScene();
        Pixels first = readFrame();
        between();
        director->drawScene();
        return std::make_pair(first, readFrame());
    };
    auto green = [] { return LayerColor::create(Color4B(0, 255, 0, 255), 64, 64); };

    Node* depthOn = Node::create();
    // Switched on when the frame draws (after its clear), and left on.
    depthOn->addChild(DrawProbe::create([] {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
    }));
    depthOn->addChild(green());
    auto depth = twoFrames(depthOn, [] {});
    glDisable(GL_DEPTH_TEST);
    expectPixel(depth.first.world(32, 32), 0, 255, 0, 255, "depth test switched on in a draw, first frame");
    expectPixel(depth.second.world(32, 32), 0, 255, 0, 255, "depth test left on, second frame");

    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    auto stencil = twoFrames(green(), [] {});
    glDisable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    expectPixel(stencil.first.world(32, 32), 0, 255, 0, 255, "stencil test left on, first frame");
    expectPixel(stencil.second.world(32, 32), 0, 255, 0, 255, "stencil test left on, second frame");

    // Near the eye first, then farther and red: the depth the first frame
    // left would hide it.
    Sprite3D* square = Sprite3D::create(model);
    ASSERT_NE(square, nullptr);
    square->setScale(200.f);
    square->setPosition(-50.f, -50.f);
    square->setPositionZ(20.f);
    square->setColor(Color3B(0, 0, 255));
    auto threeD = twoFrames(square, [square] {
        square->setPositionZ(0.f);
        square->setColor(Color3B(255, 0, 0));
    });
    expectPixel(threeD.first.world(32, 32), 0, 0, 255, 255, "a Sprite3D near the eye");
    expectPixel(threeD.second.world(32, 32), 255, 0, 0, 255, "the Sprite3D moved away, next frame");

    twoFrames(green(), [] {});
    glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
    EXPECT_EQ(GLContext::frameClearBits(), unsigned(GL_COLOR_BUFFER_BIT)) << "after frames that wrote neither";
    GLContext::noteDepthStencilWrite();
    EXPECT_EQ(GLContext::frameClearBits(), unsigned(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT))
        << "after a write noted";
    std::remove(model.c_str());
}

}  // namespace

// The cull test of a quad already in world space against the test through
// the clip matrix, worked out in doubles: a quad wholly beyond a side by more
// than a thousandth of a pixel is culled, one that reaches into the view by
// as much is kept, whatever the camera (looking straight down, turned about
// its axis, or none pushed), and raised or tilted quads go through the matrix.
TEST(CullTest, AWorldQuadIsCulledExactlyWhenItLiesBeyondASideOfTheView) {
    Renderer* renderer = Renderer::getInstance();
    const float W = 480.f, H = 320.f;
    Mat4 ortho, perspective, eye, rolled, roll;
    Mat4::createOrthographicOffCenter(0.f, W, 0.f, H, -1024.f, 1024.f, &ortho);
    Mat4::createPerspective(60.f, W / H, 10.f, 2000.f, &perspective);
    const float zEye = H / 1.1566f;
    Mat4::createTranslation(-W / 2.f, -H / 2.f, -zEye, &eye);
    Mat4 straight = perspective * eye;
    Mat4::createRotationZ(0.3f, &roll);
    rolled = straight * roll;
    struct Camera {
        const char* name;
        const Mat4* clip;
    } cameras[] = {{"orthographic", &ortho}, {"perspective", &straight}, {"turned", &rolled}, {"none", nullptr}};
    auto clipOf = [](const Mat4& c, const Vec3& p, double* x, double* y, double* w) {
        const float* m = c.m;
        *x = double(m[0]) * p.x + double(m[4]) * p.y + double(m[8]) * p.z + m[12];
        *y = double(m[1]) * p.x + double(m[5]) * p.y + double(m[9]) * p.z + m[13];
        *w = double(m[3]) * p.x + double(m[7]) * p.y + double(m[11]) * p.z + m[15];
    };
    auto quadAt = [](float x, float y, float size, float z, float tilt) {
        V3F_C4B_T2F_Quad q;
        q.bl.vertices = Vec3(x, y, z);
        q.br.vertices = Vec3(x + size, y, z + tilt);
        q.tl.vertices = Vec3(x, y + size, z);
        q.tr.vertices = Vec3(x + size, y + size, z + tilt);
        return q;
    };
    int culled = 0, kept = 0;
    for (const Camera& camera : cameras) {
        renderer->pushCullMatrix(camera.clip);
        for (float z : {0.f, 5.f})
            for (float tilt : {0.f, 3.f})
                for (float d : {-3.f, -0.01f, 0.f, 0.01f, 3.f})
                    for (int side = 0; side < 4; ++side) {
                        // A 10-unit square whose far edge is d beyond the side's edge
                        // (negative d: it reaches into the view), at fractional places.
                        const float s = 10.f;
                        const float at[4][2] = {{-s - d + 0.25f, 100.5f},
                                                {W + d, 100.5f},
                                                {200.25f, -s - d},
                                                {200.25f, H + d}};
                        V3F_C4B_T2F_Quad q = quadAt(at[side][0], at[side][1], s, z, tilt);
                        // The answer in doubles: outside by a margin, inside by one, or too close to tell.
                        int beyond[4] = {0, 0, 0, 0}, within = 0;
                        bool behind = false;
                        for (const V3F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                            if (!camera.clip) break;
                            double x, y, w;
                            clipOf(*camera.clip, v->vertices, &x, &y, &w);
                            behind = behind || !(w > 0);
                            const double hair = 1e-5 * w;
                            beyond[0] += x < -w - hair;
                            beyond[1] += x > w + hair;
                            beyond[2] += y < -w - hair;
                            beyond[3] += y > w + hair;
                            within += x > -w + hair && x < w - hair && y > -w + hair && y < w - hair;
                        }
                        const bool outside = !behind && std::any_of(beyond, beyond + 4, [](int n) { return n == 4; });
                        const bool inside = !camera.clip || behind || within > 0;
                        SCOPED_TRACE(std::string(camera.name) + " side " + std::to_string(side) + " d " +
                                     std::to_string(d) + " z " + std::to_string(z) + " tilt " + std::to_string(tilt));
                        if (outside) {
                            EXPECT_TRUE(renderer->isOutsideView(q));
                            ++culled;
                        } else if (inside) {
                            EXPECT_FALSE(renderer->isOutsideView(q));
                            ++kept;
                        }
                    }
        renderer->popCullMatrix();
    }
    // Every camera met both answers but the one that culls nothing.
    EXPECT_GT(culled, 50);
    EXPECT_GT(kept, 100);
    // A quad with a NaN corner is never culled, wherever its other corners are.
    renderer->pushCullMatrix(&ortho);
    EXPECT_FALSE(renderer->isOutsideView(quadAt(NAN, NAN, 10.f, 0.f, 0.f)));
    V3F_C4B_T2F_Quad oneNaN = quadAt(-100.f, 5.f, 10.f, 0.f, 0.f);
    EXPECT_TRUE(renderer->isOutsideView(oneNaN));
    for (V3F_C4B_T2F* v : {&oneNaN.bl, &oneNaN.br, &oneNaN.tl, &oneNaN.tr}) {
        V3F_C4B_T2F keep = *v;
        v->vertices.x = NAN;
        EXPECT_FALSE(renderer->isOutsideView(oneNaN));
        *v = keep;
    }
    EXPECT_TRUE(renderer->isOutsideView(quadAt(-1e30f, 5.f, 10.f, 0.f, 0.f)));
    renderer->popCullMatrix();
}
