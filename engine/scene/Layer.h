#pragma once

#include "scene/Node.h"

namespace engine {

// A full-screen holder: content size = window size, anchor (0.5, 0.5) for scale and rotation,
// position = its lower-left corner unless the anchor is switched on for positioning.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

}  // namespace engine
