#pragma once

#include "scene/Node.h"

namespace engine {

// Shows its own content and children only where its stencil is drawn (or, inverted, only where
// it is not). The stencil is any subtree — a sprite, a polygon, an empty layer whose children come
// and go — drawn afresh at every visit in the clipping node's own space, so changes show at the
// next frame. A stencil pixel counts when its alpha is above the threshold; the default 1 counts
// every pixel the stencil touches at all. No stencil, or an empty or hidden one, counts nowhere:
// nothing shows, or, inverted, everything.
//
// The stencil is not a child (it is not drawn, not asked for touches, has no parent) but enters,
// leaves and is cleaned up together with the clipping node.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return _stencil; }
    // Retains the stencil; a running clipping node brings the new stencil on stage and takes the
    // old one off.
    void setStencil(Node* stencil);

    // 0..1; the stencil counts where its alpha is above this.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer* renderer, const AffineTransform& parentToTarget) override;

    ClippingNode() = default;

private:
    Node* _stencil = nullptr;
    float _alphaThreshold = 1;
    bool _inverted = false;
};

}  // namespace engine
