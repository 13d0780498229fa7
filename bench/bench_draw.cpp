// Frames of 2,000 moving sprites drawn by the engine (visit, sort, batch,
// draw) against a bare GL loop that uploads and draws the same 2,000 quads in
// one draw call with the same program. Every frame ends with glFinish, so both
// include the GPU's work. Run headless; the ratio is what counts.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "2d/Scene.h"
#include "2d/Sprite.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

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
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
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
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(V3F_C4B_T2F_Quad)), quads.data(), GL_DYNAMIC_DRAW);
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

}  // namespace

BENCHMARK(BM_BareGLQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSpritesOneTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineSpritesFourTextures)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
