/*
 * Builds and edits the grids that distort a node's drawing. GridBase keeps the cell counts, the
 * cell step, an optional retained texture and a grabbing render texture. Grid3D keeps a lattice of
 * shared vertices, while TiledGrid3D gives each cell four corners of its own. Every init and size
 * change passes validSize, then calculateVertexPoints rebuilds the current, original and texture
 * positions as one flat layout. Each frame, NodeGrid draws its target and children into the
 * grabber and then queues the grid's quads.
 */
#include "2d/Grid.h"

#include "2d/RenderTexture.h"
#include "base/Log.h"
#include "base/Services.h"
#include "renderer/Texture2D.h"

namespace cc {

namespace {
// More cells than this are refused: the vertices are allocated at once.
const float kMaxCells = 1000000.f;
}  // namespace

// ---------------------------------------------------------------- GridBase

bool GridBase::validSize(const Size& gridSize) {
    // NaN fails every comparison and is refused; 1000 x 1000 cells pass, 1001 x 1000 do not.
    float w = gridSize.width, h = gridSize.height;
    return w >= 1.f && h >= 1.f && w * h <= kMaxCells;
}

// Releases the texture taken in initWithSize and the grabber created by getGrabber.
GridBase::~GridBase() {
    if (_texture) _texture->release();
    if (_grabber) _grabber->release();
}

GridBase* GridBase::create(const Size& gridSize) {
    auto* grid = new GridBase();
    if (grid->initWithSize(gridSize)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

GridBase* GridBase::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    auto* grid = new GridBase();
    if (grid->initWithSize(gridSize, texture, flipped)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

bool GridBase::initWithSize(const Size& gridSize) { return initWithSize(gridSize, nullptr, false); }

bool GridBase::initWithSize(const Size& gridSize, Texture2D* texture, bool flipped) {
    if (!validSize(gridSize)) {
        log("GridBase::initWithSize: refused, %g x %g cells", gridSize.width, gridSize.height);
        return false;
    }
    // Fractions are dropped, e.g. 10.9 x 8.2 becomes 10 x 8; validSize keeps both counts at least
    // 1.
    _gridSize = Size(float(int(gridSize.width)), float(int(gridSize.height)));
    // Retaining before releasing keeps the texture alive when the same one is passed again.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    _isTextureFlipped = flipped;
    // The cells span the texture, or the window when there is none.
    Size area = texture ? texture->getContentSize() : Services::getWinSize();
    // Cell size in points, e.g. a 480 x 320 area split into 10 x 8 cells gives 48 x 40.
    _step = Vec2(area.width / _gridSize.width, area.height / _gridSize.height);
    _active = false;
    // A re-init also clears any pending reuse count.
    _reuseGrid = 0;
    calculateVertexPoints();
    return true;
}

void GridBase::setActive(bool active) {
    _active = active;
    if (!active) set2DProjection();
}

void GridBase::setGridSize(const Size& gridSize) {
    if (!validSize(gridSize)) {
        log("GridBase::setGridSize: refused, %g x %g cells", gridSize.width, gridSize.height);
        return;
    }
    // The step is kept, so the new cells use the old cell size.
    _gridSize = Size(float(int(gridSize.width)), float(int(gridSize.height)));
    calculateVertexPoints();
}

void GridBase::setTextureFlipped(bool flipped) {
    // An unchanged flag skips the rebuild, which would also reset any moved vertices.
    if (_isTextureFlipped == flipped) return;
    _isTextureFlipped = flipped;
    calculateVertexPoints();
}

// ---------------------------------------------------------------- Grid3D

Grid3D* Grid3D::create(const Size& gridSize) {
    auto* grid = new Grid3D();
    if (grid->initWithSize(gridSize)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

Grid3D* Grid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    auto* grid = new Grid3D();
    if (grid->initWithSize(gridSize, texture, flipped)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

// Vertices are stored column by column at index x * (h + 1) + y: a 2 x 1 grid has 6 vertices, and
// (2, 1) is at 5.
void Grid3D::calculateVertexPoints() {
    int w = int(_gridSize.width), h = int(_gridSize.height);
    // An empty size leaves all three arrays empty, and indexOf then refuses every position.
    if (w <= 0 || h <= 0) {
        _vertices.clear();
        _originalVertices.clear();
        _texVertices.clear();
        return;
    }
    _vertices.assign(size_t((w + 1) * (h + 1)), Vec3());
    for (int x = 0; x <= w; ++x)
        for (int y = 0; y <= h; ++y) _vertices[size_t(x * (h + 1) + y)] = Vec3(x * _step.x, y * _step.y, 0.f);
    // All three copies start equal; moving _vertices later leaves the texture coordinates on the
    // flat layout.
    _originalVertices = _vertices;
    _texVertices = _vertices;
}

int Grid3D::indexOf(const Vec2& pos) const {
    int w = int(_gridSize.width), h = int(_gridSize.height);
    // Checked before it is made whole: a script's position may be any number.
    if (!(pos.x >= 0.f && pos.x < float(w) + 1.f) || !(pos.y >= 0.f && pos.y < float(h) + 1.f) || _vertices.empty())
        return -1;
    // Fractions are truncated, so (1.7, 0.2) reads vertex (1, 0); x may reach w because there is
    // one more vertex than cells per side.
    int x = int(pos.x), y = int(pos.y);
    return x * (h + 1) + y;
}

Vec3 Grid3D::getVertex(const Vec2& pos) const {
    int i = indexOf(pos);
    return i < 0 ? Vec3() : _vertices[size_t(i)];
}

Vec3 Grid3D::getOriginalVertex(const Vec2& pos) const {
    int i = indexOf(pos);
    return i < 0 ? Vec3() : _originalVertices[size_t(i)];
}

void Grid3D::setVertex(const Vec2& pos, const Vec3& vertex) {
    int i = indexOf(pos);
    if (i >= 0) _vertices[size_t(i)] = vertex;
}

void Grid3D::blit() { GridBase::blit(); }

// While reuses remain, the moved vertices become the originals, so the next effect starts from
// them; _texVertices is untouched, so the texture keeps its first layout.
void Grid3D::reuse() {
    if (_reuseGrid > 0) {
        _originalVertices = _vertices;
        --_reuseGrid;
    }
}

// ---------------------------------------------------------------- TiledGrid3D

TiledGrid3D* TiledGrid3D::create(const Size& gridSize) {
    auto* grid = new TiledGrid3D();
    if (grid->initWithSize(gridSize)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

TiledGrid3D* TiledGrid3D::create(const Size& gridSize, Texture2D* texture, bool flipped) {
    auto* grid = new TiledGrid3D();
    if (grid->initWithSize(gridSize, texture, flipped)) {
        grid->autorelease();
        return grid;
    }
    delete grid;
    return nullptr;
}

void TiledGrid3D::calculateVertexPoints() {
    int w = int(_gridSize.width), h = int(_gridSize.height);
    if (w <= 0 || h <= 0) {
        _tiles.clear();
        _originalTiles.clear();
        _texTiles.clear();
        return;
    }
    // Tiles are stored column by column at index x * h + y, each with its own four corners so that
    // tiles can separate.
    _tiles.assign(size_t(w * h), Quad3());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            float x1 = x * _step.x, x2 = x1 + _step.x, y1 = y * _step.y, y2 = y1 + _step.y;
            // Corners are the cell's bottom-left, bottom-right, top-left and top-right.
            _tiles[size_t(x * h + y)] = Quad3{Vec3(x1, y1, 0), Vec3(x2, y1, 0), Vec3(x1, y2, 0), Vec3(x2, y2, 0)};
        }
    _originalTiles = _tiles;
    _texTiles = _tiles;
}

int TiledGrid3D::indexOf(const Vec2& pos) const {
    int w = int(_gridSize.width), h = int(_gridSize.height);
    // Checked before it is made whole: a script's position may be any number.
    if (!(pos.x >= 0.f && pos.x < float(w)) || !(pos.y >= 0.f && pos.y < float(h)) || _tiles.empty()) return -1;
    // Valid positions run from 0 to w - 1 and from 0 to h - 1, one per cell, with fractions
    // truncated.
    int x = int(pos.x), y = int(pos.y);
    return x * h + y;
}

Quad3 TiledGrid3D::getTile(const Vec2& pos) const {
    int i = indexOf(pos);
    return i < 0 ? Quad3() : _tiles[size_t(i)];
}

Quad3 TiledGrid3D::getOriginalTile(const Vec2& pos) const {
    int i = indexOf(pos);
    return i < 0 ? Quad3() : _originalTiles[size_t(i)];
}

void TiledGrid3D::setTile(const Vec2& pos, const Quad3& coords) {
    int i = indexOf(pos);
    if (i >= 0) _tiles[size_t(i)] = coords;
}

void TiledGrid3D::blit() { GridBase::blit(); }

void TiledGrid3D::reuse() {
    if (_reuseGrid > 0) {
        // Same rule as Grid3D::reuse: the moved tiles become the originals, while _texTiles keeps
        // the texture mapping.
        _originalTiles = _tiles;
        --_reuseGrid;
    }
}

// ---------------------------------------------------------------- NodeGrid

NodeGrid* NodeGrid::create() {
    auto* node = new NodeGrid();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

NodeGrid::~NodeGrid() {
    if (_nodeGrid) _nodeGrid->release();
    if (_gridTarget) _gridTarget->release();
}

void NodeGrid::setGrid(GridBase* grid) {
    // The same grid is ignored; otherwise the new grid is retained before the old one is released.
    if (grid == _nodeGrid) return;
    if (grid) grid->retain();
    if (_nodeGrid) _nodeGrid->release();
    _nodeGrid = grid;
}

void NodeGrid::setTarget(Node* target) {
    // A grid node that targets itself would visit itself from within its own visit, without end.
    if (target == this) {
        log("NodeGrid::setTarget: refused, a grid node cannot target itself");
        return;
    }
    if (target == _gridTarget) return;
    if (target) target->retain();
    if (_gridTarget) _gridTarget->release();
    _gridTarget = target;
}

void NodeGrid::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    // The grid is this node's drawing: a camera its mask does not name draws
    // the target and the children as they are, each by its own mask.
    bool drawsThroughGrid = _nodeGrid && _nodeGrid->isActive() && isVisitableByVisitingCamera();
    // With no renderer, or no grabber from getGrabber, beforeDraw, afterDraw and blit still run,
    // but the content is drawn straight through and no quads are queued.
    RenderTexture* grabber = drawsThroughGrid && renderer ? _nodeGrid->getGrabber() : nullptr;
    if (drawsThroughGrid) _nodeGrid->beforeDraw();
    if (grabber) {
        // The content (the target, this node and its children) draws into the
        // grid's texture, which is then drawn through the grid.
        grabber->setGlobalZOrder(_globalZOrder);
        grabber->beginWithClear(0.f, 0.f, 0.f, 0.f);
    }
    // The target draws in this node's place, through the grid when one is on.
    if (_gridTarget && renderer)
        _gridTarget->visit(renderer, parentTransform * getNodeToParentTransform(), parentFlags);
    // The target comes first, drawn with this node's transform applied, then this node and its
    // children, all inside the grab.
    Node::visit(renderer, parentTransform, parentFlags);
    if (grabber) grabber->end();
    if (drawsThroughGrid) {
        _nodeGrid->afterDraw(this);
        _nodeGrid->blit();
        // Quads are queued only when the content was grabbed, at the node's global z order.
        if (grabber) _nodeGrid->queueBlit(renderer, _globalZOrder);
    }
}

}  // namespace cc
