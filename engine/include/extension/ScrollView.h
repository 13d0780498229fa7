// Scroll views: a view rectangle over a larger container that the finger
// drags, that keeps moving and slows down after a release, that bounces back
// inside its range and that zooms with two fingers. Motion advances with the
// frames' time steps. The scroll view reports to a ScrollViewDelegate; the
// engine build's CScrollView is a scroll view of its own (not derived from
// ScrollView) with its own delegate, which also hears touches, drags, clicks
// and the phases of deceleration. The table view lays out cells from its data
// source along the scroll direction, creates only the visible ones, reuses
// the cells that leave the view and highlights the cell under the finger.
#pragma once
#include <set>
#include <vector>

#include "2d/Layer.h"
#include "actions/ActionIntervals.h"
#include "base/Vector.h"

namespace cc {

class ClippingRectangleNode;

namespace extension {

class ScrollView;
class CScrollView;
class TableView;
class TableViewCell;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() {}
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

class CScrollViewDelegate {
public:
    virtual ~CScrollViewDelegate() {}
    virtual void scrollViewDidTouch(CScrollView* view) {}
    // mode: 1 for a drag, 0 for a click.
    virtual void scrollViewDidDragOrClick(CScrollView* view, int mode) {}
    virtual void scrollViewDidScroll(CScrollView* view) {}
    virtual void scrollViewDidZoom(CScrollView* view) {}
    virtual void scrollViewBeginDecelerating(CScrollView* view) {}
    virtual void scrollViewDidDecelerating(CScrollView* view, Vec2 offset) {}
    virtual void scrollViewEndDecelerating(CScrollView* view) {}
    virtual void scrollViewEndScrollingAnimation(CScrollView* view) {}
    virtual void scrollViewDidClicked(CScrollView* view, Touch* touch) {}
};

namespace detail {

// The motion shared by ScrollView and CScrollView; each reports through its
// own delegate by overriding the notify hooks.
class ScrollLayer : public Layer, public ActionTweenDelegate {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    bool init() override;
    // A null container gets a new empty node.
    virtual bool initWithViewSize(Size size, Node* container = nullptr);

    // Animated moves take BOUNCE_DURATION; offsets are the container's position.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset();
    void setContentOffsetInDuration(Vec2 offset, float duration);
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    float getZoomScale();
    void setZoomScaleInDuration(float scale, float duration);
    void setMinScale(float scale) { _minScale = scale; }
    void setMaxScale(float scale) { _maxScale = scale; }
    Vec2 minContainerOffset();
    Vec2 maxContainerOffset();
    bool isNodeVisible(Node* node);
    using Layer::pause;
    using Layer::resume;
    void pause(Ref* sender);
    void resume(Ref* sender);
    void setTouchEnabled(bool enabled) override;
    bool isTouchEnabled() const override { return _scrollTouchEnabled; }
    bool isDragging() const { return _dragging; }
    bool isTouchMoved() const { return _touchMoved; }
    bool isBounceable() const { return _bounceable; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    Size getViewSize() const { return _viewSize; }
    void setViewSize(Size size);
    Node* getContainer();
    void setContainer(Node* container);
    Direction getDirection() const { return _direction; }
    virtual void setDirection(Direction direction) { _direction = direction; }
    bool isClippingToBounds() { return _clippingToBounds; }
    void setClippingToBounds(bool clipping);
    // Keeps the container inside the view after its size changed.
    void updateInset();
    bool hasVisibleParents() const;
    // Stops a deceleration or an animated move where it is.
    void stopScroll();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void updateTweenAction(float value, const std::string& key) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void addChild(Node* child, int zOrder, const std::string& name) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void onEnter() override;
    void onExit() override;

    // The view in world coordinates.
    Rect getViewRect();

    // The numbers of the motion.
    static constexpr float SCROLL_DEACCEL_RATE = 0.95f;
    static constexpr float SCROLL_DEACCEL_DIST = 1.0f;
    static constexpr float BOUNCE_DURATION = 0.15f;
    static constexpr float INSET_RATIO = 0.2f;
    // Fingers that move less than this many points do not drag yet.
    static constexpr float MOVE_POINTS = 7.0f;

protected:
    ScrollLayer();
    ~ScrollLayer() override;

    virtual void notifyScroll() {}
    virtual void notifyZoom() {}
    virtual void notifyTouch() {}
    virtual void notifyDragOrClick(int mode, Touch* touch) {}
    virtual void notifyBeginDecelerating() {}
    virtual void notifyDecelerating(const Vec2& step) {}
    virtual void notifyEndDecelerating() {}
    virtual void notifyEndScrollingAnimation() {}

    void relocateContainer(bool animated);
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    void stopDeceleration();
    void scheduleStep();
    void step(float dt);
    // Drops the delegate pointers that the old user object holds.
    static bool heldBy(Ref* holder, Ref* object);
    Vec2 touchPointOf(Touch* touch) const;

    Node* _container = nullptr;
    ClippingRectangleNode* _clipper = nullptr;
    Direction _direction = Direction::BOTH;
    bool _dragging = false;
    bool _touchMoved = false;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _scrollTouchEnabled = false;
    bool _decelerating = false;
    bool _animating = false;
    bool _stepScheduled = false;
    bool _scrollingEnded = false;
    Vec2 _touchPoint;
    Vec2 _maxInset, _minInset;
    Vec2 _scrollDistance;
    Vec2 _animationTarget;
    float _animationElapsed = 0.f;
    float _animationDuration = 0.f;
    Vec2 _animationStart;
    float _touchLength = 0.f;
    float _minScale = 0.5f;
    float _maxScale = 2.0f;
    Size _viewSize;
    Rect _parentScissorRect;
    std::vector<Touch*> _touches;
    EventListener* _scrollListener = nullptr;
};

}  // namespace detail

class ScrollView : public detail::ScrollLayer {
public:
    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    static ScrollView* create(Size size, Node* container = nullptr);

    ScrollViewDelegate* getDelegate() { return _delegate; }
    // Not retained: its owner keeps it (a script delegate is the view's user object).
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    // Replacing the user object that holds the delegate drops the delegate.
    void setUserObject(Ref* object) override;
    std::string getDescription() const override { return "ScrollView"; }

protected:
    void notifyScroll() override;
    void notifyZoom() override;
    ScrollViewDelegate* _delegate = nullptr;
};

class CScrollView : public detail::ScrollLayer {
public:
    CScrollView();
    ~CScrollView() override;
    static CScrollView* create();
    static CScrollView* create(Size size, Node* container = nullptr);

    CScrollViewDelegate* getDelegate() { return _delegate; }
    void setDelegate(CScrollViewDelegate* delegate) { _delegate = delegate; }
    void setUserObject(Ref* object) override;
    std::string getDescription() const override { return "CScrollView"; }

protected:
    void notifyScroll() override;
    void notifyZoom() override;
    void notifyTouch() override;
    void notifyDragOrClick(int mode, Touch* touch) override;
    void notifyBeginDecelerating() override;
    void notifyDecelerating(const Vec2& step) override;
    void notifyEndDecelerating() override;
    void notifyEndScrollingAnimation() override;
    CScrollViewDelegate* _delegate = nullptr;
};

class TableViewCell : public Node {
public:
    static constexpr long INVALID_INDEX = -1;
    TableViewCell() = default;
    static TableViewCell* create();
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Back to no index, as a freed cell.
    void reset() { _idx = INVALID_INDEX; }
    std::string getDescription() const override { return "TableViewCell"; }

private:
    ssize_t _idx = INVALID_INDEX;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {}
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {}
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() {}
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };

    TableView();
    ~TableView() override;
    static TableView* create();
    static TableView* create(TableViewDataSource* dataSource, Size size);
    static TableView* create(TableViewDataSource* dataSource, Size size, Node* container);
    bool initWithViewSize(Size size, Node* container = nullptr) override;

    TableViewDataSource* getDataSource() { return _dataSource; }
    // Neither is retained (see ScrollView::setDelegate).
    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDelegate* getDelegate() { return _tableViewDelegate; }
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    void setUserObject(Ref* object) override;

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() { return _vordering; }

    // Asks the data source again: every cell in use is recycled, the
    // positions and the container size are recomputed, the visible cells made.
    void reloadData();
    void updateCellAtIndex(ssize_t idx);
    void insertCellAtIndex(ssize_t idx);
    void removeCellAtIndex(ssize_t idx);
    // The cell in use at the index, or null.
    TableViewCell* cellAtIndex(ssize_t idx);
    // A recycled cell for the data source to fill again, or null.
    TableViewCell* dequeueCell();
    void _updateContentSize();

    // The view's own handling of its scrolling (it is its scroll view's delegate).
    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override {}

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    std::string getDescription() const override { return "TableView"; }

    // The cells in use, in index order (for tests and tools).
    const Vector<TableViewCell*>& getCellsUsed() const { return _cellsUsed; }
    size_t getCellsFreedCount() const { return _cellsFreed.size(); }
    // How many runs of equal cells the layout keeps (for tests and tools).
    size_t getPositionRunCount() const { return _positionRuns.size(); }
    // How many cell sizes the layout has asked for since it last started over,
    // and how many cells it lays out (for tests and tools).
    ssize_t getCellSizesKnown() const { return _sizesKnown; }
    ssize_t getCellsLaidOut() const { return _positionCount; }

    // Sizes asked in one layout step: by reloadData, and at most this many a
    // frame while scrolling reaches the end of the cells laid out so far.
    static constexpr ssize_t SIZE_BATCH = 8192;
    // Where sizes change at nearly every cell, the layout keeps blocks of up
    // to this many cells, each cell's size in the block, instead of a run a cell.
    static constexpr ssize_t SIZE_BLOCK = 64;
    // The most cells in use at once; a view over more cells than this (each
    // under a 4096th of the view) shows the first of them.
    static constexpr ssize_t MAX_CELLS_IN_VIEW = 4096;

protected:
    void notifyScroll() override;
    void notifyZoom() override;
    long indexFromOffset(Vec2 offset);
    long rawIndexFromOffset(const Vec2& offset);
    // The cell at a distance along the direction from the start of cell 0,
    // -1 past the cells laid out.
    long indexAtPosition(double position);
    Vec2 offsetFromIndex(ssize_t index);
    void moveCellOutOfSight(TableViewCell* cell);
    void setIndexForCell(ssize_t index, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    // Starts the layout over, asking at least the first `atLeast` sizes.
    void updateCellPositions(ssize_t atLeast = 0);
    ssize_t cellCount();
    // Asks up to `budget` more sizes, in index order.
    void learnSizes(ssize_t budget);
    // Learns more sizes when the view comes near the end of the cells laid
    // out (within this frame's budget), and keeps learning in later frames
    // while it stays there.
    void extendLayout();
    bool needsMoreSizes();
    // The far end of the view, along the direction, from the start of cell 0.
    double viewEndPosition();
    // Makes the visible cells of a table of count cells and recycles the others.
    void layoutCells(ssize_t count);
    void continueLayout();
    void sortUsedCells();

    TableViewCell* _touchedCell = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::set<ssize_t> _indices;
    // Where each cell starts along the direction, kept as runs of cells of one
    // size: a long table of equal cells costs one run, not one entry a cell.
    // A run that would hold one cell becomes a block instead, which takes the
    // next cells whatever their size (up to SIZE_BLOCK) and keeps each one's
    // size in _blockSizes from `sizes` on: a table whose sizes change at every
    // cell costs a float a cell and a run a block.
    struct PositionRun {
        ssize_t first;
        double start;
        float size;          // of each cell of a run
        ssize_t sizes = -1;  // a block: where its sizes start in _blockSizes
    };
    std::vector<PositionRun> _positionRuns;
    std::vector<float> _blockSizes;
    // Cells laid out: the sizes known, or every cell when the first batch of
    // sizes were all equal (the rest are taken to be that size too).
    ssize_t _positionCount = 0;
    // The count the layout started with, and the sizes asked since.
    ssize_t _cellTotal = 0;
    ssize_t _sizesKnown = 0;
    double _positionsEnd = 0.0;
    bool _oneSize = false;
    // Counts layouts started, so that learning stops when a data source
    // reloads the table from inside a size question.
    unsigned _layoutGeneration = 0;
    unsigned _learnFrame = 0;
    ssize_t _learnedThisFrame = 0;
    bool _extending = false;
    // The start of cell index (0 to the count; the count gives the end of the
    // last), 0 outside.
    double cellPosition(ssize_t index) const;
    // The size of cell index along the direction, and the first index after
    // the run of equal cells it is in.
    float cellExtent(ssize_t index, ssize_t* runEnd = nullptr) const;
    // Adds the cell at index, which starts at position, to the runs.
    void addPosition(ssize_t index, double position, float extent);
    const PositionRun* runOf(ssize_t index, ssize_t* runEnd) const;
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    bool _isUsedCellsDirty = false;
    Direction _oldDirection = Direction::NONE;
};

}  // namespace extension
}  // namespace cc
