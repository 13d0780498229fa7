#include "2d/Particle.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace cc;

namespace {

// An emitter whose every random draw shows in its particles: position,
// colours, size, spin, angle, speed and accelerations all vary.
ParticleSystemQuad* variedEmitter() {
    ParticleSystemQuad* emitter = ParticleSystemQuad::createWithTotalParticles(8);
    emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
    emitter->setEmitterMode(ParticleSystem::Mode::GRAVITY);
    emitter->setDuration(ParticleSystem::DURATION_INFINITY);
    emitter->setEmissionRate(10);
    emitter->setLife(4);
    emitter->setLifeVar(1);
    emitter->setPosVar(Vec2(10, 20));
    emitter->setStartColor(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
    emitter->setStartColorVar(Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    emitter->setEndColor(Color4F(0.5f, 0.5f, 0.5f, 0.5f));
    emitter->setEndColorVar(Color4F(0.4f, 0.3f, 0.2f, 0.1f));
    emitter->setStartSize(10);
    emitter->setStartSizeVar(4);
    emitter->setEndSize(20);
    emitter->setEndSizeVar(6);
    emitter->setStartSpin(0);
    emitter->setStartSpinVar(90);
    emitter->setEndSpin(180);
    emitter->setEndSpinVar(45);
    emitter->setAngle(90);
    emitter->setAngleVar(30);
    emitter->setSpeed(50);
    emitter->setSpeedVar(10);
    emitter->setGravity(Vec2(0, -10));
    emitter->setRadialAccel(2);
    emitter->setRadialAccelVar(1);
    emitter->setTangentialAccel(3);
    emitter->setTangentialAccelVar(1);
    return emitter;
}

}  // namespace

// Each random draw of a new particle is taken in a fixed order, so that a
// fixed-step run gives the same particles whichever compiler built the
// engine: after 25 steps of 1/50 s these are the four particles alive, in
// the order the system keeps them.
TEST(EngineParticles, AFixedStepRunGivesTheParticlesItStates) {
    ParticleSystemQuad* emitter = variedEmitter();
    ASSERT_NE(emitter, nullptr);
    for (int i = 0; i < 25; ++i) emitter->update(0.02f);
    const struct {
        float x, y, r, g, b, a, size, rotation, life;
    } expected[] = {
        {-2.12454081f, 33.9607582f, 0.438404471f, 0.332651854f, 0.328193247f, 0.642583251f, 15.1315565f, 50.4576912f,
         2.84676313f},
        {5.66951942f, 16.1801682f, 0.449651927f, 0.428813905f, 0.516712725f, 0.770581245f, 7.63927794f, -53.3884773f,
         4.15954304f},
        {5.26798344f, 5.88403988f, 0.520516574f, 0.658819556f, 0.66880399f, 0.640263319f, 10.1526985f, -12.1701546f,
         4.24753332f},
        {9.1408968f, 14.7658529f, 0.500522316f, 0.602966845f, 0.320940644f, 0.87748611f, 13.5828562f, -20.7434597f,
         3.66699862f},
    };
    const auto& particles = emitter->getParticles();
    ASSERT_EQ(emitter->getParticleCount(), int(std::size(expected)));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const auto& p = particles[i];
        const auto& e = expected[i];
        EXPECT_FLOAT_EQ(p.pos.x, e.x);
        EXPECT_FLOAT_EQ(p.pos.y, e.y);
        EXPECT_FLOAT_EQ(p.color.r, e.r);
        EXPECT_FLOAT_EQ(p.color.g, e.g);
        EXPECT_FLOAT_EQ(p.color.b, e.b);
        EXPECT_FLOAT_EQ(p.color.a, e.a);
        EXPECT_FLOAT_EQ(p.size, e.size);
        EXPECT_FLOAT_EQ(p.rotation, e.rotation);
        EXPECT_FLOAT_EQ(p.timeToLive, e.life);
    }
}
