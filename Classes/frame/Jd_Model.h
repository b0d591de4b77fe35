#pragma once

#include <functional>
#include <string>

#include "armature/Armature.h"
#include "frame/ActionHelper.h"

namespace engine {
class Bone;
class Event;
class EventListenerTouchOneByOne;
class SpriteFrame;
class Touch;
}  // namespace engine

// The movement names of the character skeletons.
class Jd_Model_action {
public:
    static const std::string default_ac;         // idle
    static const std::string shake_hand_action;  // wave
    static const std::string run_action;         // running in every scripted move
    static const std::string jump_action;        // jump
    static const std::string proud_action;       // proud pose: the same movement as the jump
    static const std::string dec_action;         // decorating gesture
};

// One of the three cartoon characters: a skeleton from the registered character files with a
// face bone ("face_1") that can show the player's photo, a button bone ("btn") that shows a
// delete button, an add button or nothing, touch reports on its body, and scripted entrances and
// place swaps. The delete animation, the swap and the entrance from outside switch all input of
// the game off while they run; the other moves leave input alone.
//
// The node tag is the character number (1 to 3); the delete button builds the face file name
// from it.
class Jd_Model : public engine::Armature {
public:
    // Button states, kept as the tag of the "btn" bone.
    static constexpr int kDeleteButton = 987;
    static constexpr int kAddButton = 988;
    static constexpr int kNoButton = 989;

    // A touch that began on the body ended on the body.
    std::function<void(Jd_Model* model, engine::Touch* touch)> modelTouchEndedCallback;
    // A touch began on the body (the wave has started).
    std::function<void(Jd_Model* model, engine::Touch* touch)> modelTouchBeganCallback;
    // The add button was released over itself.
    std::function<void(Jd_Model* model)> addButtonCallback;

    // The character of that armature name with its button empty; nullptr when no registered file
    // defines it.
    static Jd_Model* createModel(const std::string& name);

    // Whether the body reports touches; a listener made later starts in this state.
    void setEnable(bool enable);
    bool isEnable() const { return enabled; }

    // The face shows the frame (the player's photo); nullptr changes nothing.
    void changeFace(engine::SpriteFrame* frame);
    // Hides / shows the drawn face (eyes, mouth, hair) below the face bone.
    void hideFace();
    void showFace();
    // Shows display `index` on the bone and every bone below it, so movements leave it alone.
    void showBone(engine::Bone* bone, int index);
    engine::Bone* getFace() const;
    engine::Bone* getBtn() const;

    // The button: empty / delete / add.
    void hideBtn();
    void showBtn();
    void showAdd();

    // Back to the idle movement, with the button picture shown again.
    void showDefaut();
    // Waves, then idles.
    void playHand();
    // The proud pose for two loops, then idles.
    void playPround();
    // One jump, then idles.
    void playHappy();

    // Runs out to the left, loses the face photo, and runs back in from the right (1.2 s).
    void resetModel();
    // Swaps places, z-order and scale with `other`, which waves and walks over (1.2 s).
    void changeFocure(Jd_Model* other);
    // Runs in from the right to the target in `duration` seconds, then idles.
    void showFromOut(const engine::Vec2& target, float duration);
    // Runs in from that side, then starts decorating and keeps at it.
    void showEndWithDec(const engine::Vec2& target, float duration, ActionHelper::ShowDirection direction);
    // Comes in from that side while decorating, then idles.
    void roolMove(const engine::Vec2& target, float duration, ActionHelper::ShowDirection direction);
    // Runs in from that side and jumps.
    void showEndWithHappy(const engine::Vec2& target, float duration, ActionHelper::ShowDirection direction);

    int getProudLoops() const { return proudLoops; }
    engine::SpriteFrame* getButtonFrame() const { return buttonFrame; }
    engine::EventListenerTouchOneByOne* getBodyListener() const { return bodyListener; }
    engine::EventListenerTouchOneByOne* getButtonListener() const { return buttonListener; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancle(engine::Touch* touch, engine::Event* event);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    Jd_Model() = default;
    ~Jd_Model() override;

private:
    // Whether the touch, in the parent's coordinates, lies on the skeleton's box.
    bool isOnBody(engine::Touch* touch) const;
    // Keeps the frame of the state's picture and shows it on the button bone.
    void setButtonState(int tag, const std::string& picture);
    // Shows `buttonFrame` on the button bone when it shows a picture.
    void showButtonFrame();
    void runOut(const engine::Vec2& target, float duration, ActionHelper::ShowDirection direction,
                const std::string& movement, const std::function<void()>& arrived);

    bool onButtonBegan(engine::Touch* touch);
    void onButtonEnded(engine::Touch* touch);
    void onButtonCancelled();

    engine::EventListenerTouchOneByOne* bodyListener = nullptr;    // retained
    engine::EventListenerTouchOneByOne* buttonListener = nullptr;  // retained
    bool enabled = true;
    engine::SpriteFrame* buttonFrame = nullptr;  // retained; nullptr for the empty button
    int proudLoops = 0;
};
