// Frames of 2,000 moving sprites drawn by the engine (visit, sort, batch,
// draw) against a bare GL loop that uploads and draws the same 2,000 quads in
// one draw call with the same program. Every frame ends with glFinish, so both
// include the GPU's work. Run headless; the ratio is what counts.
//
// Rows of text and icon: 2,000 labels and 2,000 sprites off screen, all labels
// first against label and sprite alternating (the same nodes cost the same in
// either order); 200 visible rows of one font and one image, reporting the draw
// calls beside the texture switches of the drawing order; and a list view of
// 2,000 rows (a text and a button each) against the texts alone and the
// buttons alone in the same view.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "platform/Image.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "text/Label.h"
#include "ui/Controls.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "ui/Text.h"

using namespace cc;

namespace {

const int kSprites = 2000;

Texture2D* makeTexture(unsigned char shade) {
    std::vector<unsigned char> px(32 * 32 * 4, shade);
    auto* t = new Texture2D();
    t->initWithData(px.data(), ssize_t(px.size()), Texture2D::PixelFormat::RGBA8888, 32, 32, Size(32, 32));
    return t;
}

bool setUp() {
    static bool ready = [] {
        if (!GLContext::createHeadless(960, 640)) return false;
        Director::getInstance()->setProjection(Director::Projection::_2D);
        return true;
    }();
    return ready;
}

Vec2 placeOf(int i, int frame) {
    float t = float(frame) * 0.01f + float(i);
    return Vec2(480.f + 400.f * std::sin(t * 0.37f), 320.f + 280.f * std::cos(t * 0.23f));
}

void runScene(benchmark::State& state, int textures) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    std::vector<Texture2D*> tex;
    for (int i = 0; i < textures; ++i) tex.push_back(makeTexture(static_cast<unsigned char>(60 + 40 * i)));
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    std::vector<Sprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[size_t(i % textures)]);
        scene->addChild(s);
        sprites.push_back(s);
    }
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->drawScene();  // the scene starts running
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kSprites; ++i) sprites[size_t(i)]->setPosition(placeOf(i, frame));
        director->drawScene();
        glFinish();
    }
    state.counters["batches"] = double(director->getDrawnBatches());
    state.counters["vertices"] = double(director->getDrawnVertices());
    PoolManager::getInstance()->getCurrentPool()->clear();
    for (Texture2D* t : tex) t->release();
}

void BM_EngineSpritesOneTexture(benchmark::State& state) { runScene(state, 1); }
void BM_EngineSpritesFourTextures(benchmark::State& state) { runScene(state, 4); }

// The same quads, filled on the CPU, uploaded and drawn in one call.
void BM_BareGLQuads(benchmark::State& state) {
    if (!setUp()) {
        state.SkipWithError("no GL context");
        return;
    }
    Texture2D* texture = makeTexture(100);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    std::vector<V3F_C4B_T2F_Quad> quads(kSprites);
    std::vector<unsigned short> indices;
    for (int q = 0; q < kSprites; ++q)
        for (int k : {0, 1, 2, 3, 2, 1}) indices.push_back(static_cast<unsigned short>(q * 4 + k));
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    GL::invalidateStateCache();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
        glViewport(0, 0, 960, 640);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (int i = 0; i < kSprites; ++i) {
            Vec2 p = placeOf(i, frame);
            Color4B white(255, 255, 255, 255);
            V3F_C4B_T2F_Quad& q = quads[size_t(i)];
            q.bl = {Vec3(p.x - 16, p.y - 16, 0), white, Tex2F(0, 1)};
            q.br = {Vec3(p.x + 16, p.y - 16, 0), white, Tex2F(1, 1)};
            q.tl = {Vec3(p.x - 16, p.y + 16, 0), white, Tex2F(0, 0)};
            q.tr = {Vec3(p.x + 16, p.y + 16, 0), white, Tex2F(1, 0)};
        }
        glUseProgram(program->getProgram());
        program->setUniformsForBuiltins(Mat4::IDENTITY);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(V3F_C4B_T2F_Quad)), quads.data(),
                     GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        for (GLuint a : {0u, 1u, 2u}) glEnableVertexAttribArray(a);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(16));
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    GL::invalidateStateCache();
    texture->release();
}

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kRows = 2000;

// A 32 x 32 icon image written once, for sprites and buttons loaded by file.
const std::string& iconFile() {
    static std::string file = [] {
        std::vector<unsigned char> rgba(32 * 32 * 4, 200);
        std::string path = "/tmp/bench-draw-icon.png";
        Image* image = new Image();
        bool saved = image->initWithRGBAData(rgba.data(), 32, 32) && image->saveToFile(path, false);
        image->release();
        return saved ? path : std::string();
    }();
    return file;
}

void runFrames(benchmark::State& state, Scene* scene) {
    Director* director = Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->drawScene();  // the scene starts running
    director->drawScene();  // glyphs and textures are made
    for (auto _ : state) {
        director->drawScene();
        glFinish();
    }
    state.counters["batches"] = double(director->getDrawnBatches());
}

// Rows of a label and a sprite; off screen, or on it in a grid. Labels first
// or each label beside its sprite.
void runRows(benchmark::State& state, int rows, bool interleaved, bool visible) {
    if (!setUp() || iconFile().empty()) {
        state.SkipWithError("no GL context");
        return;
    }
    Scene* scene = Scene::create();
    std::vector<Node*> labels, sprites;
    for (int i = 0; i < rows; ++i) {
        Label* label = Label::createWithTTF("Row " + std::to_string(i), kFont, 14);
        Sprite* sprite = Sprite::create(iconFile());
        Vec2 at = visible ? Vec2(40.f + float(i % 10) * 90.f, 20.f + float(i / 10) * 30.f)
                          : Vec2(-5000.f, -5000.f - float(i));
        label->setPosition(at);
        sprite->setPosition(at + Vec2(50.f, 0.f));
        labels.push_back(label);
        sprites.push_back(sprite);
    }
    for (int i = 0; i < rows; ++i) {
        scene->addChild(labels[size_t(i)]);
        if (interleaved) scene->addChild(sprites[size_t(i)]);
    }
    if (!interleaved)
        for (Node* s : sprites) scene->addChild(s);
    runFrames(state, scene);
    // One font page and one image: the drawing order switches texture at each
    // change between a label and a sprite.
    if (visible) state.counters["texture_switches"] = interleaved ? double(2 * rows) : 2.0;
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_OffscreenLabelsFirst(benchmark::State& state) { runRows(state, kRows, false, false); }
void BM_OffscreenInterleaved(benchmark::State& state) { runRows(state, kRows, true, false); }
void BM_VisibleRowsLabelsFirst(benchmark::State& state) { runRows(state, 200, false, true); }
void BM_VisibleRowsInterleaved(benchmark::State& state) { runRows(state, 200, true, true); }

// A list view filling the screen with 2,000 rows of 40 points; each row a
// layout holding a text, a button or both.
void runList(benchmark::State& state, bool text, bool button) {
    if (!setUp() || iconFile().empty()) {
        state.SkipWithError("no GL context");
        return;
    }
    Scene* scene = Scene::create();
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(960.f, 640.f));
    for (int i = 0; i < kRows; ++i) {
        ui::Layout* row = ui::Layout::create();
        row->setContentSize(Size(960.f, 40.f));
        if (text) {
            ui::Text* t = ui::Text::create("Row " + std::to_string(i), kFont, 16);
            t->setPosition(Vec2(200.f, 20.f));
            row->addChild(t);
        }
        if (button) {
            ui::Button* b = ui::Button::create(iconFile());
            b->setPosition(Vec2(600.f, 20.f));
            row->addChild(b);
        }
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);
    runFrames(state, scene);
    PoolManager::getInstance()->getCurrentPool()->clear();
}

void BM_ListTextsAndButtons(benchmark::State& state) { runList(state, true, true); }
void BM_ListTextsOnly(benchmark::State& state) { runList(state, true, false); }
void BM_ListButtonsOnly(benchmark::State& state) { runList(state, false, true); }

}  // namespace

BENCHMARK(BM_OffscreenLabelsFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffscreenInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleRowsLabelsFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleRowsInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTextsAndButtons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTextsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListButtonsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareGLQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSpritesOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSpritesFourTextures)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
