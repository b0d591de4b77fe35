#pragma once

#include "steps/GameLayer.h"

namespace engine {
class Layer;
class Sprite;
class Touch;
}  // namespace engine

class EatSprite;
class ScaleButton;
class ShadeSprite;
class TranslantEventBtn;

// The drinking screen, the last making screen. The cup stands on the table as the player
// decorated it, rebuilt from the step-state store. Holding the straw drinks: the level falls
// while the drinking sound loops, and letting go pauses. An empty cup offers another drink.
// The cream, the cookies, the fruit and the dropped candy and sprinkles are bitten by tapping
// them. Next goes to the closing beach scene; Back builds the cup decoration again.
class EateLayer : public GameLayer {
public:
    static constexpr int kCupLayerZOrder = 4;
    static constexpr int kTapHintZOrder = 19;
    static constexpr int kDrinkAgainZOrder = 20;
    static constexpr int kLayoutZOrder = 100;
    // Inside the cup layer.
    static constexpr int kTableZOrder = 3;
    static constexpr int kCupBackZOrder = 4;
    static constexpr int kDrinkZOrder = 5;
    static constexpr int kCreamZOrder = 6;
    static constexpr int kStrawZOrder = 7;
    static constexpr int kEdibleZOrder = 8;
    static constexpr int kLabelZOrder = 9;
    static constexpr int kCupFrontZOrder = 10;
    static constexpr int kDecorZOrder = 11;
    static constexpr int kFruitZOrder = 11;
    // The drink falls 356 points at 89 points a second: four seconds of drinking in all.
    static constexpr float kDrinkDistance = 356;
    static constexpr float kDrinkSpeed = 89;
    static constexpr const char* kLayoutFile = "guiRes/drink.json";
    static constexpr const char* kTapHintPicture = "tap-to-drink.png";
    static constexpr const char* kDrinkAgainPicture = "UI/public/drink-again.png";
    static constexpr const char* kDrinkingSound = "sound/new/drinking.mp3";

    static EateLayer* create();

    // The cup scene with everything the store holds, the layout and the hidden hint.
    bool init() override;
    // The main character and the friends come in, the hint slides in and Next shows.
    void onEnterTransitionDidFinish() override;
    // The closing beach scene, without the next sound.
    void nextClick() override;
    // The cup decoration, built again from the store.
    void preClick() override;

    // The layout at z 100 and the hint, hidden.
    void initUI();
    // A fresh, unbitten cream in place of the one on the cup, when a cream was chosen.
    void crateIce();
    // The straw is held: the level falls and the drinking sound loops.
    bool touchStraw(EventSprite* sprite, int tag, engine::Touch* touch);
    // The straw is let go: the level stops and so does the sound.
    void touchStrawEnd(EventSprite* sprite, int tag, engine::Touch* touch);
    using GameLayer::touchEnd;
    // The cup is empty: the straw stops reacting and the drink-again button comes in.
    void touchEnd();
    // The drink-again button: asks whether to drink once more.
    void drinkEnd();
    // Not reached from any button of the layout.
    void btnTouchEnd(EventSprite* sprite, int tag, engine::Touch* touch);

    engine::Layer* getCupLayer() const { return cupLayer; }
    engine::Layer* getDecorLayer() const { return decorLayer; }
    EatSprite* getEdibleBites() const { return edibleBites; }
    EatSprite* getFruitBites() const { return fruitBites; }
    EatSprite* getCreamBites() const { return creamBites; }
    TranslantEventBtn* getStraw() const { return straw; }
    engine::Sprite* getTapHint() const { return tapHint; }
    ShadeSprite* getDrink() const { return drink; }
    ScaleButton* getDrinkAgainButton() const { return drinkAgainButton; }
    int getDrinkSoundId() const { return drinkSoundId; }
    engine::ui::Widget* getLayoutRoot() const { return layoutRoot; }

    EateLayer();
    ~EateLayer() override;

private:
    void addCup();
    void addStraw();
    void addDecoration();
    // The biting node of that field, made and put into the cup layer when first needed.
    EatSprite* bitesIn(EatSprite*& bites, int z);
    void showHint();
    void friendsComeIn();
    void stopDrinkingSound();

    EatSprite* edibleBites = nullptr;
    EatSprite* fruitBites = nullptr;
    TranslantEventBtn* straw = nullptr;
    engine::Layer* cupLayer = nullptr;
    engine::Layer* decorLayer = nullptr;
    engine::Sprite* tapHint = nullptr;
    int drinkSoundId = -1;
    ShadeSprite* drink = nullptr;
    ScaleButton* drinkAgainButton = nullptr;
    EatSprite* creamBites = nullptr;
};
