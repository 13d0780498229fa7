// The 3D drawing tests' frames: scenes drawn by the director in a headless
// GL context with a black clear colour.
#pragma once
#include "2d/Scene.h"
#include "director/Director.h"
#include "renderer/GLContext.h"

namespace director_frames {

// A square frame of side points (and pixels).
inline bool start(int side) {
    if (!cc::GLContext::createHeadless(side, side)) return false;
    cc::Director* director = cc::Director::getInstance();
    director->setWinSize(cc::Size(float(side), float(side)));
    director->setClearColor(cc::Color4F(0, 0, 0, 1));
    return true;
}

// Runs the scene, the first time, or puts it in place of the running one;
// then draws it twice (the first frame switches scenes).
inline void show(cc::Scene* scene, bool* first) {
    cc::Director* director = cc::Director::getInstance();
    if (*first)
        director->runWithScene(scene);
    else
        director->replaceScene(scene);
    *first = false;
    director->drawScene();
    director->drawScene();
}

}  // namespace director_frames
