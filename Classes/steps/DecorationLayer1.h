#pragma once

#include <functional>

#include "steps/DecorationLayer.h"

namespace engine {
class Layer;
class Sprite;
class Touch;
namespace ui {
class ScrollView;
}
}  // namespace engine

class FillMaterialModel;

// The cup decoration. The filled, cream-topped cup stands on a table; the player gives it a
// straw, one label, toppers that can be moved, scaled and turned, cookies and fruit that will be
// eaten when drinking, and candy and sprinkles dropped onto it by tapping. Everything placed is
// kept in the step-state store at once, so the drinking screen shows the same cup and its Back
// builds this screen again with the decoration in place. Next shows a cross-promotion ad and
// then the drinking screen; Back builds the cream topping again.
class DecorationLayer1 : public DecorationLayer {
public:
    static constexpr int kTableZOrder = 3;
    static constexpr int kCupBackZOrder = 4;
    static constexpr int kDrinkZOrder = 5;
    static constexpr int kCreamZOrder = 6;
    static constexpr int kStrawZOrder = 7;
    static constexpr int kBiteLayerZOrder = 8;
    static constexpr int kLabelZOrder = 9;
    static constexpr int kCupFrontZOrder = 10;
    static constexpr int kMoveLayerZOrder = 11;
    static constexpr int kFruitLayerZOrder = 11;
    // Inside their layers.
    static constexpr int kCookieZOrder = 0;
    static constexpr int kDropZOrder = 1;
    static constexpr int kTopperZOrder = 10;
    static constexpr int kFruitZOrder = 10;
    static constexpr float kFlightSeconds = 1.0f;
    static constexpr const char* kTablePicture = "image_ld/table2.png";
    static constexpr const char* kCupBackPicture = "image_ld/cup0.png";
    static constexpr const char* kCupFrontPicture = "image_ld/cup1.png";
    static constexpr const char* kCupMaskPicture = "image_ld/cup_mask.png";

    static DecorationLayer1* create();

    // Table, cup, drink, cream, straw, the three sticker layers, the sprinkles in the bar, and
    // the decoration kept in the store.
    bool init() override;
    // The friends and the main character come in on a new screen.
    void onEnterTransitionDidFinish() override;
    // Asks whether to start over; the key is always taken.
    bool onBack() override;
    // The category buttons and reset, then the paging arrows of the category row.
    void touchEnd(engine::ui::Widget* widget) override;
    // A cross-promotion ad, then the drinking screen.
    void nextClick() override;
    // The cream topping, built again.
    void preClick() override;
    // The friends come in decorating and the main character rolls in; input and Next are left
    // as they are.
    void endAllStep() override;
    // Every sticker and drop leaves, the store is emptied and straw 0 flies in; the cream stays.
    void reset() override;
    void freeClick(EventSprite* item, int index, MyScollView* view) override;

    // Straw `index` flies in and takes the place of the one on the cup.
    void changeStraw(int index);
    // Label `index` of the current category flies onto the cup, in the place of the label there.
    void changeLabes(int index);

    engine::Sprite* getStraw() const { return straw; }
    engine::Layer* getMoveLayer() const { return moveLayer; }
    engine::Layer* getBiteLayer() const { return biteLayer; }
    engine::Layer* getFruitLayer() const { return fruitLayer; }
    engine::ui::ScrollView* getCategoryScroll() const { return categoryScroll; }
    FillMaterialModel* getCurrentLabel() const { return currentLabel; }
    // Where candy and sprinkles can be dropped, in world points.
    static engine::Rect dropRect();

    DecorationLayer1();
    ~DecorationLayer1() override;

private:
    void addCup();
    void addLayers();
    void restoreDecoration();
    // A sticker of the current category's item picture, or null after a log line.
    FillMaterialModel* makeSticker(int index);
    // Callbacks for a sticker's close handle: out of its list (a label also stops being the label).
    void listInDecs(FillMaterialModel* sticker);
    void listInEats(FillMaterialModel* sticker);
    bool dropItem(engine::Touch* touch);
    // Puts the node at the start point of the flights and flies it to `end`, then calls `landed`.
    void flyIn(engine::Node* node, const engine::Vec2& end, const std::function<void()>& landed);

    engine::Sprite* straw = nullptr;
    engine::Layer* moveLayer = nullptr;
    engine::Layer* biteLayer = nullptr;
    engine::Layer* fruitLayer = nullptr;
    engine::ui::ScrollView* categoryScroll = nullptr;
    FillMaterialModel* currentLabel = nullptr;
};
