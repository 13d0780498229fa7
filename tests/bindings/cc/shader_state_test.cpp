// What scripts hand to programs and program states reaches the engine's kept
// state: built-in matrices, uniform values by name and location, textures;
// and the camera the engine draws through is the one scripts get back.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "2d/Camera.h"
#include "base/AutoreleasePool.h"
#include "director/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

#include "tests/support/launched.h"

namespace {

const char* const kVertex =
    "attribute vec4 a_position;\nattribute vec4 a_color;\nuniform mat4 CC_MVPMatrix;\n"
    "uniform float u_time;\nuniform vec2 u_offset[4];\n";
const char* const kFragment = "uniform sampler2D u_mask;\nuniform vec4 u_tint;\nuniform int u_mode;\n";

struct ShaderStateTest : test_support::Launched {
    // Runs "result = expr" and reads the global back with Lua truthiness, so both nil and false
    // give false.
    bool boolean(const std::string& expr) {
        EXPECT_EQ(run("result = " + expr), "");
        lua_getglobal(L, "result");
        bool v = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
        return v;
    }
};

// Test: uniform locations are numbered in declaration order across both sources, vertex first:
// CC_MVPMatrix is 0 and u_mode is 5. The size of u_offset is its array length, 4.
TEST_F(ShaderStateTest, DeclarationsGiveLocationsTypesAndSizes) {
    cc::GLProgram* p = cc::GLProgram::createWithByteArrays(kVertex, kFragment);
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* name;
        GLint location;
        GLint size;
        GLenum type;
    } cases[] = {
        {"CC_MVPMatrix", 0, 1, 0x8B5C}, {"u_time", 1, 1, 0x1406}, {"u_offset", 2, 4, 0x8B50},
        {"u_mask", 3, 1, 0x8B5E},       {"u_tint", 4, 1, 0x8B52}, {"u_mode", 5, 1, 0x1404},
    };
    // Exactly six entries, so no declaration is dropped or counted twice.
    ASSERT_EQ(p->getUniforms().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cc::Uniform* u = p->getUniform(c.name);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->location, c.location);
        EXPECT_EQ(u->size, c.size);
        EXPECT_EQ(u->type, c.type);
    }
    EXPECT_TRUE(p->hasBuiltinUniforms());
    EXPECT_EQ(p->getVertexAttribs().size(), 2u);
}

// Test: with no argument setUniformsForBuiltins takes the director's loaded projection and
// model-view. Given a table of sixteen numbers, it takes that table as the model-view. Each call
// adds one to the builtins count.
TEST_F(ShaderStateTest, BuiltinsTakeTheGivenOrTheDirectorsMatrices) {
    cc::Director* director = cc::Director::getInstance();
    cc::Mat4 projection;
    cc::Mat4::createPerspective(60.f, 1.5f, 1.f, 100.f, &projection);
    director->loadMatrix(cc::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    cc::Mat4 modelView;
    cc::Mat4::createTranslation(1.f, 2.f, 3.f, &modelView);
    director->loadMatrix(cc::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, modelView);

    ASSERT_EQ(run("p = cc.GLProgram:createWithByteArrays([[" + std::string(kVertex) + "]], [[" + kFragment +
                  "]])\np:setUniformsForBuiltins()"),
              "");
    auto* p = global<cc::GLProgram>("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getBuiltinsSetCount(), 1);
    EXPECT_EQ(p->getBuiltinModelView(), modelView);
    EXPECT_EQ(p->getBuiltinProjection(), projection);

    // The numbers 7, 8 and 9 in the last four land where createTranslation(7, 8, 9) puts its
    // offsets, so the table is read in the Mat4's own element order.
    ASSERT_EQ(run("p:setUniformsForBuiltins({1,0,0,0, 0,1,0,0, 0,0,1,0, 7,8,9,1})"), "");
    cc::Mat4 given;
    cc::Mat4::createTranslation(7.f, 8.f, 9.f, &given);
    EXPECT_EQ(p->getBuiltinsSetCount(), 2);
    EXPECT_EQ(p->getBuiltinModelView(), given);

    // The state's apply hands its matrix to the program.
    ASSERT_EQ(run("s = cc.GLProgramState:create(p)\n"
                  "s:apply({1,0,0,0, 0,1,0,0, 0,0,1,0, 1,2,3,1})\ns:applyAttributes(false)"),
              "");
    auto* s = global<cc::GLProgramState>("s");
    ASSERT_NE(s, nullptr);
    // The table passed to apply is translation 1, 2, 3, the same matrix as modelView, and that
    // matrix is what the program now holds.
    EXPECT_EQ(p->getBuiltinModelView(), modelView);
    EXPECT_EQ(s->getApplyCount(), 1);
    EXPECT_EQ(s->getAttributesAppliedCount(), 1);  // apply's, not the one with false

    // Location 5 keeps 3. Locations -1 and 40 lie outside the six declared locations, so nothing
    // is stored for them and the lookups below return false.
    ASSERT_EQ(run("p:setUniformLocationI32(5, 3)\np:setUniformLocationI32(-1, 9)\np:setUniformLocationI32(40, 9)"), "");
    float v = 0.f;
    EXPECT_TRUE(p->getUniformLocationValue(5, &v));
    EXPECT_EQ(v, 3.f);
    EXPECT_FALSE(p->getUniformLocationValue(-1, nullptr));
    EXPECT_FALSE(p->getUniformLocationValue(40, nullptr));
}

// Test: each setter stores a typed value under the uniform it resolves to, whether given a
// location, a numeric string or a name. The state stores none for the built-in matrix.
TEST_F(ShaderStateTest, UniformSettersKeepTheValueOfTheFormTheyReach) {
    ASSERT_EQ(run("p = cc.GLProgram:createWithByteArrays([[" + std::string(kVertex) + "]], [[" + kFragment +
                  "]])\ns = cc.GLProgramState:create(p)\n"
                  "s:setUniformFloat(1, 0.5)\n"              // location form
                  "s:setUniformInt('5', 6)\n"                // a numeric string takes the location form
                  "s:setUniformVec2('u_offset', {x = 1})\n"  // y reads as 0
                  "s:setUniformVec4(4, {x = 1, y = 2, z = 3, w = 4})\n"
                  "s:setUniformTexture('u_mask', 9)\n"
                  "s:setUniformFloat('CC_MVPMatrix', 1)\n"),  // built-ins are not the state's
              "");
    auto* s = global<cc::GLProgramState>("s");
    ASSERT_NE(s, nullptr);
    using T = cc::UniformValue::Type;
    // Location 1 from setUniformFloat resolves to u_time, so the value is found under that name.
    const cc::UniformValue* time = s->getUniformValue("u_time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->type, T::FLOAT);
    EXPECT_EQ(time->floats[0], 0.5f);
    // The string '5' was taken as location 5, which is u_mode.
    const cc::UniformValue* mode = s->getUniformValue("u_mode");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->type, T::INT);
    EXPECT_EQ(mode->intValue, 6);
    const cc::UniformValue* offset = s->getUniformValue("u_offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->type, T::VEC2);
    EXPECT_EQ(offset->floats[0], 1.f);
    EXPECT_EQ(offset->floats[1], 0.f);
    const cc::UniformValue* tint = s->getUniformValue("u_tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->floats[3], 4.f);
    const cc::UniformValue* mask = s->getUniformValue("u_mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->type, T::TEXTURE);
    EXPECT_EQ(mask->textureId, 9u);
    EXPECT_EQ(s->getUniformValue("CC_MVPMatrix"), nullptr);
    s->applyUniforms();
    // Five values were stored (u_time, u_mode, u_offset, u_tint and u_mask), and one apply pass
    // counts each of them.
    EXPECT_EQ(s->getUniformsAppliedCount(), 5);
}

// Test: the state retains a texture it is given, raising its count from 1 to 2. A null texture
// leaves the old one in place. Setting a texture id releases the old texture, so the count is back
// to 1 and the final release frees it.
TEST_F(ShaderStateTest, TextureUniformsKeepTheirTextureAlive) {
    cc::GLProgram* p = cc::GLProgram::createWithByteArrays(kVertex, kFragment);
    cc::GLProgramState* s = cc::GLProgramState::create(p);
    auto* texture = new cc::Texture2D();
    s->setUniformTexture("u_mask", texture);
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    ASSERT_NE(s->getUniformValue("u_mask"), nullptr);
    EXPECT_EQ(s->getUniformValue("u_mask")->texture, texture);
    s->setUniformTexture("u_mask", static_cast<cc::Texture2D*>(nullptr));  // refused
    EXPECT_EQ(s->getUniformValue("u_mask")->texture, texture);
    s->setUniformTexture("u_mask", 3u);  // replaces it and lets it go
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

// Test: getOrCreate hands back one state per program while that state lives. The program is
// retained so it outlives the pool clear that destroys the state. The next call must then make a
// new state for the same program instead of returning the dead one.
TEST_F(ShaderStateTest, GetOrCreateForgetsAStateThatDied) {
    cc::GLProgram* p = cc::GLProgram::createWithByteArrays(kVertex, kFragment);
    p->retain();
    cc::GLProgramState* first = cc::GLProgramState::getOrCreateWithGLProgram(p);
    EXPECT_EQ(cc::GLProgramState::getOrCreateWithGLProgram(p), first);
    cc::PoolManager::getInstance()->getCurrentPool()->clear();  // the state dies
    cc::GLProgramState* second = cc::GLProgramState::getOrCreateWithGLProgram(p);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getGLProgram(), p);
    // The second state goes with this clear while p is still retained, then p is released.
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    p->release();
}

// Test: the engine's static _visitingCamera is what getVisitingCamera returns to scripts. Once the
// script's retain is released and the pool drained, the camera is destroyed and the static is
// cleared, so scripts see nil again.
TEST_F(ShaderStateTest, TheVisitingCameraIsTheOneScriptsGet) {
    EXPECT_TRUE(boolean("cc.Camera:getVisitingCamera() == nil"));
    ASSERT_EQ(run("cam = cc.Camera:createOrthographic(100, 100, -1, 1)\ncam:retain()"), "");
    auto* cam = global<cc::Camera>("cam");
    ASSERT_NE(cam, nullptr);
    cc::Camera::_visitingCamera = cam;
    EXPECT_TRUE(boolean("cc.Camera:getVisitingCamera() == cam"));
    // A camera that dies while it is visiting is no longer handed out.
    cam->release();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(cc::Camera::_visitingCamera, nullptr);
    EXPECT_TRUE(boolean("cc.Camera:getVisitingCamera() == nil"));
}

}  // namespace
