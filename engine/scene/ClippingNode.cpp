/*
 * Draws the stencil between beginStencil and endStencil, then the node and its children under the
 * resulting clip until popClip. The stencil is retained outside the child list, so each stage
 * event is passed on to it by hand: after the node when entering, before it when leaving.
 */
#include "scene/ClippingNode.h"

#include "render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createInstance<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createInstance<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() { safeRelease(_stencil); }

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // Keeps the old stencil alive through its exit callbacks, which already see the new one in
    // `_stencil`; the release below gives up the member's reference.
    RefPtr<Node> old(_stencil);
    safeRetain(stencil);
    _stencil = stencil;
    if (old && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    if (old) old->release();
    if (_stencil && isRunning() && !_stencil->isRunning()) {
        _stencil->onEnter();
        // onEnter may itself have called setStencil, so the second event goes out only if this
        // stencil is still the current one.
        if (isEntranceFinished() && _stencil == stencil) _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil && _stencil->isRunning()) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (_stencil) _stencil->cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToTarget) {
    // Returns before beginStencil, so that a hidden node leaves no clip open.
    if (!isVisible()) return;
    // The stencil lives in this node's space, like a child.
    renderer->beginStencil();
    if (_stencil) _stencil->visit(renderer, parentToTarget.concat(getNodeToParentTransform()));
    renderer->endStencil(_alphaThreshold, _inverted);
    Node::visit(renderer, parentToTarget);
    renderer->popClip();
}

}  // namespace engine
