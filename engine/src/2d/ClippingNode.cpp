/*
 * Implements a node that clips its children to the shape of a separate stencil node, and a node
 * that clips its children to a rectangle with a scissor. ClippingNode retains its stencil outside
 * the child list, so it passes lifecycle calls and camera masks to the stencil itself, and
 * _inStencil stops a call that comes back round through the stencil. Each visit queues one group
 * of commands: begin the clip, draw the stencil, switch to content, draw the children, end the
 * clip. ClippingRectangleNode queues scissor begin and end commands around its children, using the
 * world transform found at visit time.
 */
#include "2d/ClippingNode.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "2d/RenderTexture.h"
#include "2d/Transition.h"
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
    // A stencil that is this node or one of its ancestors would make the stencil visit lead back
    // into itself.
    if (stencil && isSelfOrAncestor(stencil)) {
        log("ClippingNode::setStencil: refused, the stencil is this node or one of its ancestors");
        return;
    }
    if (stencil && TransitionScene::wouldEnclose(this, stencil)) {
        log("ClippingNode::setStencil: refused, a transition would hold its own incoming or outgoing scene");
        return;
    }
    if (stencil) stencil->retain();
    if (_stencil) {
        // While running, the old stencil gets its exit calls before release, and the new one gets
        // its enter calls. The transition-finished call is sent only if this node has already had
        // it.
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

void ClippingNode::setCameraMask(unsigned short mask, bool applyChildren) {
    Node::setCameraMask(mask, applyChildren);
    // The stencil takes the mask with the children: it is drawn by the same cameras.
    if (!applyChildren || !_stencil || _inStencil) return;
    // The flag stops the recursion if the stencil's tree reaches this node again.
    _inStencil = true;
    _stencil->setCameraMask(mask, true);
    _inStencil = false;
}

void ClippingNode::passToStencil(void (Node::*call)()) {
    if (!_stencil || _inStencil) return;
    _inStencil = true;
    (_stencil->*call)();
    _inStencil = false;
}

void ClippingNode::onEnter() {
    // The retain keeps this node alive while the callbacks run, even if one of them removes it.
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
    // Exit runs in the reverse order of enter: the stencil first, then this node.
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

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer) {
        // With no renderer, the base visit handles the call unchanged.
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_visible) return;
    if (!_stencil || _inStencil) {
        // Nothing to clip to: the content draws unclipped (an inverted node with
        // no stencil shows everything as well).
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    retain();
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // Each camera's pass clips with commands of its own; the stencil and the
    // content draw by their own masks.
    Pass& pass = _passes.take();
    pass.group.init(_globalZOrder);
    renderer->addCommand(&pass.group);
    renderer->pushGroup(pass.group.getRenderQueueID());
    pass.beforeVisit.init(_globalZOrder);
    // The lambdas run later when the renderer executes the queue, using this node's clip state.
    pass.beforeVisit.func = [this] { onBeforeVisit(); };
    renderer->addCommand(&pass.beforeVisit);
    // The stencil is drawn into the stencil buffer before the content.
    _inStencil = true;
    _stencil->visit(renderer, transform, parentFlags);
    _inStencil = false;
    pass.afterDrawStencil.init(_globalZOrder);
    pass.afterDrawStencil.func = [this] { onAfterDrawStencil(); };
    renderer->addCommand(&pass.afterDrawStencil);
    Node::visit(renderer, parentTransform, parentFlags);
    pass.afterVisit.init(_globalZOrder);
    pass.afterVisit.func = [this] { onAfterVisit(); };
    renderer->addCommand(&pass.afterVisit);
    renderer->popGroup();
    release();
}

void ClippingNode::onBeforeVisit() {
    // Tells a render texture being drawn into that a stencil clip is used in it.
    if (RenderTexture* target = RenderTexture::drawingInto()) target->noteStencilClip();
    _stencilClip.begin(_inverted, _alphaThreshold);
}

void ClippingNode::onAfterDrawStencil() { _stencilClip.afterShape(); }

void ClippingNode::onAfterVisit() { _stencilClip.end(); }

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer || !_visible || !_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    _worldTransform = parentTransform * getNodeToParentTransform();
    _beforeVisitCommand.init(_globalZOrder);
    // The world transform is captured at visit time and read when the command runs.
    _beforeVisitCommand.func = [this] { _scissor.begin(_worldTransform, _clippingRegion); };
    Renderer::getInstance()->addCommand(&_beforeVisitCommand);
    Node::visit(renderer, parentTransform, parentFlags);
    _afterVisitCommand.init(_globalZOrder);
    _afterVisitCommand.func = [this] { _scissor.end(); };
    Renderer::getInstance()->addCommand(&_afterVisitCommand);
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
    // Null is passed through if the plain create failed.
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

}  // namespace cc
