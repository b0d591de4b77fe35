#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "steps/GameLayer.h"

namespace engine {
class Node;
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace engine

class AccelSprite;
class EventSprite;
class MoveSprite;
class ScaleButton;
class ShadeSprite;

// The ingredients screen, between fruit cutting and the cream topping. The player picks a
// blender in the tool chooser; the jar slides in and the current flavour's ingredient steps run
// one after the other: each brings a container on stage, the player drops it on the jar and
// tilts or spoons its content in, and the container leaves. The last step blends the jar and
// pours the drink into a small cup; then the friends come in and Next leads to the cream.
//
// The frame (steps, jar, captions, Next) is in AddStepLayer.cpp; the tilted containers in
// AddStepTilt.cpp; blending and pouring in AddStepBlend.cpp; the spooned ingredients and the
// bowl in AddStepSpoon.cpp.
class AddStepLayer : public GameLayer {
public:
    static AddStepLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void nextClick() override;
    // A blender button of the tool chooser (tag 0 normal, 1 special).
    void touchKnifeEnd(EventSprite* sprite, int tag, engine::Touch* touch) override;

    // ---- the frame ----
    // Runs the next step of the flavour's list; nothing when the list is empty.
    void showNextAdd();
    // Brings one of the captions "make_txt1" to "make_txt4" in from the right.
    void showText(const std::string& name);
    // Makes the jar and its glass and slides them in from the left.
    void showCup();
    // Makes the jar's drink level once.
    void createMixLayer();
    // Called each time a portion has landed in the jar; does nothing.
    void addEnd(engine::Sprite* portion);

    // ---- tilted containers ----
    void showMilk();
    void showPerpermin();
    void showVanlilla();
    void showChocolateSauce();

    // ---- blending and pouring ----
    void showBlend2();
    bool touchBtn(EventSprite* sprite, int tag, engine::Touch* touch);
    void touchCacleBtn(EventSprite* sprite, int tag, engine::Touch* touch);
    void blendAction(float dt);
    void showSmallCup();
    void moveEndCup(EventSprite* sprite, int tag, engine::Touch* touch);

    // ---- spooned ingredients and the bowl ----
    void showice();
    void showSugar();
    void showThingInBowl();
    void moveIceSpoon(EventSprite* sprite, int tag, engine::Touch* touch);
    void hideIceBowl();

    // Read access for tests and the host.
    const std::vector<std::string>& getAddThings() const { return addThings; }
    int getBlenderKind() const { return blenderKind; }
    AccelSprite* getJar() const { return jar; }
    engine::Node* getJarContent() const { return jarContent; }
    ShadeSprite* getJarLiquid() const { return jarLiquid; }
    ShadeSprite* getCupLiquid() const { return cupLiquid; }
    const engine::Rect& getJarRect() const { return jarRect; }
    int getSugarLeft() const { return sugarLeft; }
    int getLoopSoundId() const { return loopSoundId; }

    AddStepLayer();
    ~AddStepLayer() override;

protected:
    std::map<std::string, std::function<void()>> addActions;
    std::vector<std::string> addThings;
    ScaleButton* onButton = nullptr;
    engine::Sprite* fingerHint = nullptr;
    engine::Node* jarContent = nullptr;
    engine::Sprite* sugarBowl = nullptr;
    ShadeSprite* jarLiquid = nullptr;
    ShadeSprite* cupLiquid = nullptr;
    std::vector<engine::Sprite*> iceScoops;  // each retained by the list
    MoveSprite* iceSpoon = nullptr;
    MoveSprite* sugarSpoon = nullptr;
    bool spoonLoaded = false;
    engine::Rect jarRect;
    engine::ParticleSystem* milkParticle = nullptr;
    engine::ParticleSystem* pourParticle = nullptr;
    int sugarLeft = 3;
    AccelSprite* jar = nullptr;
    engine::Sprite* jarGlass = nullptr;
    engine::Sprite* blendIceA = nullptr;
    engine::Sprite* blendIceB = nullptr;
    engine::Sprite* lid = nullptr;
    engine::Sprite* blender = nullptr;
    engine::Sprite* crushA = nullptr;
    engine::Sprite* crushB = nullptr;
    engine::Sprite* arrow = nullptr;
    int blenderKind = 2;
    int blendTicks = 0;
    bool isBlending = false;
    int loopSoundId = -1;

private:
    // ---- the frame: private helpers ----

    // ---- tilted containers: private helpers ----
    struct TiltContainer;
    struct TiltDrop;
    // Brings the container in from the right to its rest point (then calls `arrived`); dropped
    // on the jar it flies to its pour point and opens, and once tilted past the pouring angle it
    // calls `pour`.
    void showTiltContainer(const TiltContainer& container, const std::function<void()>& arrived,
                           const std::function<void(AccelSprite*)>& pour);
    // The milk streams while the jar's drink level rises; the carton leaves when it is up.
    void pourMilk(AccelSprite* carton);
    void milkPoured(AccelSprite* carton);
    // A drop falls from the bottle and splashes in the jar.
    void pourDrop(AccelSprite* bottle, const TiltDrop& drop);
    // The sauce shows up in the jar and stays there.
    void pourChocolateSauce(AccelSprite* bottle);

    // ---- blending and pouring: private helpers ----
    // The lid drops onto the blender base; then the on switch comes alive.
    void dropLid();
    // The two copies of a blending picture, 340 points apart, scroll to the left for ever.
    void startScroll(engine::Sprite* runner, engine::Sprite* partner);
    // Freezes or resumes the scrolling pictures of the blending, those that exist.
    void pauseBlendPictures(bool paused);
    // Held long enough: the switch goes dead and the blended drink fades in.
    void finishBlending();
    // The small cup has arrived: the jar can be dragged onto it.
    void cupReady(engine::Sprite* cup, engine::Sprite* cupFront);
    // The jar over the cup turned far enough: the drink streams into the cup.
    void pourIntoCup();
    // The cup is full: the jar leaves and the celebration comes.
    void cupFilled();

    // ---- spooned ingredients and the bowl: private helpers ----
    // The empty ice spoon takes the first scoop of the bowl under its hot spot.
    void pickIceScoop(MoveSprite* spoon);
    // The loaded ice spoon over the jar lets its scoop fall in.
    void dropIceScoop(MoveSprite* spoon);
    // The sugar spoon released over the jar: it flies over the jar and empties there.
    void pourSugar(MoveSprite* spoon);
    // The emptied sugar spoon goes home for the next spoonful, or leaves after the last one.
    void sugarPoured(MoveSprite* spoon);
    // The bowl of pieces tilted far enough: the pieces tumble into the jar and the bowl leaves.
    void pourBowl(AccelSprite* bowl, const std::vector<std::string>& sliced, int distance, engine::Sprite* contents);
    // Puts the node into the jar's content at the z-order, at the same place on the screen.
    void putIntoJar(engine::Node* node, int zOrder);
};
