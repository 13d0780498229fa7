#include "2d/Scene.h"

#include <cstdio>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Renderer.h"

namespace cc {

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scene::~Scene() = default;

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

Scene* Scene::createWithPhysics() { return create(); }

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
