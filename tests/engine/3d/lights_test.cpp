// Lights shading a white cube of side 40 seen corner-on, drawn by the
// director in the headless GL context and read back by pixels: the middle of
// each of the three faces the camera sees (+x, +y, +z) under each set of
// lights.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/Camera.h"
#include "2d/Scene.h"
#include "3d/Sprite3D.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "renderer/GLContext.h"

#include "engine/3d/director_frames.h"

using namespace cc;

namespace {

// Both models are read from the fixture directory named by the THREED_FIXTURE_DIR macro; the
// second has no normals, which the "no normals: unlit" case needs.
const std::string kCube = std::string(THREED_FIXTURE_DIR) + "/cube.obj";
const std::string kCubeWithoutNormals = std::string(THREED_FIXTURE_DIR) + "/cube_no_normals.obj";
// The cube is scaled by 20 about this point, so the middles of its +x, +y and +z faces lie 20 from
// it along each axis, and those are the points sampled.
const Vec3 kCentre(50.f, 50.f, 0.f);
const Color3B kWhite(255, 255, 255);

struct RGB {
    int r, g, b;
};

// The frame's pixel where the world point shows through the camera.
RGB pixelAt(const Camera* camera, const Vec3& world) {
    // Projects the point by the camera's view-projection matrix, divides by w and maps -1..1 onto
    // 0..width; a point landing at (0, 0) after the divide reads pixel (50, 50) of the 100-pixel
    // frame. The cast truncates.
    Vec4 clip(world.x, world.y, world.z, 1.f);
    camera->getViewProjectionMatrix().transformVector(&clip);
    const int w = GLContext::width(), h = GLContext::height();
    const int x = int((clip.x / clip.w * 0.5f + 0.5f) * float(w));
    const int y = int((clip.y / clip.w * 0.5f + 0.5f) * float(h));
    unsigned char p[4] = {};
    // Reads from the default framebuffer, the one the director has just drawn into; the y mapping
    // needs no flip because glReadPixels counts rows from the bottom.
    glBindFramebuffer(GL_FRAMEBUFFER, GLContext::defaultFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

std::string str(const RGB& c) { return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b); }

}  // namespace

// The directional light goes along (-1, -2, -3) / sqrt(14): the cosines on the
// +x, +y and +z faces are 0.267, 0.535 and 0.802. The ambient light is 50 of
// 255 (0.196). Point and spot lights hang 40 above the middle of the top face.
TEST(LightDrawing, LightsShadeTheFacesByTheirNormals) {
    ASSERT_TRUE(director_frames::start(100));
    // The top face is at y = 70, so above is 40 over its middle; down points from there straight
    // at it.
    const Vec3 down(0.f, -1.f, 0.f), above(50.f, 110.f, 0.f), slanted(-1.f, -2.f, -3.f);
    // 50 of 255 per channel, about 0.196, added to every face alike.
    auto ambient = [](Scene* s) { s->addChild(AmbientLight::create(Color3B(50, 50, 50))); };
    struct Case {
        const char* what;
        const std::string& model;
        // All bits take every light; the value 1 is used to leave out the light flagged LIGHT1
        // while the ambient light still shows.
        unsigned int lightMask;
        std::function<void(Scene*)> lights;
        RGB x, y, z;  // the +x, +y and +z faces
    };
    const Case cases[] = {
        {"no light: unlit", kCube, 0xffffffff, [](Scene*) {}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
        {"dim ambient and a directional light",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             // Ambient plus cosine, times 255: +x is (0.196 + 0.267) * 255 = 118, +y is (0.196 +
             // 0.535) * 255 = 186, +z is (0.196 + 0.802) * 255 = 254.
             s->addChild(DirectionLight::create(slanted, kWhite));
         },
         {118, 118, 118},
         {186, 186, 186},
         {254, 254, 254}},
        {"a directional light's colour and intensity",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             DirectionLight* light = DirectionLight::create(slanted, Color3B(255, 128, 0));
             // Colour times intensity times cosine, with no ambient: red on +x is 255 * 0.5 *
             // 0.267 = 34, green 128 * 0.5 * 0.267 = 17.
             light->setIntensity(0.5f);
             s->addChild(light);
         },
         {34, 17, 0},
         {68, 34, 0},
         {102, 51, 0}},
        {"a directional light the mask does not take",
         kCube,
         1,
         [&](Scene* s) {
             ambient(s);
             DirectionLight* light = DirectionLight::create(slanted, kWhite);
             light->setLightFlag(BaseLight::LightFlag::LIGHT1);
             s->addChild(light);
         },
         {50, 50, 50},
         {50, 50, 50},
         {50, 50, 50}},
        {"a disabled directional light",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             DirectionLight* light = DirectionLight::create(slanted, kWhite);
             light->setEnabled(false);
             s->addChild(light);
         },
         {50, 50, 50},
         {50, 50, 50},
         {50, 50, 50}},
        {"no normals: unlit",
         kCubeWithoutNormals,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             s->addChild(DirectionLight::create(slanted, kWhite));
         },
         {255, 255, 255},
         {255, 255, 255},
         {255, 255, 255}},
        // 40 from the top face's middle, range 200: 1 - 0.2^2 = 0.96 there.
        {"a point light in range",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             // The +x and +z face middles see the light from behind their normals (from (70, 50,
             // 0) the light lies along (-20, 60, 0)), so they keep ambient only; the top saturates
             // at 255.
             s->addChild(PointLight::create(above, kWhite, 200.f));
         },
         {50, 50, 50},
         {255, 255, 255},
         {50, 50, 50}},
        {"a point light out of range",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             // The range of 30 is short of the 40 to the top face, so every face keeps ambient
             // only.
             s->addChild(PointLight::create(above, kWhite, 30.f));
         },
         {50, 50, 50},
         {50, 50, 50},
         {50, 50, 50}},
        // Half strength: 0.196 + 0.5 * 0.96 = 0.676.
        {"a spot light pointing at the top face",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             // Half strength on top: (0.196 + 0.5 * 0.96) * 255 = 172.
             SpotLight* light = SpotLight::create(down, above, kWhite, 0.2f, 0.3f, 200.f);
             light->setIntensity(0.5f);
             s->addChild(light);
         },
         {50, 50, 50},
         {172, 172, 172},
         {50, 50, 50}},
        {"a spot light pointing past it",
         kCube,
         0xffffffff,
         [&](Scene* s) {
             ambient(s);
             // Aimed 45 degrees off the line down to the top face, so no face is lit beyond
             // ambient.
             s->addChild(SpotLight::create(Vec3(1.f, -1.f, 0.f), above, kWhite, 0.2f, 0.3f, 200.f));
         },
         {50, 50, 50},
         {50, 50, 50},
         {50, 50, 50}},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = Scene::create();
        Sprite3D* cube = Sprite3D::create(c.model);
        ASSERT_NE(cube, nullptr);
        cube->setScale(20.f);
        cube->setPosition3D(kCentre);
        cube->setLightMask(c.lightMask);
        // Only the user camera made below draws the cube, so pixelAt projects through the camera
        // that actually drew it.
        cube->setCameraMask(unsigned(CameraFlag::USER1));
        scene->addChild(cube);
        Camera* camera = Camera::createPerspective(60.f, 1.f, 1.f, 1000.f);
        camera->setCameraFlag(CameraFlag::USER1);
        // From (170, 170, 170) the camera sees the cube corner-on, with exactly the +x, +y and +z
        // faces towards it.
        camera->setPosition3D(kCentre + Vec3(120.f, 120.f, 120.f));
        camera->lookAt(kCentre);
        scene->addChild(camera);
        c.lights(scene);
        director_frames::show(scene, &first);
        const RGB seen[3] = {pixelAt(camera, kCentre + Vec3(20.f, 0.f, 0.f)),
                             pixelAt(camera, kCentre + Vec3(0.f, 20.f, 0.f)),
                             pixelAt(camera, kCentre + Vec3(0.f, 0.f, 20.f))};
        const RGB* expected[3] = {&c.x, &c.y, &c.z};
        for (int face = 0; face < 3; ++face) {
            const RGB& e = *expected[face];
            const std::string where = std::string("face ") + "xyz"[face] + ": " + str(seen[face]);
            // A tolerance of 4 per channel allows for rounding in the shading.
            EXPECT_NEAR(seen[face].r, e.r, 4) << where;
            EXPECT_NEAR(seen[face].g, e.g, 4) << where;
            EXPECT_NEAR(seen[face].b, e.b, 4) << where;
        }
        // Clearing the current pool lets each case's autoreleased objects go before the next case
        // builds its scene.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}
