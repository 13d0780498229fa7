#include <GL/glew.h>

#include "2d/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "base/Director.h"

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

namespace {
// Nesting level of the clipping node whose content is drawing; -1 for none.
int g_stencilLayer = -1;
const int kStencilBits = 8;
}  // namespace

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer) {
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
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());
    _beforeVisitCommand.init(_globalZOrder);
    _beforeVisitCommand.func = [this] { onBeforeVisit(); };
    renderer->addCommand(&_beforeVisitCommand);
    // The stencil is drawn into the stencil buffer before the content.
    _inStencil = true;
    _stencil->visit(renderer, transform, parentFlags);
    _inStencil = false;
    _afterDrawStencilCommand.init(_globalZOrder);
    _afterDrawStencilCommand.func = [this] { onAfterDrawStencil(); };
    renderer->addCommand(&_afterDrawStencilCommand);
    Node::visit(renderer, parentTransform, parentFlags);
    _afterVisitCommand.init(_globalZOrder);
    _afterVisitCommand.func = [this] { onAfterVisit(); };
    renderer->addCommand(&_afterVisitCommand);
    renderer->popGroup();
    release();
}

void ClippingNode::onBeforeVisit() {
    _stencilWasOn = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    _layer = ++g_stencilLayer;
    if (_layer >= kStencilBits) {
        log("ClippingNode: more than %d nested clipping nodes; this one clips nothing", kStencilBits);
        return;
    }
    GLuint bit = 1u << _layer;
    glEnable(GL_STENCIL_TEST);
    // Clear this level's bit (set it when inverted), then mark the stencil's pixels.
    glStencilMask(bit);
    glClearStencil(_inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_NEVER, GLint(bit), bit);
    glStencilOp(_inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    glDepthMask(GL_FALSE);
    if (_alphaThreshold < 1.f) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, _alphaThreshold);
    }
}

void ClippingNode::onAfterDrawStencil() {
    if (_layer >= kStencilBits) return;
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_TRUE);
    // Content draws where this level's bit and every outer level's bit are set.
    GLuint upTo = (1u << (_layer + 1)) - 1;
    glStencilFunc(GL_EQUAL, GLint(upTo), upTo);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilMask(0);
}

void ClippingNode::onAfterVisit() {
    --g_stencilLayer;
    if (_layer >= kStencilBits) return;
    if (g_stencilLayer >= 0 && g_stencilLayer < kStencilBits) {
        GLuint upTo = (1u << (g_stencilLayer + 1)) - 1;
        glStencilFunc(GL_EQUAL, GLint(upTo), upTo);
    }
    glStencilMask(0xFF);
    if (!_stencilWasOn) glDisable(GL_STENCIL_TEST);
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!renderer || !_visible || !_clippingEnabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    _worldTransform = parentTransform * getNodeToParentTransform();
    _beforeVisitCommand.init(_globalZOrder);
    _beforeVisitCommand.func = [this] {
        _scissorWasOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, _savedScissor);
        // The region's corners in the world, then in framebuffer pixels.
        Vec2 a = _worldTransform.transformPoint2(_clippingRegion.origin);
        Vec2 b = _worldTransform.transformPoint2(
            Vec2(_clippingRegion.origin.x + _clippingRegion.size.width, _clippingRegion.origin.y + _clippingRegion.size.height));
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        Size win = Director::getInstance()->getWinSize();
        float sx = win.width > 0 ? float(viewport[2]) / win.width : 1.f;
        float sy = win.height > 0 ? float(viewport[3]) / win.height : 1.f;
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::lround(x0 * sx)) + viewport[0], GLint(std::lround(y0 * sy)) + viewport[1],
                  GLsizei(std::lround((x1 - x0) * sx)), GLsizei(std::lround((y1 - y0) * sy)));
    };
    Renderer::getInstance()->addCommand(&_beforeVisitCommand);
    Node::visit(renderer, parentTransform, parentFlags);
    _afterVisitCommand.init(_globalZOrder);
    _afterVisitCommand.func = [this] {
        if (_scissorWasOn) glScissor(_savedScissor[0], _savedScissor[1], _savedScissor[2], _savedScissor[3]);
        else glDisable(GL_SCISSOR_TEST);
    };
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
    if (node) node->setClippingRegion(clippingRegion);
    return node;
}

}  // namespace cc
