#pragma once

#include "base/Geometry.h"

namespace engine {
class Node;
}

namespace namespaceVb {

// Maps the 640 × 960 design screen onto a device frame of any shape. The design area is kept
// whole and centred; the device's extra width or height becomes a margin of `offset` points on
// each side. A point can be pinned to a screen edge instead, so that corner buttons stay in the
// corners on tall and on wide screens.
class VbVisibleRect {
public:
    // Once at start-up. Makes the engine's design resolution the real design size (the frame at
    // the scale that fits the whole design area), with the no-border policy.
    static void setupVisibleRect(const engine::Size& frameSize, const engine::Size& designSize);

    // The design point moved into the centred design area; `top` / `bottom` pin it to that edge
    // of the screen instead, as do `left` / `right` (top wins over bottom, left over right).
    static engine::Vec2 getRealPoint(float x, float y, bool top = false, bool bottom = false, bool left = false,
                                     bool right = false);
    static engine::Vec2 getRealPoint(const engine::Vec2& point, bool top = false, bool bottom = false,
                                     bool left = false, bool right = false);
    static void setPosition(engine::Node* node, float x, float y, bool top = false, bool bottom = false,
                            bool left = false, bool right = false);
    static void setPosition(engine::Node* node, const engine::Vec2& point, bool top = false, bool bottom = false,
                            bool left = false, bool right = false);
    // The centre of the screen: the design point (320, 480).
    static engine::Vec2 getCenterOfScene();
    // A design rectangle moved into the centred design area; its size is unchanged.
    static engine::Rect getRealRect(float x, float y, float width, float height);
    static engine::Rect getRealRect(const engine::Rect& rect);

    static engine::Size getDesignSize() { return s_designSize; }
    static float getRealDesignScale() { return s_scale; }
    static engine::Size getRealDesignSize() { return s_realDesignSize; }
    static engine::Vec2 getOffset() { return s_offset; }

private:
    static engine::Size s_designSize;
    static engine::Size s_realDesignSize;
    static engine::Vec2 s_offset;
    static float s_scale;
};

}  // namespace namespaceVb
