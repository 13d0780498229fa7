// The renderer: queues of commands, sorted by global Z and executed each frame,
// with quads of one material gathered into one vertex buffer and one draw call.
#include "renderer/Renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "base/Log.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"

namespace cc {

namespace {
// How deep group commands may nest inside one another.
const int kMaxGroupDepth = 64;

Vec3 transformed(const Mat4& m, const Vec3& v) {
    const float* a = m.m;
    return Vec3(a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12], a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13],
                a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14]);
}

// The shared quad pattern's first index once it is made: commands whose
// indices start there draw whole quads of it.
const unsigned short* g_quadPattern = nullptr;
ssize_t g_quadPatternQuads = 0;  // the quads it holds so far

// Shared indices 0 1 2, 3 2 1 per quad, grown on demand.
const unsigned short* quadIndices(ssize_t quads) {
    // Reserved once at its largest: commands keep pointers into it, so it must
    // never move.
    static std::vector<unsigned short>& indices = []() -> std::vector<unsigned short>& {
        static std::vector<unsigned short> v;
        v.reserve(size_t(Renderer::VBO_SIZE / 4) * 6);
        return v;
    }();
    if (quads > Renderer::VBO_SIZE / 4) quads = Renderer::VBO_SIZE / 4;
    size_t have = indices.size() / 6;
    for (size_t q = have; q < size_t(quads); ++q) {
        unsigned short b = static_cast<unsigned short>(q * 4);
        unsigned short six[6] = {b,
                                 static_cast<unsigned short>(b + 1),
                                 static_cast<unsigned short>(b + 2),
                                 static_cast<unsigned short>(b + 3),
                                 static_cast<unsigned short>(b + 2),
                                 static_cast<unsigned short>(b + 1)};
        indices.insert(indices.end(), six, six + 6);
    }
    g_quadPattern = indices.data();
    g_quadPatternQuads = ssize_t(indices.size() / 6);
    return g_quadPattern;
}

// Room for `more` elements, growing by doubling so that many small runs cost
// no more than one large one.
template <typename T>
void reserveMore(std::vector<T>& v, size_t more) {
    if (v.size() + more > v.capacity()) v.reserve(std::max(v.size() + more, v.capacity() * 2));
}

// Programs already reported as unusable: one log line each.
bool firstReport(const void* key) {
    static std::unordered_set<const void*> reported;
    return reported.insert(key).second;
}
}  // namespace

// ---------------------------------------------------------------- commands

RenderCommand::~RenderCommand() {
    if (_queuedCount > 0) Renderer::getInstance()->dropCommand(this);
}

void TrianglesCommand::init(float globalOrder, GLuint textureId, GLProgram* program, const BlendFunc& blend,
                            const Triangles& triangles, const Mat4& mv, GLProgramState* state) {
    _globalOrder = globalOrder;
    _textureId = textureId;
    // The state's uniforms are its program's: the two draw together.
    if (state && state->getGLProgram()) program = state->getGLProgram();
    if (program != _program) {
        if (program) program->retain();
        if (_program) _program->release();
        _program = program;
    }
    if (state != _state) {
        if (state) state->retain();
        if (_state) _state->release();
        _state = state;
    }
    _blend = blend;
    _triangles = triangles;
    if (_triangles.vertCount < 0) _triangles.vertCount = 0;
    if (_triangles.indexCount < 0) _triangles.indexCount = 0;
    _triangles.indexCount -= _triangles.indexCount % 3;
    // The identity itself, as sprites pass it, is known without a look at its
    // entries; a command that already holds it keeps it.
    if (&mv == &Mat4::IDENTITY) {
        if (!_mvIdentity) _mv = mv;
        _mvIdentity = true;
        return;
    }
    _mv = mv;
    _mvIdentity = std::memcmp(_mv.m, Mat4::IDENTITY.m, sizeof _mv.m) == 0;
}

TrianglesCommand::~TrianglesCommand() {
    if (_state) _state->release();
    if (_program) _program->release();
}

bool TrianglesCommand::sameMaterial(const TrianglesCommand& o) const {
    return _textureId == o._textureId && _program == o._program && _blend == o._blend && _state == o._state;
}

void QuadCommand::init(float globalOrder, GLuint textureId, GLProgram* program, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, GLProgramState* state) {
    Triangles t;
    t.verts = reinterpret_cast<const V3F_C4B_T2F*>(quads);
    if (quadCount < 0 || !quads) quadCount = 0;
    t.vertCount = quadCount * 4;
    // Index storage is shared and limited to one buffer; longer runs of quads
    // are drawn through the per-triangle path with their own indices.
    if (quadCount <= Renderer::VBO_SIZE / 4) {
        t.indices = quadCount > 0 && quadCount <= g_quadPatternQuads ? g_quadPattern : quadIndices(quadCount);
        t.indexCount = quadCount * 6;
    } else {
        t.indices = nullptr;
        t.indexCount = quadCount * 6;
    }
    TrianglesCommand::init(globalOrder, textureId, program, blend, t, mv, state);
}

GroupCommand::GroupCommand() : RenderCommand(Type::GROUP_COMMAND) {
    _queueId = Renderer::getInstance()->createRenderQueue();
}

GroupCommand::~GroupCommand() { Renderer::getInstance()->releaseRenderQueue(_queueId); }

// ---------------------------------------------------------------- renderer

Renderer* Renderer::getInstance() {
    static Renderer* renderer = new Renderer();
    return renderer;
}

Renderer::Renderer() {
    _queues.resize(1);
    _queueInUse.push_back(true);
    _groupStack.push_back(0);
}

int Renderer::createRenderQueue() {
    for (size_t i = 1; i < _queueInUse.size(); ++i) {
        if (!_queueInUse[i]) {
            _queueInUse[i] = true;
            _queues[i].clear();
            return int(i);
        }
    }
    _queues.emplace_back();
    _queueInUse.push_back(true);
    return int(_queues.size() - 1);
}

void Renderer::releaseRenderQueue(int id) {
    if (id <= 0 || size_t(id) >= _queues.size()) return;
    for (RenderCommand* c : _queues[size_t(id)])
        if (c) --c->_queuedCount;
    _queues[size_t(id)].clear();
    _queueInUse[size_t(id)] = false;
}

void Renderer::addCommand(RenderCommand* command) { addCommand(command, _groupStack.back()); }

void Renderer::addCommand(RenderCommand* command, int queue) {
    if (!command) {
        log("Renderer::addCommand: refused, null command");
        return;
    }
    if (queue < 0 || size_t(queue) >= _queues.size() || !_queueInUse[size_t(queue)]) {
        log("Renderer::addCommand: refused, unknown render queue %d", queue);
        return;
    }
    _queues[size_t(queue)].push_back(command);
    ++command->_queuedCount;
}

void Renderer::pushGroup(int id) {
    if (id < 0 || size_t(id) >= _queues.size() || !_queueInUse[size_t(id)]) {
        log("Renderer::pushGroup: refused, unknown render queue %d", id);
        return;
    }
    _groupStack.push_back(id);
}

void Renderer::popGroup() {
    if (_groupStack.size() > 1) _groupStack.pop_back();
}

size_t Renderer::getQueuedCount() const {
    size_t n = 0;
    for (const auto& q : _queues) n += q.size();
    return n;
}

void Renderer::dropCommand(RenderCommand* command) {
    for (auto& q : _queues)
        for (RenderCommand*& c : q)
            if (c == command) {
                c = nullptr;
                --command->_queuedCount;
            }
}

namespace {

// The interval of a world coordinate u that the clip test -w <= scale * u +
// shift <= w keeps, widened on each side by a millionth of its span and of
// its largest end: far more than the few roundings of the two ways of
// working out a corner's clip coordinate differ by. False when there is none.
bool keptInterval(double scale, double shift, double w, float* low, float* high) {
    if (scale == 0.0) return false;
    double a = (-w - shift) / scale, b = (w - shift) / scale;
    if (a > b) std::swap(a, b);
    const double hair = 1e-6 * (b - a) + 1e-6 * std::max(std::fabs(a), std::fabs(b));
    a -= hair;
    b += hair;
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > 1e37 || std::fabs(b) > 1e37) return false;
    *low = std::nextafter(float(a), -INFINITY);
    *high = std::nextafter(float(b), INFINITY);
    return true;
}

// The corners of a rectangle beyond each side of the clip volume (-w <= x,
// y <= w): it is outside when all four are beyond one and the same side.
struct BeyondSides {
    int left = 0, right = 0, below = 0, above = 0;
    // False for a corner at or behind the eye (w <= 0), which keeps the rectangle.
    bool add(float cx, float cy, float cw) {
        if (!(cw > 0.f)) return false;
        left += cx < -cw;
        right += cx > cw;
        below += cy < -cw;
        above += cy > cw;
        return true;
    }
    bool allFour() const { return left == 4 || right == 4 || below == 4 || above == 4; }
};

}  // namespace

void Renderer::pushCullMatrix(const Mat4* clipFromWorld) {
    Cull cull;
    cull.on = clipFromWorld != nullptr;
    cull.clipFromWorld = clipFromWorld ? *clipFromWorld : Mat4::IDENTITY;
    const float* c = cull.clipFromWorld.m;
    if (cull.on && c[1] == 0.f && c[4] == 0.f && c[3] == 0.f && c[7] == 0.f && c[15] > 0.f)
        cull.boxed = keptInterval(c[0], c[12], c[15], &cull.left, &cull.right) &&
                     keptInterval(c[5], c[13], c[15], &cull.bottom, &cull.top);
    _cullStack.push_back(cull);
}

void Renderer::popCullMatrix() {
    if (!_cullStack.empty()) _cullStack.pop_back();
}

bool Renderer::isOutsideView(const Mat4& transform, float x, float y, float width, float height) const {
    if (_cullStack.empty() || !_cullStack.back().on) return false;
    // The test reads the rows of x, y and w of clipFromWorld * transform in
    // the columns of x, y and the translation: those entries alone, each as
    // the full product (for a transform in the plane, the affine one) makes it.
    const float* c = _cullStack.back().clipFromWorld.m;
    const float* t = transform.m;
    const bool plane = transform.isAffine2D();
    float a[16] = {};
    for (int row : {0, 1, 3})
        for (int col : {0, 1, 3}) {
            float s;
            if (plane) {
                s = col == 3 ? ((0.f + c[row] * t[12]) + c[4 + row] * t[13]) + c[12 + row]
                             : (0.f + c[row] * t[col * 4]) + c[4 + row] * t[col * 4 + 1];
            } else {
                s = 0.f;
                for (int k = 0; k < 4; ++k) s += c[k * 4 + row] * t[col * 4 + k];
            }
            a[col * 4 + row] = s;
        }
    BeyondSides beyond;
    const float xs[2] = {x, x + width}, ys[2] = {y, y + height};
    for (float px : xs)
        for (float py : ys)
            if (!beyond.add(a[0] * px + a[4] * py + a[12], a[1] * px + a[5] * py + a[13],
                            a[3] * px + a[7] * py + a[15]))
                return false;
    return beyond.allFour();
}

bool Renderer::isOutsideView(const V3F_C4B_T2F_Quad& world) const {
    if (_cullStack.empty() || !_cullStack.back().on) return false;
    const Cull& cull = _cullStack.back();
    const Vec3 &a = world.bl.vertices, &b = world.br.vertices, &e = world.tl.vertices, &d = world.tr.vertices;
    if (cull.boxed && a.z == 0.f && b.z == 0.f && e.z == 0.f && d.z == 0.f) {
        // Every corner beyond one side; a NaN corner is beyond none, as it
        // is in the test through the matrix.
        const float l = cull.left, r = cull.right, lo = cull.bottom, hi = cull.top;
        return (a.x < l && b.x < l && e.x < l && d.x < l) || (a.x > r && b.x > r && e.x > r && d.x > r) ||
               (a.y < lo && b.y < lo && e.y < lo && d.y < lo) || (a.y > hi && b.y > hi && e.y > hi && d.y > hi);
    }
    const Vec3* corner[4] = {&a, &b, &e, &d};
    // Each corner through the matrix, as the test of a node-space rectangle does.
    const float* c = cull.clipFromWorld.m;
    BeyondSides beyond;
    for (const Vec3* p : corner)
        if (!beyond.add(c[0] * p->x + c[4] * p->y + c[8] * p->z + c[12],
                        c[1] * p->x + c[5] * p->y + c[9] * p->z + c[13],
                        c[3] * p->x + c[7] * p->y + c[11] * p->z + c[15]))
            return false;
    return beyond.allFour();
}

bool Renderer::sameMaterial(const TrianglesCommand& c) const {
    return _haveBatch && _material.texture == c.getTextureId() && _material.program == c.getProgram() &&
           _material.state == c.getProgramState() && _material.blend == c.getBlendFunc();
}

void Renderer::startBatch(const TrianglesCommand& c) {
    if (_haveBatch) return;
    _material.texture = c.getTextureId();
    _material.program = c.getProgram();
    _material.program->retain();
    _material.state = c.getProgramState();
    if (_material.state) _material.state->retain();
    _material.blend = c.getBlendFunc();
    _haveBatch = true;
}

void Renderer::clear() {
    for (auto& q : _queues) {
        for (RenderCommand* c : q)
            if (c) --c->_queuedCount;
        q.clear();
    }
    _groupStack.assign(1, 0);
    flush();
}

void Renderer::clearFrame(const Color4F& color) {
    if (!GLContext::available()) return;
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(1.0);
    glClearStencil(0);
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glClear(GLContext::frameClearBits());
}

void Renderer::render() {
    if (_rendering) {
        log("Renderer::render: refused, already rendering");
        return;
    }
    _drawnBatches = 0;
    _drawnVertices = 0;
    if (!GLContext::available()) {
        clear();
        return;
    }
    _rendering = true;
    _groupStack.assign(1, 0);
    processQueue(0, 0);
    flush();
    clear();
    _rendering = false;
}

void Renderer::processQueue(int queueId, int depth) {
    if (depth > kMaxGroupDepth) {
        log("Renderer: group commands nest deeper than %d; the rest is skipped", kMaxGroupDepth);
        return;
    }
    // Commands queued while this queue executes (by custom commands) are taken
    // after the sorted ones, in their order.
    // A queue already in order (as when every command shares one global Z) is
    // left as it is: the stable sort would not move a command.
    auto& queue = _queues[size_t(queueId)];
    auto before = [](const RenderCommand* a, const RenderCommand* b) {
        float za = a ? a->_globalOrder : 0.f, zb = b ? b->_globalOrder : 0.f;
        return za < zb;
    };
    if (!std::is_sorted(queue.begin(), queue.end(), before)) std::stable_sort(queue.begin(), queue.end(), before);
    for (size_t i = 0; i < _queues[size_t(queueId)].size(); ++i) {
        RenderCommand* command = _queues[size_t(queueId)][i];
        if (!command) continue;
        switch (command->_type) {
            case RenderCommand::Type::TRIANGLES_COMMAND:
                appendTriangles(static_cast<TrianglesCommand*>(command));
                break;
            case RenderCommand::Type::CUSTOM_COMMAND:
                flush();
                static_cast<CustomCommand*>(command)->execute();
                break;
            case RenderCommand::Type::GROUP_COMMAND: {
                flush();
                int inner = static_cast<GroupCommand*>(command)->getRenderQueueID();
                if (inner != queueId && inner > 0 && size_t(inner) < _queues.size()) processQueue(inner, depth + 1);
                break;
            }
            default: break;
        }
    }
}

void Renderer::pushVertices(const V3F_C4B_T2F* v, size_t count, const Mat4& mv, bool identity) {
    if (_flatBatch) {
        // One pass while the vertices stay at z 0; the first one off the plane
        // moves the batch to _verts, and the rest follow it there.
        FlatVertex* out = _flat.room(count);
        size_t i = 0;
        if (identity) {
            for (; i < count && v[i].vertices.z == 0.f; ++i)
                out[i] = {v[i].vertices.x, v[i].vertices.y, v[i].colors, v[i].texCoords};
        } else {
            for (; i < count; ++i) {
                const Vec3 p = transformed(mv, v[i].vertices);
                if (p.z != 0.f) break;
                out[i] = {p.x, p.y, v[i].colors, v[i].texCoords};
            }
        }
        _flat.added(i);
        if (i == count) return;
        leaveFlat();
        v += i;
        count -= i;
    }
    reserveMore(_verts, count);
    for (size_t i = 0; i < count; ++i)
        _verts.push_back({identity ? v[i].vertices : transformed(mv, v[i].vertices), v[i].colors, v[i].texCoords});
}

void Renderer::leaveFlat() {
    if (!_flatBatch) return;
    _verts.clear();
    _verts.reserve(_flat.size());
    for (const FlatVertex& f : _flat) _verts.push_back({Vec3(f.x, f.y, 0.f), f.colors, f.texCoords});
    _flat.clear();
    _flatBatch = false;
}

void Renderer::leaveQuads() {
    if (!_quadBatch) return;
    size_t quads = batchVertices() / 4;
    _indices.clear();
    _indices.reserve(quads * 6);
    const unsigned short* pattern = quadIndices(ssize_t(quads));
    _indices.assign(pattern, pattern + quads * 6);
    _quadBatch = false;
}

void Renderer::appendTriangles(TrianglesCommand* command) {
    GLProgram* program = command->getProgram();
    if (!program || !program->isLinked()) {
        if (firstReport(program))
            log("Renderer: a draw with %s was skipped", program ? "a program that is not linked" : "no program");
        return;
    }
    const TrianglesCommand::Triangles& t = command->getTriangles();
    if (!t.verts || t.vertCount == 0 || t.indexCount == 0) return;
    if (_haveBatch && !sameMaterial(*command)) flush();
    const Mat4& mv = command->getModelView();
    // A batch node's quads come in world space already.
    const bool identity = command->isModelViewIdentity();
    bool indexed = t.indices && t.vertCount <= VBO_SIZE;
    if (indexed) {
        if (batchVertices() + size_t(t.vertCount) > size_t(VBO_SIZE) ||
            batchIndices() + size_t(t.indexCount) > size_t(INDEX_VBO_SIZE))
            flush();
        startBatch(*command);
        // The shared quad pattern, over whole quads: nothing to write while the
        // batch is all quads, since the batch's vertex count is a multiple of 4.
        const bool quads = t.indices == g_quadPattern && t.vertCount % 4 == 0 && t.indexCount == t.vertCount / 4 * 6;
        if (!quads) leaveQuads();
        unsigned short base = static_cast<unsigned short>(batchVertices());
        pushVertices(t.verts, size_t(t.vertCount), mv, identity);
        if (_quadBatch) return;
        for (ssize_t i = 0; i < t.indexCount; ++i) {
            unsigned short index = t.indices[i];
            if (index >= t.vertCount) index = 0;  // an index past the vertices reads the first
            _indices.push_back(static_cast<unsigned short>(base + index));
        }
        return;
    }
    if (!t.indices) {
        // Quads past the shared indices: as many whole quads as the batch has
        // room for at a time, in as many batches as it takes.
        const size_t quads = size_t(t.vertCount / 4);
        for (size_t q = 0; q < quads;) {
            size_t room = std::min((size_t(VBO_SIZE) - batchVertices()) / 4,
                                   (size_t(INDEX_VBO_SIZE) - batchIndices()) / 6);
            if (room == 0) {
                flush();
                continue;
            }
            startBatch(*command);
            const size_t take = std::min(room, quads - q);
            unsigned short base = static_cast<unsigned short>(batchVertices());
            pushVertices(t.verts + q * 4, take * 4, mv, identity);
            if (!_quadBatch) {
                static const int corner[6] = {0, 1, 2, 3, 2, 1};
                for (size_t k = 0; k < take; ++k)
                    for (int c : corner) _indices.push_back(static_cast<unsigned short>(base + k * 4 + c));
            }
            q += take;
        }
        return;
    }
    // More vertices than one buffer holds: triangle by triangle, in as many
    // batches as it takes.
    for (ssize_t tri = 0; tri + 2 < t.indexCount; tri += 3) {
        if (batchVertices() + 3 > size_t(VBO_SIZE) || batchIndices() + 3 > size_t(INDEX_VBO_SIZE)) flush();
        startBatch(*command);
        leaveQuads();
        for (int k = 0; k < 3; ++k) {
            ssize_t index = t.indices[tri + k];
            if (index >= t.vertCount) index = 0;
            _indices.push_back(static_cast<unsigned short>(batchVertices()));
            pushVertices(&t.verts[index], 1, mv, identity);
        }
    }
}

bool Renderer::setupBuffers() {
    if (!_vbo[0]) glGenBuffers(3, _vbo);
    return _vbo[0] != 0;
}

void Renderer::flush() {
    if (!_haveBatch) return;
    if (batchIndices() > 0) drawBatch();
    _flat.clear();
    _verts.clear();
    _indices.clear();
    _flatBatch = true;
    _quadBatch = true;
    _haveBatch = false;
    if (_material.state) _material.state->release();
    _material.program->release();
    _material = Material();
}

void Renderer::drawBatch() {
    if (!GLContext::available() || !setupBuffers()) return;
    GLProgram* program = _material.program;
    program->use();
    program->setUniformsForBuiltins(Mat4::IDENTITY);
    // A state whose program changed while its command waited keeps its values
    // for that program: they are not sent to the one the batch draws with.
    if (_material.state && _material.state->getGLProgram() == program) _material.state->applyUniforms();
    GL::bindTexture2D(_material.texture);
    GL::blendFunc(_material.blend.src, _material.blend.dst);
    GL::bindVAO(0);

    glBindBuffer(GL_ARRAY_BUFFER, _vbo[0]);
    const size_t vertices = batchVertices();
    const size_t vbytes = _flatBatch ? vertices * sizeof(FlatVertex) : vertices * sizeof(V3F_C4B_T2F);
    if (vbytes > _vboCapacity) {
        _vboCapacity = std::max(vbytes, _vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vboCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes),
                    _flatBatch ? static_cast<const void*>(_flat.data()) : static_cast<const void*>(_verts.data()));
    const size_t indices = batchIndices();
    if (_quadBatch) {
        // The pattern for the most quads one batch holds, uploaded once.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo[2]);
        if (!_quadIndicesUploaded) {
            const ssize_t most = VBO_SIZE / 4;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(most * 6 * sizeof(unsigned short)), quadIndices(most),
                         GL_STATIC_DRAW);
            _quadIndicesUploaded = true;
        }
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _vbo[1]);
        size_t ibytes = _indices.size() * sizeof(unsigned short);
        if (ibytes > _indexCapacity) {
            _indexCapacity = std::max(ibytes, _indexCapacity * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indexCapacity), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), _indices.data());
    }

    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    if (_flatBatch) {
        const GLsizei stride = sizeof(FlatVertex);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(FlatVertex, x)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(FlatVertex, colors)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(FlatVertex, texCoords)));
    } else {
        const GLsizei stride = sizeof(V3F_C4B_T2F);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, vertices)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, colors)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, texCoords)));
    }
    glDrawElements(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_SHORT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ++_drawnBatches;
    _drawnVertices += ssize_t(vertices);
}

}  // namespace cc
