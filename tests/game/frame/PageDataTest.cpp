/*
 * Checks the data that outlives a single step of making a drink. PageData keeps textures, numbers
 * and positions in static maps with string keys, while addIcePageData and decorationPageData save
 * and read their own parts: the bag and the cream, the straw and the stickers. The store counts
 * its references to textures by hand, so the tests compare reference counts before and after each
 * save or clear. The character order in GameData is checked at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "frame/GameData.h"
#include "frame/PageData.h"
#include "platform/FileUtils.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "support/Harness.h"
#include "widgets/FillMaterialModel.h"
#include "widgets/TranslatnMoveSprite.h"

using namespace engine;

namespace {

constexpr const char* kBagPicture = "image_ld/normal_bag.png";
constexpr const char* kOtherBagPicture = "image_ld/special_bag.png";
constexpr const char* kCookie = "image_ld/decorate/cookie/dec0.png";

// The store between two drinks: empty, with the asset pack to make bags and stickers from.
class StepStore : public ::testing::Test {
protected:
    // Members are built before a constructor's body runs, so the harness h is already up here. The
    // search path must be set before the first bag is made, as the pictures are found through it.
    StepStore() { FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"}); }
    // The static store would carry its entries into the next test. This body runs before h is
    // destroyed, so the textures are let go while the harness still stands.
    ~StepStore() override {
        PageData::clear();
        TextureCache::getInstance()->removeAllTextures();
    }

    static TranslatnMoveSprite* bag(const char* picture, Vec2 position, int tag) {
        TranslatnMoveSprite* sprite = TranslatnMoveSprite::create(picture);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // fit only functions that return void.
        EXPECT_NE(sprite, nullptr) << picture;
        sprite->setPosition(position);
        sprite->setTag(tag);
        return sprite;
    }
    // A sticker in each list, as the cup decoration leaves them.
    static void placeStickers() {
        decorationPageData::decs.push_back(FillMaterialModel::create(kCookie));
        decorationPageData::eats.push_back(FillMaterialModel::create(kCookie));
    }

    test::Harness h;
};

TEST_F(StepStore, AnEmptyStoreGivesTheDefaults) {
    // The default is -1 because 0 is a cream that can be chosen. The straw's default, by contrast,
    // is 0.
    EXPECT_EQ(addIcePageData::getIceIndex(), -1);
    EXPECT_EQ(decorationPageData::getStraw(), 0);
    EXPECT_EQ(addIcePageData::getAddTool(), nullptr);
    addIcePageData::saveAddTool(nullptr);
    EXPECT_TRUE(PageData::picPath.empty());
}

TEST_F(StepStore, TheBagIsRebuiltFromTheLastOneSaved) {
    TranslatnMoveSprite* first = bag(kBagPicture, {100, 200}, 31);
    TranslatnMoveSprite* second = bag(kOtherBagPicture, {300, 400}, 32);
    Texture2D* firstTexture = first->getTexture();
    // Others hold references to the texture too, so the count is noted first and only the change
    // is checked: one more when the store takes the bag, one less when another bag replaces it.
    unsigned firstRefs = firstTexture->getReferenceCount();

    addIcePageData::saveAddTool(first);
    EXPECT_EQ(firstTexture->getReferenceCount(), firstRefs + 1);
    addIcePageData::saveAddTool(second);
    EXPECT_EQ(firstTexture->getReferenceCount(), firstRefs);  // the first bag's texture is let go

    TranslatnMoveSprite* rebuilt = addIcePageData::getAddTool();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, second);
    // The new sprite shares the saved bag's texture, while its position and tag are restored from
    // the stored values.
    EXPECT_EQ(rebuilt->getTexture(), second->getTexture());
    EXPECT_EQ(rebuilt->getPosition(), Vec2(300, 400));
    EXPECT_EQ(rebuilt->getTag(), 32);
    EXPECT_NE(addIcePageData::getAddTool(), rebuilt);  // a new bag on every call
}

TEST_F(StepStore, SavingTheSameBagAgainKeepsItsTextureCount) {
    TranslatnMoveSprite* sprite = bag(kBagPicture, {100, 200}, 31);
    Texture2D* texture = sprite->getTexture();
    addIcePageData::saveAddTool(sprite);
    // Read after the first save, so refs already includes the store's own reference. The second
    // save must add none even though it updates the position, and clear then brings the count down
    // to refs - 1.
    unsigned refs = texture->getReferenceCount();
    sprite->setPosition(150, 250);
    addIcePageData::saveAddTool(sprite);
    EXPECT_EQ(texture->getReferenceCount(), refs);
    EXPECT_EQ(PageData::positionData[addIcePageData::tool_key], Vec2(150, 250));

    addIcePageData::clear();
    EXPECT_EQ(texture->getReferenceCount(), refs - 1);
}

TEST_F(StepStore, SavingACreamOrAStrawReplacesTheEarlierChoice) {
    // The later 0 must replace the 2: it is stored like other indices and not taken for "nothing
    // chosen".
    addIcePageData::saveIceIndex(2);
    addIcePageData::saveIceIndex(0);
    decorationPageData::saveStraw(4);
    decorationPageData::saveStraw(1);
    EXPECT_EQ(addIcePageData::getIceIndex(), 0);
    EXPECT_EQ(decorationPageData::getStraw(), 1);
}

// Besides the keys in use, each map holds a step's entry under a key of its own: the cream
// topping's clear lets go of every picture but keeps the other numbers and positions.
TEST_F(StepStore, EachClearForgetsItsOwnPart) {
    struct Case {
        const char* name;
        std::function<void()> clear;
        bool keepsCream, keepsStraw, keepsBag, keepsStickers, keepsOtherEntries, keepsOtherPicture;
    };
    // Neither step's clear is a full reset. The cream topping's drops the bag but leaves the cream
    // index, and the cup decoration's drops the straw and the stickers. Only PageData::clear
    // brings back all the defaults.
    const Case cases[] = {
        {"the cream topping's clear", addIcePageData::clear, true, true, false, true, true, false},
        {"the cup decoration's clear", decorationPageData::clear, true, false, true, false, true, true},
        {"the whole store's clear", PageData::clear, false, false, false, false, false, false},
    };
    const std::string other = "other_step";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What one clear keeps on purpose must not reach the next round, so the store and the
        // texture cache both start empty.
        PageData::clear();
        TextureCache::getInstance()->removeAllTextures();
        TranslatnMoveSprite* sprite = bag(kBagPicture, {100, 200}, 31);
        Texture2D* bagTexture = sprite->getTexture();
        addIcePageData::saveAddTool(sprite);
        addIcePageData::saveIceIndex(3);
        decorationPageData::saveStraw(2);
        placeStickers();
        Texture2D* otherTexture = TextureCache::getInstance()->addImage(kOtherBagPicture);
        ASSERT_NE(otherTexture, nullptr);
        // Clearing the store releases the textures in picPath, so an entry put there by hand needs
        // a reference for the store to give up, as saveAddTool takes for the bag.
        otherTexture->retain();
        PageData::picPath[other] = otherTexture;
        PageData::intData[other] = 7;
        PageData::positionData[other] = Vec2(5, 6);
        unsigned otherRefs = otherTexture->getReferenceCount();
        // This reference keeps the sticker alive past the clear, so that its count can still be
        // read. The count is noted afterwards and includes it.
        RefPtr<FillMaterialModel> sticker = decorationPageData::decs.front();
        unsigned stickerRefs = sticker->getReferenceCount();
        unsigned bagRefs = bagTexture->getReferenceCount();
        // The picture has to be in the cache now, or finding it gone after the clear would prove
        // nothing.
        ASSERT_NE(TextureCache::getInstance()->getTextureForKey(FillMaterialModel::kFramePicture), nullptr);

        c.clear();
        EXPECT_EQ(bagTexture->getReferenceCount(), c.keepsBag ? bagRefs : bagRefs - 1);
        EXPECT_EQ(addIcePageData::getIceIndex(), c.keepsCream ? 3 : -1);
        EXPECT_EQ(decorationPageData::getStraw(), c.keepsStraw ? 2 : 0);
        EXPECT_EQ(addIcePageData::getAddTool() != nullptr, c.keepsBag);
        EXPECT_EQ(PageData::positionData.count(addIcePageData::tool_key), c.keepsBag ? 1u : 0u);
        EXPECT_EQ(PageData::intData.count(addIcePageData::tool_key), c.keepsBag ? 1u : 0u);
        EXPECT_EQ(decorationPageData::decs.size(), c.keepsStickers ? 1u : 0u);
        EXPECT_EQ(decorationPageData::eats.size(), c.keepsStickers ? 1u : 0u);
        EXPECT_EQ(sticker->getReferenceCount(), c.keepsStickers ? stickerRefs : stickerRefs - 1);
        EXPECT_EQ(PageData::intData.count(other), c.keepsOtherEntries ? 1u : 0u);
        EXPECT_EQ(PageData::positionData.count(other), c.keepsOtherEntries ? 1u : 0u);
        EXPECT_EQ(PageData::picPath.count(other), c.keepsOtherPicture ? 1u : 0u);
        EXPECT_EQ(otherTexture->getReferenceCount(), c.keepsOtherPicture ? otherRefs : otherRefs - 1);
        // A sticker's picture is read afresh the next time it is used.
        EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(FillMaterialModel::kFramePicture) != nullptr,
                  c.keepsStickers);
        // Kept until after the checks, which still read the textures of sprites made in this
        // round.
        h.step();
    }
}

// A run that ends between the cream and the beach leaves the bag of an unfinished drink in
// the store. The process lets it go as it ends, so the leak check at exit (sanitizer builds)
// finds nothing and the run still exits 0.
TEST_F(StepStore, ABagStillStoredWhenTheProcessEndsIsLetGo) {
    // In this style gtest starts the test program afresh for the child and runs only this test
    // there, so nothing stored by earlier tests gets in.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects but not those of locals, so the fixture's
    // own clear never runs in the child and the bag has to go with the static store. Code 3 marks
    // a bag that was not stored, which keeps the test from passing on an empty store.
    EXPECT_EXIT(
        {
            addIcePageData::saveAddTool(TranslatnMoveSprite::createWithNocache(kBagPicture));
            h.step();
            std::exit(PageData::picPath.count(addIcePageData::tool_key) ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CharacterOrder, StoresAndGivesCopies) {
    EXPECT_EQ(GameData::ajustPeopleIndex, 1);
    std::vector<int> order{2, 1, 3};
    GameData::setPeopleIndex(order);
    // Neither the vector handed in nor the one handed out may be tied to the stored order:
    // changing the first here, and a returned one below, must leave 2, 1, 3 in place.
    order[0] = 3;
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{2, 1, 3}));
    GameData::getPeopleIndex()[0] = 1;
    EXPECT_EQ(GameData::curentPeopleIndex, (std::vector<int>{2, 1, 3}));
    // The order is static, so it is emptied again for the tests that follow in the same process.
    GameData::setPeopleIndex({});
}

}  // namespace
