// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "actions/ActionInstant.h"

namespace cc {

class Show : public ActionInstant {
public:
    static Show* create() {
        auto* object = new Show();
        object->autorelease();
        return object;
    }

protected:
    Show() = default;
    ~Show() override = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create() {
        auto* object = new Hide();
        object->autorelease();
        return object;
    }

protected:
    Hide() = default;
    ~Hide() override = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create() {
        auto* object = new ToggleVisibility();
        object->autorelease();
        return object;
    }

protected:
    ToggleVisibility() = default;
    ~ToggleVisibility() override = default;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create() {
        auto* object = new RemoveSelf();
        object->autorelease();
        return object;
    }

protected:
    RemoveSelf() = default;
    ~RemoveSelf() override = default;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create() {
        auto* object = new FlipX();
        object->autorelease();
        return object;
    }

protected:
    FlipX() = default;
    ~FlipX() override = default;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create() {
        auto* object = new FlipY();
        object->autorelease();
        return object;
    }

protected:
    FlipY() = default;
    ~FlipY() override = default;
};

class Place : public ActionInstant {
public:
    static Place* create() {
        auto* object = new Place();
        object->autorelease();
        return object;
    }

protected:
    Place() = default;
    ~Place() override = default;
};

class StopGrid : public ActionInstant {
public:
    static StopGrid* create() {
        auto* object = new StopGrid();
        object->autorelease();
        return object;
    }

protected:
    StopGrid() = default;
    ~StopGrid() override = default;
};

class ReuseGrid : public ActionInstant {
public:
    static ReuseGrid* create() {
        auto* object = new ReuseGrid();
        object->autorelease();
        return object;
    }

protected:
    ReuseGrid() = default;
    ~ReuseGrid() override = default;
};

}  // namespace cc
