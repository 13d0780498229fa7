/*
 * Implements cameras, a stack of drawing passes that records which camera is drawing, and simple
 * light nodes. A camera's projection is fixed when it is initialised as perspective or
 * orthographic. Its view matrix is the inverse of its world transform, and lookAt adds an
 * orientation matrix after the node's own transform. beginPass and endPass keep a static list of
 * open passes, so the previous visiting camera is restored when a pass ends, even out of order.
 * s_running counts cameras that have entered and not exited. Lights normalise their directions
 * when set and turn them into world space on request.
 */
#include "2d/Camera.h"

#include <cmath>
#include <cstddef>

#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"

namespace cc {

// The camera whose pass is drawing now, or null outside any pass.
Camera* Camera::_visitingCamera = nullptr;
int Camera::s_running = 0;
// One entry per open pass: its key and the camera to put back when it ends.
std::vector<Camera::OpenPass> Camera::s_openPasses;

Camera::Camera() = default;

Camera::~Camera() {
    if (_visitingCamera == this) _visitingCamera = nullptr;
    // No pass may put back a camera that is gone.
    for (OpenPass& pass : s_openPasses)
        if (pass.previous == this) pass.previous = nullptr;
    // The count is undone only if onEnter counted this camera, so exiting and then being destroyed
    // subtracts once.
    if (_counted) --s_running;
}

void Camera::beginPass(const void* key, Camera* camera) {
    // The key only identifies the pass for endPass. It is compared and never dereferenced.
    s_openPasses.push_back(OpenPass{key, _visitingCamera});
    _visitingCamera = camera;
}

void Camera::endPass(const void* key) {
    // Searches from the newest pass. If passes A (previous X) and then B (previous A's camera) are
    // open and A ends first, B inherits X, so ending B restores X. Ending the newest pass restores
    // its camera at once. An unknown key does nothing.
    for (size_t i = s_openPasses.size(); i-- > 0;) {
        if (s_openPasses[i].key != key) continue;
        if (i + 1 == s_openPasses.size())
            _visitingCamera = s_openPasses[i].previous;
        else
            s_openPasses[i + 1].previous = s_openPasses[i].previous;
        s_openPasses.erase(s_openPasses.begin() + std::ptrdiff_t(i));
        return;
    }
}

void Camera::onEnter() {
    Node::onEnter();
    // Repeated onEnter calls count this camera once.
    if (!_counted) ++s_running;
    _counted = true;
}

void Camera::onExit() {
    if (_counted) --s_running;
    _counted = false;
    Node::onExit();
}

Camera* Camera::create() {
    auto* camera = new Camera();
    Size size = Services::getWinSize();
    bool ok;
    if (Services::getLoop()->isProjection2D()) {
        // A 2D projection maps the whole window, with depth from -1024 to 1024.
        ok = camera->initOrthographic(size.width, size.height, -1024.f, 1024.f);
    } else {
        float zeye = Services::getZEye();
        // A 60-degree view whose aspect is width over height (1 when the height is zero), with the
        // far plane just past the window plane. For example, 960 by 640 gives an aspect of 1.5.
        ok = camera->initPerspective(60.f, size.height > 0.f ? size.width / size.height : 1.f, 10.f,
                                     zeye + size.height / 2.f);
        if (ok) {
            // The eye sits over the window centre at the Z-eye distance and looks at the centre of
            // the z = 0 plane.
            camera->setPosition3D(Vec3(size.width / 2.f, size.height / 2.f, zeye));
            camera->lookAt(Vec3(size.width / 2.f, size.height / 2.f, 0.f), Vec3(0.f, 1.f, 0.f));
        }
    }
    if (!ok) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

Camera* Camera::createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    auto* camera = new Camera();
    if (!camera->initPerspective(fieldOfView, aspectRatio, nearPlane, farPlane)) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

Camera* Camera::createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    auto* camera = new Camera();
    if (!camera->initOrthographic(zoomX, zoomY, nearPlane, farPlane)) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

bool Camera::initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane) {
    // Refuses inputs that would divide by zero in the projection: a zero aspect, equal planes, a
    // non-finite field of view, or one whose half-angle tangent is zero, such as 0.
    if (aspectRatio == 0.f || nearPlane == farPlane || !std::isfinite(fieldOfView) ||
        std::tan(degreesToRadians(fieldOfView) / 2.f) == 0.f) {
        log("Camera::createPerspective: refused, fov %g, aspect %g, planes %g..%g", fieldOfView, aspectRatio, nearPlane,
            farPlane);
        return false;
    }
    _type = Type::PERSPECTIVE;
    _fieldOfView = fieldOfView;
    _aspectRatio = aspectRatio;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    Mat4::createPerspective(fieldOfView, aspectRatio, nearPlane, farPlane, &_projection);
    return true;
}

bool Camera::initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane) {
    if (zoomX == 0.f || zoomY == 0.f || nearPlane == farPlane) {
        log("Camera::createOrthographic: refused, zoom %g x %g, planes %g..%g", zoomX, zoomY, nearPlane, farPlane);
        return false;
    }
    _type = Type::ORTHOGRAPHIC;
    _zoom[0] = zoomX;
    _zoom[1] = zoomY;
    _nearPlane = nearPlane;
    _farPlane = farPlane;
    // The zoom values give the size of a volume whose corner sits at the origin, from 0 to zoomX
    // and 0 to zoomY.
    Mat4::createOrthographicOffCenter(0.f, zoomX, 0.f, zoomY, nearPlane, farPlane, &_projection);
    return true;
}

void Camera::lookAt(const Vec3& target, const Vec3& up) {
    // The camera's z axis points from the target back to the camera.
    Vec3 zaxis = getPosition3D() - target;
    Vec3 upv = up;
    if (zaxis.lengthSquared() == 0.f || upv.lengthSquared() == 0.f) {
        log("Camera::lookAt: refused, the target is the camera's position or up is zero");
        return;
    }
    zaxis.normalize();
    upv.normalize();
    Vec3 xaxis = upv.cross(zaxis);
    // Both vectors are unit length here, so this refuses an up vector within about a millionth of
    // a radian of the line of sight.
    if (xaxis.lengthSquared() < 1e-12f) {
        log("Camera::lookAt: refused, up lies along the line of sight");
        return;
    }
    xaxis.normalize();
    Vec3 yaxis = zaxis.cross(xaxis);
    yaxis.normalize();
    Mat4 r;  // identity; columns are the camera's axes
    r.m[0] = xaxis.x, r.m[1] = xaxis.y, r.m[2] = xaxis.z;
    r.m[4] = yaxis.x, r.m[5] = yaxis.y, r.m[6] = yaxis.z;
    r.m[8] = zaxis.x, r.m[9] = zaxis.y, r.m[10] = zaxis.z;
    // The orientation replaces the node's own rotation.
    setRotation3D(Vec3(0.f, 0.f, 0.f));
    _orientation = r;
    // The transform must be rebuilt, because getNodeToParentTransform folds in _orientation.
    markTransformDirty();
}

const Mat4& Camera::getNodeToParentTransform() const {
    const Mat4& own = Node::getNodeToParentTransform();
    // An identity orientation (lookAt never succeeded) returns the node's own matrix unchanged.
    if (_orientation.isIdentity()) return own;
    // The orientation turns the camera about its own origin (after scale and anchor).
    _withOrientation = own * _orientation;
    // The returned reference is a member that the next call overwrites.
    return _withOrientation;
}

Mat4 Camera::getPlacement() const {
    // Outside a camera's drawing every node keeps its plain transform.
    Camera* const drawing = _visitingCamera;
    _visitingCamera = nullptr;
    Mat4 world = getNodeToWorldTransform();
    // The visiting camera is put back so the pass still in progress is undisturbed.
    _visitingCamera = drawing;
    return world;
}

const Mat4& Camera::getViewMatrix() const {
    // Recomputed on every call from the current placement.
    _view = getPlacement().getInversed();
    return _view;
}

const Mat4& Camera::getViewProjectionMatrix() const {
    // The view is applied first, then the projection.
    _viewProjection = _projection * getViewMatrix();
    return _viewProjection;
}

// ---------------------------------------------------------------- lights

int BaseLight::s_live = 0;

AmbientLight* AmbientLight::create(const Color3B& color) {
    auto* light = new AmbientLight();
    light->setColor(color);
    light->autorelease();
    return light;
}

namespace {
bool normalised(const Vec3& in, Vec3* out, const char* where) {
    // On refusal out is left untouched, so the setters that call this keep their previous
    // direction.
    if (!std::isfinite(in.x) || !std::isfinite(in.y) || !std::isfinite(in.z) || in.lengthSquared() == 0.f) {
        log("%s: refused, zero or non-finite direction", where);
        return false;
    }
    *out = in.getNormalized();
    return true;
}

Vec3 worldDirection(const Node* node, const Vec3& direction) {
    Vec3 d;
    // A w of 0 ignores translation, so only rotation and scale reach the direction.
    node->getNodeToWorldTransform().transformVector(direction.x, direction.y, direction.z, 0.f, &d);
    if (d.lengthSquared() == 0.f) return d;  // a zero scale flattens it
    return d.getNormalized();
}
}  // namespace

DirectionLight* DirectionLight::create(const Vec3& direction, const Color3B& color) {
    auto* light = new DirectionLight();
    light->setDirection(direction);
    light->setColor(color);
    light->autorelease();
    return light;
}

void DirectionLight::setDirection(const Vec3& direction) {
    // The result is ignored: a refused direction leaves the old one in place.
    normalised(direction, &_direction, "DirectionLight::setDirection");
}
Vec3 DirectionLight::getDirectionInWorld() const { return worldDirection(this, _direction); }

PointLight* PointLight::create(const Vec3& position, const Color3B& color, float range) {
    auto* light = new PointLight();
    light->setPosition3D(position);
    light->setColor(color);
    // The range is stored as given, with no check.
    light->_range = range;
    light->autorelease();
    return light;
}

SpotLight* SpotLight::create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range) {
    auto* light = new SpotLight();
    light->setDirection(direction);
    light->setPosition3D(position);
    light->setColor(color);
    light->setInnerAngle(innerAngle);
    light->setOuterAngle(outerAngle);
    light->_range = range;
    light->autorelease();
    return light;
}

void SpotLight::setDirection(const Vec3& direction) { normalised(direction, &_direction, "SpotLight::setDirection"); }
Vec3 SpotLight::getDirectionInWorld() const { return worldDirection(this, _direction); }

void SpotLight::setInnerAngle(float angle) {
    _innerAngle = angle;
    // The cosine is cached. std::cos takes radians, so the angles are in radians.
    _cosInnerAngle = std::cos(angle);
}

void SpotLight::setOuterAngle(float angle) {
    _outerAngle = angle;
    _cosOuterAngle = std::cos(angle);
}

void Camera::unproject(const Size& viewport, const Vec3* src, Vec3* dst) const {
    if (!src || !dst || !(viewport.width > 0.f) || !(viewport.height > 0.f)) {
        log("Camera::unproject: refused, no points or an empty viewport");
        return;
    }
    // Screen y grows downward, so it is flipped. On a 960 by 640 viewport, the point (480, 320, 0)
    // becomes (0.5, 0.5, 0) and then the normalised device point (0, 0, -1).
    Vec4 screen(src->x / viewport.width, (viewport.height - src->y) / viewport.height, src->z, 1.f);
    screen.x = screen.x * 2.f - 1.f;
    screen.y = screen.y * 2.f - 1.f;
    screen.z = screen.z * 2.f - 1.f;
    getViewProjectionMatrix().getInversed().transformVector(screen, &screen);
    // A zero w leaves the point undivided.
    if (screen.w != 0.f) {
        screen.x /= screen.w;
        screen.y /= screen.w;
        screen.z /= screen.w;
    }
    *dst = Vec3(screen.x, screen.y, screen.z);
}

}  // namespace cc
