/*
 * Drives both share popups by taps and the back key, then checks what comes out: drawn pixels, the
 * share file, album files, recorded e-mails and dialogs. SetUp writes a beach picture to the share
 * path before a test body runs, and openPopup puts one of the two popups on the host. press
 * searches the popup in held, so openPopup has to come first. Tests that open several popups
 * remove the previous one from the host before the next, since the share file, album and e-mail
 * list carry over within a test.
 */
#include "photo/SharePeople.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "armature/Bone.h"
#include "frame/Jd_Model.h"
#include "photo/SharePeople2.h"
#include "scene/ClippingNode.h"
#include "scene/Layer.h"
#include "scene/Sprite.h"
#include "support/FolderFaults.h"
#include "support/Pixels.h"
#include "ui/Helper.h"

using namespace engine;
using namespace engine::test;

namespace {

// Either share popup on the character screen, the beach snapshot already written as the closing
// scene writes it.
class SharePopup : public phototest::PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The size is a marker: the group popup writes a 459 × 495 picture to this same path, so a
        // width of 501 shows that the beach file was not replaced.
        ASSERT_TRUE(solidImage(501, 751, beach)->saveToFile(sharePicture(), false));
    }
    void TearDown() override {
        // Members are destroyed after TearDown, so without this the popup could outlive the Java
        // side and armature data that the base class takes down next.
        held = nullptr;
        PopupFixture::TearDown();
    }

    std::string sharePicture() const { return file("shareBgCache.png"); }
    ByBaseStep* openPopup(bool group) {
        // The cast gives both arms of the conditional one type; the two popup pointers alone have
        // no common type. Assigning to held also drops the reference to the popup opened before.
        held = group ? static_cast<ByBaseStep*>(SharePeople2::create()) : SharePeople::create();
        open(held.get());
        return held.get();
    }
    // held keeps its own reference, so the parent can still be asked after the host has let the
    // popup go.
    bool popupShown() const { return held && held->getParent() == host; }
    // The popup must be one of the two share types: whatever is not the first is cast to the
    // second unchecked.
    ClippingNode* windowOf(ByBaseStep* popup) {
        if (auto* beachShare = dynamic_cast<SharePeople*>(popup)) return beachShare->getShareWindow();
        return static_cast<SharePeople2*>(popup)->getShareWindow();
    }
    // Taps the layout button with that tag.
    void press(int tag) {
        ui::Widget* button = flowtest::findNode<ui::Widget>(held.get(), [tag](ui::Widget* w) { return w->getTag() == tag; });
        // A failed ASSERT returns from press alone; the calling test runs on without the tap.
        ASSERT_NE(button, nullptr) << tag;
        h.tap(flowtest::centreOf(button));
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<JavaSystemFunction::Email> emails() { return java->systemFunction().emails(); }
    size_t albumFiles() {
        const std::filesystem::path album = std::filesystem::path(folder.path()) / "FrothyMix";
        // Iterating a missing folder would throw, so an album not yet made counts as 0 files.
        if (!std::filesystem::exists(album)) return 0;
        size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(album)) ++n;
        return n;
    }

    const Color4B beach{30, 144, 255, 255};
    RefPtr<ByBaseStep> held;
};

// The window shows design x 90 to 549, y 254 to 749 and nothing outside; the dim layer covers the
// rest of the screen and takes its touches.
TEST_F(SharePopup, ShowsThePictureInTheWindowOnlyOverADimmedScreen) {
    for (bool group : {false, true}) {
        ByBaseStep* popup = openPopup(group);
        Image* window = drawn(windowOf(popup));
        // The window is 459 × 495 with its corner at (90, 254), so the last pixel inside is (548,
        // 748), and x 549 and y 749 are the first outside.
        for (auto [x, y] : {std::pair{90, 254}, {548, 748}, {90, 748}, {548, 254}, {320, 500}})
            EXPECT_EQ(pixelAt(window, x, y).a, 255) << group << " " << x << "," << y;
        for (auto [x, y] : {std::pair{89, 500}, {549, 500}, {320, 253}, {320, 749}})
            EXPECT_EQ(pixelAt(window, x, y).a, 0) << group << " " << x << "," << y;
        // The beach picture is one flat colour, so its centre is known; the group picture has
        // characters there.
        if (!group) {
            EXPECT_TRUE(near(pixelAt(window, 320, 500), beach, 1));
        }
        window->release();
        Image* whole = drawn(popup);
        // (10, 10) is well outside the window, so the colour read there is the dim layer's.
        EXPECT_TRUE(near(pixelAt(whole, 10, 10), Color4B(0, 0, 0, 155), 1)) << group;
        whole->release();
        popup->removeFromParent();
        h.step();
    }
}

TEST_F(SharePopup, CloseAndTheBackKeyCloseThePopupOnly) {
    for (bool group : {false, true})
        for (bool backKey : {false, true}) {
            openPopup(group);
            if (backKey)
                h.backKey();
            else
                press(sharing::kTagClose);
            h.step();
            EXPECT_FALSE(popupShown()) << group << backKey;
            EXPECT_EQ(dialog(), nullptr) << group << backKey;
            EXPECT_EQ(h.runningScene(), scene);
        }
}

// The characters stand by number at half size, character 1 in front, with the face photos that
// exist and the drawn faces elsewhere, and take no touches.
TEST_F(SharePopup, GroupPictureShowsTheThreeCharactersWithTheirFaces) {
    // Photos exist for 1 and 3 but not 2, so one picture covers both kinds of face. They are
    // written before the popup is created, to be there whenever it looks for them.
    ASSERT_TRUE(solidImage(240, 304, Color4B(255, 0, 255, 255))->saveToFile(file("myHead1.png")));
    ASSERT_TRUE(solidImage(240, 304, Color4B(255, 255, 0, 255))->saveToFile(file("myHead3.png")));
    auto* popup = static_cast<SharePeople2*>(openPopup(true));
    std::vector<Jd_Model*> models;
    for (Node* child : popup->getGroupLayer()->getChildren())
        if (auto* model = dynamic_cast<Jd_Model*>(child)) models.push_back(model);
    ASSERT_EQ(models.size(), 3u);
    // The child order need not match the table below. The names differ in their last digit alone,
    // so sorting by name gives 1, 2, 3.
    std::sort(models.begin(), models.end(),
              [](Jd_Model* a, Jd_Model* b) { return a->getArmatureName() < b->getArmatureName(); });
    // The middle of the 640 × 960 design; the table then gives (320, 400), (440, 375) and (200,
    // 375).
    const Vec2 centre(320, 480);
    struct Expected {
        const char* armature;
        int z;
        Vec2 at;
        bool photo;
    } expected[] = {{"NewAnimation1", 4, centre - Vec2(0, 80), true},
                    {"NewAnimation2", 3, centre + Vec2(120, -105), false},
                    {"NewAnimation3", 3, centre - Vec2(120, 105), true}};
    for (int i = 0; i < 3; ++i) {
        Jd_Model* model = models[i];
        const Expected& e = expected[i];
        EXPECT_EQ(model->getArmatureName(), e.armature);
        EXPECT_EQ(model->getLocalZOrder(), e.z) << e.armature;
        EXPECT_EQ(model->getPosition(), e.at) << e.armature;
        EXPECT_FLOAT_EQ(model->getScale(), 0.5f) << e.armature;
        EXPECT_FALSE(model->isEnable()) << e.armature;
        const std::string face = static_cast<Sprite*>(model->getFace()->getDisplayRenderNode())->getDescriptionPicture();
        EXPECT_EQ(face.find("myHead") != std::string::npos, e.photo) << e.armature << " " << face;
        // A photo already has its features, so the bones on the face show nothing (-1); a drawn
        // face keeps display 0.
        for (Bone* feature : model->getFace()->getChildrenBone())
            EXPECT_EQ(feature->getDisplayIndex(), e.photo ? -1 : 0) << e.armature;
    }
    int touched = 0;
    // All three get the callback, because the characters may overlap and the tap could land on a
    // neighbour.
    for (Jd_Model* model : models) model->modelTouchEndedCallback = [&](Jd_Model*, Touch*) { ++touched; };
    const Rect body = models[0]->getBoundingBox();
    h.tap(Vec2(body.getMidX(), body.getMidY()));
    EXPECT_EQ(touched, 0);
    EXPECT_TRUE(popupShown());
}

// The beach popup sends the file the closing scene wrote; the group popup first writes its own
// picture there, without alpha, so the e-mail carries what its window shows.
TEST_F(SharePopup, EmailSendsThePictureOfThePopupThatSentIt) {
    openPopup(false);
    press(sharing::kTagEmail);
    ASSERT_EQ(emails().size(), 1u);
    EXPECT_EQ(emails()[0].subject, "See my picture for you!");
    EXPECT_EQ(emails()[0].body,
              "My friend, I just made a frothymix at this SUPER FUNNN app!!! Download it for FREE now! See if you can "
              "make a better one!");
    EXPECT_EQ(emails()[0].file, sharePicture());
    Image* sent = Image::createWithImageFile(sharePicture());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getWidth(), 501);
    held->removeFromParent();
    h.step();

    auto* group = static_cast<SharePeople2*>(openPopup(true));
    // Drawn before the press, as the reference that the written file is compared with.
    Image* window = drawn(group->getShareWindow());
    press(sharing::kTagEmail);
    ASSERT_EQ(emails().size(), 2u);
    EXPECT_EQ(emails()[1].file, sharePicture());
    Image* written = Image::createWithImageFile(sharePicture());
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->getWidth(), 459);
    EXPECT_EQ(written->getHeight(), 495);
    EXPECT_FALSE(written->hasAlpha());
    // Points count from the window's lower left corner. The file's rows run top first and the
    // drawn picture's bottom first, hence 494 - y: point (5, 5) is row 489 in the file and (95,
    // 259) in the drawing.
    for (auto [x, y] : {std::pair{5, 5}, {229, 247}, {229, 330}, {450, 490}, {100, 400}})
        EXPECT_TRUE(near(pixelAt(written, x, 494 - y), pixelAt(window, 90 + x, 254 + y), 2)) << x << "," << y;
    // Writing the picture must leave the layer in place, or the popup would show it shifted
    // afterwards.
    EXPECT_EQ(group->getGroupLayer()->getPosition(), Vec2::ZERO());
    window->release();
    EXPECT_TRUE(popupShown());
}

// A group picture that cannot be written is not sent: the share file may hold another picture.
TEST_F(SharePopup, GroupEmailIsNotSentWhenItsPictureCannotBeWritten) {
    // The file has to go first, as a folder cannot be made under a name already in use.
    std::filesystem::remove(sharePicture());
    std::filesystem::create_directory(sharePicture());  // a folder where the file should go
    openPopup(true);
    press(sharing::kTagEmail);
    EXPECT_TRUE(emails().empty());
    h.advance(0.3);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(flowtest::showsText(dialog(), sharing::kNotSavedMessage));
}

// The group picture and the album picture with their folder refusing the write (read-only, full,
// removed, a file in its place): the earlier files stay whole where the folder still holds them,
// nothing is e-mailed, and the player is told the picture was not saved.
TEST_F(SharePopup, APictureTheFolderRefusesKeepsTheEarlierFilesAndSaysSo) {
    const std::string album = folder.path(sharing::kAlbumFolder);
    for (bool albumSave : {false, true})
        for (FolderFault fault : kFolderFaults) {
            // Set up anew in each round, because some faults take the earlier files away.
            ASSERT_TRUE(solidImage(501, 751, beach)->saveToFile(sharePicture(), false));
            std::filesystem::create_directories(album);
            ASSERT_TRUE(solidImage(8, 8, beach)->saveToFile(album + "/1.jpg"));
            const std::string before = bytes(sharePicture());
            openPopup(true);
            // The fault comes after the popup is open, so the press is what meets it. An album
            // save has the album itself broken when the fault keeps its files; otherwise the whole
            // test folder is broken.
            breakFolder(fault, albumSave && keepsItsFiles(fault) ? album : folder.path());
            press(albumSave ? sharing::kTagAlbum : sharing::kTagEmail);
            h.advance(0.3);
            const std::string what = std::string(albumSave ? "album " : "e-mail ") + describe(fault);
            EXPECT_TRUE(emails().empty()) << what;
            ASSERT_NE(dialog(), nullptr) << what;
            EXPECT_TRUE(flowtest::showsText(dialog(), sharing::kNotSavedMessage)) << what;
            if (keepsItsFiles(fault)) {
                EXPECT_EQ(bytes(sharePicture()), before) << what;
                // Still 1: neither a new picture nor a partly written one may be left beside
                // 1.jpg.
                EXPECT_EQ(albumFiles(), 1u) << what;
            }
            answer(MyDialog::kButtonYes);
            held->removeFromParent();
            mendFolder(fault, folder.path());
            h.step();
        }
}

// Each album press gives exactly one result dialog and input comes back with it; the popup stays
// open and a second press works again.
TEST_F(SharePopup, AlbumSaveShowsOneResultAndTakesInputAgain) {
    struct Case {
        bool group;
        bool pictureThere;
        // The order matters: the second case deletes the beach picture and nothing puts it back,
        // so the third shows that the group popup saves without it.
        const char* message;
    } cases[] = {{false, true, sharing::kSavedMessage},
                 {false, false, sharing::kNotSavedMessage},
                 {true, false, sharing::kSavedMessage}};
    // Runs across the cases, as they share one album: 1, 2, then 2, 2 for the failures, then 3, 4.
    size_t saved = 0;
    for (const Case& c : cases) {
        if (!c.pictureThere) std::filesystem::remove(sharePicture());
        ByBaseStep* popup = openPopup(c.group);
        for (int attempt = 0; attempt < 2; ++attempt) {
            press(sharing::kTagAlbum);
            EXPECT_TRUE(inputOn()) << c.group << c.pictureThere;
            EXPECT_FALSE(c.group ? static_cast<SharePeople2*>(popup)->isSaving()
                                 : static_cast<SharePeople*>(popup)->isSaving());
            MyDialog* result = dialog();
            ASSERT_NE(result, nullptr) << c.group << c.pictureThere;
            EXPECT_TRUE(flowtest::showsText(result, c.message)) << c.group << c.pictureThere;
            // Looks for any dialog other than the one found; null means there is just one.
            EXPECT_EQ(flowtest::findNode<MyDialog>(h.runningScene(), [result](MyDialog* d) { return d != result; }),
                      nullptr);
            // Compares pointers, not text, so the table must hold the constant itself and not a
            // literal with the same words.
            if (c.message == sharing::kSavedMessage) ++saved;
            EXPECT_EQ(albumFiles(), saved);
            // The dialog has to be gone before the next attempt, or dialog() could find the old
            // result again.
            answer(MyDialog::kButtonYes);
            EXPECT_EQ(dialog(), nullptr);
            EXPECT_TRUE(popupShown());
        }
        popup->removeFromParent();
        h.step();
    }
}

}  // namespace
