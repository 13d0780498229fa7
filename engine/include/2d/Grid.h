// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"
#include "base/Ref.h"

namespace cc {

class GridBase : public Ref {
public:
    static GridBase* create() {
        auto* object = new GridBase();
        object->autorelease();
        return object;
    }

protected:
    GridBase() = default;
    ~GridBase() override = default;
};

class Grid3D : public GridBase {
public:
    static Grid3D* create() {
        auto* object = new Grid3D();
        object->autorelease();
        return object;
    }

protected:
    Grid3D() = default;
    ~Grid3D() override = default;
};

class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create() {
        auto* object = new TiledGrid3D();
        object->autorelease();
        return object;
    }

protected:
    TiledGrid3D() = default;
    ~TiledGrid3D() override = default;
};

class NodeGrid : public Node {
public:
    static NodeGrid* create() {
        auto* object = new NodeGrid();
        object->autorelease();
        return object;
    }

protected:
    NodeGrid() = default;
    ~NodeGrid() override = default;
};

}  // namespace cc
