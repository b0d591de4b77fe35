#pragma once

#include <string>

#include "steps/GameLayer.h"

class FruitSprite;
class KnifeSprite;

// The fruit-cutting screen. The player picks a knife in the tool chooser, then cuts every
// strawberry, then every banana, then every apple: each kind slides in onto the desk, one fruit
// at a time is dragged onto the chopping board and cut along its lines, and a finished fruit
// slides away. After the last apple the friends come in and Next shows. The tool button swaps
// the knife at any time; the new knife takes over the cut in progress.
class CutStepLayer : public GameLayer {
public:
    static constexpr int kLayoutZOrder = 4;
    static constexpr int kBoardZOrder = 4;
    static constexpr int kFirstFruitZOrder = 4;
    static constexpr int kKnifeZOrder = 5;
    static constexpr float kNormalCutSpeed = 0.55f;
    static constexpr float kSpecialCutSpeed = 0.45f;
    static constexpr const char* kLayoutFile = "guiRes/cut.json";
    static constexpr const char* kBoardPicture = "image_ld/chopping_board.png";
    static constexpr const char* kNormalKnifePicture = "image_ld/normal_cutter.png";
    static constexpr const char* kSpecialKnifePicture = "image_ld/special_cutter.png";

    static CutStepLayer* create();

    // The first entrance lays out the board and the strawberries, then the base's entrance
    // brings the main character in and opens the tool chooser.
    void onEnterTransitionDidFinish() override;
    void nextClick() override;
    // Nothing while the chooser animates; otherwise it closes and the knife of that tag
    // (0 normal, 1 special) comes in.
    void touchKnifeEnd(EventSprite* sprite, int tag, engine::Touch* touch) override;

    // The chopping board slides in from the right.
    void showBoard();
    // Every fruit of the kind slides in from the left onto its desk point.
    void showFruit(const std::string& kind);
    // Replaces the knife in use (if any) with a new one of that kind, which takes over its place,
    // its line and its fruit.
    void showMoveKnife(int kind);
    // A fruit was dropped on the board: the knife takes it.
    void touchFrutiEnd(EventSprite* sprite, int tag, engine::Touch* touch);
    // A fruit is finished: it slides away, and the last one of its kind brings the next kind.
    void cutEnd(FruitSprite* fruit);

    KnifeSprite* getCurrentKnife() const { return currentKnife; }
    int getFruitsLeft() const { return fruitsLeft; }

    CutStepLayer();

private:
    // Every fruit of the kind is finished: the next kind, or the celebration after the apples.
    void kindDone(const std::string& kind);

    KnifeSprite* currentKnife = nullptr;  // a child
    int fruitsLeft = 0;
};
