#include "2d/ClippingNode.h"

#include "base/Log.h"

namespace cc {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    _alphaThreshold = 1.f;
    _inverted = false;
    return true;
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        _stencil->stopAllActions();
        _stencil->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    for (Node* p = this; stencil && p; p = p->getParent()) {
        if (p == stencil) {
            log("ClippingNode::setStencil: refused, the stencil is this node or one of its ancestors");
            return;
        }
    }
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) {
            _stencil->onExitTransitionDidStart();
            _stencil->onExit();
        }
        _stencil->release();
    }
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        if (_transitionFinished) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::passToStencil(void (Node::*call)()) {
    if (!_stencil || _inStencil) return;
    _inStencil = true;
    (_stencil->*call)();
    _inStencil = false;
}

void ClippingNode::onEnter() {
    retain();
    Node::onEnter();
    passToStencil(&Node::onEnter);
    release();
}

void ClippingNode::onEnterTransitionDidFinish() {
    retain();
    Node::onEnterTransitionDidFinish();
    passToStencil(&Node::onEnterTransitionDidFinish);
    release();
}

void ClippingNode::onExitTransitionDidStart() {
    retain();
    passToStencil(&Node::onExitTransitionDidStart);
    Node::onExitTransitionDidStart();
    release();
}

void ClippingNode::onExit() {
    retain();
    passToStencil(&Node::onExit);
    Node::onExit();
    release();
}

void ClippingNode::visit() {
    if (!_visible) return;
    // The stencil is drawn into the stencil buffer before the content.
    passToStencil(&Node::visit);
    Node::visit();
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    auto* node = new ClippingRectangleNode();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    ClippingRectangleNode* node = create();
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

}  // namespace cc
