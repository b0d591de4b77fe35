/*
 * Drives the character picker by taps and simulated time, and checks which character stands where,
 * what face it shows and what reaches the host. Most tests open the whole screen and let the
 * entrance finish, because input is off until the front character has arrived. The order of the
 * characters and the number of the one being fitted live in GameData, which outlasts a screen, so
 * tests set them before opening and read them after tapping. Pictures from the album arrive
 * through the simulated Java side and need a further frame to be seen.
 */
#include "photo/PeopleLayer.h"
#include "photo/PhotoLayer.h"
#include "photo/SharePeople2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharacterScreenFixture.h"
#include "armature/Bone.h"
#include "frame/Jd_Model.h"
#include "frame/VbVisibleRect.h"
#include "platform/FileUtils.h"
#include "scene/Sprite.h"
#include "steps/ChooseLayer.h"
#include "ui/Widget.h"

using namespace engine;
using namespace phototest;
using namespace namespaceVb;

namespace {

// The length is compared first because the unsigned subtraction would wrap for a text shorter than
// its ending, and compare throws on a start beyond the text. With 10 and 4 characters the
// comparison starts at 6.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Helpers that read the characters through picker, which openScreen sets; until then picker is
// null and they must not be called.
class Picker : public CharacterScreen {
protected:
    // A face file for the character, of a size no drawn face has.
    void writeFace(int number) { writePicture("myHead" + std::to_string(number) + ".png", 40, 40); }

    Jd_Model* model(int number) { return picker->getModel(number); }
    // Positions count from 0 at the front, while characters are numbered from 1. In the order 3,
    // 1, 2 character 3 stands at place(0).
    static Vec2 place(int position) {
        return VbVisibleRect::getRealPoint(PeopleLayer::kPlaces[position].x, PeopleLayer::kPlaces[position].y);
    }
    // What the character's face bone shows: its photo (40 × 40) or the blank face.
    static bool showsPhoto(Jd_Model* m) { return m->getFace()->getDisplayRenderNode()->getContentSize().width == 40; }
    // A bone that shows nothing, or something other than a sprite, counts as not blank: the cast
    // gives null.
    static bool showsBlankFace(Jd_Model* m) {
        auto* face = dynamic_cast<Sprite*>(m->getFace()->getDisplayRenderNode());
        return face && endsWith(face->getDescriptionPicture(), PeopleLayer::kBlankFace);
    }
    // The centre of what a bone shows, in world points.
    static Vec2 boneCentre(Bone* bone) { return centreOf(bone->getDisplayRenderNode()); }
    // A point on the character's legs: on its body, away from its button.
    static Vec2 legs(Jd_Model* m) { return boneCentre(m->getBone("leg_l")); }
    // A missing button ends only this helper, not the calling test, which goes on with a recorded
    // failure.
    void tapButton(int tag) {
        ui::Widget* button = find<ui::Widget>(picker, [tag](ui::Widget* w) { return w->getTag() == tag; });
        ASSERT_NE(button, nullptr) << tag;
        h.tap(centreOf(button));
    }
    // The screen is open and every character has arrived.
    void openAndArrive() {
        openScreen();
        // Longer than the whole entrance, which the test of the run-in finds complete 1.35 s after
        // opening.
        h.advance(1.4);
    }
};

TEST_F(Picker, BuildsTheStudioWithItsCharactersHiddenUntilTheEntrance) {
    // Made without a host, so no entrance has begun. No frame may run in this test: the picker
    // belongs to no scene and the pool would free it.
    picker = PeopleLayer::create();
    ASSERT_NE(picker, nullptr);
    Sprite* background = find<Sprite>(picker, [](Sprite* s) { return endsWith(s->getDescriptionPicture(), PeopleLayer::kBackground); });
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getParent(), picker);
    expectAt(background, VbVisibleRect::getCenterOfScene());
    ui::Widget* layout = find<ui::Widget>(picker);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getLocalZOrder(), 100);
    for (int tag : {PeopleLayer::kCameraTag, PeopleLayer::kAlbumTag, PeopleLayer::kShareTag})
        EXPECT_NE(find<ui::Widget>(layout, [tag](ui::Widget* w) { return w->getTag() == tag; }), nullptr) << tag;
    for (int n = 1; n <= 3; ++n) {
        Jd_Model* m = model(n);
        ASSERT_NE(m, nullptr) << n;
        EXPECT_EQ(m->getTag(), n);
        // Characters 1, 2 and 3 get 5, 4 and 3 here, by number. Once they run in, z follows the
        // position in the order instead.
        EXPECT_EQ(m->getLocalZOrder(), 6 - n);
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(m->getBone("eye_l")->getDisplayRenderNode(), nullptr) << "drawn face hidden";
    }
    // Numbers outside 1 to 3 give null, not a neighbouring character.
    EXPECT_EQ(model(0), nullptr);
    EXPECT_EQ(model(4), nullptr);
}

// Each character runs in to the place of its position in the order; input is off until the
// front character arrives.
TEST_F(Picker, CharactersRunInToThePlacesOfTheirOrder) {
    for (const std::vector<int>& order : {std::vector<int>{1, 2, 3}, std::vector<int>{3, 1, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(order));
        // Set before the screen opens, because the places are taken from it during the entrance.
        GameData::setPeopleIndex(order);
        openScreen();
        EXPECT_FALSE(inputOn());
        EXPECT_TRUE(AdsManager::getInstance()->isWantedVisible(kTypeBannerAds));
        // Input is still off at 0.6 s and on 0.15 s later, so the front character arrives between
        // the two. The others are given until 1.35 s.
        h.advance(0.6);
        EXPECT_FALSE(inputOn());
        h.advance(0.15);
        EXPECT_TRUE(inputOn());
        h.advance(0.6);
        for (int i = 0; i < 3; ++i) {
            Jd_Model* m = model(order[i]);
            EXPECT_TRUE(m->isVisible());
            expectAt(m, place(i), "place");
            EXPECT_FLOAT_EQ(m->getScale(), i == 0 ? 1.0f : PeopleLayer::kBackScale);
            // By position, not by number: in the order 3, 1, 2 character 3 gets 6, character 1
            // gets 5 and character 2 gets 4.
            EXPECT_EQ(m->getLocalZOrder(), 6 - i);
        }
        EXPECT_EQ(GameData::getPeopleIndex(), order);
        leaveScreen();
    }
}

TEST_F(Picker, AnOrderNotSetByTheHomeScreenIsTakenAsOneTwoThree) {
    // Replaces the order that the fixture has set. The default is also written back to GameData,
    // as the last check shows.
    GameData::setPeopleIndex({});
    openAndArrive();
    expectAt(model(1), place(0));
    expectAt(model(2), place(1));
    expectAt(model(3), place(2));
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{1, 2, 3}));
}

TEST_F(Picker, ACharacterWithAFaceFileShowsItWithTheDeleteButtonTheOthersTheBlankFace) {
    // The file has to be there before the screen opens for the character to come in with its
    // photo.
    writeFace(2);
    openAndArrive();
    EXPECT_TRUE(showsPhoto(model(2)));
    EXPECT_EQ(model(2)->getBtn()->getTag(), Jd_Model::kDeleteButton);
    for (int n : {1, 3}) {
        EXPECT_TRUE(showsBlankFace(model(n))) << n;
        EXPECT_EQ(model(n)->getBtn()->getTag(), Jd_Model::kAddButton) << n;
    }

    h.tap(boneCentre(model(2)->getBtn()));  // delete
    h.advance(1.3);
    EXPECT_TRUE(showsBlankFace(model(2)));
    EXPECT_EQ(model(2)->getBtn()->getTag(), Jd_Model::kAddButton);
    // The picture is gone from disk too, so the face does not return when the screen is next
    // opened.
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(folder.path() + "/myHead2.png"));
    // A tap on the button does not count as one on the body, which would have made the order 2, 1,
    // 3.
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{1, 2, 3}));
    expectAt(model(2), place(1));
}

TEST_F(Picker, TappingACharacterSwapsItWithTheFrontOne) {
    openAndArrive();
    h.tap(legs(model(1)));  // the front one only waves
    h.advance(1.3);
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{1, 2, 3}));
    expectAt(model(1), place(0));

    h.tap(legs(model(3)));
    // Read before any time passes: the order changes with the tap and the movement follows. It is
    // a swap of first and last, with 2 left in the middle; moving 3 ahead of the others would give
    // 3, 1, 2.
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{3, 2, 1}));
    h.advance(1.3);
    expectAt(model(3), place(0));
    EXPECT_FLOAT_EQ(model(3)->getScale(), 1.0f);
    expectAt(model(1), place(2));
    EXPECT_FLOAT_EQ(model(1)->getScale(), PeopleLayer::kBackScale);
    expectAt(model(2), place(1));
    EXPECT_GT(model(3)->getLocalZOrder(), model(1)->getLocalZOrder());
}

// The camera button fits the front character; a back character's add button fits that one
// without bringing it to the front. Both, and the share button, reach the host.
TEST_F(Picker, CameraAddAndShareButtonsReachTheHost) {
    openAndArrive();
    h.tap(legs(model(2)));
    h.advance(1.3);  // order 2, 1, 3
    ASSERT_EQ(GameData::getPeopleIndex(), (std::vector<int>{2, 1, 3}));

    const size_t children = host->getChildrenCount();
    // No character has the number 0, so the 2 read below must have been written by the tap.
    GameData::ajustPeopleIndex = 0;
    tapButton(PeopleLayer::kCameraTag);
    EXPECT_EQ(GameData::ajustPeopleIndex, 2);
    EXPECT_EQ(host->getChildrenCount(), children + 1);
    EXPECT_NE(find<PhotoLayer>(host), nullptr);
    leaveScreen();

    // GameData keeps 2, 1, 3 after the screen has left, so the order is put back for the next
    // opening.
    GameData::setPeopleIndex({1, 2, 3});
    openAndArrive();
    h.tap(boneCentre(model(3)->getBtn()));
    // The last value was 2, so 3 comes from this tap. Character 3 is fitted while it still stands
    // at the back.
    EXPECT_EQ(GameData::ajustPeopleIndex, 3);
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{1, 2, 3}));
    h.advance(1.3);
    expectAt(model(3), place(2));
    leaveScreen();

    openAndArrive();
    h.log().clear();
    tapButton(PeopleLayer::kShareTag);
    EXPECT_NE(find<SharePeople2>(host), nullptr);
}

// The album picture goes, unscaled, to the fitting of the character in front when it arrives;
// once the page has left, a late picture reaches nobody.
TEST_F(Picker, AnAlbumPictureIsFittedForTheFrontCharacterUntilThePageLeaves) {
    java->album().setChoice(writePicture("album.png", 300, 200));
    openAndArrive();
    tapButton(PeopleLayer::kAlbumTag);
    EXPECT_EQ(java->callLog().count(engine::JavaAlbum::kClassName, "openAlumn"), 1u);
    // Character 1 was in front when the album opened. The 3 expected below shows that the
    // character is chosen when the picture arrives, not when the button is tapped.
    h.tap(legs(model(3)));  // 3 comes to the front while the album is open
    javaThenFrame();

    EXPECT_EQ(GameData::ajustPeopleIndex, 3);
    MultiSprite* photo = handedPhoto();
    ASSERT_NE(photo, nullptr);
    // The texture keeps the 300 × 200 pixels of the file.
    EXPECT_EQ(photo->getTexture()->getPixelsWide(), 300);
    EXPECT_EQ(photo->getTexture()->getPixelsHigh(), 200);
    EXPECT_TRUE(fittingOpened());

    leaveScreen();
    EXPECT_FALSE(AlumnAdapter::getInstance()->albumCallback);
    // Emptied first, so that anything found at the end could only be the late picture.
    GameData::adjustSprite.clear();
    java->album().deliverChoice(folder.path() + "/album.png");
    javaThenFrame();
    EXPECT_TRUE(GameData::adjustSprite.empty());
}

// After a face has been written only that character runs in again, with its new face.
TEST_F(Picker, AFittedFaceRunsThatCharacterInAgain) {
    openAndArrive();
    // Written after the entrance, when character 2 already shows the blank face, so only the
    // update can bring the photo in.
    writeFace(2);
    GameData::ajustPeopleIndex = 2;
    picker->upDateCurent();
    EXPECT_FALSE(inputOn());
    // It starts again to the right of its place and wears the new face from the start of the run.
    EXPECT_GT(model(2)->getPositionX(), place(1).x);
    EXPECT_TRUE(showsPhoto(model(2)));
    EXPECT_EQ(model(2)->getBtn()->getTag(), Jd_Model::kDeleteButton);
    // The other two have no action running, so they stay where they are.
    EXPECT_EQ(model(1)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(model(3)->getNumberOfRunningActions(), 0u);
    h.advance(0.75);
    EXPECT_TRUE(inputOn());
    expectAt(model(2), place(1));
    EXPECT_TRUE(showsBlankFace(model(1)));
}

TEST_F(Picker, NextLeadsToTheFlavourChoice) {
    openAndArrive();
    // Found by its name, unlike the other buttons of the page, which are found by tag.
    auto* next = find<ui::Widget>(picker, [](ui::Widget* w) { return w->getName() == "public_btn_next"; });
    ASSERT_NE(next, nullptr);
    h.tap(centreOf(next));
    EXPECT_EQ(effectsPlayed("sound/new/next.mp3"), 1u);
    h.advance(0.6);
    // The flavour choice is a scene of its own and not a popup, so it is looked for in GameControl
    // and not on the host.
    auto* queued = dynamic_cast<MyGameScene*>(GameControl::getInstance()->getCurentScene());
    ASSERT_NE(queued, nullptr);
    EXPECT_NE(find<ChooseLayer>(queued), nullptr);
}

}  // namespace
