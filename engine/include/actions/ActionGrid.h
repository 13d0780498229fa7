// Grid actions: run on a NodeGrid, they give it a grid (or reuse the one it
// has) when they start and move the grid's vertices or tiles as time runs.
// On any other node they do nothing but take their time.
#pragma once
#include "2d/Grid.h"
#include "actions/ActionInterval.h"

namespace cc {

class NodeGrid;

// Base of every grid effect; it holds the grid size, and subclasses pick the grid type through
// getGrid.
class GridAction : public ActionInterval {
public:
    // A new grid of the action's kind and size; null for the abstract action.
    virtual GridBase* getGrid() { return nullptr; }
    // Sets up the grid before any update, so the first update already has a grid whose vertices or
    // tiles it can move.
    void startWithTarget(Node* target) override;
    // The abstract action cannot be copied; each concrete effect overrides clone through
    // CC_GRID_EFFECT_COMMON.
    GridAction* clone() const override { return nullptr; }
    // The same effect played backwards, on a grid of the same kind; null for
    // the abstract action.
    GridAction* reverse() const override;
    const Size& getGridSize() const { return _gridSize; }
    // Stores the duration and the grid size that getGrid uses to build the grid.
    bool initWithDuration(float duration, const Size& gridSize);

protected:
    GridAction() = default;
    // The target seen as a NodeGrid; effects reach their grid through it.
    NodeGrid* gridNode() const;
    // Columns and rows of the grid, in cells.
    Size _gridSize;
};

// Plays a grid action backwards: the inner action gets its grid on the
// target and then its steps from the end to the start.
class ReversedGridAction : public GridAction {
public:
    // Null for a null action.
    static ReversedGridAction* create(GridAction* action);
    // The action that this one drives backwards; create refuses null, so it is always set.
    GridAction* getInnerAction() const { return _inner; }
    // Forwards to the inner action, so the reversed effect builds exactly the kind and size of
    // grid that the inner effect expects.
    GridBase* getGrid() override { return _inner->getGrid(); }
    void startWithTarget(Node* target) override;
    // Hands the inner action its steps from the end to the start, as the class comment states.
    void update(float time) override;
    void stop() override;
    ReversedGridAction* clone() const override;
    // The inner action as it plays forwards.
    GridAction* reverse() const override;
    // Reports the inner action for the nesting checks that Action performs when actions hold other
    // actions.
    void collectInnerActions(std::vector<const Action*>& out) const override { out.push_back(_inner); }

protected:
    ReversedGridAction() = default;
    ~ReversedGridAction() override;
    GridAction* _inner = nullptr;  // retained
};

// Base for effects that move each vertex of a Grid3D on its own.
class Grid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

protected:
    Grid3DAction() = default;
    // The grid of the target node, typed as Grid3D for the vertex accessors below.
    Grid3D* grid() const;
    Vec3 getVertex(const Vec2& pos) const;
    // The vertex as the grid holds it apart from the current position, which getVertex returns.
    Vec3 getOriginalVertex(const Vec2& pos) const;
    void setVertex(const Vec2& pos, const Vec3& vertex);
};

// Base for effects that move whole tiles (four corners each) of a TiledGrid3D, so tiles can
// separate.
class TiledGrid3DAction : public GridAction {
public:
    GridBase* getGrid() override;

protected:
    TiledGrid3DAction() = default;
    TiledGrid3D* grid() const;
    // The current corners of the tile at pos; getOriginalTile gives the other set that the grid
    // keeps.
    Quad3 getTile(const Vec2& pos) const;
    Quad3 getOriginalTile(const Vec2& pos) const;
    void setTile(const Vec2& pos, const Quad3& coords);
};

// Declares the two members that every concrete effect must supply: a typed clone and its per-frame
// update.
#define CC_GRID_EFFECT_COMMON(Name) \
    Name* clone() const override;   \
    void update(float time) override;

class Waves3D : public Grid3DAction {
public:
    // waves sets how many waves run across the grid over the duration; amplitude sets their
    // height.
    static Waves3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(Waves3D)

protected:
    Waves3D() = default;
    unsigned int _waves = 0;
    float _amplitude = 0.f;
};

class FlipX3D : public Grid3DAction {
public:
    // Takes no grid size.
    static FlipX3D* create(float duration);
    CC_GRID_EFFECT_COMMON(FlipX3D)

protected:
    FlipX3D() = default;
};

// Derives from FlipX3D but declares its own creator, clone and update, so it flips along the other
// axis.
class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create(float duration);
    CC_GRID_EFFECT_COMMON(FlipY3D)

protected:
    FlipY3D() = default;
};

class Lens3D : public Grid3DAction {
public:
    // position is the lens centre and radius its reach; lens effect and concavity begin at 0.7 and
    // convex, and their setters change them.
    static Lens3D* create(float duration, const Size& gridSize, const Vec2& position, float radius);
    float getLensEffect() const { return _lensEffect; }
    void setLensEffect(float e) { _lensEffect = e; }
    void setConcave(bool concave) { _concave = concave; }
    bool isConcave() const { return _concave; }
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    CC_GRID_EFFECT_COMMON(Lens3D)

protected:
    Lens3D() = default;
    Vec2 _position;
    // The lens effect starts at 0.7 until setLensEffect changes it.
    float _radius = 0.f, _lensEffect = 0.7f;
    bool _concave = false;
};

class Ripple3D : public Grid3DAction {
public:
    // A ripple spreading from position out to radius, with a count of waves and their height.
    static Ripple3D* create(float duration, const Size& gridSize, const Vec2& position, float radius,
                            unsigned int waves, float amplitude);
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(Ripple3D)

protected:
    Ripple3D() = default;
    Vec2 _position;
    float _radius = 0.f;
    unsigned int _waves = 0;
    float _amplitude = 0.f;
};

class Shaky3D : public Grid3DAction {
public:
    // range bounds the random shift of each vertex; shakeZ lets depth shake too.
    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    CC_GRID_EFFECT_COMMON(Shaky3D)

protected:
    Shaky3D() = default;
    int _range = 0;
    bool _shakeZ = false;
};

class Liquid : public Grid3DAction {
public:
    static Liquid* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(Liquid)

protected:
    Liquid() = default;
    unsigned int _waves = 0;
    float _amplitude = 0.f;
};

class Waves : public Grid3DAction {
public:
    // horizontal and vertical choose the axes along which the waves bend the grid.
    static Waves* create(float duration, const Size& gridSize, unsigned int waves, float amplitude, bool horizontal,
                         bool vertical);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(Waves)

protected:
    Waves() = default;
    unsigned int _waves = 0;
    float _amplitude = 0.f;
    bool _horizontal = false, _vertical = false;
};

class Twirl : public Grid3DAction {
public:
    // The count of twirls and their strength around position.
    static Twirl* create(float duration, const Size& gridSize, Vec2 position, unsigned int twirls, float amplitude);
    const Vec2& getPosition() const { return _position; }
    void setPosition(const Vec2& position) { _position = position; }
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(Twirl)

protected:
    Twirl() = default;
    Vec2 _position;
    unsigned int _twirls = 0;
    float _amplitude = 0.f;
};

// Turns the node like a page; it needs its own grid kind, hence its own getGrid.
class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create(float duration, const Size& gridSize);
    // A grid that needs the depth test to draw the turned page.
    GridBase* getGrid() override;
    CC_GRID_EFFECT_COMMON(PageTurn3D)

protected:
    PageTurn3D() = default;
};

class ShakyTiles3D : public TiledGrid3DAction {
public:
    // As Shaky3D, but each tile moves as one piece.
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    CC_GRID_EFFECT_COMMON(ShakyTiles3D)

protected:
    ShakyTiles3D() = default;
    int _range = 0;
    bool _shakeZ = false;
};

class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);
    CC_GRID_EFFECT_COMMON(ShatteredTiles3D)

protected:
    ShatteredTiles3D() = default;
    int _range = 0;
    // _once is used by the update that shatters the tiles.
    bool _shatterZ = false, _once = false;
};

class ShuffleTiles : public TiledGrid3DAction {
public:
    // The seed fixes the shuffle, so the same seed can give the same order.
    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned int seed);
    // Overridden on top of the base's grid setup; per the field's comment, _order maps each tile
    // to where another tile was.
    void startWithTarget(Node* target) override;
    // How far the tile at pos moves when shuffled (in tiles); zero outside the grid.
    Size getDelta(const Size& pos) const;
    CC_GRID_EFFECT_COMMON(ShuffleTiles)

protected:
    ShuffleTiles() = default;
    unsigned int _seed = 0;
    std::vector<unsigned int> _order;  // tile i goes where tile _order[i] was
};

class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    // How much of the tile at pos is left at this time (1 whole, 0 gone).
    virtual float testFunc(const Size& pos, float time);
    // Turns the tile at pos back on in the grid.
    void turnOnTile(const Vec2& pos);
    // Takes the tile at pos out of view in the grid.
    void turnOffTile(const Vec2& pos);
    // Shrinks the tile at pos by distance; FadeOutUpTiles overrides it for its own direction of
    // shrinking.
    virtual void transformTile(const Vec2& pos, float distance);
    CC_GRID_EFFECT_COMMON(FadeOutTRTiles)

protected:
    FadeOutTRTiles() = default;
};

// Reuses the update of FadeOutTRTiles with another test; it overrides clone so that a copy keeps
// this class.
class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& pos, float time) override;
    FadeOutBLTiles* clone() const override;

protected:
    FadeOutBLTiles() = default;
};

// Changes both the test and the way a tile shrinks.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& pos, float time) override;
    void transformTile(const Vec2& pos, float distance) override;
    FadeOutUpTiles* clone() const override;

protected:
    FadeOutUpTiles() = default;
};

// Inherits the tile transform of FadeOutUpTiles and changes only the test.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
    float testFunc(const Size& pos, float time) override;
    FadeOutDownTiles* clone() const override;

protected:
    FadeOutDownTiles() = default;
};

class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize);
    // The first creator takes no seed; the second fixes the seed for the order in which tiles turn
    // off.
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned int seed);
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);
    void startWithTarget(Node* target) override;
    CC_GRID_EFFECT_COMMON(TurnOffTiles)

protected:
    TurnOffTiles() = default;
    unsigned int _seed = 0;
    // Tile order used to turn off tiles as time runs.
    std::vector<unsigned int> _order;
};

class WavesTiles3D : public TiledGrid3DAction {
public:
    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(WavesTiles3D)

protected:
    WavesTiles3D() = default;
    unsigned int _waves = 0;
    float _amplitude = 0.f;
};

class JumpTiles3D : public TiledGrid3DAction {
public:
    // numberOfJumps sets how many jumps happen over the duration; amplitude sets their height.
    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    float getAmplitude() const { return _amplitude; }
    void setAmplitude(float a) { _amplitude = a; }
    CC_GRID_EFFECT_COMMON(JumpTiles3D)

protected:
    JumpTiles3D() = default;
    unsigned int _jumps = 0;
    float _amplitude = 0.f;
};

class SplitRows : public TiledGrid3DAction {
public:
    // Takes a row count instead of a grid size.
    static SplitRows* create(float duration, unsigned int rows);
    void startWithTarget(Node* target) override;
    CC_GRID_EFFECT_COMMON(SplitRows)

protected:
    SplitRows() = default;
    unsigned int _rows = 0;
    // Window size that startWithTarget stores for the update to use.
    Size _winSize;
};

class SplitCols : public TiledGrid3DAction {
public:
    // The column counterpart of SplitRows: it takes a column count instead of a grid size.
    static SplitCols* create(float duration, unsigned int cols);
    void startWithTarget(Node* target) override;
    CC_GRID_EFFECT_COMMON(SplitCols)

protected:
    SplitCols() = default;
    unsigned int _cols = 0;
    Size _winSize;
};

#undef CC_GRID_EFFECT_COMMON

}  // namespace cc
