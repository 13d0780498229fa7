// The table view and its cells: positions from the data source's cell sizes,
// only the visible cells made, recycled cells reused, the touched cell
// highlighted. Sizes are asked in index order and in bounded batches: a
// table whose first batch of cells are all one size takes every cell to be
// that size, any other table learns more sizes as the view nears the end of
// the cells laid out, so that a count of a billion costs no more than a few
// thousand.
#include <algorithm>
#include <cmath>

#include "base/Services.h"
#include "events/Touch.h"
#include "extension/ScrollView.h"

namespace cc {
namespace extension {

namespace {
// Lays out and recycles the cells of a scrolling table whose sizes come from a data source.
// updateCellPositions asks for a first batch of sizes and stores them as uniform runs or per-cell
// blocks, which cellPosition and cellExtent read back. layoutCells turns the scroll offset into a
// range of indices, sends made cells outside it to the free pool and asks the data source for the
// missing ones. Near the end of the learned sizes, extendLayout learns more within a per-frame
// budget, or schedules continueLayout under LAYOUT_KEY for later frames. A generation counter,
// bumped by every reset, lets each loop over the data source stop when a callback has reloaded the
// table.
const char* const LAYOUT_KEY = "table_sizes";

// Frame number from the engine's services. When it changes, the count of sizes learned this frame
// starts again from zero.
unsigned currentFrame() { return Services::getTotalFrames(); }
}  // namespace

// Returns an autoreleased cell, or null when init fails, in which case the cell is deleted.
TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

TableView::TableView() = default;

// Drops the reference that onTouchBegan took on the highlighted cell.
TableView::~TableView() {
    if (_touchedCell) _touchedCell->release();
    _touchedCell = nullptr;
}

TableView* TableView::create() { return create(nullptr, Size::ZERO); }

TableView* TableView::create(TableViewDataSource* dataSource, Size size) { return create(dataSource, size, nullptr); }

// The order matters: the data source must be set before updateCellPositions asks it for sizes, and
// the content size is read from those positions. A null data source gives an empty table.
TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->_updateContentSize();
    return table;
}

// Clears every cell list and layout table. The ++_layoutGeneration makes any learnSizes loop still
// running stop. _oldDirection NONE makes the next _updateContentSize set the content offset.
bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    // Cells still in the container from an earlier layout are taken off it.
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getParent() == _container) cell->removeFromParent();
    _cellsUsed.clear();
    _cellsFreed.clear();
    _indices.clear();
    _positionRuns.clear();
    _blockSizes.clear();
    _positionCount = 0;
    _cellTotal = 0;
    _sizesKnown = 0;
    _positionsEnd = 0.0;
    _oneSize = false;
    ++_layoutGeneration;
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    _oldDirection = Direction::NONE;
    return true;
}

// When the user object changes, a data source or delegate for which heldBy(old object, it) holds
// is nulled before the object is replaced.
void TableView::setUserObject(Ref* object) {
    if (object != _userObject) {
        if (heldBy(_userObject, dynamic_cast<Ref*>(_dataSource))) _dataSource = nullptr;
        if (heldBy(_userObject, dynamic_cast<Ref*>(_tableViewDelegate))) _tableViewDelegate = nullptr;
    }
    ScrollView::setUserObject(object);
}

// With no data source the count is zero, and a negative count from the source also counts as zero.
ssize_t TableView::cellCount() {
    if (!_dataSource) return 0;
    ssize_t n = _dataSource->numberOfCellsInTableView(this);
    return std::max<ssize_t>(0, n);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    // With no cells made there is nothing placed in the old order to redo.
    if (!_cellsUsed.empty()) reloadData();
}

void TableView::reloadData() {
    // retain/release keep the table alive through the delegate and data source callbacks below,
    // even if one of them releases it.
    retain();
    // NONE forces _updateContentSize to set the content offset again for the reloaded content.
    _oldDirection = Direction::NONE;
    // A copy: the recycle handler may touch the table.
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _indices.clear();
    _cellsUsed.clear();
    updateCellPositions();
    _updateContentSize();
    // Only a non-empty table lays out its visible cells at once.
    if (cellCount() > 0) scrollViewDidScroll(this);
    release();
}

// atLeast lets a caller ask that at least that many sizes be learned again. For example,
// insertCellAtIndex passes the old count plus one so that the laid-out range does not shrink.
void TableView::updateCellPositions(ssize_t atLeast) {
    // Bumped first, so that a learnSizes call still running for the old layout stops at its next
    // data source call.
    ++_layoutGeneration;
    _cellTotal = cellCount();
    _positionRuns.clear();
    _blockSizes.clear();
    _positionCount = 0;
    _sizesKnown = 0;
    _positionsEnd = 0.0;
    _oneSize = false;
    if (_cellTotal <= 0 || !_dataSource) return;
    unsigned generation = _layoutGeneration;
    learnSizes(std::max(SIZE_BATCH, atLeast));
    // A data source call inside learnSizes reloaded or reset the table. The layout built by that
    // call stands, and this one stops here.
    if (generation != _layoutGeneration) return;
    // The batch counts against this frame's budget.
    if (_learnFrame != currentFrame()) _learnedThisFrame = 0;
    _learnFrame = currentFrame();
    _learnedThisFrame += _sizesKnown;
    // One-size mode needs four things: cells remain unknown, a full batch was learned, and all of
    // it fell into a single uniform run. Every cell then takes that size, _positionCount covers
    // the whole table, and learnSizes asks nothing more. Example: a first batch all 40 high with
    // 1,000,000,000 cells gives _positionsEnd = 0 + 1e9 × 40 = 4e10.
    if (_sizesKnown < _cellTotal && _sizesKnown >= SIZE_BATCH && _positionRuns.size() == 1 &&
        _positionRuns.front().sizes < 0) {
        const PositionRun& run = _positionRuns.front();
        _oneSize = true;
        _positionCount = _cellTotal;
        _positionsEnd = run.start + double(_cellTotal - run.first) * double(run.size);
    }
}

// Asks the data source for the next sizes, from _sizesKnown on, in index order, appending each to
// the runs and blocks. Positions are summed in double. Does nothing in one-size mode, with no data
// source, or with a budget of zero or less.
void TableView::learnSizes(ssize_t budget) {
    if (!_dataSource || _oneSize || budget <= 0) return;
    unsigned generation = _layoutGeneration;
    // Never past _cellTotal. For example, 30 known of 50 with a budget of 64 gives end = 30 +
    // min(64, 20) = 50.
    ssize_t end = _sizesKnown + std::min(budget, _cellTotal - _sizesKnown);
    double position = _positionsEnd;
    ssize_t i = _sizesKnown;
    for (; i < end; ++i) {
        Size size = _dataSource->tableCellSizeForIndex(this, i);
        // The data source reloaded or emptied the table: that layout stands.
        if (generation != _layoutGeneration || !_dataSource) return;
        float extent = _direction == Direction::HORIZONTAL ? size.width : size.height;
        // A negative or non-finite size takes no room: positions never go
        // back, and the content stays finite.
        if (!(extent > 0.f) || !std::isfinite(extent)) extent = 0.f;
        addPosition(i, position, extent);
        position += double(extent);
    }
    // Committed only after the loop, so an early return on reload leaves the new layout's counters
    // as they are.
    _sizesKnown = i;
    _positionCount = i;
    _positionsEnd = position;
}

// A run with sizes < 0 holds any number of cells of one size, at start + k × size. A block holds
// up to SIZE_BLOCK cells, their sizes in _blockSizes from index sizes on. Example: sizes 10, 20,
// 20 make run {0, 0, 10}, which becomes block [10, 20] at cell 1; cell 2 then joins the block.
// With sizes 10, 10, 20, cell 2 would instead open a new run at position 20.
void TableView::addPosition(ssize_t index, double position, float extent) {
    if (!_positionRuns.empty()) {
        PositionRun& last = _positionRuns.back();
        if (last.sizes >= 0) {
            // A block takes cells until it is full.
            if (ssize_t(_blockSizes.size()) - last.sizes < SIZE_BLOCK) {
                _blockSizes.push_back(extent);
                return;
            }
        } else if (last.size == extent) {
            return;  // the run goes on
        } else if (index - last.first == 1) {
            // A run of one cell that another size follows becomes a block.
            last.sizes = ssize_t(_blockSizes.size());
            _blockSizes.push_back(last.size);
            _blockSizes.push_back(extent);
            return;
        }
    }
    _positionRuns.push_back({index, position, extent, -1});
}

// The run (or block) that holds a laid-out cell; null past them.
const TableView::PositionRun* TableView::runOf(ssize_t index, ssize_t* runEnd) const {
    // Finds the first run that starts after index, so the run before it holds index. runEnd gets
    // that next run's first cell, or _positionCount for the last run.
    auto run = std::upper_bound(_positionRuns.begin(), _positionRuns.end(), index,
                                [](ssize_t i, const PositionRun& r) { return i < r.first; });
    if (run == _positionRuns.begin()) return nullptr;
    if (runEnd) *runEnd = run == _positionRuns.end() ? _positionCount : run->first;
    return &*(run - 1);
}

double TableView::cellPosition(ssize_t index) const {
    // Index _positionCount gives the end of the last laid-out cell, so cellPosition(i + 1) −
    // cellPosition(i) is cell i's extent. Any index outside gives 0.
    if (index < 0 || index > _positionCount || _positionRuns.empty()) return 0.0;
    if (index == _positionCount) return _positionsEnd;
    const PositionRun* run = runOf(index, nullptr);
    if (!run) return 0.0;
    // Example: cell 3 of a run that starts at 100 with size 25 begins at 100 + 3 × 25 = 175.
    if (run->sizes < 0) return run->start + double(index - run->first) * double(run->size);
    // Added one by one, as the layout added them.
    double position = run->start;
    const float* sizes = &_blockSizes[size_t(run->sizes)];
    // Costs at most SIZE_BLOCK additions, since a block never holds more cells.
    for (ssize_t i = 0; i < index - run->first; ++i) position += double(sizes[i]);
    return position;
}

// Returns the size of a laid-out cell, and through runEnd the first index after the cells known to
// share that size. That is the end of a uniform run, or index + 1 inside a block or out of range;
// out of range the size is 0. layoutCells uses runEnd to pass over a whole run in one step.
float TableView::cellExtent(ssize_t index, ssize_t* runEnd) const {
    if (runEnd) *runEnd = index + 1;
    if (index < 0 || index >= _positionCount || _positionRuns.empty()) return 0.f;
    ssize_t end = index + 1;
    const PositionRun* run = runOf(index, &end);
    if (!run) return 0.f;
    if (run->sizes < 0) {
        if (runEnd) *runEnd = end;
        return run->size;
    }
    return _blockSizes[size_t(run->sizes + (index - run->first))];
}

// The content length is the end of the laid-out cells, capped at the current count. While sizes
// remain to learn, the content grows as extendLayout learns them; with no cells it is zero.
void TableView::_updateContentSize() {
    Size size;
    ssize_t count = cellCount();
    ssize_t known = _positionCount;
    if (count > 0 && known > 0) {
        float maxPosition = float(cellPosition(std::min(count, known)));
        if (_direction == Direction::HORIZONTAL)
            size = Size(maxPosition, _viewSize.height);
        else
            size = Size(_viewSize.width, maxPosition);
    }
    setContentSize(size);
    // The offset is reset only on a change of direction, including to the NONE that init and
    // reloadData set. Horizontal tables go to zero, vertical ones to minContainerOffset's y.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2::ZERO);
        else
            setContentOffset(Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

Vec2 TableView::offsetFromIndex(ssize_t index) {
    // In double until the end: far cells of a long table sit at distances a
    // float cannot subtract exactly.
    double along = index < 0 || index > _positionCount ? 0.0 : cellPosition(index);
    double x = _direction == Direction::HORIZONTAL ? along : 0.0;
    double y = _direction == Direction::HORIZONTAL ? 0.0 : along;
    // Top down, cell 0 sits at the top of the container: y is the content height less the cell's
    // distance and its own height, asked again from the data source. Example: content 1000 and a
    // cell at 100 that is 50 high give y = 1000 − 100 − 50 = 850.
    if (_vordering == VerticalFillOrder::TOP_DOWN && _dataSource && _container) {
        Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        // The container is checked again after the data source call returns.
        if (!_container) return Vec2(float(x), float(y));
        // A size that takes no room in the layout takes none here either.
        double height = cellSize.height > 0.f && std::isfinite(cellSize.height) ? double(cellSize.height) : 0.0;
        y = double(_container->getContentSize().height) - y - height;
    }
    return Vec2(float(x), float(y));
}

// Uses the distance along the scroll direction only; the other coordinate is ignored.
long TableView::rawIndexFromOffset(const Vec2& offset) {
    return indexAtPosition(_direction == Direction::HORIZONTAL ? offset.x : offset.y);
}

// Binary search over the laid-out cells. A search before cell 0 ends with low at 0 and gives 0. A
// search past _positionsEnd, or a NaN, fails both comparisons, drives low to count and gives −1.
long TableView::indexAtPosition(double search) {
    long count = long(_positionCount);
    if (count <= 0) return -1;
    // A cell edge matches both cells; the halving decides which one is found.
    long low = 0, high = count - 1;
    while (high >= low) {
        long index = low + (high - low) / 2;
        double start = cellPosition(index);
        double end = cellPosition(index + 1);
        if (search >= start && search <= end) return index;
        if (search < start)
            high = index - 1;
        else
            low = index + 1;
    }
    return low <= 0 ? 0 : -1;
}

// Turns a point in container space into the index of the laid-out cell under it, flipping y first
// for top-down tables. Gives −1 when no cell is laid out or the point is past the end.
long TableView::indexFromOffset(Vec2 offset) {
    long maxIdx = long(_positionCount) - 1;
    if (maxIdx < 0) return -1;
    if (_vordering == VerticalFillOrder::TOP_DOWN && _container)
        offset.y = _container->getContentSize().height - offset.y;
    long index = rawIndexFromOffset(offset);
    if (index != -1) {
        index = std::max(0L, index);
        if (index > maxIdx) index = -1;
    }
    return index;
}

// The _indices set rejects indices that have no cell made before the linear scan of _cellsUsed.
TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    if (_indices.find(idx) == _indices.end()) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

// The retain before the erase keeps the cell alive across it, and the autorelease hands the cell
// to the caller for this frame. Null when the pool is empty.
TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

// The delegate is told first; then the cell joins the pool once, leaves _cellsUsed and _indices,
// is reset and is taken off the container. The retain/release pair holds it through these steps.
void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (!cell) return;
    cell->retain();
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    if (!_cellsFreed.contains(cell)) _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    _isUsedCellsDirty = true;
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
    cell->release();
}

// The zero anchor makes the position from offsetFromIndex the cell's lower-left corner.
void TableView::setIndexForCell(ssize_t index, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

// Moves the cell into the container if it sits elsewhere, retaining it across the removal, and
// records it as used under its current index. It must already carry that index from
// setIndexForCell.
void TableView::addCellIfNecessary(TableViewCell* cell) {
    if (!_container) return;
    if (cell->getParent() != _container) {
        cell->retain();
        if (cell->getParent()) cell->removeFromParent();
        _container->addChild(cell);
        cell->release();
    }
    _cellsFreed.eraseObject(cell);
    if (!_cellsUsed.contains(cell)) _cellsUsed.pushBack(cell);
    _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
}

// Only laid-out indices get a cell: idx must be below both the count and _positionCount. Any cell
// already at idx is recycled first, so the data source can hand it back through dequeueCell.
void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0 || !_dataSource) return;
    ssize_t count = cellCount();
    if (count == 0 || idx > count - 1 || idx >= _positionCount) return;
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    // A cell the source hands out again for another index leaves that index.
    if (_cellsUsed.contains(cell)) {
        _indices.erase(cell->getIdx());
        _cellsUsed.eraseObject(cell);
    }
    setIndexForCell(idx, cell);
    addCellIfNecessary(cell);
}

void TableView::insertCellAtIndex(ssize_t idx) {
    if (idx < 0 || !_dataSource) return;
    ssize_t count = cellCount();
    if (count == 0 || idx > count - 1) return;
    // _sizesKnown is read before updateCellPositions clears it, so the new layout learns at least
    // one size more than the old one.
    updateCellPositions(_sizesKnown + 1);
    // The cells from the index on move one place on.
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used)
        if (cell->getIdx() >= idx) setIndexForCell(cell->getIdx() + 1, cell);
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) _indices.insert(cell->getIdx());
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // A cell the source returns that is already in use keeps its place, and nothing is added at
    // idx.
    if (cell && !_cellsUsed.contains(cell)) {
        setIndexForCell(idx, cell);
        addCellIfNecessary(cell);
    }
    _updateContentSize();
}

// Acts only when a cell is made at idx.
void TableView::removeCellAtIndex(ssize_t idx) {
    if (idx < 0) return;
    ssize_t count = cellCount();
    if (count == 0 || idx > count - 1) return;
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    moveCellOutOfSight(cell);
    // Rebuilds the layout over as many sizes as before, reading _sizesKnown before the reset. The
    // cells after idx then move back by one and _indices is rebuilt.
    updateCellPositions(_sizesKnown);
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* c : used)
        if (c->getIdx() > idx) setIndexForCell(c->getIdx() - 1, c);
    _indices.clear();
    for (TableViewCell* c : _cellsUsed) _indices.insert(c->getIdx());
}

void TableView::notifyScroll() { scrollViewDidScroll(this); }

// Zoom only reaches the delegate; no cells are laid out again.
void TableView::notifyZoom() {
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidZoom(this);
}

// layoutCells relies on this index order to peel recycled cells off both ends of _cellsUsed.
void TableView::sortUsedCells() {
    if (!_isUsedCellsDirty) return;
    std::vector<TableViewCell*> cells(_cellsUsed.begin(), _cellsUsed.end());
    std::sort(cells.begin(), cells.end(), [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    Vector<TableViewCell*> sorted;
    for (TableViewCell* c : cells) sorted.pushBack(c);
    _cellsUsed = sorted;
    _isUsedCellsDirty = false;
}

// Sorts the used cells, tells the delegate, then lays out. retain/release hold the table through
// the delegate call.
void TableView::scrollViewDidScroll(ScrollView*) {
    if (!_container) return;
    ssize_t count = cellCount();
    if (count == 0) return;
    retain();
    sortUsedCells();
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);
    layoutCells(count);
    release();
}

// Gives the distance from the start of cell 0 to the far edge of the view, in container units. The
// view length is divided by the container's scale, with a zero scale taken as 1.
double TableView::viewEndPosition() {
    Vec2 offset = getContentOffset();
    float scaleX = _container->getScaleX() != 0 ? _container->getScaleX() : 1.f;
    float scaleY = _container->getScaleY() != 0 ? _container->getScaleY() : 1.f;
    if (_direction == Direction::HORIZONTAL) return -double(offset.x) + double(_viewSize.width / scaleX);
    // Top down, the view's bottom edge shows the farthest cell.
    if (_vordering == VerticalFillOrder::TOP_DOWN)
        return double(_container->getContentSize().height) + double(offset.y);
    return -double(offset.y) + double(_viewSize.height / scaleY);
}

bool TableView::needsMoreSizes() {
    if (!_container || !_dataSource || _oneSize || _sizesKnown >= _cellTotal) return false;
    // One view ahead, so that the next cells are there when a drag reaches them.
    float scale = _direction == Direction::HORIZONTAL ? _container->getScaleX() : _container->getScaleY();
    if (scale == 0) scale = 1.f;
    double ahead = double((_direction == Direction::HORIZONTAL ? _viewSize.width : _viewSize.height) / scale);
    // Example: a view 480 high at scale 1 whose far edge is at 1000 needs more sizes while
    // _positionsEnd is below 1480.
    return viewEndPosition() + ahead > _positionsEnd;
}

// Learns more sizes within SIZE_BATCH per frame, a budget shared with updateCellPositions.
// Example: if updateCellPositions already learned a full batch this frame, the budget is 0 and the
// rest waits for continueLayout.
void TableView::extendLayout() {
    // _extending blocks re-entry while learnSizes runs, such as a scroll caused from inside a data
    // source callback.
    if (_extending || !needsMoreSizes()) return;
    unsigned frame = currentFrame();
    if (_learnFrame != frame) {
        _learnFrame = frame;
        _learnedThisFrame = 0;
    }
    ssize_t budget = SIZE_BATCH - _learnedThisFrame;
    if (budget > 0) {
        _extending = true;
        float oldHeight = _container->getContentSize().height;
        ssize_t before = _sizesKnown;
        unsigned generation = _layoutGeneration;
        learnSizes(budget);
        // Skipped when a callback has reset the layout, since the budget and the content then
        // belong to the new one.
        if (generation == _layoutGeneration && _container) {
            _learnedThisFrame += std::max<ssize_t>(0, _sizesKnown - before);
            _updateContentSize();
            // Top down the container grows below the cells: they move up with
            // its top, and the offset keeps the view on them.
            float grown = _container->getContentSize().height - oldHeight;
            if (_direction != Direction::HORIZONTAL && _vordering == VerticalFillOrder::TOP_DOWN && grown != 0.f) {
                Vec2 p = _container->getPosition();
                _container->setPosition(Vec2(p.x, p.y - grown));
                // An animated move under way goes on to the same cells.
                _animationStart.y -= grown;
                _animationTarget.y -= grown;
                for (TableViewCell* cell : _cellsUsed) cell->setPositionY(cell->getPositionY() + grown);
            }
        }
        _extending = false;
    }
    // Scheduling by key keeps at most one pending continuation.
    if (needsMoreSizes() && !isScheduled(LAYOUT_KEY)) schedule([this](float) { continueLayout(); }, LAYOUT_KEY);
}

// Runs each frame while scheduled, and layoutCells calls extendLayout with the new frame's budget.
// The schedule ends once the view is covered.
void TableView::continueLayout() {
    retain();
    if (needsMoreSizes()) {
        ssize_t count = cellCount();
        sortUsedCells();
        if (count > 0) layoutCells(count);
    }
    if (!needsMoreSizes()) unschedule(LAYOUT_KEY);
    release();
}

// Works out which cells the view covers, recycles the made cells outside that range and asks the
// data source for the missing ones. Expects _cellsUsed sorted by index.
void TableView::layoutCells(ssize_t count) {
    if (!_container) return;
    // Sizes are learned first, so that the range below can reach cells the view has just come to.
    if (!_oneSize && _sizesKnown < _cellTotal) extendLayout();
    if (!_container) return;

    // Distances along the direction from the start of cell 0, in double: a
    // billion cells reach beyond what a float tells apart.
    Vec2 offset = getContentOffset();
    float scaleX = _container->getScaleX() != 0 ? _container->getScaleX() : 1.f;
    float scaleY = _container->getScaleY() != 0 ? _container->getScaleY() : 1.f;
    double startAt, endAt;
    if (_direction == Direction::HORIZONTAL) {
        startAt = -double(offset.x);
        endAt = startAt + double(_viewSize.width / scaleX);
    } else if (_vordering == VerticalFillOrder::TOP_DOWN) {
        double height = _container->getContentSize().height;
        // Top down, distances run from the container's top: the view's top edge gives start and
        // its bottom edge gives end. Example: content 1000, offset.y −300 and view 400 give
        // startAt = 1000 − 700 = 300 and endAt = 700.
        startAt = height - (-double(offset.y) + double(_viewSize.height / scaleY));
        endAt = height + double(offset.y);
    } else {
        startAt = -double(offset.y);
        endAt = startAt + double(_viewSize.height / scaleY);
    }
    long maxLaid = long(_positionCount) - 1;
    auto indexAt = [&](double at) -> long {
        if (maxLaid < 0) return -1;
        long index = indexAtPosition(at);
        if (index != -1) {
            index = std::max(0L, index);
            if (index > maxLaid) index = -1;
        }
        return index;
    };
    ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);
    long startIdx = indexAt(startAt);
    // A start past the laid-out cells falls back to the last index, and the end stays within the
    // laid-out ones. When start lies past them, the loop below makes nothing.
    if (startIdx == -1) startIdx = long(count - 1);
    long endIdx = indexAt(endAt);
    if (endIdx == -1) endIdx = long(count - 1);
    endIdx = std::min<long>(endIdx, maxLaid);
    // A view makes at most MAX_CELLS_IN_VIEW cells: cells too small to tell
    // apart would otherwise be made by the million. Runs of empty cells do
    // not count.
    if (endIdx - startIdx >= long(MAX_CELLS_IN_VIEW)) {
        ssize_t seen = 0;
        for (long i = std::max(0L, startIdx); i <= endIdx;) {
            ssize_t runEnd = i + 1;
            float extent = cellExtent(i, &runEnd);
            long last = long(std::min<ssize_t>(runEnd, endIdx + 1)) - 1;
            if (extent > 0.f) {
                // Example: with a cap of 100, 90 already counted and a run of 30 sized cells from
                // i, endIdx becomes i + 9.
                if (seen + (last - i + 1) > MAX_CELLS_IN_VIEW) {
                    endIdx = i + long(MAX_CELLS_IN_VIEW - seen) - 1;
                    break;
                }
                seen += last - i + 1;
            }
            i = last + 1;
        }
    }

    // Cells before the first visible index and after the last go back to the pool.
    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx) moveCellOutOfSight(_cellsUsed.front());
    while (!_cellsUsed.empty()) {
        TableViewCell* last = _cellsUsed.back();
        // The index order lets each sweep stop at the first cell in range; a back cell beyond
        // maxIdx also ends this sweep.
        if (last->getIdx() <= maxIdx && last->getIdx() > endIdx)
            moveCellOutOfSight(last);
        else
            break;
    }
    // A cell of no size is never in view: none is asked for, and a run of
    // them is passed over at once.
    for (long i = startIdx; i <= endIdx; ++i) {
        ssize_t runEnd = i + 1;
        if (!(cellExtent(i, &runEnd) > 0.f)) {
            i = long(std::min<ssize_t>(runEnd, endIdx + 1)) - 1;
            continue;
        }
        if (_indices.find(i) != _indices.end()) continue;
        updateCellAtIndex(i);
    }
}

// --- touches

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    // Rejects touches while this table or any ancestor is hidden.
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    bool result = ScrollView::onTouchBegan(touch, event);
    if (!result) return false;
    retain();
    // With exactly one touch, the cell under it is retained as _touchedCell and highlighted. Any
    // further touch unhighlights the cell and drops it.
    if (_touches.size() == 1 && _container) {
        Vec2 point = _container->convertTouchToNodeSpace(touch);
        long index = indexFromOffset(point);
        TableViewCell* cell = index == -1 ? nullptr : cellAtIndex(index);
        if (cell) cell->retain();
        if (_touchedCell) _touchedCell->release();
        _touchedCell = cell;
        if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
        cell->release();
    }
    release();
    return result;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once ScrollView counts the touch as moved, the highlight is dropped, so the release reports
    // no cell touch.
    if (_touchedCell && isTouchMoved()) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        retain();
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
        cell->release();
        release();
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible() || !touch) return;
    retain();
    if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        Rect box = getBoundingBox();
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        // tableCellTouched needs the touch to end inside the table's bounding box, taken to world
        // space through the parent. ScrollView's handler runs after.
        if (box.containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            // The delegate is checked again after the unhighlight callback.
            if (_tableViewDelegate) _tableViewDelegate->tableCellTouched(this, cell);
        }
        cell->release();
    }
    ScrollView::onTouchEnded(touch, event);
    release();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    // A cancel drops any highlight after ScrollView has handled the cancel.
    ScrollView::onTouchCancelled(touch, event);
    if (_touchedCell) {
        TableViewCell* cell = _touchedCell;
        _touchedCell = nullptr;
        retain();
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
        cell->release();
        release();
    }
}

}  // namespace extension
}  // namespace cc
