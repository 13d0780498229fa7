// The renderer: nodes queue render commands while the scene is visited; each
// frame the renderer sorts every queue by global Z (stable, so equal Z keeps the
// order of queueing) and executes it. Triangle commands that share texture,
// blend function, program and program state are drawn as one batch. Custom
// commands run their function at their place in the order; group commands
// execute a queue of their own there (clipping, render textures).
//
// Commands belong to the node that queues them. A command that is destroyed
// while queued leaves its queue, so a freed node is never executed.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Types.h"
#include "math/Mat4.h"
#include "renderer/RenderTypes.h"

namespace cc {

class GLProgram;
class GLProgramState;
class Renderer;

class RenderCommand {
public:
    enum class Type { UNKNOWN_COMMAND, TRIANGLES_COMMAND, CUSTOM_COMMAND, GROUP_COMMAND };
    virtual ~RenderCommand();
    Type getType() const { return _type; }
    float getGlobalOrder() const { return _globalOrder; }
    // True while the command waits in a queue.
    bool isQueued() const { return _queuedCount > 0; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}
    RenderCommand(const RenderCommand&) = delete;
    RenderCommand& operator=(const RenderCommand&) = delete;
    Type _type;
    float _globalOrder = 0.f;
    int _queuedCount = 0;
    friend class Renderer;
};

class TrianglesCommand : public RenderCommand {
public:
    struct Triangles {
        const V3F_C4B_T2F* verts = nullptr;
        const unsigned short* indices = nullptr;
        ssize_t vertCount = 0;
        ssize_t indexCount = 0;
    };
    TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}
    ~TrianglesCommand() override;
    // The vertices are in node space; mv takes them to the world. They are read
    // when the command executes, so they must stay valid until then. The
    // program and the program state are retained until the command's next
    // init or its end, so that a queued command never names a freed one.
    // With a state that has a program, the command draws with the state's
    // program (the one given stands for nodes without a state).
    void init(float globalOrder, GLuint textureId, GLProgram* program, const BlendFunc& blend,
              const Triangles& triangles, const Mat4& mv, GLProgramState* state = nullptr);
    GLuint getTextureId() const { return _textureId; }
    GLProgram* getProgram() const { return _program; }
    GLProgramState* getProgramState() const { return _state; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    const Triangles& getTriangles() const { return _triangles; }
    const Mat4& getModelView() const { return _mv; }
    // Whether mv is the identity (the vertices are in world space already).
    bool isModelViewIdentity() const { return _mvIdentity; }
    // True when the two can be drawn in one batch.
    bool sameMaterial(const TrianglesCommand& other) const;

protected:
    GLuint _textureId = 0;
    GLProgram* _program = nullptr;
    GLProgramState* _state = nullptr;
    BlendFunc _blend;
    Triangles _triangles;
    Mat4 _mv;
    bool _mvIdentity = true;
};

// Triangles of whole quads, with indices made by the command.
class QuadCommand : public TrianglesCommand {
public:
    void init(float globalOrder, GLuint textureId, GLProgram* program, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, GLProgramState* state = nullptr);
};

class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}
    void init(float globalOrder) { _globalOrder = globalOrder; }
    void init(float globalOrder, const Mat4& transform, uint32_t flags) {
        _globalOrder = globalOrder;
        _transform = transform;
        _flags = flags;
    }
    void execute() {
        if (func) func();
    }
    const Mat4& getTransform() const { return _transform; }
    uint32_t getFlags() const { return _flags; }
    std::function<void()> func;

protected:
    Mat4 _transform;
    uint32_t _flags = 0;
};

// Executes a queue of its own at its place: commands queued between
// Renderer::pushGroup(getRenderQueueID()) and popGroup go there.
class GroupCommand : public RenderCommand {
public:
    GroupCommand();
    ~GroupCommand() override;
    void init(float globalOrder) { _globalOrder = globalOrder; }
    int getRenderQueueID() const { return _queueId; }

protected:
    int _queueId = 0;
};

class Renderer {
public:
    // Vertices and indices that one draw call takes at most; larger batches split.
    static const int VBO_SIZE = 65536;
    static const int INDEX_VBO_SIZE = VBO_SIZE * 6 / 4;

    // The director's renderer.
    static Renderer* getInstance();

    // Queues into the queue of the innermost group (the main queue outside groups).
    void addCommand(RenderCommand* command);
    void addCommand(RenderCommand* command, int renderQueue);
    void pushGroup(int renderQueueID);
    void popGroup();
    int createRenderQueue();
    void releaseRenderQueue(int renderQueueID);

    // Sorts and executes every queued command, then empties the queues. Without
    // a GL context nothing is issued, and the queues are emptied.
    void render();
    // Drops every queued command without executing it.
    void clear();
    // Clears colour, depth and stencil of the bound framebuffer.
    void clearFrame(const Color4F& color);
    // Draws the batch gathered so far (custom commands that draw GL call this
    // first so that the order on screen follows the queue).
    void flush();

    // Counts of the last rendered frame (or the current one while it renders).
    ssize_t getDrawnBatches() const { return _drawnBatches; }
    ssize_t getDrawnVertices() const { return _drawnVertices; }
    void addDrawnBatches(ssize_t number) { _drawnBatches += number; }
    void addDrawnVertices(ssize_t number) { _drawnVertices += number; }
    // Commands queued and not yet rendered.
    size_t getQueuedCount() const;

    // Forgets a command that is being destroyed while queued.
    void dropCommand(RenderCommand* command);

    // Culling of nodes that lie wholly outside the view. The director pushes the
    // projection of the frame's visit (a camera pass its own view projection);
    // a render texture pushes null, as its commands draw with another projection.
    // Outside a pushed matrix nothing is culled.
    void pushCullMatrix(const Mat4* clipFromWorld);
    void popCullMatrix();
    size_t getCullDepth() const { return _cullStack.size(); }
    // Whether the rectangle, in the space that `transform` takes to the world,
    // lies wholly outside the clip volume of the innermost cull matrix: a node
    // skips its draw then (its commands would draw nothing).
    bool isOutsideView(const Mat4& transform, float x, float y, float width, float height) const;
    // The same for a quad whose corners are in world space already.
    bool isOutsideView(const V3F_C4B_T2F_Quad& world) const;

private:
    Renderer();
    void processQueue(int queueId, int depth);
    void appendTriangles(TrianglesCommand* command);
    void drawBatch();
    bool setupBuffers();
    // Vertices of the batch, taken to the world by mv unless it is the identity.
    void pushVertices(const V3F_C4B_T2F* v, size_t count, const Mat4& mv, bool identity);
    // The batch gets a vertex that is not flat: its vertices move to _verts.
    void leaveFlat();
    // The batch gets indices of its own: the shared quad pattern so far is written out.
    void leaveQuads();
    size_t batchVertices() const { return _flatBatch ? _flat.size() : _verts.size(); }
    size_t batchIndices() const { return _quadBatch ? batchVertices() / 4 * 6 : _indices.size(); }

    std::vector<std::vector<RenderCommand*>> _queues;
    std::vector<bool> _queueInUse;
    std::vector<int> _groupStack;
    // While every vertex of the batch lies at z 0 (2D drawing), the batch is
    // kept and uploaded in 20 bytes a vertex instead of 24.
    struct FlatVertex {
        float x, y;
        Color4B colors;
        Tex2F texCoords;
    };
    // The vertices of a batch: grown like a vector, written through a pointer
    // with no check of room at each vertex.
    template <typename T>
    class VertexStore {
    public:
        size_t size() const { return _size; }
        const T* data() const { return _data.get(); }
        const T* begin() const { return _data.get(); }
        const T* end() const { return _data.get() + _size; }
        void clear() { _size = 0; }
        // Room for more after the last vertex: the place of the first of them.
        T* room(size_t more) {
            if (more > _capacity - _size) grow(more);
            return _data.get() + _size;
        }
        // The first n places of the room are filled.
        void added(size_t n) { _size += n; }

    private:
        void grow(size_t more) {
            const size_t capacity = std::max(_size + more, _capacity * 2);
            std::unique_ptr<T[]> data(new T[capacity]);
            std::copy(begin(), end(), data.get());
            _data = std::move(data);
            _capacity = capacity;
        }
        std::unique_ptr<T[]> _data;
        size_t _size = 0, _capacity = 0;
    };
    VertexStore<FlatVertex> _flat;
    bool _flatBatch = true;
    std::vector<V3F_C4B_T2F> _verts;
    // While the batch is whole quads (0 1 2, 3 2 1 each), it draws with the
    // index buffer of that pattern, uploaded once; _indices stays empty.
    bool _quadBatch = true;
    std::vector<unsigned short> _indices;
    // The material of the batch being gathered; its program is retained.
    struct Material {
        GLuint texture = 0;
        GLProgram* program = nullptr;
        GLProgramState* state = nullptr;
        BlendFunc blend;
    };
    bool sameMaterial(const TrianglesCommand& command) const;
    void startBatch(const TrianglesCommand& command);
    Material _material;
    bool _haveBatch = false;
    // Vertices, the batch's own indices, and the shared quad indices.
    GLuint _vbo[3] = {0, 0, 0};
    size_t _vboCapacity = 0, _indexCapacity = 0;
    bool _quadIndicesUploaded = false;
    ssize_t _drawnBatches = 0, _drawnVertices = 0;
    bool _rendering = false;
    struct Cull {
        bool on = false;
        Mat4 clipFromWorld;
        // When the matrix takes the plane z = 0 to clip coordinates whose x
        // follows the world x alone, whose y follows the world y alone and
        // whose w is the same everywhere (a camera that looks straight down
        // the z axis, orthographic or in perspective), the rectangle of that
        // plane it sees, widened by a hair so that rounding never culls a
        // quad the test through the matrix would keep: a flat quad wholly
        // beyond one of its sides is outside.
        bool boxed = false;
        float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
    };
    std::vector<Cull> _cullStack;
};

}  // namespace cc
