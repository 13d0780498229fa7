// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"

namespace cc {

class Camera : public Node {
public:
    static Camera* create() {
        auto* object = new Camera();
        object->autorelease();
        return object;
    }

protected:
    Camera() = default;
    ~Camera() override = default;
};

class BaseLight : public Node {
public:
    static BaseLight* create() {
        auto* object = new BaseLight();
        object->autorelease();
        return object;
    }

protected:
    BaseLight() = default;
    ~BaseLight() override = default;
};

class AmbientLight : public BaseLight {
public:
    static AmbientLight* create() {
        auto* object = new AmbientLight();
        object->autorelease();
        return object;
    }

protected:
    AmbientLight() = default;
    ~AmbientLight() override = default;
};

class DirectionLight : public BaseLight {
public:
    static DirectionLight* create() {
        auto* object = new DirectionLight();
        object->autorelease();
        return object;
    }

protected:
    DirectionLight() = default;
    ~DirectionLight() override = default;
};

class PointLight : public BaseLight {
public:
    static PointLight* create() {
        auto* object = new PointLight();
        object->autorelease();
        return object;
    }

protected:
    PointLight() = default;
    ~PointLight() override = default;
};

class SpotLight : public BaseLight {
public:
    static SpotLight* create() {
        auto* object = new SpotLight();
        object->autorelease();
        return object;
    }

protected:
    SpotLight() = default;
    ~SpotLight() override = default;
};

}  // namespace cc
