/*
 * Follows a chosen picture from the Java side to albumCallback. The choice is reported first, and
 * the texture is made and handed on only when the engine steps. Pictures have different widths, so
 * the width seen in the callback tells which file was loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "PictureBridgeFixture.h"
#include "render/Texture2D.h"

using namespace engine;

namespace {

using AlbumBridge = PictureBridge;

}  // namespace

TEST_F(AlbumBridge, AChosenPictureReachesTheCallbackOnTheEngineThread) {
    std::vector<int> widths;
    std::thread::id thread;
    AlumnAdapter* album = AlumnAdapter::getInstance();
    album->albumCallback = [&](Texture2D* texture) {
        widths.push_back(texture->getPixelsWide());
        thread = std::this_thread::get_id();
    };
    java->album().setChoice(picture("chosen.png", 6, 2));
    album->openAlumn();
    EXPECT_EQ(java->callLog().count("com/common/alumn/AlumnAdapter", "openAlumn"), 1u);
    java->advance(seconds);
    EXPECT_TRUE(widths.empty());
    h.step();
    EXPECT_EQ(widths, std::vector<int>{6});
    EXPECT_EQ(thread, std::this_thread::get_id());
    // A further step shows that a handled choice is not delivered again.
    h.step();
    EXPECT_EQ(widths.size(), 1u);
}

TEST_F(AlbumBridge, TwoChoicesBeforeAFrameBothLoadTheLaterPicture) {
    std::vector<int> widths;
    AlumnAdapter* album = AlumnAdapter::getInstance();
    album->albumCallback = [&](Texture2D* texture) { widths.push_back(texture->getPixelsWide()); };
    album->openAlumn();
    java->album().deliverChoice(picture("first.png", 3, 3));
    java->album().deliverChoice(picture("second.png", 9, 3));
    javaThenFrame();
    // Both reports are handled, but each loads the path that was reported last: the widths are 9
    // and 9, not 3 and 9.
    EXPECT_EQ(widths, (std::vector<int>{9, 9}));
}

// One counter covers both cases: a good file with no callback set, then a callback with a file
// that does not decode.
TEST_F(AlbumBridge, AChoiceNobodyCanUseIsDropped) {
    int calls = 0;
    AlumnAdapter* album = AlumnAdapter::getInstance();
    album->openAlumn();
    // The picker has left the stage.
    album->albumCallback = nullptr;
    java->album().deliverChoice(picture("unwanted.png", 2, 2));
    javaThenFrame();
    // A file that is no picture.
    album->albumCallback = [&](Texture2D*) { ++calls; };
    java->album().deliverChoice(folder.write("broken.jpg", "garbage"));
    javaThenFrame();
    EXPECT_EQ(calls, 0);
}

TEST_F(AlbumBridge, AMissingAlbumMethodOnlyLogs) {
    // Only the method is taken away; the class stays, so it is the method lookup that fails.
    java->vm().defineClass("com/common/alumn/AlumnAdapter").setMethodMissing("openAlumn");
    AlumnAdapter::getInstance()->openAlumn();
    EXPECT_TRUE(h.log().contains("not fount======"));
    EXPECT_EQ(java->callLog().count("com/common/alumn/AlumnAdapter", "openAlumn"), 0u);
}
