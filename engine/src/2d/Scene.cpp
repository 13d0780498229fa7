#include "2d/Scene.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "2d/Camera.h"
#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "renderer/GLContext.h"
#include "renderer/MatrixStacks.h"
#include "renderer/Renderer.h"

namespace cc {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The commands that frame one camera's pass: a group holding the pass's
// commands, entered by setting the camera's projection (and clearing depth
// after the first pass) and left by restoring the projection. The pass holds
// its camera until it is next used or goes; one that goes between its begin
// and its end (a draw handler removed the scene) is ended then.
struct Scene::CameraPass {
    GroupCommand group;
    CustomCommand begin, end;
    Camera* camera = nullptr;
    bool open = false;  // begun and not yet ended
    bool queued() const { return group.isQueued() || begin.isQueued() || end.isQueued(); }
    void setCamera(Camera* c) {
        c->retain();
        if (camera) camera->release();
        camera = c;
    }
    CameraPass() = default;
    CameraPass(const CameraPass&) = delete;
    CameraPass& operator=(const CameraPass&) = delete;
    ~CameraPass() {
        if (open) {
            MatrixStacks::pop(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            Camera::endPass(this);
        }
        if (camera) camera->release();
    }
};

namespace {

// The camera visiting while a scene's tree is visited for it.
struct VisitingAs {
    explicit VisitingAs(Camera* camera) { Camera::beginPass(this, camera); }
    ~VisitingAs() { Camera::endPass(this); }
    VisitingAs(const VisitingAs&) = delete;
    VisitingAs& operator=(const VisitingAs&) = delete;
};

}  // namespace

Scene::~Scene() {
    delete _physicsWorld;
    _physicsWorld = nullptr;
    for (Camera* camera : _drawnCameras) camera->release();
    if (_defaultCamera) _defaultCamera->release();
}

Camera* Scene::getDefaultCamera() {
    if (!_defaultCamera) {
        _defaultCamera = Camera::create();
        if (_defaultCamera) _defaultCamera->retain();
    }
    return _defaultCamera;
}

std::vector<Camera*> Scene::getCameras() const { return _drawnCameras; }

namespace {

// The visible cameras below the node in child order, not inside nested scenes.
void collectCameras(Node* node, std::vector<Camera*>* out) {
    for (Node* child : node->getChildren()) {
        if (dynamic_cast<Scene*>(child)) continue;
        if (auto* camera = dynamic_cast<Camera*>(child))
            if (camera->isVisible()) out->push_back(camera);
        collectCameras(child, out);
    }
}

// The lights below the node in child order, not inside nested scenes; space
// is the node's transform into the space the scene's nodes are drawn in.
void collectLights(Node* node, const Mat4& space, std::vector<LightSource>* out) {
    for (Node* child : node->getChildren()) {
        if (dynamic_cast<Scene*>(child)) continue;
        const Mat4 childSpace = space * child->getNodeToParentTransform();
        if (auto* light = dynamic_cast<BaseLight*>(child)) {
            LightSource source;
            source.type = light->getLightType();
            source.flag = unsigned(light->getLightFlag());
            source.enabled = light->isEnabled();
            const Color3B& c = light->getColor();
            const float scale = light->getIntensity() / 255.f;
            source.color = Vec3(c.r * scale, c.g * scale, c.b * scale);
            source.position = Vec3(childSpace.m[12], childSpace.m[13], childSpace.m[14]);
            if (auto* point = dynamic_cast<PointLight*>(light)) source.range = point->getRange();
            Vec3 direction;
            if (auto* d = dynamic_cast<DirectionLight*>(light)) direction = d->getDirection();
            if (auto* spot = dynamic_cast<SpotLight*>(light)) {
                direction = spot->getDirection();
                source.range = spot->getRange();
                source.cosInner = spot->getCosInnerAngle();
                source.cosOuter = spot->getCosOuterAngle();
            }
            if (direction.lengthSquared() > 0.f) {
                childSpace.transformVector(direction.x, direction.y, direction.z, 0.f, &source.direction);
                // A zero scale flattens the direction: such a light lights nothing.
                if (source.direction.lengthSquared() > 0.f)
                    source.direction.normalize();
                else
                    source.enabled = false;
            }
            out->push_back(source);
        }
        collectLights(child, childSpace, out);
    }
}

}  // namespace

void Scene::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    std::vector<Camera*> cameras;
    if (Camera* first = getDefaultCamera()) cameras.push_back(first);
    if (Camera::getRunningCount() > 0) {
        std::vector<Camera*> found;
        collectCameras(this, &found);
        std::stable_sort(found.begin(), found.end(), [](const Camera* a, const Camera* b) {
            return unsigned(a->getCameraFlag()) < unsigned(b->getCameraFlag());
        });
        cameras.insert(cameras.end(), found.begin(), found.end());
    }
    _lights.clear();
    if (BaseLight::getLiveCount() > 0) collectLights(this, parentTransform * getNodeToParentTransform(), &_lights);
    for (Camera* camera : cameras) camera->retain();
    for (Camera* camera : _drawnCameras) camera->release();
    _drawnCameras = cameras;

    if (cameras.size() == 1) {
        // The default camera alone: the director's projection as it is.
        VisitingAs visiting(cameras[0]);
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera* camera = cameras[i];
        CameraPass* pass = nullptr;
        for (auto& p : _passes)
            if (!p->queued()) {
                pass = p.get();
                break;
            }
        if (!pass) {
            _passes.emplace_back(new CameraPass());
            pass = _passes.back().get();
        }
        const bool own = camera != _defaultCamera;
        const bool clearDepth = i > 0;
        const Mat4 viewProjection = own ? camera->getViewProjectionMatrix() : Mat4::IDENTITY;
        pass->group.init(_globalZOrder);
        renderer->addCommand(&pass->group);
        renderer->pushGroup(pass->group.getRenderQueueID());
        pass->begin.init(_globalZOrder);
        pass->setCamera(camera);
        pass->begin.func = [pass, own, clearDepth, viewProjection] {
            pass->open = true;
            Camera::beginPass(pass, pass->camera);
            if (clearDepth && GLContext::available()) {
                GLContext::noteDepthStencilWrite();
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            MatrixStacks::push(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            if (own) MatrixStacks::load(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, viewProjection);
        };
        renderer->addCommand(&pass->begin);
        {
            VisitingAs visiting(camera);
            // A camera of its own draws with its view projection: cull by it.
            if (own) {
                const Mat4 cull = viewProjection;
                renderer->pushCullMatrix(&cull);
            }
            Node::visit(renderer, parentTransform, parentFlags);
            if (own) renderer->popCullMatrix();
        }
        pass->end.init(_globalZOrder);
        // The end puts back the camera visiting when the pass began at render
        // time, not the one visiting at this visit: that one may be gone then.
        pass->end.func = [pass] {
            MatrixStacks::pop(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            Camera::endPass(pass);
            pass->open = false;
        };
        renderer->addCommand(&pass->end);
        renderer->popGroup();
    }
}

Scene* Scene::create() {
    auto* s = new Scene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scene* Scene::createWithSize(const Size& size) {
    auto* s = new Scene();
    if (s->initWithSize(size)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    auto* s = new Scene();
    if (s->initWithPhysics()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    _physicsWorld = PhysicsWorld::construct(*this);
    scheduleUpdate();
    return true;
}

void Scene::update(float delta) {
    Node::update(delta);
    if (_physicsWorld) _physicsWorld->update(delta);
}

void Scene::addChildToPhysicsWorld(Node* child) {
    if (!_physicsWorld || !child) return;
    if (PhysicsBody* body = child->getPhysicsBody()) _physicsWorld->addBody(body);
    for (Node* c : child->getChildren()) addChildToPhysicsWorld(c);
}

bool Scene::init() { return initWithSize(Services::getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    return true;
}

std::string Scene::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<Scene | tag = %d>", _tag);
    return buf;
}

void Scene::render(Renderer* renderer) {
    if (!renderer) {
        log("Scene::render: refused, null renderer");
        return;
    }
    visit(renderer, MatrixStacks::get(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
    if (!Services::getLoop()->isVisitingScene()) renderer->render();
}

}  // namespace cc
