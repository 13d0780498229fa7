// The 3D camera and the four light kinds. Without a GL context nothing is lit
// or projected on screen: cameras keep their projection and orientation and
// give their matrices, lights keep their colour, intensity, flag and geometry.
#pragma once
#include <vector>

#include "2d/Node.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

namespace cc {

enum class CameraFlag {
    DEFAULT = 1,
    USER1 = 1 << 1,
    USER2 = 1 << 2,
    USER3 = 1 << 3,
    USER4 = 1 << 4,
    USER5 = 1 << 5,
    USER6 = 1 << 6,
    USER7 = 1 << 7,
    USER8 = 1 << 8,
};

class Camera : public Node {
public:
    enum class Type { PERSPECTIVE = 1, ORTHOGRAPHIC = 2 };

    // The director's default camera: a perspective view of the win size from
    // the eye distance (3D projection), or an orthographic one (2D projection).
    static Camera* create();
    // Field of view in degrees; a zero aspect ratio or equal planes are refused (null).
    static Camera* createPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    // The view spans (0, 0) to (zoomX, zoomY); zero zooms or equal planes are refused (null).
    static Camera* createOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    // The camera the engine is drawing through: set by a scene's draw for
    // each camera's pass (while the pass is visited and while its commands
    // run); null outside a draw.
    static Camera* _visitingCamera;
    static const Camera* getVisitingCamera() { return _visitingCamera; }
    // A pass through a camera, named by a key of the caller's: from its
    // begin to its end the camera is the visiting one; its end puts back the
    // camera that was visiting at its begin, or none if that camera is gone.
    // Passes nest. A pass that is ended while passes begun inside it are
    // still open (its owner goes away mid-draw) hands what it would put back
    // to the innermost of them. Ending a pass that is not open does nothing.
    static void beginPass(const void* key, Camera* camera);
    static void endPass(const void* key);
    // Cameras in a running scene: a scene looks for cameras in its tree only while there are any.
    static int getRunningCount() { return s_running; }
    void onEnter() override;
    void onExit() override;

    Type getType() const { return _type; }
    CameraFlag getCameraFlag() const { return static_cast<CameraFlag>(_cameraFlag); }
    // Kept as an unsigned 16-bit value.
    void setCameraFlag(CameraFlag flag) { _cameraFlag = static_cast<unsigned short>(flag); }

    // Turns the camera (in its parent's space) so that it looks from its
    // position at the target with the given up direction. A target at the
    // position, or an up direction along the line of sight, is refused.
    virtual void lookAt(const Vec3& target, const Vec3& up = Vec3(0.f, 1.f, 0.f));

    const Mat4& getProjectionMatrix() const { return _projection; }
    // Where the camera is: its world transform through the plain transforms
    // of the nodes above it (a billboard above it does not turn for it).
    Mat4 getPlacement() const;
    // The inverse of the camera's placement.
    const Mat4& getViewMatrix() const;
    // Projection times view.
    const Mat4& getViewProjectionMatrix() const;
    // The world point under a screen point (x, y in pixels from the top left
    // of the viewport, z the depth from 0 at the near plane to 1 at the far
    // one). Refused, dst untouched, for null points or an empty viewport.
    void unproject(const Size& viewport, const Vec3* src, Vec3* dst) const;

    float getFOV() const { return _fieldOfView; }
    float getAspectRatio() const { return _aspectRatio; }
    float getNearPlane() const { return _nearPlane; }
    float getFarPlane() const { return _farPlane; }

    const Mat4& getNodeToParentTransform() const override;

protected:
    Camera();
    ~Camera() override;
    bool initPerspective(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
    bool initOrthographic(float zoomX, float zoomY, float nearPlane, float farPlane);

    Type _type = Type::PERSPECTIVE;
    unsigned short _cameraFlag = 1;
    float _fieldOfView = 60.f, _aspectRatio = 1.f, _nearPlane = 1.f, _farPlane = 1000.f;
    float _zoom[2] = {0.f, 0.f};
    Mat4 _projection;
    // The orientation set by lookAt, applied after the node's own transform.
    Mat4 _orientation;
    mutable Mat4 _view, _viewProjection, _withOrientation;
    bool _counted = false;
    static int s_running;
    struct OpenPass {
        const void* key;
        Camera* previous;  // null once that camera is gone
    };
    static std::vector<OpenPass> s_openPasses;
};

class BaseLight : public Node {
public:
    enum class LightType { DIRECTIONAL = 0, POINT = 1, SPOT = 2, AMBIENT = 3 };
    enum class LightFlag {
        LIGHT0 = 1,
        LIGHT1 = 1 << 1,
        LIGHT2 = 1 << 2,
        LIGHT3 = 1 << 3,
        LIGHT4 = 1 << 4,
        LIGHT5 = 1 << 5,
        LIGHT6 = 1 << 6,
        LIGHT7 = 1 << 7,
        LIGHT8 = 1 << 8,
        LIGHT9 = 1 << 9,
        LIGHT10 = 1 << 10,
        LIGHT11 = 1 << 11,
        LIGHT12 = 1 << 12,
        LIGHT13 = 1 << 13,
        LIGHT14 = 1 << 14,
        LIGHT15 = 1 << 15,
    };

    virtual LightType getLightType() const = 0;
    // Lights alive: a scene looks for lights in its tree only while there are any.
    static int getLiveCount() { return s_live; }
    float getIntensity() const { return _intensity; }
    void setIntensity(float intensity) { _intensity = intensity; }
    LightFlag getLightFlag() const { return _lightFlag; }
    void setLightFlag(LightFlag flag) { _lightFlag = flag; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }

protected:
    BaseLight() { ++s_live; }
    ~BaseLight() override { --s_live; }

    float _intensity = 1.f;
    LightFlag _lightFlag = LightFlag::LIGHT0;
    bool _enabled = true;
    static int s_live;
};

// What a draw needs of one light, in the space the scene's nodes are drawn
// in: found by a scene at each visit (Scene::getLights).
struct LightSource {
    BaseLight::LightType type = BaseLight::LightType::AMBIENT;
    unsigned int flag = 0;
    bool enabled = false;
    Vec3 color;  // red, green, blue from 0 to 1, times the intensity
    Vec3 position;
    Vec3 direction;  // normalised: where the light goes
    float range = 0.f;
    float cosInner = 1.f, cosOuter = 1.f;
};

class AmbientLight : public BaseLight {
public:
    static AmbientLight* create(const Color3B& color);
    LightType getLightType() const override { return LightType::AMBIENT; }

protected:
    AmbientLight() = default;
    ~AmbientLight() override = default;
};

// A direction kept normalised; a zero direction is refused. The direction in
// world space follows the node's own rotation and its parents'.
class DirectionLight : public BaseLight {
public:
    static DirectionLight* create(const Vec3& direction, const Color3B& color);
    LightType getLightType() const override { return LightType::DIRECTIONAL; }
    void setDirection(const Vec3& direction);
    Vec3 getDirection() const { return _direction; }
    Vec3 getDirectionInWorld() const;

protected:
    DirectionLight() = default;
    ~DirectionLight() override = default;
    Vec3 _direction{0.f, 0.f, -1.f};
};

class PointLight : public BaseLight {
public:
    static PointLight* create(const Vec3& position, const Color3B& color, float range);
    LightType getLightType() const override { return LightType::POINT; }
    float getRange() const { return _range; }
    void setRange(float range) { _range = range; }

protected:
    PointLight() = default;
    ~PointLight() override = default;
    float _range = 0.f;
};

// Angles in radians; the cosines follow each angle.
class SpotLight : public BaseLight {
public:
    static SpotLight* create(const Vec3& direction, const Vec3& position, const Color3B& color, float innerAngle,
                             float outerAngle, float range);
    LightType getLightType() const override { return LightType::SPOT; }
    void setDirection(const Vec3& direction);
    Vec3 getDirection() const { return _direction; }
    Vec3 getDirectionInWorld() const;
    void setRange(float range) { _range = range; }
    float getRange() const { return _range; }
    void setInnerAngle(float angle);
    float getInnerAngle() const { return _innerAngle; }
    float getCosInnerAngle() const { return _cosInnerAngle; }
    void setOuterAngle(float angle);
    float getOuterAngle() const { return _outerAngle; }
    float getCosOuterAngle() const { return _cosOuterAngle; }

protected:
    SpotLight() = default;
    ~SpotLight() override = default;
    Vec3 _direction{0.f, 0.f, -1.f};
    float _range = 0.f;
    float _innerAngle = 0.f, _cosInnerAngle = 1.f;
    float _outerAngle = 0.f, _cosOuterAngle = 1.f;
};

}  // namespace cc
