// Engine classes that this build declares with their base chains; their
// behaviour grows with the features that need it.
#pragma once
#include "2d/Node.h"

namespace cc {

class ParticleSystem : public Node {
public:
    static ParticleSystem* create() {
        auto* object = new ParticleSystem();
        object->autorelease();
        return object;
    }

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override = default;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create() {
        auto* object = new ParticleSystemQuad();
        object->autorelease();
        return object;
    }

protected:
    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override = default;
};

class ParticleBatchNode : public Node {
public:
    static ParticleBatchNode* create() {
        auto* object = new ParticleBatchNode();
        object->autorelease();
        return object;
    }

protected:
    ParticleBatchNode() = default;
    ~ParticleBatchNode() override = default;
};

class ParticleFire : public ParticleSystemQuad {
public:
    static ParticleFire* create() {
        auto* object = new ParticleFire();
        object->autorelease();
        return object;
    }

protected:
    ParticleFire() = default;
    ~ParticleFire() override = default;
};

class ParticleFireworks : public ParticleSystemQuad {
public:
    static ParticleFireworks* create() {
        auto* object = new ParticleFireworks();
        object->autorelease();
        return object;
    }

protected:
    ParticleFireworks() = default;
    ~ParticleFireworks() override = default;
};

class ParticleSun : public ParticleSystemQuad {
public:
    static ParticleSun* create() {
        auto* object = new ParticleSun();
        object->autorelease();
        return object;
    }

protected:
    ParticleSun() = default;
    ~ParticleSun() override = default;
};

class ParticleGalaxy : public ParticleSystemQuad {
public:
    static ParticleGalaxy* create() {
        auto* object = new ParticleGalaxy();
        object->autorelease();
        return object;
    }

protected:
    ParticleGalaxy() = default;
    ~ParticleGalaxy() override = default;
};

class ParticleFlower : public ParticleSystemQuad {
public:
    static ParticleFlower* create() {
        auto* object = new ParticleFlower();
        object->autorelease();
        return object;
    }

protected:
    ParticleFlower() = default;
    ~ParticleFlower() override = default;
};

class ParticleMeteor : public ParticleSystemQuad {
public:
    static ParticleMeteor* create() {
        auto* object = new ParticleMeteor();
        object->autorelease();
        return object;
    }

protected:
    ParticleMeteor() = default;
    ~ParticleMeteor() override = default;
};

class ParticleSpiral : public ParticleSystemQuad {
public:
    static ParticleSpiral* create() {
        auto* object = new ParticleSpiral();
        object->autorelease();
        return object;
    }

protected:
    ParticleSpiral() = default;
    ~ParticleSpiral() override = default;
};

class ParticleExplosion : public ParticleSystemQuad {
public:
    static ParticleExplosion* create() {
        auto* object = new ParticleExplosion();
        object->autorelease();
        return object;
    }

protected:
    ParticleExplosion() = default;
    ~ParticleExplosion() override = default;
};

class ParticleSmoke : public ParticleSystemQuad {
public:
    static ParticleSmoke* create() {
        auto* object = new ParticleSmoke();
        object->autorelease();
        return object;
    }

protected:
    ParticleSmoke() = default;
    ~ParticleSmoke() override = default;
};

class ParticleSnow : public ParticleSystemQuad {
public:
    static ParticleSnow* create() {
        auto* object = new ParticleSnow();
        object->autorelease();
        return object;
    }

protected:
    ParticleSnow() = default;
    ~ParticleSnow() override = default;
};

class ParticleRain : public ParticleSystemQuad {
public:
    static ParticleRain* create() {
        auto* object = new ParticleRain();
        object->autorelease();
        return object;
    }

protected:
    ParticleRain() = default;
    ~ParticleRain() override = default;
};

}  // namespace cc
