#include "2d/Scene.h"

#include <cstdio>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Renderer.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace cc {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() {
    delete _physicsWorld;
    _physicsWorld = nullptr;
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

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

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
    visit(renderer, Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW), 0);
    if (!Director::getInstance()->isVisitingScene()) renderer->render();
}

}  // namespace cc
