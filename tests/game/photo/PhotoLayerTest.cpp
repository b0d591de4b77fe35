#include "photo/PhotoLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "CharacterScreenFixture.h"
#include "armature/Bone.h"
#include "director/Director.h"
#include "frame/Jd_Model.h"
#include "frame/VbVisibleRect.h"
#include "scene/Sprite.h"
#include "widgets/ScaleButton.h"

using namespace engine;
using namespace phototest;

namespace {

class CameraPopup : public CharacterScreen {
protected:
    // The character screen with the camera popup opened over it, the way the host opens it.
    void openPopup() {
        openScreen();
        h.advance(1.4);
        popup = PhotoLayer::create();
        ASSERT_NE(popup, nullptr);
        host->addChild(popup, ContorlLayer::kPopupZOrder);
        h.step();
    }
    ScaleButton* button(int tag) {
        return find<ScaleButton>(popup, [tag](ScaleButton* b) { return b->getTag() == tag; });
    }
    void tapButton(int tag) {
        ScaleButton* b = button(tag);
        ASSERT_NE(b, nullptr) << tag;
        h.tap(centreOf(b));
    }
    size_t cameraCalls(const char* method) { return java->callLog().count(JavaCamera::kClassName, method); }
    bool popupOpen() { return find<PhotoLayer>(host) != nullptr; }
    // The popup has gone the whole way: window restored, camera closed, nobody waiting.
    void expectClosed() {
        EXPECT_FALSE(popupOpen());
        EXPECT_TRUE(host->getMaskStencil()->getChildren().empty());
        EXPECT_FALSE(java->camera().isOpen());
        EXPECT_EQ(CameraHelper::getInstance()->getCaptureCall(), nullptr);
    }

    PhotoLayer* popup = nullptr;
};

TEST_F(CameraPopup, OpensTheCameraUnderItsFrameAndCutsTheWindow) {
    popup = PhotoLayer::create();
    ASSERT_NE(popup, nullptr);
    RefPtr<PhotoLayer> keep(popup);  // held over the screen's opening frames
    EXPECT_TRUE(java->camera().isOpen());
    EXPECT_EQ(CameraHelper::getInstance()->getCaptureCall(), popup);
    EXPECT_FALSE(popup->isCapturing());

    Sprite* frame = popup->getBackground();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), PhotoLayer::kBackgroundZOrder);
    expectAt(frame, namespaceVb::VbVisibleRect::getRealPoint(320, 480));
    struct Expected {
        int tag;
        Vec2 at;
    };
    const Expected buttons[] = {{PhotoLayer::kTakeTag, {frame->getContentSize().width * 0.5f, 25}},
                                {PhotoLayer::kSwitchTag, {125, 465.5f}},
                                {PhotoLayer::kCloseTag, {533.5f, 548}}};
    ASSERT_EQ(frame->getChildrenCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        auto* b = dynamic_cast<ScaleButton*>(frame->getChildren()[i]);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTag(), buttons[i].tag) << "created in the order take, switch, close";
        expectAt(b, buttons[i].at);
    }

    openScreen();
    host->addChild(popup, ContorlLayer::kPopupZOrder);
    EXPECT_EQ(host->getMaskStencil()->getChildrenCount(), 1u);
}

// The close button and the back key take the popup off the same way, and the key goes no
// further than the popup.
TEST_F(CameraPopup, CloseButtonAndBackKeyCloseThePopupOnly) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "close button");
        openPopup();
        if (backKey)
            h.backKey();
        else
            tapButton(PhotoLayer::kCloseTag);
        h.step();
        expectClosed();
        EXPECT_EQ(dialog(), nullptr);
        leaveScreen();
    }
}

TEST_F(CameraPopup, TakeAsksForOnePictureAndThenIgnoresTakeAndSwitch) {
    openPopup();
    tapButton(PhotoLayer::kSwitchTag);
    EXPECT_EQ(cameraCalls("switchCamera"), 1u);
    EXPECT_TRUE(java->camera().usesFrontCamera());

    tapButton(PhotoLayer::kTakeTag);
    EXPECT_TRUE(popup->isCapturing());
    tapButton(PhotoLayer::kTakeTag);
    tapButton(PhotoLayer::kSwitchTag);
    EXPECT_EQ(cameraCalls("capture"), 1u);
    EXPECT_EQ(cameraCalls("switchCamera"), 1u);
    EXPECT_TRUE(popupOpen());
}

// The taken picture fills the visible height and goes to the fitting of the character chosen
// before the popup opened; the popup then leaves.
TEST_F(CameraPopup, ATakenPictureGoesToTheFittingAndClosesThePopup) {
    java->camera().setPicture(writePicture("taken.png", 300, 200));
    openPopup();
    GameData::ajustPeopleIndex = 3;
    tapButton(PhotoLayer::kTakeTag);
    javaThenFrame();

    MultiSprite* photo = handedPhoto();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getTexture()->getPixelsWide(), 300);
    EXPECT_FLOAT_EQ(photo->getScale(), Director::getInstance()->getVisibleSize().height / 200);
    EXPECT_EQ(GameData::ajustPeopleIndex, 3);
    expectClosed();
    EXPECT_TRUE(fittingOpened());
}

TEST_F(CameraPopup, APictureArrivingAfterTheCloseOpensNothing) {
    java->camera().setPicture(writePicture("taken.png", 300, 200));
    openPopup();
    tapButton(PhotoLayer::kTakeTag);
    tapButton(PhotoLayer::kCloseTag);
    h.step();
    expectClosed();
    javaThenFrame();
    EXPECT_EQ(handedPhoto(), nullptr);
    EXPECT_FALSE(fittingOpened());
    EXPECT_EQ(host->getChildrenCount(), 1u);
}

TEST_F(CameraPopup, TapsBesideItsButtonsReachNothingUnderneath) {
    openPopup();
    // The album button of the page lies outside the camera window, under the popup's frame.
    ui::Widget* album = find<ui::Widget>(picker, [](ui::Widget* w) { return w->getTag() == PeopleLayer::kAlbumTag; });
    ASSERT_NE(album, nullptr);
    h.tap(centreOf(album));
    // Character 2 stands at the back: a tap that reached it would bring it to the front.
    h.tap(centreOf(picker->getModel(2)->getBone("leg_l")->getDisplayRenderNode()));
    h.advance(1.3);
    EXPECT_EQ(java->callLog().count(JavaAlbum::kClassName, "openAlumn"), 0u);
    EXPECT_EQ(GameData::getPeopleIndex(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(popupOpen());
}

// A popup that is made and dropped without ever coming on stage leaves no dangling receiver
// for a camera report.
TEST_F(CameraPopup, APopupThatNeverCameOnStageLeavesNoReceiverBehind) {
    java->camera().setPicture(writePicture("taken.png", 300, 200));
    ASSERT_NE(PhotoLayer::create(), nullptr);
    h.step();  // the pool frees it
    EXPECT_EQ(CameraHelper::getInstance()->getCaptureCall(), nullptr);
    EXPECT_FALSE(java->camera().isOpen());
    java->camera().deliverPicture(folder.path() + "/taken.png");
    javaThenFrame();
    EXPECT_TRUE(GameData::adjustSprite.empty());
}

}  // namespace
