// Module "cc": the camera and the four light kinds.
#include "2d/Camera.h"

#include "binding_templates/ValueTypes.h"

#include "bindings/cc/lua_cc_module.h"

namespace {
// lookAt takes both vectors: the up direction has no script default.
void lookAt2(cc::Camera* camera, const cc::Vec3& target, const cc::Vec3& up) { camera->lookAt(target, up); }
}  // namespace

// ---------------------------------------------------------------- cc.BaseLight

BIND(BaseLight, getIntensity, Member, F<&cc::BaseLight::getIntensity>)
BIND(BaseLight, getLightFlag, Member, F<&cc::BaseLight::getLightFlag>)
BIND(BaseLight, getLightType, Member, F<&cc::BaseLight::getLightType>)
BIND(BaseLight, isEnabled, Member, F<&cc::BaseLight::isEnabled>)
BIND(BaseLight, setEnabled, Member, F<&cc::BaseLight::setEnabled>)
BIND(BaseLight, setIntensity, Member, F<&cc::BaseLight::setIntensity>)
BIND(BaseLight, setLightFlag, Member, F<&cc::BaseLight::setLightFlag>)

// ---------------------------------------------------------------- cc.SpotLight

BIND(SpotLight, create, Static, F<&cc::SpotLight::create>)
BIND(SpotLight, getCosInnerAngle, Member, F<&cc::SpotLight::getCosInnerAngle>)
BIND(SpotLight, getCosOuterAngle, Member, F<&cc::SpotLight::getCosOuterAngle>)
BIND(SpotLight, getDirection, Member, F<&cc::SpotLight::getDirection>)
BIND(SpotLight, getDirectionInWorld, Member, F<&cc::SpotLight::getDirectionInWorld>)
BIND(SpotLight, getInnerAngle, Member, F<&cc::SpotLight::getInnerAngle>)
BIND(SpotLight, getOuterAngle, Member, F<&cc::SpotLight::getOuterAngle>)
BIND(SpotLight, getRange, Member, F<&cc::SpotLight::getRange>)
BIND(SpotLight, setDirection, Member, F<&cc::SpotLight::setDirection>)
BIND(SpotLight, setInnerAngle, Member, F<&cc::SpotLight::setInnerAngle>)
BIND(SpotLight, setOuterAngle, Member, F<&cc::SpotLight::setOuterAngle>)
BIND(SpotLight, setRange, Member, F<&cc::SpotLight::setRange>)

// ---------------------------------------------------------------- cc.DirectionLight

BIND(DirectionLight, create, Static, F<&cc::DirectionLight::create>)
BIND(DirectionLight, getDirection, Member, F<&cc::DirectionLight::getDirection>)
BIND(DirectionLight, getDirectionInWorld, Member, F<&cc::DirectionLight::getDirectionInWorld>)
BIND(DirectionLight, setDirection, Member, F<&cc::DirectionLight::setDirection>)

// ---------------------------------------------------------------- cc.Camera

BIND(Camera, create, Static, F<&cc::Camera::create>)
BIND(Camera, createOrthographic, Static, F<&cc::Camera::createOrthographic>)
BIND(Camera, createPerspective, Static, F<&cc::Camera::createPerspective>)
BIND(Camera, getCameraFlag, Member, F<&cc::Camera::getCameraFlag>)
BIND(Camera, getProjectionMatrix, Member, F<&cc::Camera::getProjectionMatrix>)
BIND(Camera, getType, Member, F<&cc::Camera::getType>)
BIND(Camera, getViewMatrix, Member, F<&cc::Camera::getViewMatrix>)
BIND(Camera, getViewProjectionMatrix, Member, F<&cc::Camera::getViewProjectionMatrix>)
BIND(Camera, getVisitingCamera, Static, F<&cc::Camera::getVisitingCamera>)
BIND(Camera, lookAt, Member, F<&lookAt2>)
BIND(Camera, setCameraFlag, Member, F<&cc::Camera::setCameraFlag>)

// ---------------------------------------------------------------- cc.PointLight

BIND(PointLight, create, Static, F<&cc::PointLight::create>)
BIND(PointLight, getRange, Member, F<&cc::PointLight::getRange>)
BIND(PointLight, setRange, Member, F<&cc::PointLight::setRange>)

// ---------------------------------------------------------------- cc.AmbientLight

BIND(AmbientLight, create, Static, F<&cc::AmbientLight::create>)
