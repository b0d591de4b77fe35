#include "photo/AdjustLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PopupFixture.h"
#include "event/EventDispatcher.h"
#include "frame/GameData.h"
#include "render/Texture2D.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"
#include "support/FolderFaults.h"
#include "support/Pixels.h"
#include "widgets/MultiSprite.h"

using namespace engine;
using namespace engine::test;

namespace {

// The fitting popup on the character screen, fed the way the picker and the camera popup feed
// it: a photo sprite in GameData::adjustSprite and the character number.
class FaceFitting : public phototest::PopupFixture {
protected:
    void TearDown() override {
        held = nullptr;
        GameData::adjustSprite.clear();
        PopupFixture::TearDown();
    }

    // A w × h photo whose every pixel tells where it lies: red grows to the right, green upwards.
    static MultiSprite* photo(int w, int hgt, float scale = 1) {
        Image* image = pictureImage(w, hgt, [w, hgt](int x, int y) {
            return Color4B(uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (hgt - 1)), 90, 255);
        });
        MultiSprite* sprite = MultiSprite::createWithTex(Texture2D::createWithImage(image));
        sprite->setScale(scale);
        return sprite;
    }
    AdjustLayer* openWith(Sprite* picture, int character = 1) {
        GameData::adjustSprite.clear();
        if (picture) GameData::adjustSprite.emplace_back(picture);
        GameData::ajustPeopleIndex = character;
        held = open(AdjustLayer::create());
        popup = held.get();
        return popup;
    }
    bool popupShown() const { return popup && popup->getParent() == host; }
    bool multiTouch() { return java->glView().isMultiTouchOn(); }
    void press(Vec2 framePoint) { h.tap(popup->framePoint(framePoint.x, framePoint.y)); }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Some fitting: a drag, then two fingers spreading and turning.
    void fit() {
        h.touchDown(0, {300, 470});
        h.touchMove(0, {330, 440});
        h.touchDown(1, {420, 440});
        h.touchMove(1, {440, 500});
        h.touchUp(1, {440, 500});
        h.touchUp(0, {330, 440});
    }

    RefPtr<AdjustLayer> held;  // so that a closed popup can still be asked where it is
    AdjustLayer* popup = nullptr;
    const Vec2 resetButton{195, 25};
    const Vec2 yesButton{408, 25};
    const Vec2 closeButton{533.5f, 548};
};

// An album photo arrives unscaled, a camera photo scaled to the visible height: either way the
// backdrop fills the whole window, and nothing of it shows outside.
TEST_F(FaceFitting, LaysThePhotoOverABackdropThatFillsTheWindow) {
    struct Case {
        const char* what;
        int w, hgt;
        float scale, backdropScale;
    } cases[] = {{"album", 200, 100, 1, 491.0f / 100}, {"camera", 480, 640, 1.5f, 459.0f / 480}};
    for (const Case& c : cases) {
        MultiSprite* picture = photo(c.w, c.hgt, c.scale);
        openWith(picture);
        ASSERT_TRUE(popupShown()) << c.what;
        EXPECT_TRUE(GameData::adjustSprite.empty()) << c.what;
        EXPECT_TRUE(multiTouch()) << c.what;
        ClippingNode* window = popup->getPhotoWindow();
        EXPECT_EQ(popup->getPhoto(), picture) << c.what;
        EXPECT_EQ(picture->getParent(), window) << c.what;
        EXPECT_EQ(picture->getLocalZOrder(), 1) << c.what;
        EXPECT_EQ(picture->getPosition(), popup->getFrame()->getPosition()) << c.what;
        EXPECT_EQ(picture->getFocusrect(), popup->getFrame()->getBoundingBox()) << c.what;
        Sprite* backdrop = popup->getBackdrop();
        ASSERT_NE(backdrop, nullptr) << c.what;
        EXPECT_EQ(backdrop->getParent(), window) << c.what;
        EXPECT_EQ(backdrop->getLocalZOrder(), 0) << c.what;
        EXPECT_EQ(backdrop->getTexture(), picture->getTexture()) << c.what;
        EXPECT_FLOAT_EQ(backdrop->getScale(), c.backdropScale) << c.what;
        EXPECT_EQ(backdrop->getPosition(), Vec2(95 + 459 / 2.0f, 189 + 491 / 2.0f)) << c.what;

        Image* shown = drawn(window);
        // A few points in from the corners: an enlarged picture's edge pixels blend out.
        for (auto [x, y] : {std::pair{100, 194}, {549, 675}, {100, 675}, {549, 194}})
            EXPECT_EQ(pixelAt(shown, x, y).a, 255) << c.what << " " << x << "," << y;
        for (auto [x, y] : {std::pair{93, 400}, {556, 400}, {320, 187}, {320, 682}})
            EXPECT_EQ(pixelAt(shown, x, y).a, 0) << c.what << " " << x << "," << y;
        shown->release();
        popup->onBack();
        h.step();
    }
}

TEST_F(FaceFitting, ResetPutsTheFittedPhotoBackUnturned) {
    MultiSprite* picture = photo(200, 100);
    openWith(picture);
    const Vec2 placed = picture->getPosition();
    press(resetButton);  // before the first touch there is nothing to go back to
    EXPECT_EQ(picture->getPosition(), placed);

    fit();
    EXPECT_NE(picture->getPosition(), placed);
    EXPECT_NE(picture->getRotation(), 0);
    EXPECT_NE(picture->getScale(), 1);
    press(resetButton);
    EXPECT_NEAR(picture->getPositionX(), placed.x, 0.01);
    EXPECT_NEAR(picture->getPositionY(), placed.y, 0.01);
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(picture->getScale(), 1);
    EXPECT_FLOAT_EQ(picture->getRotation(), 0);
    EXPECT_TRUE(popupShown());
}

// The written face is the window as the player left it, seen through the face mask; it replaces
// the character's earlier face, and the popup goes with two-finger touches off again.
TEST_F(FaceFitting, YesWritesTheFaceAsTheWindowShowsIt) {
    const std::string path = file("myHead2.png");
    ASSERT_TRUE(solidImage(10, 10, Color4B(0, 0, 255, 255))->saveToFile(path));
    openWith(photo(200, 100), 2);
    fit();
    Image* window = drawn(popup->getPhotoWindow());
    const Vec2 corner = popup->framePoint(182, 141);
    press(yesButton);

    EXPECT_FALSE(popupShown());
    EXPECT_FALSE(multiTouch());
    EXPECT_TRUE(GameData::adjustSprite.empty());
    EXPECT_FALSE(std::filesystem::exists(file("myHead1.png")));
    Image* face = Image::createWithImageFile(path);
    Image* mask = Image::createWithImageFile("takePhoto/photo/face.png");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(face->getWidth(), mask->getWidth());
    ASSERT_EQ(face->getHeight(), mask->getHeight());
    EXPECT_TRUE(face->hasAlpha());
    int inside = 0, outside = 0;
    for (int row = 0; row < mask->getHeight(); row += 7)
        for (int x = 0; x < mask->getWidth(); x += 7) {
            const int maskAlpha = pixelAt(mask, x, row).a;
            const Color4B got = pixelAt(face, x, row);
            if (maskAlpha == 0) {
                EXPECT_EQ(got.a, 0) << x << "," << row;
                ++outside;
            } else if (maskAlpha > 242) {
                const int y = mask->getHeight() - 1 - row;
                const Color4B seen = pixelAt(window, int(corner.x) + x, int(corner.y) + y);
                EXPECT_TRUE(near(got, seen, 2)) << x << "," << row;
                ++inside;
            }
        }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 20);
    window->release();
}

// A folder that refuses the face (read-only, full, removed, a file in its place) leaves the
// earlier face whole where the folder still holds it, says so in the log, and the popup closes
// as after any yes; nothing half-written stays behind.
TEST_F(FaceFitting, AFaceTheFolderRefusesLeavesTheEarlierOne) {
    const std::string path = file("myHead1.png");
    for (FolderFault fault : kFolderFaults) {
        ASSERT_TRUE(solidImage(10, 10, Color4B(0, 0, 255, 255))->saveToFile(path));
        const std::string before = bytes(path);
        openWith(photo(200, 100));
        breakFolder(fault, folder.path());
        h.log().clear();
        press(yesButton);
        EXPECT_FALSE(popupShown()) << describe(fault);
        EXPECT_TRUE(h.log().contains("AdjustLayer: myHead1.png could not be written; the old face stays"))
            << describe(fault);
        if (keepsItsFiles(fault)) {
            EXPECT_EQ(bytes(path), before) << describe(fault);
            EXPECT_EQ(folder.list(), std::vector<std::string>{"myHead1.png"}) << describe(fault);
        }
        mendFolder(fault, folder.path());
        // The character runs in again with input off.
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        for (int frame = 0; frame < 600 && (frame == 0 || !dispatcher->isEnabled()); ++frame) h.step();
    }
}

// Close and the back key leave the character's face as it was and go no further.
TEST_F(FaceFitting, CloseAndTheBackKeyWriteNothing) {
    const std::string path = file("myHead1.png");
    ASSERT_TRUE(solidImage(10, 10, Color4B(0, 0, 255, 255))->saveToFile(path));
    const std::string before = bytes(path);
    for (bool backKey : {false, true}) {
        openWith(photo(200, 100));
        fit();
        if (backKey)
            h.backKey();
        else
            press(closeButton);
        h.step();
        EXPECT_FALSE(popupShown()) << backKey;
        EXPECT_FALSE(multiTouch()) << backKey;
        EXPECT_EQ(bytes(path), before) << backKey;
        EXPECT_EQ(dialog(), nullptr) << backKey;
    }
}

// Without a photo (or with a picture that is no fitting photo) the window stays empty, reset
// does nothing and yes only closes.
TEST_F(FaceFitting, WithoutAPhotoYesOnlyCloses) {
    for (bool plainSprite : {false, true}) {
        openWith(plainSprite ? Sprite::create("takePhoto/photo/face.png") : nullptr);
        ASSERT_TRUE(popupShown());
        EXPECT_EQ(popup->getPhoto(), nullptr);
        EXPECT_EQ(popup->getBackdrop(), nullptr);
        Image* shown = drawn(popup->getPhotoWindow());
        EXPECT_EQ(pixelAt(shown, 320, 430).a, 0);
        shown->release();
        press(resetButton);
        EXPECT_TRUE(popupShown());
        press(yesButton);
        EXPECT_FALSE(popupShown());
        EXPECT_TRUE(GameData::adjustSprite.empty());
        EXPECT_FALSE(std::filesystem::exists(file("myHead1.png")));
    }
}

}  // namespace
