// Module "cc": the camera and the four light kinds.
#include "2d/Camera.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "script_runtime/binding/ValueTypes.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

namespace {
// lookAt takes both vectors: the up direction has no script default.
void lookAt2(cc::Camera* camera, const cc::Vec3& target, const cc::Vec3& up) { camera->lookAt(target, up); }
}  // namespace

// ---------------------------------------------------------------- cc.BaseLight

CC_BINDING(cc::BaseLight, BaseLight, getIntensity, Member, F<&cc::BaseLight::getIntensity>)
CC_BINDING(cc::BaseLight, BaseLight, getLightFlag, Member, F<&cc::BaseLight::getLightFlag>)
CC_BINDING(cc::BaseLight, BaseLight, getLightType, Member, F<&cc::BaseLight::getLightType>)
CC_BINDING(cc::BaseLight, BaseLight, isEnabled, Member, F<&cc::BaseLight::isEnabled>)
CC_BINDING(cc::BaseLight, BaseLight, setEnabled, Member, F<&cc::BaseLight::setEnabled>)
CC_BINDING(cc::BaseLight, BaseLight, setIntensity, Member, F<&cc::BaseLight::setIntensity>)
CC_BINDING(cc::BaseLight, BaseLight, setLightFlag, Member, F<&cc::BaseLight::setLightFlag>)

int lua_cc_BaseLight_register(lua_State* L) {
    // BaseLight names "cc.Node" as its base, and each of the four light kinds below names
    // "cc.BaseLight". The seven shared entries (intensity, light flag, light type and the enabled
    // state) are therefore listed only here, and a method meant for every light belongs in this
    // list rather than in each kind's. getLightType is the one getter here with no setter entry.
    return binding::register_class<cc::BaseLight>(
        L, "BaseLight", "cc.Node",
        {CC_LINE(BaseLight, getIntensity), CC_LINE(BaseLight, getLightFlag), CC_LINE(BaseLight, getLightType),
         CC_LINE(BaseLight, isEnabled), CC_LINE(BaseLight, setEnabled), CC_LINE(BaseLight, setIntensity),
         CC_LINE(BaseLight, setLightFlag)});
}

// ---------------------------------------------------------------- cc.SpotLight

CC_BINDING(cc::SpotLight, SpotLight, create, Static, F<&cc::SpotLight::create>)
CC_BINDING(cc::SpotLight, SpotLight, getCosInnerAngle, Member, F<&cc::SpotLight::getCosInnerAngle>)
CC_BINDING(cc::SpotLight, SpotLight, getCosOuterAngle, Member, F<&cc::SpotLight::getCosOuterAngle>)
CC_BINDING(cc::SpotLight, SpotLight, getDirection, Member, F<&cc::SpotLight::getDirection>)
CC_BINDING(cc::SpotLight, SpotLight, getDirectionInWorld, Member, F<&cc::SpotLight::getDirectionInWorld>)
CC_BINDING(cc::SpotLight, SpotLight, getInnerAngle, Member, F<&cc::SpotLight::getInnerAngle>)
CC_BINDING(cc::SpotLight, SpotLight, getOuterAngle, Member, F<&cc::SpotLight::getOuterAngle>)
CC_BINDING(cc::SpotLight, SpotLight, getRange, Member, F<&cc::SpotLight::getRange>)
CC_BINDING(cc::SpotLight, SpotLight, setDirection, Member, F<&cc::SpotLight::setDirection>)
CC_BINDING(cc::SpotLight, SpotLight, setInnerAngle, Member, F<&cc::SpotLight::setInnerAngle>)
CC_BINDING(cc::SpotLight, SpotLight, setOuterAngle, Member, F<&cc::SpotLight::setOuterAngle>)
CC_BINDING(cc::SpotLight, SpotLight, setRange, Member, F<&cc::SpotLight::setRange>)

int lua_cc_SpotLight_register(lua_State* L) {
    // SpotLight lists twelve entries. They are create, the direction getter and setter plus the
    // world-space direction getter, the inner and outer angles, the range, and the two cosine
    // getters, which have no setter entries. Its base name is "cc.BaseLight", so none of the
    // shared light entries are repeated here.
    return binding::register_class<cc::SpotLight>(
        L, "SpotLight", "cc.BaseLight",
        {CC_LINE(SpotLight, create), CC_LINE(SpotLight, getCosInnerAngle), CC_LINE(SpotLight, getCosOuterAngle),
         CC_LINE(SpotLight, getDirection), CC_LINE(SpotLight, getDirectionInWorld),
         CC_LINE(SpotLight, getInnerAngle), CC_LINE(SpotLight, getOuterAngle), CC_LINE(SpotLight, getRange),
         CC_LINE(SpotLight, setDirection), CC_LINE(SpotLight, setInnerAngle), CC_LINE(SpotLight, setOuterAngle),
         CC_LINE(SpotLight, setRange)});
}

// ---------------------------------------------------------------- cc.DirectionLight

CC_BINDING(cc::DirectionLight, DirectionLight, create, Static, F<&cc::DirectionLight::create>)
CC_BINDING(cc::DirectionLight, DirectionLight, getDirection, Member, F<&cc::DirectionLight::getDirection>)
CC_BINDING(cc::DirectionLight, DirectionLight, getDirectionInWorld, Member,
           F<&cc::DirectionLight::getDirectionInWorld>)
CC_BINDING(cc::DirectionLight, DirectionLight, setDirection, Member, F<&cc::DirectionLight::setDirection>)

int lua_cc_DirectionLight_register(lua_State* L) {
    // DirectionLight lists only create and its direction entries; unlike SpotLight and PointLight
    // it has no range entries. getDirectionInWorld has no matching setter, so setDirection is the
    // only entry here that changes the direction.
    return binding::register_class<cc::DirectionLight>(
        L, "DirectionLight", "cc.BaseLight",
        {CC_LINE(DirectionLight, create), CC_LINE(DirectionLight, getDirection),
         CC_LINE(DirectionLight, getDirectionInWorld), CC_LINE(DirectionLight, setDirection)});
}

// ---------------------------------------------------------------- cc.Camera

CC_BINDING(cc::Camera, Camera, create, Static, F<&cc::Camera::create>)
CC_BINDING(cc::Camera, Camera, createOrthographic, Static, F<&cc::Camera::createOrthographic>)
CC_BINDING(cc::Camera, Camera, createPerspective, Static, F<&cc::Camera::createPerspective>)
CC_BINDING(cc::Camera, Camera, getCameraFlag, Member, F<&cc::Camera::getCameraFlag>)
CC_BINDING(cc::Camera, Camera, getProjectionMatrix, Member, F<&cc::Camera::getProjectionMatrix>)
CC_BINDING(cc::Camera, Camera, getType, Member, F<&cc::Camera::getType>)
CC_BINDING(cc::Camera, Camera, getViewMatrix, Member, F<&cc::Camera::getViewMatrix>)
CC_BINDING(cc::Camera, Camera, getViewProjectionMatrix, Member, F<&cc::Camera::getViewProjectionMatrix>)
CC_BINDING(cc::Camera, Camera, getVisitingCamera, Static, F<&cc::Camera::getVisitingCamera>)
CC_BINDING(cc::Camera, Camera, lookAt, Member, F<&lookAt2>)
CC_BINDING(cc::Camera, Camera, setCameraFlag, Member, F<&cc::Camera::setCameraFlag>)

int lua_cc_Camera_register(lua_State* L) {
    // Eleven entries: create, createOrthographic, createPerspective and getVisitingCamera use the
    // Static kind, and the other seven use Member. lookAt is bound to lookAt2 rather than to
    // Camera::lookAt, so its single form takes both the target and the up vector from Lua, and no
    // default for the up vector is applied on the script side.
    return binding::register_class<cc::Camera>(
        L, "Camera", "cc.Node",
        {CC_LINE(Camera, create), CC_LINE(Camera, createOrthographic), CC_LINE(Camera, createPerspective),
         CC_LINE(Camera, getCameraFlag), CC_LINE(Camera, getProjectionMatrix), CC_LINE(Camera, getType),
         CC_LINE(Camera, getViewMatrix), CC_LINE(Camera, getViewProjectionMatrix),
         CC_LINE(Camera, getVisitingCamera), CC_LINE(Camera, lookAt), CC_LINE(Camera, setCameraFlag)});
}

// ---------------------------------------------------------------- cc.PointLight

CC_BINDING(cc::PointLight, PointLight, create, Static, F<&cc::PointLight::create>)
CC_BINDING(cc::PointLight, PointLight, getRange, Member, F<&cc::PointLight::getRange>)
CC_BINDING(cc::PointLight, PointLight, setRange, Member, F<&cc::PointLight::setRange>)

int lua_cc_PointLight_register(lua_State* L) {
    // PointLight adds only the range getter and setter and its create; every other light method
    // comes from the entries given under "cc.BaseLight".
    return binding::register_class<cc::PointLight>(
        L, "PointLight", "cc.BaseLight",
        {CC_LINE(PointLight, create), CC_LINE(PointLight, getRange), CC_LINE(PointLight, setRange)});
}

// ---------------------------------------------------------------- cc.AmbientLight

CC_BINDING(cc::AmbientLight, AmbientLight, create, Static, F<&cc::AmbientLight::create>)

int lua_cc_AmbientLight_register(lua_State* L) {
    // AmbientLight lists create and no other entry of its own; its base name is "cc.BaseLight",
    // like the other three light kinds.
    return binding::register_class<cc::AmbientLight>(L, "AmbientLight", "cc.BaseLight",
                                                     {CC_LINE(AmbientLight, create)});
}
