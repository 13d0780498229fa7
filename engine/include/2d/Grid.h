// Grids that a node draws into so that grid actions can move its vertices
// (Grid3D) or its tiles (TiledGrid3D). With a GL context a grid node draws its
// content into the grid's own render texture and then that texture through
// the grid's moved vertices; without one the grid keeps its vertices, and the
// draw steps are only counted.
#pragma once
#include <vector>

#include "2d/Node.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "renderer/Renderer.h"

namespace cc {

class RenderTexture;
class Texture2D;

// The four corners of a tile.
struct Quad3 {
    Vec3 bl, br, tl, tr;
};

class GridBase : public Ref {
public:
    // Null for a size without cells (or with more than a million).
    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);

    // The cells of the grid span the window (or the texture).
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);

    bool isActive() const { return _active; }
    // Turning a grid off puts the 2D projection back.
    void setActive(bool active);
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }
    const Size& getGridSize() const { return _gridSize; }
    // The cells keep their step; the vertices are recomputed.
    void setGridSize(const Size& gridSize);
    const Vec2& getStep() const { return _step; }
    void setStep(const Vec2& step) { _step = step; }
    bool isTextureFlipped() const { return _isTextureFlipped; }
    void setTextureFlipped(bool flipped);
    Texture2D* getTexture() const { return _texture; }

    void beforeDraw() { ++_drawsBegun; }
    // Ends a draw of the target (null is allowed).
    void afterDraw(Node* target) { ++_drawsEnded; }
    virtual void beforeBlit() {}
    virtual void afterBlit() {}
    virtual void blit() { ++_blits; }
    // Takes the current vertices as the new originals (when reused).
    virtual void reuse() {}
    virtual void calculateVertexPoints() {}
    void set2DProjection() { ++_projections2D; }

    // The render texture the content is drawn into: the grid's area in
    // points, made on first use; null without a GL context or when it cannot
    // be made.
    RenderTexture* getGrabber();
    // Queues the grabbed content drawn through the grid's vertices.
    void queueBlit(Renderer* renderer, float globalZOrder);

    int getDrawsBegun() const { return _drawsBegun; }
    int getDrawsEnded() const { return _drawsEnded; }
    int getBlits() const { return _blits; }
    int get2DProjections() const { return _projections2D; }

protected:
    GridBase() = default;
    ~GridBase() override;
    static bool validSize(const Size& gridSize);
    // The quads of the moved grid, with texture coordinates from the
    // original places over an area of w x h points.
    virtual void appendQuads(std::vector<V3F_C4B_T2F_Quad>* quads, float w, float h) const {}

    RenderTexture* _grabber = nullptr;
    QuadCommand _blitCommand;
    std::vector<V3F_C4B_T2F_Quad> _blitQuads;

    bool _active = false;
    int _reuseGrid = 0;
    Size _gridSize;
    Vec2 _step;
    bool _isTextureFlipped = false;
    Texture2D* _texture = nullptr;
    int _drawsBegun = 0, _drawsEnded = 0, _blits = 0, _projections2D = 0;
};

class Grid3D : public GridBase {
public:
    Grid3D() = default;
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);

    // Vertex (x, y), 0 <= x <= width, 0 <= y <= height; outside: zero (and set refused).
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    void setVertex(const Vec2& pos, const Vec3& vertex);

    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }
    void setNeedDepthTestForBlit(bool value) { _needDepthTestForBlit = value; }

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

protected:
    void appendQuads(std::vector<V3F_C4B_T2F_Quad>* quads, float w, float h) const override;
    int indexOf(const Vec2& pos) const;
    std::vector<Vec3> _vertices, _originalVertices;
    // The vertices as first laid out: their texture coordinates.
    std::vector<Vec3> _texVertices;
    bool _needDepthTestForBlit = false;
};

class TiledGrid3D : public GridBase {
public:
    TiledGrid3D() = default;
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);

    // Tile (x, y), 0 <= x < width, 0 <= y < height; outside: zero (and set refused).
    Quad3 getTile(const Vec2& pos) const;
    Quad3 getOriginalTile(const Vec2& pos) const;
    void setTile(const Vec2& pos, const Quad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

protected:
    void appendQuads(std::vector<V3F_C4B_T2F_Quad>* quads, float w, float h) const override;
    int indexOf(const Vec2& pos) const;
    std::vector<Quad3> _tiles, _originalTiles;
    // The tiles as first laid out: their texture coordinates.
    std::vector<Quad3> _texTiles;
};

// A node that draws its children through its grid while the grid is active.
class NodeGrid : public Node {
public:
    static NodeGrid* create();
    GridBase* getGrid() const { return _nodeGrid; }
    // Retained; null removes the grid.
    void setGrid(GridBase* grid);
    // The node drawn through the grid besides the children (retained; this
    // node itself is refused).
    void setTarget(Node* target);
    Node* getTarget() const { return _gridTarget; }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;

protected:
    NodeGrid() = default;
    ~NodeGrid() override;
    GridBase* _nodeGrid = nullptr;
    Node* _gridTarget = nullptr;
};

}  // namespace cc
