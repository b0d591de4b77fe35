#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "widgets/MoveSprite.h"

class KnifeSprite;

// One fruit of the cutting screen. The player drags it from the desk onto the chopping board,
// where it turns into its pieces, with a guide line and an arrow hint for each cut; the knife
// registered with it then cuts the pieces off one by one, fanning them out, until the fruit is
// done. A fruit dropped off the board flies back to the desk.
class FruitSprite : public MoveSprite {
public:
    static constexpr int kOnBoardZOrder = 4;
    static constexpr int kGuideZOrder = 5;
    static constexpr int kArrowZOrder = 10;
    static constexpr const char* kGuidePicture = "image_ld/line1.png";
    static constexpr const char* kArrowPicture = "image_ld/cut_arrow.png";
    static constexpr const char* kCutSound = "sound/cut.mp3";
    static constexpr const char* kWashParticle = "particle/washEnd.plist";
    // The cut fraction of the special knife, which sprinkles the wash particle after each cut.
    static constexpr float kSpecialCutSpeed = 0.45f;

    // Set while one fruit is in the hand or on the board being cut: no other fruit can be taken.
    static bool lockWash;

    // Called once, when the last piece has been cut off.
    std::function<void(FruitSprite*)> finishCallback;

    // A fruit showing paths[0] (through the texture cache) that keeps every path for its
    // pieces; nullptr for an empty list or a picture that cannot be read.
    static FruitSprite* create(const std::vector<std::string>& paths);

    // Where the fruit lies on the board, as a design point.
    void setOnBoardVec(const engine::Vec2& point) { onBoardVec = point; }
    const engine::Vec2& getOnBoardVec() const { return onBoardVec; }
    // The cut lines in design points, first the current one.
    void setCutPos(const std::vector<std::vector<engine::Vec2>>& lines) { cutPos = lines; }
    const std::vector<std::vector<engine::Vec2>>& getCutPos() const { return cutPos; }

    // Keeps the knife and, unless the fruit is done, sends it to the current line.
    void registKnife(KnifeSprite* knife);
    // Lets go of the knife, which then has no fruit.
    void unRegistKnife();
    KnifeSprite* getKnife() const { return knife.get(); }
    // Sends the registered knife to the start of the current line and starts the line's arrow.
    void moveToStartPos();
    // The knife has gone `t` of the way along the current line: the next piece comes off.
    void cut(float t);

    bool isCutDone() const { return cutDone; }
    int getCutIndex() const { return cutIndex; }
    float getLastCutSpeed() const { return lastCutSpeed; }
    const std::vector<std::string>& getFruitPaths() const { return fruitPaths; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getPieces() const { return pieces; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getLineSprites() const { return lineSprites; }
    const std::vector<engine::RefPtr<engine::Sprite>>& getArrowSprites() const { return arrowSprites; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void backEnd() override;

    FruitSprite();
    ~FruitSprite() override;

private:
    // Turns the fruit into its pieces on the board, with a guide and an arrow per cut line.
    void layOnBoard();
    // A cut-off piece has come to rest.
    void pieceDone();

    bool cutDone = false;
    std::vector<std::string> fruitPaths;
    std::vector<engine::RefPtr<engine::Sprite>> pieces;
    std::vector<engine::RefPtr<engine::Sprite>> lineSprites;
    std::vector<engine::RefPtr<engine::Sprite>> arrowSprites;
    engine::Vec2 onBoardVec;
    std::vector<std::vector<engine::Vec2>> cutPos;
    // Held, so that a knife swapped out while this fruit is being cut is never used after
    // the screen lets go of it.
    engine::RefPtr<KnifeSprite> knife;
    int cutIndex = 0;
    float lastCutSpeed = 1.0f;
};
