#pragma once

#include "base/Geometry.h"
#include "steps/GameLayer.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

class EventSprite;
class MyScollView;
class TranslatnMoveSprite;

// The cream topping, between the ingredients screen and the cup decoration. The filled cup
// stands on the desk; the player picks a cream in the list under it and a piping bag (normal or
// special) in the tool chooser, and holds the bag's tip over the top of the cup: the cream shows
// faint on the cup and grows solid while the bag pours. When it is fully in, the friends come in
// and Next leads to the cup decoration. The bag and the cream are kept in the step-state store,
// so that the cup decoration's Back can build this screen again with the topping done.
class AddIceStep : public GameLayer {
public:
    static constexpr int kLayoutZOrder = 20;
    static constexpr int kDeskZOrder = 3;
    static constexpr int kCupZOrder = 4;
    static constexpr int kBagZOrder = 7;
    static constexpr int kListZOrder = 10;
    static constexpr int kCreamOpacity = 60;
    static constexpr float kBagScale = 0.7f;
    static constexpr float kNormalPourSeconds = 3.5f;
    static constexpr float kSpecialPourSeconds = 1.5f;
    static constexpr const char* kLayoutFile = "guiRes/make.json";
    static constexpr const char* kNormalBagPicture = "image_ld/normal_bag.png";
    static constexpr const char* kSpecialBagPicture = "image_ld/special_bag.png";
    static constexpr const char* kPourSound = "sound/add cream.mp3";
    static constexpr const char* kSparkleSound = "sound/particles_sparkle.mp3";
    static constexpr const char* kSparkleParticle = "particle/iceParticle.plist";

    static AddIceStep* create();

    // Desk, cup with its drink, the cream list; then the bag and the finished cream of an earlier
    // visit come back.
    bool init() override;
    // The main character, the caption and the list come in; the chooser opens unless a bag is
    // on stage.
    void onEnterTransitionDidFinish() override;
    // Stores the bag for a later rebuild.
    void onExitTransitionDidStart() override;
    void nextClick() override;
    // Nothing while the chooser animates; otherwise it closes and the kind of that tag (0 normal,
    // 1 special) is taken: at once when a bag is on stage, else with the first cream pick.
    void touchKnifeEnd(EventSprite* sprite, int tag, engine::Touch* touch) override;

    // Replaces the bag on stage (if any) by a new bag of that kind, which takes over its pour rect.
    void showMoveKnife(int tag);
    // A cream of the list was tapped (or is restored, with no item and no list).
    void touchItemEnd(EventSprite* item, int index, MyScollView* view);
    // The bag moved: it pours while its tip is over the cup.
    void moveSprite(EventSprite* sprite, int tag, engine::Touch* touch);
    // Starts or resumes the pour at the rate of that bag kind.
    void playAction(int tag);
    // Pauses the pour where it is.
    void stopAction();
    // The cream is fully in.
    void actionEnd(int tag);

    TranslatnMoveSprite* getBag() const { return bag; }
    engine::Sprite* getCup() const { return cup; }
    MyScollView* getCreamList() const { return creamList; }
    engine::Sprite* getCreamSprite() const { return creamSprite; }
    int getBagKind() const { return bagKind; }
    bool getIsPouring() const { return isPouring; }
    int getPourSoundId() const { return pourSoundId; }
    int getCreamIndex() const { return creamIndex; }
    // Where the bag's tip pours, in world points.
    static engine::Rect pourRect();

    AddIceStep();
    ~AddIceStep() override;

private:
    void addDesk();
    void addCup();
    void addCreamList();
    // The bag's settings, for a new bag and for one that comes back from the store.
    void prepareBag(TranslatnMoveSprite* newBag, const engine::Rect& limit);
    void showCaption();

    TranslatnMoveSprite* bag = nullptr;  // a child
    engine::Sprite* cup = nullptr;
    MyScollView* creamList = nullptr;
    engine::Sprite* creamSprite = nullptr;  // a child of the cup
    int bagKind = 0;
    bool isPouring = false;
    int pourSoundId = -1;
    int creamIndex = -1;
};
