// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "actions/ActionInterval.h"

namespace cc {

class GridAction : public ActionInterval {
public:
    static GridAction* create() {
        auto* object = new GridAction();
        object->autorelease();
        return object;
    }

protected:
    GridAction() = default;
    ~GridAction() override = default;
};

class Grid3DAction : public GridAction {
public:
    static Grid3DAction* create() {
        auto* object = new Grid3DAction();
        object->autorelease();
        return object;
    }

protected:
    Grid3DAction() = default;
    ~Grid3DAction() override = default;
};

class TiledGrid3DAction : public GridAction {
public:
    static TiledGrid3DAction* create() {
        auto* object = new TiledGrid3DAction();
        object->autorelease();
        return object;
    }

protected:
    TiledGrid3DAction() = default;
    ~TiledGrid3DAction() override = default;
};

class Waves3D : public Grid3DAction {
public:
    static Waves3D* create() {
        auto* object = new Waves3D();
        object->autorelease();
        return object;
    }

protected:
    Waves3D() = default;
    ~Waves3D() override = default;
};

class FlipX3D : public Grid3DAction {
public:
    static FlipX3D* create() {
        auto* object = new FlipX3D();
        object->autorelease();
        return object;
    }

protected:
    FlipX3D() = default;
    ~FlipX3D() override = default;
};

class Lens3D : public Grid3DAction {
public:
    static Lens3D* create() {
        auto* object = new Lens3D();
        object->autorelease();
        return object;
    }

protected:
    Lens3D() = default;
    ~Lens3D() override = default;
};

class Ripple3D : public Grid3DAction {
public:
    static Ripple3D* create() {
        auto* object = new Ripple3D();
        object->autorelease();
        return object;
    }

protected:
    Ripple3D() = default;
    ~Ripple3D() override = default;
};

class Shaky3D : public Grid3DAction {
public:
    static Shaky3D* create() {
        auto* object = new Shaky3D();
        object->autorelease();
        return object;
    }

protected:
    Shaky3D() = default;
    ~Shaky3D() override = default;
};

class Liquid : public Grid3DAction {
public:
    static Liquid* create() {
        auto* object = new Liquid();
        object->autorelease();
        return object;
    }

protected:
    Liquid() = default;
    ~Liquid() override = default;
};

class Waves : public Grid3DAction {
public:
    static Waves* create() {
        auto* object = new Waves();
        object->autorelease();
        return object;
    }

protected:
    Waves() = default;
    ~Waves() override = default;
};

class Twirl : public Grid3DAction {
public:
    static Twirl* create() {
        auto* object = new Twirl();
        object->autorelease();
        return object;
    }

protected:
    Twirl() = default;
    ~Twirl() override = default;
};

class PageTurn3D : public Grid3DAction {
public:
    static PageTurn3D* create() {
        auto* object = new PageTurn3D();
        object->autorelease();
        return object;
    }

protected:
    PageTurn3D() = default;
    ~PageTurn3D() override = default;
};

class FlipY3D : public FlipX3D {
public:
    static FlipY3D* create() {
        auto* object = new FlipY3D();
        object->autorelease();
        return object;
    }

protected:
    FlipY3D() = default;
    ~FlipY3D() override = default;
};

class ShakyTiles3D : public TiledGrid3DAction {
public:
    static ShakyTiles3D* create() {
        auto* object = new ShakyTiles3D();
        object->autorelease();
        return object;
    }

protected:
    ShakyTiles3D() = default;
    ~ShakyTiles3D() override = default;
};

class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create() {
        auto* object = new ShatteredTiles3D();
        object->autorelease();
        return object;
    }

protected:
    ShatteredTiles3D() = default;
    ~ShatteredTiles3D() override = default;
};

class ShuffleTiles : public TiledGrid3DAction {
public:
    static ShuffleTiles* create() {
        auto* object = new ShuffleTiles();
        object->autorelease();
        return object;
    }

protected:
    ShuffleTiles() = default;
    ~ShuffleTiles() override = default;
};

class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create() {
        auto* object = new FadeOutTRTiles();
        object->autorelease();
        return object;
    }

protected:
    FadeOutTRTiles() = default;
    ~FadeOutTRTiles() override = default;
};

class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create() {
        auto* object = new TurnOffTiles();
        object->autorelease();
        return object;
    }

protected:
    TurnOffTiles() = default;
    ~TurnOffTiles() override = default;
};

class WavesTiles3D : public TiledGrid3DAction {
public:
    static WavesTiles3D* create() {
        auto* object = new WavesTiles3D();
        object->autorelease();
        return object;
    }

protected:
    WavesTiles3D() = default;
    ~WavesTiles3D() override = default;
};

class JumpTiles3D : public TiledGrid3DAction {
public:
    static JumpTiles3D* create() {
        auto* object = new JumpTiles3D();
        object->autorelease();
        return object;
    }

protected:
    JumpTiles3D() = default;
    ~JumpTiles3D() override = default;
};

class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create() {
        auto* object = new SplitRows();
        object->autorelease();
        return object;
    }

protected:
    SplitRows() = default;
    ~SplitRows() override = default;
};

class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create() {
        auto* object = new SplitCols();
        object->autorelease();
        return object;
    }

protected:
    SplitCols() = default;
    ~SplitCols() override = default;
};

class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create() {
        auto* object = new FadeOutBLTiles();
        object->autorelease();
        return object;
    }

protected:
    FadeOutBLTiles() = default;
    ~FadeOutBLTiles() override = default;
};

class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create() {
        auto* object = new FadeOutUpTiles();
        object->autorelease();
        return object;
    }

protected:
    FadeOutUpTiles() = default;
    ~FadeOutUpTiles() override = default;
};

class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create() {
        auto* object = new FadeOutDownTiles();
        object->autorelease();
        return object;
    }

protected:
    FadeOutDownTiles() = default;
    ~FadeOutDownTiles() override = default;
};

}  // namespace cc
