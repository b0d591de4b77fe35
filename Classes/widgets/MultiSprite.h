#pragma once

#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Ref.h"
#include "widgets/EventSprite.h"

// The photo that the player fits by hand. One finger moves it, never so far that its centre
// leaves `moveRect`; two fingers turn and scale it together, about the fixed pivot when one is
// set, else about the point between the fingers. resetSprite puts it back to how it stood at the
// first touch. It reports nothing through the callbacks of its base; a second finger reaches it
// only while the engine's multi-touch switch is on.
class MultiSprite : public EventSprite {
public:
    // From a file: `focusRect` becomes (0, 0, content width, content height).
    static MultiSprite* create(const std::string& path);
    // From a texture: `focusRect` stays empty, so the owner must set it.
    static MultiSprite* createWithTex(engine::Texture2D* texture);

    bool initWithFile(const std::string& path);

    // World rectangle a finger must go down in to be used.
    void setFocusrect(const engine::Rect& rect) { focusRect = rect; }
    const engine::Rect& getFocusrect() const { return focusRect; }
    // World rectangle the centre may not leave while one finger moves the sprite.
    void setMoveRect(const engine::Rect& rect) { moveRect = rect; }
    const engine::Rect& getMoveRect() const { return moveRect; }
    // The one fixed pivot (world point) of turning and scaling.
    void setCenterPoint(const engine::Vec2& point);

    // Back to the position, anchor and scale of the first touch, unturned; nothing before it.
    void resetSprite();

    // The gesture steps: turn by `degrees` (clockwise) about the pivot; scale by `distanceChange`
    // over the picture's diagonal about the pivot, or not at all when that leaves the range;
    // move by `delta` unless the centre would cross an edge of `moveRect` that way.
    void rote(float degrees);
    void scale(float distanceChange);
    void move(const engine::Vec2& delta);

    size_t getTouchCount() const { return touches.size(); }
    float getMaxScale() const { return maxScale; }
    float getMinScale() const { return minScale; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancle(engine::Touch* touch, engine::Event* event) override;

    MultiSprite();

private:
    // The pivot of rote and scale: the fixed one, else the last finger point.
    engine::Vec2 pivot() const;
    bool isInUse(engine::Touch* touch) const;
    // Moves the sprite so that its local point `local` lies on the world point `world` again.
    void keepOnScreen(const engine::Vec2& local, const engine::Vec2& world);

    engine::Rect focusRect;
    engine::Rect moveRect;
    std::vector<engine::RefPtr<engine::Touch>> touches;  // at most two, in order of arrival
    std::vector<engine::Vec2> initialState;              // world position and anchor at the first touch
    std::vector<engine::Vec2> pivots;
    engine::Vec2 lastMidpoint;
    engine::Vec2 lastFingerVector;
    float maxScale = 1.5f;
    float minScale = 0.4f;
    float lastDistance = 0;
    float initialScale = 1;
};
