// The table view and its cells: positions from the data source's cell sizes,
// only the visible cells made, recycled cells reused, the touched cell
// highlighted.
#include <algorithm>

#include "events/Touch.h"
#include "extension/ScrollView.h"

namespace cc {
namespace extension {

namespace {
// More cells than this are not laid out: a count from a script could
// otherwise ask for gigabytes of positions.
const ssize_t MAX_CELLS = 1 << 20;
}  // namespace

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

TableView::~TableView() {
    if (_touchedCell) _touchedCell->release();
    _touchedCell = nullptr;
}

TableView* TableView::create() { return create(nullptr, Size::ZERO); }

TableView* TableView::create(TableViewDataSource* dataSource, Size size) { return create(dataSource, size, nullptr); }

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

bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getParent() == _container) cell->removeFromParent();
    _cellsUsed.clear();
    _cellsFreed.clear();
    _indices.clear();
    _positionRuns.clear();
    _positionCount = 0;
    _positionsEnd = 0.f;
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    _oldDirection = Direction::NONE;
    return true;
}

void TableView::setUserObject(Ref* object) {
    if (object != _userObject) {
        if (heldBy(_userObject, dynamic_cast<Ref*>(_dataSource))) _dataSource = nullptr;
        if (heldBy(_userObject, dynamic_cast<Ref*>(_tableViewDelegate))) _tableViewDelegate = nullptr;
    }
    ScrollView::setUserObject(object);
}

ssize_t TableView::cellCount() {
    if (!_dataSource) return 0;
    ssize_t n = _dataSource->numberOfCellsInTableView(this);
    return std::max<ssize_t>(0, std::min(n, MAX_CELLS));
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    if (!_cellsUsed.empty()) reloadData();
}

void TableView::reloadData() {
    retain();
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
    if (cellCount() > 0) scrollViewDidScroll(this);
    release();
}

void TableView::updateCellPositions() {
    ssize_t count = cellCount();
    _positionRuns.clear();
    _positionCount = 0;
    _positionsEnd = 0.f;
    if (count <= 0 || !_dataSource) return;
    float position = 0.f;
    for (ssize_t i = 0; i < count; ++i) {
        Size size = _dataSource->tableCellSizeForIndex(this, i);
        float extent = _direction == Direction::HORIZONTAL ? size.width : size.height;
        // A negative or NaN size takes no room: positions never go back.
        if (!(extent > 0.f)) extent = 0.f;
        if (_positionRuns.empty() || _positionRuns.back().size != extent) _positionRuns.push_back({i, position, extent});
        position += extent;
    }
    _positionCount = count;
    _positionsEnd = position;
}

float TableView::cellPosition(ssize_t index) const {
    if (index < 0 || index > _positionCount || _positionRuns.empty()) return 0.f;
    if (index == _positionCount) return _positionsEnd;
    auto run = std::upper_bound(_positionRuns.begin(), _positionRuns.end(), index,
                                [](ssize_t i, const PositionRun& r) { return i < r.first; });
    --run;
    // The first cell of a run keeps the sum as it was added up.
    return index == run->first ? run->start : run->start + float(index - run->first) * run->size;
}

float TableView::cellExtent(ssize_t index, ssize_t* runEnd) const {
    if (runEnd) *runEnd = index + 1;
    if (index < 0 || index >= _positionCount || _positionRuns.empty()) return 0.f;
    auto run = std::upper_bound(_positionRuns.begin(), _positionRuns.end(), index,
                                [](ssize_t i, const PositionRun& r) { return i < r.first; });
    if (runEnd) *runEnd = run == _positionRuns.end() ? _positionCount : run->first;
    --run;
    return run->size;
}

void TableView::_updateContentSize() {
    Size size;
    ssize_t count = cellCount();
    ssize_t known = _positionCount;
    if (count > 0 && known > 0) {
        float maxPosition = cellPosition(std::min(count, known));
        if (_direction == Direction::HORIZONTAL)
            size = Size(maxPosition, _viewSize.height);
        else
            size = Size(_viewSize.width, maxPosition);
    }
    setContentSize(size);
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2::ZERO);
        else
            setContentOffset(Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

Vec2 TableView::rawOffsetFromIndex(ssize_t index) {
    if (index < 0 || index > _positionCount) return Vec2::ZERO;
    float p = cellPosition(index);
    return _direction == Direction::HORIZONTAL ? Vec2(p, 0) : Vec2(0, p);
}

Vec2 TableView::offsetFromIndex(ssize_t index) {
    Vec2 offset = rawOffsetFromIndex(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _dataSource && _container) {
        Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

long TableView::rawIndexFromOffset(const Vec2& offset) {
    long count = long(_positionCount);
    if (count <= 0) return -1;
    float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    long low = 0, high = count - 1;
    while (high >= low) {
        long index = low + (high - low) / 2;
        float start = cellPosition(index);
        float end = cellPosition(index + 1);
        if (search >= start && search <= end) return index;
        if (search < start)
            high = index - 1;
        else
            low = index + 1;
    }
    return low <= 0 ? 0 : -1;
}

long TableView::indexFromOffset(Vec2 offset) {
    long maxIdx = long(_positionCount) - 1;
    if (maxIdx < 0) return -1;
    if (_vordering == VerticalFillOrder::TOP_DOWN && _container) offset.y = _container->getContentSize().height - offset.y;
    long index = rawIndexFromOffset(offset);
    if (index != -1) {
        index = std::max(0L, index);
        if (index > maxIdx) index = -1;
    }
    return index;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    if (_indices.find(idx) == _indices.end()) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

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

void TableView::setIndexForCell(ssize_t index, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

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
    updateCellPositions();
    // The cells from the index on move one place on.
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used)
        if (cell->getIdx() >= idx) setIndexForCell(cell->getIdx() + 1, cell);
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) _indices.insert(cell->getIdx());
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (cell && !_cellsUsed.contains(cell)) {
        setIndexForCell(idx, cell);
        addCellIfNecessary(cell);
    }
    _updateContentSize();
}

void TableView::removeCellAtIndex(ssize_t idx) {
    if (idx < 0) return;
    ssize_t count = cellCount();
    if (count == 0 || idx > count - 1) return;
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    moveCellOutOfSight(cell);
    updateCellPositions();
    Vector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* c : used)
        if (c->getIdx() > idx) setIndexForCell(c->getIdx() - 1, c);
    _indices.clear();
    for (TableViewCell* c : _cellsUsed) _indices.insert(c->getIdx());
}

void TableView::notifyScroll() { scrollViewDidScroll(this); }

void TableView::notifyZoom() {
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidZoom(this);
}

void TableView::scrollViewDidScroll(ScrollView*) {
    if (!_container) return;
    ssize_t count = cellCount();
    if (count == 0) return;
    retain();
    if (_isUsedCellsDirty) {
        std::vector<TableViewCell*> cells(_cellsUsed.begin(), _cellsUsed.end());
        std::sort(cells.begin(), cells.end(),
                  [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
        Vector<TableViewCell*> sorted;
        for (TableViewCell* c : cells) sorted.pushBack(c);
        _cellsUsed = sorted;
        _isUsedCellsDirty = false;
    }
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);

    Vec2 offset = getContentOffset();
    offset = Vec2(-offset.x, -offset.y);
    ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);
    float scaleX = _container->getScaleX() != 0 ? _container->getScaleX() : 1.f;
    float scaleY = _container->getScaleY() != 0 ? _container->getScaleY() : 1.f;
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y += _viewSize.height / scaleY;
    long startIdx = indexFromOffset(offset);
    if (startIdx == -1) startIdx = long(count - 1);
    if (_vordering == VerticalFillOrder::TOP_DOWN)
        offset.y -= _viewSize.height / scaleY;
    else
        offset.y += _viewSize.height / scaleY;
    offset.x += _viewSize.width / scaleX;
    long endIdx = indexFromOffset(offset);
    if (endIdx == -1) endIdx = long(count - 1);
    endIdx = std::min<long>(endIdx, long(_positionCount) - 1);

    // Cells before the first visible index and after the last go back to the pool.
    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx) moveCellOutOfSight(_cellsUsed.front());
    while (!_cellsUsed.empty()) {
        TableViewCell* last = _cellsUsed.back();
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
    release();
}

// --- touches

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    for (Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    bool result = ScrollView::onTouchBegan(touch, event);
    if (!result) return false;
    retain();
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
        if (box.containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            if (_tableViewDelegate) _tableViewDelegate->tableCellTouched(this, cell);
        }
        cell->release();
    }
    ScrollView::onTouchEnded(touch, event);
    release();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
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
