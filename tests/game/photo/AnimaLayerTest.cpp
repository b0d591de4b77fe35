/*
 * Plays the beach scene on stepped time in its two forms, which the static flag AnimaLayer::isFirt
 * selects when the layer is created. True gives the intro, which has no buttons and moves on to
 * the home screen by itself; false gives the closing scene, which stays and offers share and next.
 * The flag outlives a screen, so the fixture sets it before and after each test. Sharing passes
 * through one file in the storage folder, shareBgCache.png, and the share tests check both a fresh
 * snapshot and one that can't be written.
 */
#include "photo/AnimaLayer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../frame/ControlTestSupport.h"
#include "base/Random.h"
#include "frame/HomeLayer.h"
#include "frame/MyDialog.h"
#include "frame/PageData.h"
#include "frame/SoundPlayer.h"
#include "photo/SharePeople.h"
#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "render/Image.h"
#include "scene/Sprite.h"
#include "steps/ChooseLayer.h"
#include "ui/Helper.h"
#include "support/TestFolder.h"

using namespace engine;
using namespace flowtest;
namespace fs = std::filesystem;

namespace {

// Files this process writes may hold no more than `bytes` while this lives, as on a full
// storage; a write past that fails instead of ending the process.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit limit = _saved;
        limit.rlim_cur = bytes;
        // By default SIGXFSZ ends the process. It is ignored before the limit takes hold, and the
        // destructor lifts the limit before restoring the handler, so the limit is never in force
        // with the old handler.
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _signal);
    }
    // A copy would put the saved limit and handler back when it died, while the first object still
    // needs them changed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_signal)(int) = nullptr;
};

// The beach scene with a simulated Java side whose storage (and the writable folder holding the
// face photos) is a fresh folder.
class BeachScene : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        *SingleTon<SoundPlayer>::getInstance() = SoundPlayer();
        storage = folder.path();
        // The same folder as the Java storage below, so face photos and the share file lie side by
        // side and vanish together in TearDown().
        FileUtils::getInstance()->setWritablePath(storage.string() + "/");
        JavaSide::Settings settings;
        settings.storagePath = storage.string();
        java = std::make_unique<JavaSide>(settings);
        JniHelper::setJavaVM(java->javaVM());
        java->start();
        AnimaLayer::isFirt = true;
    }
    void TearDown() override {
        java->stop();
        java->vm().detachCurrentThread();
        java.reset();
        FlowFixture::TearDown();
        fs::remove_all(storage);
        AnimaLayer::isFirt = true;
    }
    // A face photo for character 1, as the face fitting writes it.
    void writeFacePhoto() {
        Image face;
        std::vector<uint8_t> pixels(40 * 40 * 4, 200);
        // A failed ASSERT leaves only this helper; the calling test would run on without a photo.
        ASSERT_TRUE(face.initWithRawData(pixels.data(), 40, 40));
        ASSERT_TRUE(face.saveToFile(storage.string() + "/myHead1.png"));
    }
    // Matches the end of the picture's path, so "glass.png" finds it in whatever folder it lies,
    // but would also match a longer name such as "sunglass.png". The size check comes first
    // because the subtraction would wrap round for a shorter path. The result is null when no
    // sprite matches.
    Sprite* picture(const std::string& name) {
        return findNode<Sprite>(h.runningScene(), [&](Sprite* s) {
            std::string shown = s->getDescriptionPicture();
            return shown.size() >= name.size() && shown.compare(shown.size() - name.size(), name.size(), name) == 0;
        });
    }
    // Counts the log lines that end in six equals signs with some text before them; the cloud test
    // takes these as its count of clouds started.
    size_t cloudTraces() {
        size_t n = 0;
        for (const std::string& text : h.log().texts())
            n += text.size() > 6 && text.compare(text.size() - 6, 6, "======") == 0;
        return n;
    }
    // The flag has to be false before create(), or the intro would be built. EXPECT is used
    // because ASSERT can't be used in a function that returns a value.
    BaseScene* closingScene() {
        AnimaLayer::isFirt = false;
        screen = AnimaLayer::create();
        EXPECT_NE(screen, nullptr);
        return startWith(screen);
    }

    engine::test::TestFolder folder;
    fs::path storage;
    std::unique_ptr<JavaSide> java;
    AnimaLayer* screen = nullptr;
};

TEST_F(BeachScene, IntroShowsTheDrawnFaceWithoutButtonsAndMovesOnToTheHomeScreen) {
    writeFacePhoto();  // the intro ignores it
    screen = AnimaLayer::create();
    ASSERT_NE(screen, nullptr);
    BaseScene* scene = BaseScene::create(screen);
    fadeTo(scene);
    h.advance(0.6);  // the fade's entrance ends

    EXPECT_EQ(findNode<ui::Widget>(scene), nullptr);
    ASSERT_NE(picture("glass.png"), nullptr);
    EXPECT_NE(picture("mouth0.png"), nullptr);
    EXPECT_NE(picture("eyes0.png"), nullptr);
    EXPECT_EQ(AudioEngine::getInstance()->getBackgroundMusicPath(), "sound/loading animation.mp3");

    // The steps add up to 0.6 + 1.25 = 1.85 s here, just short of the 1.9 s mark, and to 1.95 s
    // after the next one.
    h.advance(1.25);
    EXPECT_TRUE(AnimaLayer::isFirt);
    h.advance(0.1);  // past 1.9 s: the cup is taken up
    EXPECT_FALSE(AnimaLayer::isFirt);
    EXPECT_NE(picture("stand1.png"), nullptr);

    // This reaches 4.75 s and the next step 4.95 s, so the change of screen must fall between the
    // two.
    h.advance(2.8);
    EXPECT_FALSE(h.log().contains("showNewsBlast 0"));
    h.advance(0.2);
    EXPECT_TRUE(h.log().contains("showNewsBlast 0"));
    BaseScene* next = control->getCurentScene();
    ASSERT_NE(next, nullptr);
    // The home screen sits in a plain BaseScene, whereas the flavour choice is queued in a
    // MyGameScene.
    EXPECT_EQ(dynamic_cast<MyGameScene*>(next), nullptr);
    ASSERT_EQ(next->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<HomeLayer*>(next->getChildren()[0]), nullptr);
}

TEST_F(BeachScene, ClosingSceneWearsThePhotoAndDrinksOnTime) {
    writeFacePhoto();
    closingScene();
    EXPECT_EQ(picture("glass.png"), nullptr);
    EXPECT_EQ(picture("mouth0.png"), nullptr);
    EXPECT_EQ(picture("eyes0.png"), nullptr);
    Sprite* head = picture("myHead1.png");
    ASSERT_NE(head, nullptr);
    EXPECT_FLOAT_EQ(head->getRotation(), 30);
    EXPECT_NE(ui::Helper::seekWidgetByName(findNode<ui::Widget>(h.runningScene()), "public_btn_share"), nullptr);

    Sprite* drink = picture("animation_frothymix.png");
    ASSERT_NE(drink, nullptr);
    h.advance(1.25);
    EXPECT_NE(picture("animation_frothymix_hold.png"), nullptr);
    // 1.25 + 0.7 = 1.95 s, when the intro too has taken up its cup. The drink is hidden, not
    // removed, so the pointer found earlier can still be asked.
    h.advance(0.7);
    EXPECT_FALSE(drink->isVisible());
    EXPECT_NE(picture("arm_frothymix.png"), nullptr);
    // 5.95 s in all, well past the 4.95 s by which the intro has left for the home screen.
    h.advance(4);  // the closing scene stays
    EXPECT_EQ(control->getCurentScene(), h.runningScene());
    EXPECT_FALSE(h.log().contains("showNewsBlast"));
}

TEST_F(BeachScene, ClosingSceneWithoutPhotoShowsTheDrawnFace) {
    // No face photo was written and the storage folder is fresh, so the scene has to fall back to
    // the drawn face.
    closingScene();
    EXPECT_NE(picture("glass.png"), nullptr);
    EXPECT_NE(picture("head.png"), nullptr);
}

TEST_F(BeachScene, EveryShareWritesTheSnapshotAfreshAndRestoresTheScreen) {
    closingScene();
    h.advance(0.5);
    ui::Widget* share = ui::Helper::seekWidgetByName(findNode<ui::Widget>(h.runningScene()), "public_btn_share");
    ASSERT_NE(share, nullptr);
    const std::string file = storage.string() + "/shareBgCache.png";
    for (int press = 0; press < 2; ++press) {
        // Removed before each press, so finding it afterwards proves that this press wrote it and
        // not the one before.
        fs::remove(file);
        h.tap(centreOf(share));
        ASSERT_TRUE(fs::exists(file)) << press;
        Image* written = Image::createWithImageFile(file);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->getWidth(), 501);
        EXPECT_EQ(written->getHeight(), 751);
        auto* popup = findNode<SharePeople>(screen);
        ASSERT_NE(popup, nullptr) << press;
        EXPECT_EQ(popup->getLocalZOrder(), 200);
        popup->onBack();
        // Scale and anchor are checked after each press, so a change left behind by the first
        // snapshot can't slip into the second.
        EXPECT_FLOAT_EQ(screen->getScale(), 1);
        EXPECT_EQ(screen->getAnchorPoint(), Vec2(0.5f, 0.5f));
        h.advance(0.1);
    }
}

// The group picture e-mailed from the character screen lies in the share file when a beach
// snapshot cannot be written: the popup shows no picture rather than that one, and its album
// save and e-mail fail as for a missing picture.
TEST_F(BeachScene, AShareWhoseSnapshotCannotBeWrittenNeverShowsAnOlderPicture) {
    const std::string file = storage.string() + "/shareBgCache.png";
    Image group;
    std::vector<uint8_t> pixels(459 * 495 * 4, 90);
    ASSERT_TRUE(group.initWithRawData(pixels.data(), 459, 495));
    // Written before the limit applies, and at 459 × 495 a different size from the 501 × 751
    // snapshot.
    ASSERT_TRUE(group.saveToFile(file, false));
    closingScene();
    h.advance(0.5);
    ui::Widget* share = ui::Helper::seekWidgetByName(findNode<ui::Widget>(h.runningScene()), "public_btn_share");
    ASSERT_NE(share, nullptr);
    {
        // 512 bytes are too few for the snapshot. The block ends the limit right after the tap, so
        // the later steps run with normal file sizes.
        FileSizeLimit full(512);
        h.tap(centreOf(share));
    }
    // The older picture has to be gone as well, since a file left here could be taken for the new
    // snapshot.
    EXPECT_FALSE(fs::exists(file));
    auto* popup = findNode<SharePeople>(screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPicture(), nullptr);
    h.advance(0.5);

    auto button = [&](int tag) {
        return findNode<ui::Widget>(popup, [tag](ui::Widget* w) { return w->getTag() == tag; });
    };
    ASSERT_NE(button(sharing::kTagAlbum), nullptr);
    h.tap(centreOf(button(sharing::kTagAlbum)));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(showsText(dialog(), sharing::kNotSavedMessage));
    // The message is answered first, so that the next tap meets the popup and not the dialog.
    answer(MyDialog::kButtonYes);

    h.tap(centreOf(button(sharing::kTagEmail)));
    std::vector<JavaSystemFunction::Email> sent = java->systemFunction().emails();
    ASSERT_EQ(sent.size(), 1u);
    // The mail still names the share file although nothing lies there.
    EXPECT_EQ(sent[0].file, file);
    EXPECT_TRUE(sent[0].copy.empty());  // no picture went with it
}

TEST_F(BeachScene, NextEmptiesTheStoreBeforeTheFlavourChoice) {
    closingScene();
    h.advance(0.5);
    // Something to clear: with an empty store the check after the tap would prove nothing.
    PageData::intData["cup"] = 3;
    ui::Widget* next = ui::Helper::seekWidgetByName(findNode<ui::Widget>(h.runningScene()), "public_btn_next");
    ASSERT_NE(next, nullptr);
    h.tap(centreOf(next));
    EXPECT_TRUE(PageData::intData.empty());
    // Read straight after the tap with no time advanced, so the next scene is already set as
    // current.
    BaseScene* queued = control->getCurentScene();
    ASSERT_NE(dynamic_cast<MyGameScene*>(queued), nullptr);
    EXPECT_NE(dynamic_cast<ChooseLayer*>(queued->getChildren()[0]), nullptr);
}

TEST_F(BeachScene, CloudsCrossFromRightToLeftOneAfterAnother) {
    // A fixed seed makes the clouds' random values repeat from run to run.
    seedRandom(7);
    closingScene();
    EXPECT_EQ(cloudTraces(), 1u);
    Sprite* cloud = findNode<Sprite>(screen, [](Sprite* s) { return s->getDescriptionPicture().find("/cloud") != std::string::npos; });
    ASSERT_NE(cloud, nullptr);
    EXPECT_GE(cloud->getPositionY(), 780);
    EXPECT_LT(cloud->getPositionY(), 880);
    // Keeps the cloud alive once its parent lets go of it, so getParent() can still be asked; the
    // release() at the end balances this.
    cloud->retain();
    h.advance(3);
    EXPECT_GE(cloudTraces(), 2u);
    // 3 + 4 = 7 s have passed by then, more than the slowest crossing takes, so the first cloud
    // must have been removed.
    h.advance(4);  // at most 5.9 s to cross
    EXPECT_EQ(cloud->getParent(), nullptr);
    cloud->release();
}

}  // namespace
