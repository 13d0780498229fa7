/*
 * Grid effects for nodes that draw through a grid: each action bends the grid's vertices or moves
 * its tiles as its time runs from 0 to 1. GridAction::startWithTarget either reuses the grid
 * already on a NodeGrid target or installs a fresh one from the subclass's getGrid, so it must run
 * before any update. Grid3DAction and TiledGrid3DAction reach that grid through the node on each
 * call and fall back to empty values when there is none. Each update builds its result from the
 * original positions, so a step never depends on the step before it. The shaking effects share one
 * random sequence, and the shuffling ones draw a permutation at start.
 */
#include "actions/ActionGrid.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/Log.h"
#include "base/Services.h"
#include "math/MathBase.h"
#include "math/Whole.h"

namespace cc {

namespace {
// The shaking effects draw from one deterministic sequence.
std::minstd_rand& shakeRandom() {
    // Static, so every Shaky3D, ShakyTiles3D and ShatteredTiles3D draws from this one engine, and
    // one effect's draws shift the values the others see next.
    static std::minstd_rand random(12345u);
    return random;
}
int randomInRange(int range) {
    // A range of 0 returns before drawing, so it leaves the shared sequence where it was.
    if (range == 0) return 0;
    // min and max let a negative range work as well: -3 and 3 both draw from [-3, 3].
    int lo = std::min(-range, range), hi = std::max(-range, range);
    return std::uniform_int_distribution<int>(lo, hi)(shakeRandom());
}

Vec3 add(const Vec3& v, float dx, float dy, float dz) { return Vec3(v.x + dx, v.y + dy, v.z + dz); }
Quad3 offset(const Quad3& q, float dx, float dy, float dz) {
    // Every corner moves by the same amount, so the tile moves whole and keeps its shape.
    return Quad3{add(q.bl, dx, dy, dz), add(q.br, dx, dy, dz), add(q.tl, dx, dy, dz), add(q.tr, dx, dy, dz)};
}

// A permutation of 0 .. n - 1 drawn from the seed.
std::vector<unsigned int> shuffled(unsigned int n, unsigned int seed) {
    // n of 0 or 1 gives an empty or single-entry order, and the swap loop below never runs.
    std::vector<unsigned int> order(n);
    for (unsigned int i = 0; i < n; ++i) order[i] = i;
    // A seed of 0 is turned into 1, so seeds 0 and 1 give the same order.
    std::minstd_rand random(seed ? seed : 1u);
    // Swaps from the end down. Each entry i - 1 is exchanged with one of positions 0 .. i - 1, so
    // the result holds each index exactly once.
    for (unsigned int i = n; i > 1; --i) std::swap(order[i - 1], order[random() % i]);
    return order;
}

// The cells of a grid size a script gave: 0 when either side is below 1 or
// NaN, and sides past a million count as a million (more cells than any grid
// holds), so the product neither overflows nor wraps.
long long cellsOf(const Size& s) {
    // For example, 2000000 by 3 counts as 1000000 * 3 = 3000000. The shuffling actions then see
    // more than a million cells and keep an empty order.
    return (long long)std::min(1000000, toWhole<int>(s.width)) * std::min(1000000, toWhole<int>(s.height));
}

// How far an action's loops go along one side: the action's grid size, held
// to the side of the grid the node holds (a grid reused or set later may be
// smaller, and an action's own size is whatever number a script gave).
int sideOf(float actionSide, float gridSide) { return std::min(toWhole<int>(actionSide), toWhole<int>(gridSide)); }
}  // namespace

// ---------------------------------------------------------------- GridAction

bool GridAction::initWithDuration(float duration, const Size& gridSize) {
    ActionInterval::initWithDuration(duration);
    // The size is kept as given; it is held to the grid's own size only where the loops use it.
    _gridSize = gridSize;
    return true;
}

// Null when the target is not a NodeGrid, and every grid accessor below then returns empty values.
NodeGrid* GridAction::gridNode() const { return dynamic_cast<NodeGrid*>(_target.get()); }

void GridAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    NodeGrid* node = gridNode();
    if (!node) {
        log("GridAction: the target is not a grid node; the action only takes its time");
        // The interval still runs, but every update finds no grid and returns at once.
        return;
    }
    GridBase* current = node->getGrid();
    // A grid marked for reuse stays on the node whatever happens; this action never replaces it,
    // even when it does not fit.
    if (current && current->getReuseGrid() > 0) {
        if (current->isActive() && current->getGridSize().width == _gridSize.width &&
            current->getGridSize().height == _gridSize.height)
            current->reuse();
        else
            log("GridAction: the reused grid does not fit the action");
        return;
    }
    // The old grid is switched off before the new one is set, so it does not stay active alongside
    // it.
    if (current && current->isActive()) current->setActive(false);
    // Virtual: each subclass picks its grid kind here. A null result still replaces the node's
    // grid.
    GridBase* grid = getGrid();
    node->setGrid(grid);
    if (grid) grid->setActive(true);
}

GridAction* GridAction::reverse() const {
    GridAction* forward = clone();
    // The forward copy is wrapped, so this action itself stays unchanged.
    return forward ? ReversedGridAction::create(forward) : nullptr;
}

// ---------------------------------------------------------------- ReversedGridAction

ReversedGridAction* ReversedGridAction::create(GridAction* action) {
    if (!action) {
        log("ReversedGridAction::create: refused, null action");
        return nullptr;
    }
    auto* a = new ReversedGridAction();
    // It takes the inner action's duration and size, so its time runs in step with the inner one.
    a->initWithDuration(action->getDuration(), action->getGridSize());
    // The wrapper keeps the inner action alive; the destructor releases it.
    action->retain();
    a->_inner = action;
    a->autorelease();
    return a;
}

ReversedGridAction::~ReversedGridAction() {
    if (_inner) _inner->release();
}

void ReversedGridAction::startWithTarget(Node* target) {
    // The inner action sets up the grid; this one only keeps the time.
    ActionInterval::startWithTarget(target);
    // The inner action's startWithTarget installs or reuses the grid, so this wrapper never calls
    // getGrid itself.
    _inner->startWithTarget(target);
}

// Time is mirrored: a step at 0.25 shows the inner action at 0.75.
void ReversedGridAction::update(float time) { _inner->update(1.f - time); }

void ReversedGridAction::stop() {
    // The inner action is stopped first, then this one's own stop runs.
    _inner->stop();
    GridAction::stop();
}

ReversedGridAction* ReversedGridAction::clone() const {
    // The inner action is cloned too, so the copy never shares it with the original.
    GridAction* inner = _inner->clone();
    return inner ? create(inner) : nullptr;
}

// Reversing a reversal hands back a fresh copy of the forward action, not another wrapper.
GridAction* ReversedGridAction::reverse() const { return _inner->clone(); }

// Every Grid3DAction gets a fresh Grid3D of the action's size, unless the node's grid is reused.
GridBase* Grid3DAction::getGrid() { return Grid3D::create(_gridSize); }
Grid3D* Grid3DAction::grid() const {
    NodeGrid* node = gridNode();
    // Looked up on each call rather than stored, so a grid set later on the node is seen by the
    // next update.
    return node ? dynamic_cast<Grid3D*>(node->getGrid()) : nullptr;
}
Vec3 Grid3DAction::getVertex(const Vec2& pos) const {
    Grid3D* g = grid();
    // With no Grid3D this returns a default Vec3, and setVertex below does nothing.
    return g ? g->getVertex(pos) : Vec3();
}
Vec3 Grid3DAction::getOriginalVertex(const Vec2& pos) const {
    Grid3D* g = grid();
    return g ? g->getOriginalVertex(pos) : Vec3();
}
void Grid3DAction::setVertex(const Vec2& pos, const Vec3& vertex) {
    if (Grid3D* g = grid()) g->setVertex(pos, vertex);
}

// Tile actions get a TiledGrid3D, which moves whole tiles instead of shared vertices.
GridBase* TiledGrid3DAction::getGrid() { return TiledGrid3D::create(_gridSize); }
TiledGrid3D* TiledGrid3DAction::grid() const {
    NodeGrid* node = gridNode();
    return node ? dynamic_cast<TiledGrid3D*>(node->getGrid()) : nullptr;
}
Quad3 TiledGrid3DAction::getTile(const Vec2& pos) const {
    TiledGrid3D* g = grid();
    // With no TiledGrid3D this returns a default Quad3, and setTile below does nothing.
    return g ? g->getTile(pos) : Quad3();
}
Quad3 TiledGrid3DAction::getOriginalTile(const Vec2& pos) const {
    TiledGrid3D* g = grid();
    return g ? g->getOriginalTile(pos) : Quad3();
}
void TiledGrid3DAction::setTile(const Vec2& pos, const Quad3& coords) {
    if (TiledGrid3D* g = grid()) g->setTile(pos, coords);
}

// The loops over a grid's vertices and tiles; nothing runs without a grid.
#define FOR_VERTICES(x, y)                                                      \
    if (!grid()) return;                                                        \
    const int x##Side = sideOf(_gridSize.width, grid()->getGridSize().width);   \
    const int y##Side = sideOf(_gridSize.height, grid()->getGridSize().height); \
    for (int x = 0; x <= x##Side; ++x)                                          \
        for (int y = 0; y <= y##Side; ++y)
// Vertices run 0 .. side on each axis and tiles 0 .. side - 1, so a 3 by 2 grid has 12 vertices
// and 6 tiles. The early return leaves the calling update, so these macros only belong at the top
// of a void function.
#define FOR_TILES(x, y)                                                         \
    if (!grid()) return;                                                        \
    const int x##Side = sideOf(_gridSize.width, grid()->getGridSize().width);   \
    const int y##Side = sideOf(_gridSize.height, grid()->getGridSize().height); \
    for (int x = 0; x < x##Side; ++x)                                           \
        for (int y = 0; y < y##Side; ++y)

// ---------------------------------------------------------------- Waves3D

Waves3D* Waves3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    auto* a = new Waves3D();
    a->initWithDuration(duration, gridSize);
    a->_waves = waves;
    a->_amplitude = amplitude;
    // Returns an autoreleased object, as every create in this file does.
    a->autorelease();
    return a;
}
Waves3D* Waves3D::clone() const {
    Waves3D* a = create(_duration, _gridSize, _waves, _amplitude);
    // The amplitude rate is set apart from create, so clone copies it by hand.
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
void Waves3D::update(float time) {
    FOR_VERTICES(i, j) {
        Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
        // z moves by sin(2π · waves · time + (x + y) / 100). With a whole number of waves the
        // phase at time 1 equals the phase at time 0.
        v.z += std::sin(kPi * time * float(_waves) * 2 + (v.x + v.y) * .01f) * _amplitude * _amplitudeRate;
        setVertex(Vec2(float(i), float(j)), v);
    }
}

// ---------------------------------------------------------------- FlipX3D, FlipY3D

FlipX3D* FlipX3D::create(float duration) {
    auto* a = new FlipX3D();
    // The grid is fixed at one cell, so update only needs vertices 0 and 1 on each axis.
    a->initWithDuration(duration, Size(1, 1));
    a->autorelease();
    return a;
}
FlipX3D* FlipX3D::clone() const { return create(_duration); }
// The one cell turns about its vertical middle line.
void FlipX3D::update(float time) {
    if (!grid()) return;
    float left = getOriginalVertex(Vec2(0, 0)).x, right = getOriginalVertex(Vec2(1, 0)).x;
    // At time 0, c = 1 and s = 0, so the vertices stay put. At time 1, c = -1, so x is mirrored
    // about the middle and z is back to its original value.
    float middle = (left + right) / 2, c = std::cos(kPi * time), s = std::sin(kPi * time);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
            float dx = v.x - middle;
            // Turning about the middle line: a vertex dx from it moves to dx · cos along x and -dx
            // · sin along z.
            setVertex(Vec2(float(i), float(j)), Vec3(middle + dx * c, v.y, v.z - dx * s));
        }
}

FlipY3D* FlipY3D::create(float duration) {
    auto* a = new FlipY3D();
    a->initWithDuration(duration, Size(1, 1));
    a->autorelease();
    return a;
}
FlipY3D* FlipY3D::clone() const { return create(_duration); }
// The one cell turns about its horizontal middle line.
void FlipY3D::update(float time) {
    if (!grid()) return;
    float bottom = getOriginalVertex(Vec2(0, 0)).y, top = getOriginalVertex(Vec2(0, 1)).y;
    // At time 0.5 the bottom and top edges both sit on the middle line, each moved in z by minus
    // its offset from that line.
    float middle = (bottom + top) / 2, c = std::cos(kPi * time), s = std::sin(kPi * time);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
            float dy = v.y - middle;
            setVertex(Vec2(float(i), float(j)), Vec3(v.x, middle + dy * c, v.z - dy * s));
        }
}

// ---------------------------------------------------------------- Lens3D

Lens3D* Lens3D::create(float duration, const Size& gridSize, const Vec2& position, float radius) {
    auto* a = new Lens3D();
    a->initWithDuration(duration, gridSize);
    a->_position = position;
    a->_radius = radius;
    a->autorelease();
    return a;
}
Lens3D* Lens3D::clone() const {
    Lens3D* a = create(_duration, _gridSize, _position, _radius);
    // The lens effect and concavity are not create arguments, so clone copies the fields directly.
    a->_lensEffect = _lensEffect;
    a->_concave = _concave;
    return a;
}
// Vertices within the radius rise (or sink, concave) toward the middle.
void Lens3D::update(float time) {
    FOR_VERTICES(i, j) {
        Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
        float dx = _position.x - v.x, dy = _position.y - v.y;
        float r = std::sqrt(dx * dx + dy * dy);
        // Vertices at or beyond the radius, and all vertices when the radius is not positive, keep
        // their original position.
        if (r < _radius && _radius > 0.f) {
            float pre = (_radius - r) / _radius;
            // Guards the log below from a zero fraction.
            if (pre <= 0.f) pre = 0.001f;
            // newR is pre raised to the lens effect, times the radius. For radius 100, r = 50 and
            // lens effect 0.7: pre = 0.5, newR ≈ 61.6, and z rises by about 43.1.
            float newR = std::exp(std::log(pre) * _lensEffect) * _radius;
            v.z += (_concave ? -1.f : 1.f) * newR * _lensEffect;
        }
        // Written for every vertex, so a vertex outside the lens goes back to its original
        // position.
        setVertex(Vec2(float(i), float(j)), v);
    }
}

// ---------------------------------------------------------------- Ripple3D

Ripple3D* Ripple3D::create(float duration, const Size& gridSize, const Vec2& position, float radius, unsigned int waves,
                           float amplitude) {
    auto* a = new Ripple3D();
    a->initWithDuration(duration, gridSize);
    a->_position = position;
    a->_radius = radius;
    a->_waves = waves;
    a->_amplitude = amplitude;
    a->autorelease();
    return a;
}
Ripple3D* Ripple3D::clone() const {
    Ripple3D* a = create(_duration, _gridSize, _position, _radius, _waves, _amplitude);
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
void Ripple3D::update(float time) {
    FOR_VERTICES(i, j) {
        Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
        float dx = _position.x - v.x, dy = _position.y - v.y;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r < _radius && _radius > 0.f) {
            // r becomes the distance in from the rim, so the ripple is strongest at the centre.
            r = _radius - r;
            // The squared fraction brings the height to 0 at the rim. For radius 100, a vertex 50
            // from the centre gets rate 0.25.
            float rate = (r / _radius) * (r / _radius);
            v.z += std::sin(time * kPi * float(_waves) * 2 + r * 0.1f) * _amplitude * _amplitudeRate * rate;
        }
        setVertex(Vec2(float(i), float(j)), v);
    }
}

// ---------------------------------------------------------------- Shaky3D

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    auto* a = new Shaky3D();
    a->initWithDuration(duration, gridSize);
    a->_range = range;
    a->_shakeZ = shakeZ;
    a->autorelease();
    return a;
}
Shaky3D* Shaky3D::clone() const { return create(_duration, _gridSize, _range, _shakeZ); }
// Time is ignored: each step draws new offsets from the original vertices, so the shaking never
// drifts.
void Shaky3D::update(float) {
    FOR_VERTICES(i, j) {
        Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
        v.x += float(randomInRange(_range));
        v.y += float(randomInRange(_range));
        // z is drawn only when asked, so shakeZ also changes how many values each vertex takes
        // from the shared sequence.
        if (_shakeZ) v.z += float(randomInRange(_range));
        setVertex(Vec2(float(i), float(j)), v);
    }
}

// ---------------------------------------------------------------- Liquid

Liquid* Liquid::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    auto* a = new Liquid();
    a->initWithDuration(duration, gridSize);
    a->_waves = waves;
    a->_amplitude = amplitude;
    a->autorelease();
    return a;
}
Liquid* Liquid::clone() const {
    Liquid* a = create(_duration, _gridSize, _waves, _amplitude);
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
// The inner vertices sway; the border stays.
void Liquid::update(float time) {
    if (!grid()) return;
    const int w = sideOf(_gridSize.width, grid()->getGridSize().width);
    const int h = sideOf(_gridSize.height, grid()->getGridSize().height);
    // Starting at 1 and stopping before the side leaves the border vertices unwritten; they keep
    // whatever they last held.
    for (int i = 1; i < w; ++i)
        for (int j = 1; j < h; ++j) {
            Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
            float phase = time * kPi * float(_waves) * 2;
            // x moves by a sine of its own x, and y by a sine of its own y, in the same phase.
            v.x += std::sin(phase + v.x * .01f) * _amplitude * _amplitudeRate;
            v.y += std::sin(phase + v.y * .01f) * _amplitude * _amplitudeRate;
            setVertex(Vec2(float(i), float(j)), v);
        }
}

// ---------------------------------------------------------------- Waves

Waves* Waves::create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                     bool vertical) {
    auto* a = new Waves();
    a->initWithDuration(duration, gridSize);
    a->_waves = waves;
    a->_amplitude = amplitude;
    a->_horizontal = horizontal;
    a->_vertical = vertical;
    a->autorelease();
    return a;
}
Waves* Waves::clone() const {
    Waves* a = create(_duration, _gridSize, _waves, _amplitude, _horizontal, _vertical);
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
void Waves::update(float time) {
    FOR_VERTICES(i, j) {
        Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
        float phase = time * kPi * float(_waves) * 2;
        // The vertical flag moves x and the horizontal flag moves y, each phased by the other
        // coordinate.
        if (_vertical) v.x += std::sin(phase + v.y * .01f) * _amplitude * _amplitudeRate;
        if (_horizontal) v.y += std::sin(phase + v.x * .01f) * _amplitude * _amplitudeRate;
        setVertex(Vec2(float(i), float(j)), v);
    }
}

// ---------------------------------------------------------------- Twirl

Twirl* Twirl::create(float duration, const Size& gridSize, Vec2 position, unsigned int twirls, float amplitude) {
    auto* a = new Twirl();
    a->initWithDuration(duration, gridSize);
    a->_position = position;
    a->_twirls = twirls;
    a->_amplitude = amplitude;
    a->autorelease();
    return a;
}
Twirl* Twirl::clone() const {
    Twirl* a = create(_duration, _gridSize, _position, _twirls, _amplitude);
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
// Vertices turn about the position, the farther cells the more.
void Twirl::update(float time) {
    FOR_VERTICES(i, j) {
        Vec3 v = getOriginalVertex(Vec2(float(i), float(j)));
        // The distance is measured in cells from the middle of the action's own grid size, not in
        // points from the position.
        float ax = float(i) - _gridSize.width / 2, ay = float(j) - _gridSize.height / 2;
        float r = std::sqrt(ax * ax + ay * ay);
        float amp = 0.1f * _amplitude * _amplitudeRate;
        // At time 0, cos(π/2) = 0, so nothing turns. The angle then swings between ±r · amp,
        // twirls times over the duration.
        float a = r * std::cos(kPi / 2 + time * kPi * float(_twirls) * 2) * amp;
        float dx = v.x - _position.x, dy = v.y - _position.y;
        // Rotates the offset from the position by the angle a, clockwise for positive a.
        v.x = _position.x + std::cos(a) * dx + std::sin(a) * dy;
        v.y = _position.y + std::cos(a) * dy - std::sin(a) * dx;
        setVertex(Vec2(float(i), float(j)), v);
    }
}

// ---------------------------------------------------------------- PageTurn3D

PageTurn3D* PageTurn3D::create(float duration, const Size& gridSize) {
    auto* a = new PageTurn3D();
    a->initWithDuration(duration, gridSize);
    a->autorelease();
    return a;
}
PageTurn3D* PageTurn3D::clone() const { return create(_duration, _gridSize); }
GridBase* PageTurn3D::getGrid() {
    Grid3D* g = Grid3D::create(_gridSize);
    // The curled page overlaps itself, so its blit needs the depth test.
    if (g) g->setNeedDepthTestForBlit(true);
    return g;
}
// The page curls about a cone whose tip moves down as time runs.
void PageTurn3D::update(float time) {
    // The cone's tip stays at -100 until time 0.25, then drops by 500 · tt².
    float tt = std::max(0.f, time - 0.25f);
    float ay = -100 - tt * tt * 500;
    float deltaTheta = std::sqrt(time);
    // theta is π/2 at time 0 and at time 1, and π/4 at time 0.25, where sqrt(time) = 0.5.
    float theta = deltaTheta > 0.5f ? kPi / 2 * deltaTheta : kPi / 2 * (1 - deltaTheta);
    float sinTheta = std::sin(theta), cosTheta = std::cos(theta);
    // While it curls the page turns over about its left edge, from lying on
    // the scene (time 0) to lying mirrored beside it (time 1).
    float turn = (2.f - time) * kPi;
    // At time 0 the turn is 2π, so x is unchanged. At time 1 it is π, so x is negated.
    float sinTurn = std::sin(turn), cosTurn = std::cos(turn);
    FOR_VERTICES(i, j) {
        Vec3 p = getOriginalVertex(Vec2(float(i), float(j)));
        float R = std::sqrt(p.x * p.x + (p.y - ay) * (p.y - ay));
        // Such a vertex is skipped without setVertex, so it keeps the value it already had.
        if (R <= 0.f || sinTheta == 0.f) continue;
        float r = R * sinTheta;
        // The ratio is clamped so rounding cannot push asin past its domain.
        float alpha = std::asin(std::max(-1.f, std::min(1.f, p.x / R)));
        float beta = alpha / sinTheta;
        float cosBeta = std::cos(beta);
        // Past half a turn around the cone the vertex is put on the axis.
        float x = beta <= kPi ? r * std::sin(beta) : 0.f;
        float z = r * (1 - cosBeta) * cosTheta;
        p.x = z * sinTurn + x * cosTurn;
        p.y = R + ay - r * (1 - cosBeta) * sinTheta;
        // Above the page below it, and not so deep that perspective swells it.
        p.z = std::max(0.5f, (z * cosTurn - x * sinTurn) / 7);
        setVertex(Vec2(float(i), float(j)), p);
    }
}

// ---------------------------------------------------------------- ShakyTiles3D, ShatteredTiles3D

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    auto* a = new ShakyTiles3D();
    a->initWithDuration(duration, gridSize);
    a->_range = range;
    a->_shakeZ = shakeZ;
    a->autorelease();
    return a;
}
ShakyTiles3D* ShakyTiles3D::clone() const { return create(_duration, _gridSize, _range, _shakeZ); }
void ShakyTiles3D::update(float) {
    // Each tile is offset whole, so tiles shake apart instead of bending.
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        // The draws in a fixed order (z first), not in an argument list's.
        float dz = _shakeZ ? float(randomInRange(_range)) : 0.f;
        float dx = float(randomInRange(_range));
        float dy = float(randomInRange(_range));
        setTile(pos, offset(getOriginalTile(pos), dx, dy, dz));
    }
}

ShatteredTiles3D* ShatteredTiles3D::create(float duration, const Size& gridSize, int range, bool shatterZ) {
    auto* a = new ShatteredTiles3D();
    a->initWithDuration(duration, gridSize);
    a->_range = range;
    a->_shatterZ = shatterZ;
    a->autorelease();
    return a;
}
ShatteredTiles3D* ShatteredTiles3D::clone() const { return create(_duration, _gridSize, _range, _shatterZ); }
// The tiles break apart once, at the first step.
void ShatteredTiles3D::update(float) {
    // The grid is checked here as well, so _once stays unset and the tiles shatter at the first
    // step that finds a grid.
    if (_once || !grid()) return;
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        float dz = _shatterZ ? float(randomInRange(_range)) : 0.f;
        float dx = float(randomInRange(_range));
        float dy = float(randomInRange(_range));
        setTile(pos, offset(getOriginalTile(pos), dx, dy, dz));
    }
    // Later steps change nothing, so the tiles keep their first offsets for the rest of the
    // action.
    _once = true;
}

// ---------------------------------------------------------------- ShuffleTiles

ShuffleTiles* ShuffleTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    auto* a = new ShuffleTiles();
    a->initWithDuration(duration, gridSize);
    a->_seed = seed;
    a->autorelease();
    return a;
}
ShuffleTiles* ShuffleTiles::clone() const { return create(_duration, _gridSize, _seed); }
void ShuffleTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    long long cells = cellsOf(_gridSize);
    // An empty order makes update and getDelta do nothing. This happens for no cells or more than
    // a million, as with 2000000 by 3.
    _order = cells > 0 && cells <= 1000000 ? shuffled(unsigned(cells), _seed) : std::vector<unsigned int>();
}
Size ShuffleTiles::getDelta(const Size& pos) const {
    // With an order the grid size has at most a million cells; the position
    // is checked before it is made whole.
    if (_order.empty()) return Size::ZERO;
    int w = int(_gridSize.width), h = int(_gridSize.height);
    if (!(pos.width >= 0.f && pos.width < float(w)) || !(pos.height >= 0.f && pos.height < float(h))) return Size::ZERO;
    int x = int(pos.width), y = int(pos.height);
    // Cells are numbered column by column, x · h + y. With h = 3, cell (1, 2) is entry 5; if that
    // holds 0, the delta is (0 - 1, 0 - 2) = (-1, -2).
    unsigned int to = _order[size_t(x * h + y)];
    return Size(float(int(to) / h - x), float(int(to) % h - y));
}
void ShuffleTiles::update(float time) {
    if (_order.empty()) return;
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        Size delta = getDelta(Size(float(i), float(j)));
        Vec2 step = grid()->getStep();
        // The offset grows with time, so at time 1 each tile sits on the cell its order entry
        // names.
        setTile(pos, offset(getOriginalTile(pos), delta.width * step.x * time, delta.height * step.y * time, 0.f));
    }
}

// ---------------------------------------------------------------- the fading tiles

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutTRTiles();
    a->initWithDuration(duration, gridSize);
    a->autorelease();
    return a;
}
FadeOutTRTiles* FadeOutTRTiles::clone() const { return create(_duration, _gridSize); }
float FadeOutTRTiles::testFunc(const Size& pos, float time) {
    // For a 4 by 4 grid at time 0.5, n = 4. Tile (0, 0) gives 0 and turns off, tile (1, 1) gives
    // (2 / 4)^6 ≈ 0.016 and nearly vanishes, and tile (3, 3) gives (6 / 4)^6 > 1 and stays whole.
    float n = (_gridSize.width + _gridSize.height) * time;
    // At time 0 the division would be by zero, so every tile reads as whole.
    if (n == 0.f) return 1.f;
    return std::pow((pos.width + pos.height) / n, 6.f);
}
void FadeOutTRTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }
void FadeOutTRTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }
// The tile shrinks toward its middle as the distance falls.
void FadeOutTRTiles::transformTile(const Vec2& pos, float distance) {
    TiledGrid3D* g = grid();
    if (!g) return;
    Quad3 q = getOriginalTile(pos);
    // With a 40 by 40 step and distance 0.5, each corner moves 10 toward the middle; near distance
    // 0 the tile shrinks to a point.
    float dx = g->getStep().x / 2 * (1 - distance), dy = g->getStep().y / 2 * (1 - distance);
    q.bl = add(q.bl, dx, dy, 0);
    q.br = add(q.br, -dx, dy, 0);
    q.tl = add(q.tl, dx, -dy, 0);
    q.tr = add(q.tr, -dx, -dy, 0);
    setTile(pos, q);
}
void FadeOutTRTiles::update(float time) {
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        float distance = testFunc(Size(float(i), float(j)), time);
        // Exactly 0 turns the tile off, below 1 shrinks it, and 1 or more shows it whole.
        if (distance == 0.f)
            turnOffTile(pos);
        else if (distance < 1.f)
            transformTile(pos, distance);
        else
            turnOnTile(pos);
    }
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutBLTiles();
    a->initWithDuration(duration, gridSize);
    a->autorelease();
    return a;
}
FadeOutBLTiles* FadeOutBLTiles::clone() const { return create(_duration, _gridSize); }
float FadeOutBLTiles::testFunc(const Size& pos, float time) {
    // Mirrors the top-right fade: for a 4 by 4 grid at time 0.5, n = 4. Tile (3, 3) gives (4 /
    // 6)^6 ≈ 0.088, and tile (1, 1) gives 64.
    float n = (_gridSize.width + _gridSize.height) * (1 - time);
    // Tile (0, 0) would divide by zero, so it reads as whole at every time.
    if (pos.width + pos.height == 0.f) return 1.f;
    return std::pow(n / (pos.width + pos.height), 6.f);
}

FadeOutUpTiles* FadeOutUpTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutUpTiles();
    a->initWithDuration(duration, gridSize);
    a->autorelease();
    return a;
}
FadeOutUpTiles* FadeOutUpTiles::clone() const { return create(_duration, _gridSize); }
float FadeOutUpTiles::testFunc(const Size& pos, float time) {
    // Rows count from the bottom. For height 4 at time 0.5, row 0 gives 0 and row 3 gives (3 /
    // 2)^6 ≈ 11.4.
    float n = _gridSize.height * time;
    if (n == 0.f) return 1.f;
    return std::pow(pos.height / n, 6.f);
}
// The tile shrinks toward its middle row only.
void FadeOutUpTiles::transformTile(const Vec2& pos, float distance) {
    TiledGrid3D* g = grid();
    if (!g) return;
    Quad3 q = getOriginalTile(pos);
    // Only the top and bottom edges move in, by half a step times 1 - distance.
    float dy = g->getStep().y / 2 * (1 - distance);
    q.bl = add(q.bl, 0, dy, 0);
    q.br = add(q.br, 0, dy, 0);
    q.tl = add(q.tl, 0, -dy, 0);
    q.tr = add(q.tr, 0, -dy, 0);
    setTile(pos, q);
}

FadeOutDownTiles* FadeOutDownTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutDownTiles();
    a->initWithDuration(duration, gridSize);
    a->autorelease();
    return a;
}
FadeOutDownTiles* FadeOutDownTiles::clone() const { return create(_duration, _gridSize); }
float FadeOutDownTiles::testFunc(const Size& pos, float time) {
    float n = _gridSize.height * (1 - time);
    // Row 0 would divide by zero and reads as whole; for height 4 at time 0.5, row 2 gives 1 and
    // row 3 gives (2 / 3)^6 ≈ 0.088.
    if (pos.height == 0.f) return 1.f;
    return std::pow(n / pos.height, 6.f);
}

// ---------------------------------------------------------------- TurnOffTiles

TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize) { return create(duration, gridSize, 0); }
TurnOffTiles* TurnOffTiles::create(float duration, const Size& gridSize, unsigned int seed) {
    auto* a = new TurnOffTiles();
    a->initWithDuration(duration, gridSize);
    a->_seed = seed;
    a->autorelease();
    return a;
}
TurnOffTiles* TurnOffTiles::clone() const { return create(_duration, _gridSize, _seed); }
void TurnOffTiles::turnOnTile(const Vec2& pos) { setTile(pos, getOriginalTile(pos)); }
void TurnOffTiles::turnOffTile(const Vec2& pos) { setTile(pos, Quad3()); }
void TurnOffTiles::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    long long cells = cellsOf(_gridSize);
    // The same gate as ShuffleTiles: no cells or more than a million leaves the order empty, and
    // update then does nothing.
    _order = cells > 0 && cells <= 1000000 ? shuffled(unsigned(cells), _seed) : std::vector<unsigned int>();
}
// The first time * cells tiles of the shuffled order are off.
void TurnOffTiles::update(float time) {
    if (_order.empty() || !grid()) return;
    // Order entries decode like ShuffleTiles cells: x = entry / h, y = entry % h.
    int h = int(_gridSize.height);
    // update is public: a script may pass any time, NaN or negative.
    size_t off = toWhole<size_t>(time * float(_order.size()));
    // Every tile is rewritten on each step, so a smaller time turns tiles back on. For example,
    // time 0.5 over 20 tiles turns off the first 10 entries.
    for (size_t i = 0; i < _order.size(); ++i) {
        Vec2 pos(float(int(_order[i]) / h), float(int(_order[i]) % h));
        if (i < off)
            turnOffTile(pos);
        else
            turnOnTile(pos);
    }
}

// ---------------------------------------------------------------- WavesTiles3D, JumpTiles3D

WavesTiles3D* WavesTiles3D::create(float duration, const Size& gridSize, unsigned int waves, float amplitude) {
    auto* a = new WavesTiles3D();
    a->initWithDuration(duration, gridSize);
    a->_waves = waves;
    a->_amplitude = amplitude;
    a->autorelease();
    return a;
}
WavesTiles3D* WavesTiles3D::clone() const {
    WavesTiles3D* a = create(_duration, _gridSize, _waves, _amplitude);
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
void WavesTiles3D::update(float time) {
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        Quad3 q = getOriginalTile(pos);
        // The phase comes from the bottom-left corner alone and the whole tile moves by it, so
        // each tile stays flat.
        float z = std::sin(time * kPi * float(_waves) * 2 + (q.bl.y + q.bl.x) * .01f) * _amplitude * _amplitudeRate;
        setTile(pos, offset(q, 0, 0, z));
    }
}

JumpTiles3D* JumpTiles3D::create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude) {
    auto* a = new JumpTiles3D();
    a->initWithDuration(duration, gridSize);
    a->_jumps = numberOfJumps;
    a->_amplitude = amplitude;
    a->autorelease();
    return a;
}
JumpTiles3D* JumpTiles3D::clone() const {
    JumpTiles3D* a = create(_duration, _gridSize, _jumps, _amplitude);
    a->setAmplitudeRate(_amplitudeRate);
    return a;
}
// Neighbouring tiles jump in opposite phases.
void JumpTiles3D::update(float time) {
    float sinz = std::sin(kPi * time * float(_jumps) * 2) * _amplitude * _amplitudeRate;
    // sin(x + π) = -sin(x), so this is sinz negated.
    float sinz2 = std::sin(kPi * (time * float(_jumps) * 2 + 1)) * _amplitude * _amplitudeRate;
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        // (i + j) % 2 makes a checkerboard, so each tile's neighbours move opposite to it.
        setTile(pos, offset(getOriginalTile(pos), 0, 0, (i + j) % 2 == 0 ? sinz : sinz2));
    }
}

// ---------------------------------------------------------------- SplitRows, SplitCols

SplitRows* SplitRows::create(float duration, unsigned int rows) {
    auto* a = new SplitRows();
    // One column of rows tiles, so each tile is a full-width row.
    a->initWithDuration(duration, Size(1.f, float(rows)));
    a->_rows = rows;
    a->autorelease();
    return a;
}
SplitRows* SplitRows::clone() const { return create(_duration, _rows); }
void SplitRows::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    // The window size is read once at start and used for every later step.
    _winSize = Services::getWinSize();
}
// Even rows leave to the right, odd rows to the left.
void SplitRows::update(float time) {
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        float direction = j % 2 == 0 ? 1.f : -1.f;
        // The offset reaches a full window width at time 1.
        setTile(pos, offset(getOriginalTile(pos), direction * time * _winSize.width, 0, 0));
    }
}

SplitCols* SplitCols::create(float duration, unsigned int cols) {
    auto* a = new SplitCols();
    // Rows of one: cols columns, each full height.
    a->initWithDuration(duration, Size(float(cols), 1.f));
    a->_cols = cols;
    a->autorelease();
    return a;
}
SplitCols* SplitCols::clone() const { return create(_duration, _cols); }
void SplitCols::startWithTarget(Node* target) {
    TiledGrid3DAction::startWithTarget(target);
    _winSize = Services::getWinSize();
}
// Even columns leave upward, odd columns downward.
void SplitCols::update(float time) {
    FOR_TILES(i, j) {
        Vec2 pos{float(i), float(j)};
        float direction = i % 2 == 0 ? 1.f : -1.f;
        // At time 1 each column has moved one window height up or down.
        setTile(pos, offset(getOriginalTile(pos), 0, direction * time * _winSize.height, 0));
    }
}

}  // namespace cc
