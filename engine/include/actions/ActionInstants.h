// The instant actions: each does its work once, at its only step.
#pragma once
#include "actions/ActionInstant.h"
#include "math/Vec2.h"

namespace cc {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float time) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;

protected:
    ToggleVisibility() = default;
};

// Removes the target from its parent, with or without cleanup.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    bool init(bool isNeedCleanUp);

protected:
    RemoveSelf() = default;
    bool _isNeedCleanUp = true;
};

// Sprite flips. This engine build keeps the flip as the action's state: nodes
// carry no flip of their own.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool x);
    bool isFlipped() const { return _flipX; }
    FlipX* clone() const override;
    FlipX* reverse() const override;
    // Sets the horizontal flip of a sprite target (other nodes have none).
    void update(float time) override;
    bool initWithFlipX(bool x);

protected:
    FlipX() = default;
    bool _flipX = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool y);
    bool isFlipped() const { return _flipY; }
    FlipY* clone() const override;
    FlipY* reverse() const override;
    // Sets the vertical flip of a sprite target (other nodes have none).
    void update(float time) override;
    bool initWithFlipY(bool y);

protected:
    FlipY() = default;
    bool _flipY = false;
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    void update(float time) override;
    Place* clone() const override;
    Place* reverse() const override;
    bool initWithPosition(const Vec2& pos);

protected:
    Place() = default;
    Vec2 _position;
};

// Grid control: this engine build draws no grids, so both keep their request
// as state.
class StopGrid : public ActionInstant {
public:
    static StopGrid* create();
    StopGrid* clone() const override;
    StopGrid* reverse() const override;
    // Turns off the active grid of a grid node target: it draws plainly again.
    void startWithTarget(Node* target) override;

protected:
    StopGrid() = default;
};

class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create(int times);
    int getTimes() const { return _times; }
    ReuseGrid* clone() const override;
    ReuseGrid* reverse() const override;
    // Raises the reuse count of a grid node target's active grid by the
    // times, so the next grid actions keep its vertices and go on from them.
    void startWithTarget(Node* target) override;
    bool initWithTimes(int times);

protected:
    ReuseGrid() = default;
    int _times = 0;
};

}  // namespace cc
