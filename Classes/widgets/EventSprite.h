#pragma once

#include <functional>
#include <string>

#include "render/Texture2D.h"  // a sprite holds its texture
#include "scene/Sprite.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class SpriteFrame;
class Touch;
}  // namespace engine

// The touchable picture behind every button, dragged item and list icon. It owns one one-by-one
// touch listener (made at its first entrance end, registered at scene-graph priority from each
// entrance end to the next exit start) and reports through four callbacks that the owning screen
// assigns directly; each gets the sprite, its tag at the time of the report and the touch.
class EventSprite : public engine::Sprite {
public:
    using BeganCallback = std::function<bool(EventSprite* sprite, int tag, engine::Touch* touch)>;
    using TouchCallback = std::function<void(EventSprite* sprite, int tag, engine::Touch* touch)>;

    // A touch begins on the sprite; false refuses it. Empty accepts.
    BeganCallback beganCallback;
    // A taken touch moved while over the sprite.
    TouchCallback movedCallback;
    // A taken touch ended over the sprite.
    TouchCallback endedCallback;
    // A taken touch ended away from the sprite, or the engine cancelled it.
    TouchCallback endedOutsideCallback;

    // Through the texture cache.
    static EventSprite* create(const std::string& path);
    static EventSprite* createWithTex(engine::Texture2D* texture);
    static EventSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Over a texture of its own, outside the texture cache.
    static EventSprite* createWithNoCache(const std::string& path);

    // Decodes the file into a texture that never enters the cache and shows it; false when the
    // file cannot be decoded.
    bool initWithNoCache(const std::string& path);

    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallow; }
    // A disabled sprite receives no touches at all.
    virtual void setEnable(bool enabled);
    // The listener's state; false while there is none yet.
    bool isEnable() const;
    // While set, moves are not reported (and a draggable sprite does not follow the finger);
    // cleared at every touch end and cancel.
    void setLockMove(bool lock) { _lockMove = lock; }
    bool isLockMove() const { return _lockMove; }

    // Whether the sprite follows the finger; never for this class and the buttons.
    virtual bool isRequsetMove();
    // Remembers the home position; nothing here.
    virtual void savePosition();
    // The touch, in the sprite's own coordinates, lies on its content rectangle (edges included).
    virtual bool isContain(engine::Touch* touch);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancle(engine::Touch* touch, engine::Event* event);
    // A new listener whose handlers call the virtual handlers above (autoreleased).
    virtual engine::EventListenerTouchOneByOne* createListner();

    // Registers the listener again at a fixed priority, until the next entrance end; nothing
    // (and nothing kept) while there is no listener yet.
    void setTouchProtity(int priority);
    // Registers the listener again at scene-graph priority for this sprite.
    void reAddListner();
    // Takes the listener off the dispatcher; the sprite keeps it for later.
    void removeListener();
    engine::EventListenerTouchOneByOne* getListener() const { return _listener; }

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    EventSprite() = default;
    ~EventSprite() override;

protected:
    // Constructs a T, runs `init` on it and returns it autoreleased, or frees it and returns
    // nullptr: the creating operations of this class and its subclasses.
    template <class T, class Init>
    static T* createWith(Init&& init) {
        T* sprite = new T();
        if (init(sprite)) {
            sprite->autorelease();
            return sprite;
        }
        delete sprite;
        return nullptr;
    }

    engine::EventListenerTouchOneByOne* _listener = nullptr;  // one reference held
    bool _swallow = false;
    bool _enabled = true;
    bool _lockMove = false;
};
