#pragma once

#include "scene/Node.h"

namespace engine {

// The root of what the director shows. It covers the design screen: content size = window
// size, anchor (0.5, 0.5) for scale and rotation, position = its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
