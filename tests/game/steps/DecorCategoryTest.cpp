/*
 * Checks how decoration category indices, keys, icon lists, pictures and placed sprites map to one
 * another. The tests share one DecorCategory singleton whose current category outlasts a test:
 * icon lookups change it, and -1 as a category argument reads it. Each test therefore ends by
 * setting it back to -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "frame/VbVisibleRect.h"
#include "platform/FileUtils.h"
#include "scene/Sprite.h"
#include "steps/DecorCategory.h"
#include "steps/DecorationReader.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using Strings = std::vector<std::string>;

class DecorCategoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
        DecorationReader::getInstance();
    }
    void SetUp() override { setLogEcho(false); }
    void TearDown() override { category->setCurenCategory(-1); }

    DecorCategory* category = SingleTon<DecorCategory>::getInstance();
};

TEST_F(DecorCategoryTest, TableOrderPutsFlavorBeforeCream) {
    // Positions in this list are the indices the other tests use: 0 is the straws, 5 the
    // sprinkles, 8 the cream.
    const Strings keys{"dec_btn_Straws", "dec_btn_candy",    "dec_btn_cookie", "dec_btn_friut", "dec_btn_label",
                       "dec_btn_sprinkle", "dec_btn_Toys", "flavor",         "cream"};
    EXPECT_EQ(category->getCategoryNames(), keys);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(category_name[i], keys[i]) << i;
    EXPECT_EQ(Category::categorty_cream, "cream");
    EXPECT_EQ(Category::categorty_topper, "dec_btn_Toys");
}

TEST_F(DecorCategoryTest, AskingForACategorysIconsMakesItCurrent) {
    EXPECT_EQ(category->getIconPath("dec_btn_candy"), DecorationReader::getInstance()->getIconPath("dec_btn_candy"));
    EXPECT_EQ(category->getCurrentCateGory(), 1);
    {
        // The capital C alone makes the key unknown, so matching is case-sensitive. The failed
        // lookup answers with an empty list and leaves category 1 current.
        LogCapture log;
        EXPECT_TRUE(category->getIconPath("dec_btn_Candy").empty());
    }
    EXPECT_EQ(category->getCurrentCateGory(), 1);
    EXPECT_EQ(category->getIconPath(5).front(), "image_ld/decorate/sprinkle/icon0.png");
    EXPECT_EQ(category->getCurrentCateGory(), 5);
}

TEST_F(DecorCategoryTest, MinusOneStandsForTheCurrentCategory) {
    category->setCurenCategory(4);
    EXPECT_EQ(category->getCategoryName(-1), "dec_btn_label");
    EXPECT_EQ(category->getDecPath(2, -1), "image_ld/decorate/label/dec2.png");
    category->setCurenCategory(3);
    EXPECT_EQ(category->getDecPath(2, -1), "image_ld/decorate/fruit/dec2.png");
    // An explicit category wins over the current one: with 3 current, category 8 still gives the
    // cream picture.
    EXPECT_EQ(category->getDecPath(1, 8), "image_ld/decorate/cream/dec1.png");
    EXPECT_EQ(category->getCategoryName(7), "flavor");
}

TEST_F(DecorCategoryTest, ButtonPicturesCoverTheSevenCategoriesWithAButton) {
    const Strings normal = category->getCategory();
    const Strings selected = category->getCategory_h();
    ASSERT_EQ(normal.size(), 7u);
    ASSERT_EQ(selected.size(), 7u);
    EXPECT_EQ(normal[0], "UI/decorate/cat_straws.png");
    EXPECT_EQ(normal[6], "UI/decorate/cat_toys.png");
    EXPECT_EQ(selected[3], "UI/decorate/cat_fruit_h.png");
}

TEST_F(DecorCategoryTest, NoCategoryGivesEmptyAnswersAndALogLine) {
    // Valid indices run from 0 to 8, so -1 and 9 lie just outside. With -1 current, the argument
    // -1 resolves to -1 again and must not index the table.
    for (int current : {-1, 9}) {
        SCOPED_TRACE(current);
        category->setCurenCategory(current);
        LogCapture log;
        EXPECT_EQ(category->getCategoryName(-1), "");
        EXPECT_EQ(category->getDecPath(0, -1), "");
        EXPECT_EQ(category->createSprite(0, -1), nullptr);
        EXPECT_EQ(log.lines().size(), 3u);
    }
    LogCapture log;
    // An index out of range still becomes current, unlike an unknown name.
    EXPECT_TRUE(category->getIconPath(12).empty());
    EXPECT_EQ(category->getCurrentCateGory(), 12);
}

TEST_F(DecorCategoryTest, PlacedSpriteTakesTheCategorysOrderPointAndName) {
    test::Harness harness;
    // The item comes first, then the category: item 1 of category 0 is dec1.png of the straws.
    Sprite* straw = category->createSprite(1, 0);
    ASSERT_NE(straw, nullptr);
    EXPECT_EQ(straw->getName(), "dec_btn_Straws");
    EXPECT_EQ(straw->getLocalZOrder(), 7);
    EXPECT_EQ(straw->getPosition(), namespaceVb::VbVisibleRect::getRealPoint(402, 515));
    EXPECT_EQ(straw->getDescriptionPicture(), "image_ld/decorate/straw/dec1.png");
}

}  // namespace
