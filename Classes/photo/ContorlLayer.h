#pragma once

#include "frame/BaseStepLayer.h"

namespace engine {
class ClippingNode;
class Layer;
}

class PeopleLayer;

// The character screen: it shows nothing of its own but holds the character picker in a
// clipping node with an inverted stencil, so that the camera window can be cut out of the whole
// picker page while the camera popup is open; the Java side shows the live camera there. It also
// opens the character screen's popups above the picker.
class ContorlLayer : public BaseStepLayer {
public:
    static constexpr int kClipZOrder = 1;
    static constexpr int kPopupZOrder = 1;
    // The camera window in design points: lower-left corner and size.
    static constexpr float kWindowX = 95;
    static constexpr float kWindowY = 189;
    static constexpr float kWindowWidth = 459;
    static constexpr float kWindowHeight = 491;

    static ContorlLayer* create();
    bool init() override;

    // Cuts the camera window out of the picker page; called when the camera popup has come in.
    void addMask();
    // Makes the picker page whole again; called when the camera popup starts to leave.
    void hidMask();
    // The camera popup, or, without a usable camera, a one-button dialog on the running scene.
    void goToPhoToLayer();
    void goToAdjustLayer();
    void goToShare();

    PeopleLayer* getPeopleLayer() const { return peopleLayer; }
    engine::Layer* getMaskStencil() const { return maskStencil; }
    engine::ClippingNode* getClipNode() const { return clipNode; }

private:
    PeopleLayer* peopleLayer = nullptr;
    engine::Layer* maskStencil = nullptr;
    engine::ClippingNode* clipNode = nullptr;
};
