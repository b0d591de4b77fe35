/*
 * Runs FavoriteManager against real files: it saves a layer or a render texture as a PNG, then
 * lists and deletes pictures. The fixture builds a scene around the drink layer and fixes the wall
 * clock, so the file names can be predicted. The storage folder is known only through the
 * simulated Java side, so a test calls startJava before it saves or asks for the favourites.
 * Results are read back from disk and checked by path, size and single pixels, and the saved node
 * is checked for the state it is left in.
 */
#include "photo/FavoriteManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "java/JavaSide.h"
#include "java/JniHelper.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "scene/Layer.h"
#include "scene/LayerColor.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/Harness.h"
#include "support/TestFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Pixel {
    int r, g, b;
};

// Rows count from the top and each pixel takes four bytes, even in a picture that reports no
// alpha. In a 200 wide image (100, 100) starts at byte (100 * 200 + 100) * 4 = 80400. Nothing
// checks the range, so the caller must stay inside the image.
Pixel pixelAt(Image* image, int x, int yFromTop) {
    const uint8_t* p = image->getData() + (size_t(yFromTop) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2]};
}

// Creates the file or replaces its content with one byte. The folder must exist already: a stream
// that fails to open reports nothing here.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

// A running scene with a drink layer (red all over) among other children of its parent, a
// simulated Java side whose storage is a fresh folder, and the pack's pictures.
class Favorites : public ::testing::Test {
protected:
    void SetUp() override {
        storage = folder.path();
        // The mask and the frame of the thumbnail are found through this path; a save without them
        // returns false.
        FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});

        Scene* scene = Scene::create();
        parent = Layer::create();
        scene->addChild(parent);
        parent->addChild(Layer::create(), 3);
        drink = Layer::create();
        drink->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
        // Starts at z 2, between siblings at 3 and 1, so finding it at 0 after a save shows that
        // the old z order is not restored.
        parent->addChild(drink, 2);
        parent->addChild(Layer::create(), 1);
        h.run(scene);
        // Seconds and microseconds: 1767225600 s and 123456 µs give the millisecond name
        // 1767225600123, the rest being cut off.
        h.clock().setWall({1767225600, 123456});
    }
    void TearDown() override {
        // Java goes first, while the folder it was given as storage still exists.
        stopJava();
        fs::remove_all(storage);
    }

    // A test may call this again after stopJava to go on with another storage path. The VM is
    // handed to JniHelper before the Java side starts.
    void startJava(const std::string& storagePath) {
        JavaSide::Settings settings;
        settings.storagePath = storagePath;
        java = std::make_unique<JavaSide>(settings);
        JniHelper::setJavaVM(java->javaVM());
        java->start();
    }
    // Does nothing when no Java side runs, so a test can stop it midway and TearDown can call it
    // again. The thread is detached through the VM that java owns, which is why the reset comes
    // last.
    void stopJava() {
        if (!java) return;
        java->stop();
        java->vm().detachCurrentThread();
        java.reset();
    }
    // The storage path ends with "/" already, so the folder path has a double slash.
    std::string thumbnails() const { return storage.string() + "//FrothyMix/fav/thumbnail"; }
    // Sorted because a folder is read in no fixed order. Each call starts with an empty vector,
    // since the manager adds to what it is given.
    std::vector<std::string> listed() {
        std::vector<std::string> paths;
        FavoriteManager::getInstace()->obtainFavoritePaths(paths, "FrothyMix");
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // Holds after a failed write as well as after a good one: the drink is back under its parent
    // and running, with scale 1 and with position and anchor at zero.
    void expectDrinkGivenBack() {
        EXPECT_EQ(drink->getParent(), parent);
        EXPECT_EQ(drink->getLocalZOrder(), 0);
        EXPECT_EQ(parent->getChildren().back(), drink);  // last among z 0
        EXPECT_TRUE(drink->isRunning());
        EXPECT_FLOAT_EQ(drink->getScaleX(), 1);
        EXPECT_FLOAT_EQ(drink->getScaleY(), 1);
        EXPECT_EQ(drink->getPosition(), Vec2::ZERO());
        EXPECT_EQ(drink->getAnchorPoint(), Vec2::ZERO());
    }

    test::Harness h;
    engine::test::TestFolder folder;
    fs::path storage;
    std::unique_ptr<JavaSide> java;
    // Plain pointers: the running scene holds parent, and parent holds drink.
    Layer* parent = nullptr;
    Layer* drink = nullptr;
};

}  // namespace

TEST_F(Favorites, SavingALayerWritesItThroughTheMaskUnderTheFrameAndGivesTheLayerBack) {
    startJava(storage.string());
    ASSERT_TRUE(FavoriteManager::getInstace()->saveToFavorite(drink, "FrothyMix"));
    expectDrinkGivenBack();

    // Named by the milliseconds in full: a 32-bit count would have wrapped.
    const std::string expected = thumbnails() + "/1767225600123.png";
    EXPECT_EQ(listed(), std::vector<std::string>{expected});
    Image* image = Image::createWithImageFile(expected);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFormat(), Image::Format::PNG);
    EXPECT_FALSE(image->hasAlpha());
    ASSERT_EQ(image->getWidth(), 200);  // the mask's size
    ASSERT_EQ(image->getHeight(), 200);
    // Pure red, so neither the mask nor the frame changes the middle of the drink.
    Pixel centre = pixelAt(image, 100, 100);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    Pixel corner = pixelAt(image, 1, 1);  // outside the mask and the frame
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
    // The drink has no green at all, so a green value above 100 must come from the frame.
    Pixel edge = pixelAt(image, 2, 100);  // the frame over the mask's transparent border
    EXPECT_GT(edge.g, 100);
}

// The clock moves only when told to, so the first two saves share the name ending in 123. After 2
// ms the third one ends in 125 and becomes a second file.
TEST_F(Favorites, ASaveInTheSameMillisecondOverwritesALaterOneGoesBeside) {
    startJava(storage.string());
    FavoriteManager* favorites = FavoriteManager::getInstace();
    ASSERT_TRUE(favorites->saveToFavorite(drink, "FrothyMix"));
    ASSERT_TRUE(favorites->saveToFavorite(drink, "FrothyMix"));
    EXPECT_EQ(listed().size(), 1u);
    h.clock().advance(0.002);
    ASSERT_TRUE(favorites->saveToFavorite(drink, "FrothyMix"));
    EXPECT_EQ(listed(), (std::vector<std::string>{thumbnails() + "/1767225600123.png",
                                                  thumbnails() + "/1767225600125.png"}));
}

TEST_F(Favorites, ASaveThatCannotWriteReportsFalseAndLeavesTheLayerWithItsParent) {
    const fs::path blocked = storage / "blocked";
    touch(blocked);  // a file where the storage folder should be
    startJava(blocked.string());
    EXPECT_FALSE(FavoriteManager::getInstace()->saveToFavorite(drink, "FrothyMix"));
    expectDrinkGivenBack();
    stopJava();

    // Storage is usable again, so the failures that follow have causes of their own.
    startJava(storage.string());
    // A path the device could not take.
    EXPECT_FALSE(FavoriteManager::getInstace()->saveToFavorite(drink, std::string(5000, 'f')));
    EXPECT_EQ(drink->getParent(), parent);
    // Without the thumbnail's pictures nothing is drawn.
    FileUtils::getInstance()->setSearchPaths({storage.string()});
    EXPECT_FALSE(FavoriteManager::getInstace()->saveToFavorite(drink, "FrothyMix"));
    EXPECT_EQ(drink->getParent(), parent);
    EXPECT_TRUE(listed().empty());

    // A layer with no parent is saved and keeps none.
    FileUtils::getInstance()->setSearchPaths({FROTHY_BINARY_DIR "/assets"});
    Layer* loose = Layer::create();
    EXPECT_TRUE(FavoriteManager::getInstace()->saveToFavorite(loose, "FrothyMix"));
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_FLOAT_EQ(loose->getScale(), 1);
}

// A quarter of 64 × 32 is 16 × 8. The upper half is drawn green over a blue clear, so a picture
// saved upside down would swap the two colours read at rows 1 and 6.
TEST_F(Favorites, SavingARenderTextureKeepsItAtAQuarterRightWayUp) {
    startJava(storage.string());
    RenderTexture* picture = RenderTexture::create(64, 32);
    ASSERT_NE(picture, nullptr);
    LayerColor* top = LayerColor::create(Color4B(0, 255, 0, 255), 64, 16);
    top->setPosition(Vec2(0, 16));
    picture->beginWithClear(0, 0, 1, 1);
    picture->visit(top);
    picture->end();
    // Moved off the origin, so the zero position read afterwards can only come from the save.
    picture->getSprite()->setPosition(Vec2(40, 40));

    ASSERT_TRUE(FavoriteManager::getInstace()->saveToFavorite(picture, "FrothyMix"));
    Sprite* sprite = picture->getSprite();
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ZERO());
    EXPECT_EQ(sprite->getPosition(), Vec2::ZERO());
    EXPECT_FLOAT_EQ(sprite->getScale(), 1);

    ASSERT_EQ(listed().size(), 1u);
    Image* image = Image::createWithImageFile(listed()[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->hasAlpha());
    ASSERT_EQ(image->getWidth(), 16);
    ASSERT_EQ(image->getHeight(), 8);
    EXPECT_EQ(pixelAt(image, 8, 1).g, 255);  // the top stays on top
    EXPECT_EQ(pixelAt(image, 8, 6).b, 255);
}

TEST_F(Favorites, ListingTakesOnlyLowerCasePngAndJpgFilesOfAnExistingFolder) {
    startJava(storage.string());
    // Nothing has been saved yet: the list is empty and the log holds just the path that was asked
    // for.
    h.log().clear();
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(h.log().texts(), std::vector<std::string>{thumbnails()});

    const fs::path dir = storage / "pictures";
    // A folder whose name fits the pattern, which must not be listed as a picture.
    fs::create_directories(dir / "folder.png");
    // Only the first two qualify. The others fail by upper case, by another extension, by an
    // ending after ".png" and by the missing dot.
    for (const char* name : {"a.png", "b.jpg", "c.PNG", "d.jpeg", "e.png.txt", "png"}) touch(dir / name);
    // The name fits but the link leads to nothing, so it is left out too.
    fs::create_symlink(dir / "nowhere.png", dir / "dangling.png");

    // With or without the closing slash the paths come out the same, with no doubled slash. The
    // entry "kept" shows that results are added to the vector and do not replace its content.
    for (const std::string& asked : {dir.string(), dir.string() + "/"}) {
        std::vector<std::string> paths{"kept"};
        FavoriteManager::getInstace()->getFilesPathByDir(asked, paths);
        std::sort(paths.begin(), paths.end());
        EXPECT_EQ(paths, (std::vector<std::string>{(dir / "a.png").string(), (dir / "b.jpg").string(), "kept"}))
            << asked;
    }
    std::vector<std::string> paths;
    // A file given in place of a folder yields nothing.
    FavoriteManager::getInstace()->getFilesPathByDir((dir / "a.png").string(), paths);
    EXPECT_TRUE(paths.empty());
}

TEST_F(Favorites, DeletingRemovesAFileOrEmptiesAFolderAndKeepsIt) {
    const fs::path dir = storage / "fav";
    fs::create_directories(dir / "inner" / "deeper");
    touch(dir / "1.png");
    touch(dir / "inner" / "2.png");
    touch(dir / "inner" / "deeper" / "3.png");
    const fs::path outside = storage / "outside";
    fs::create_directories(outside);
    touch(outside / "kept.png");
    // If deletion followed this link, it would empty a folder that lies outside the one being
    // deleted.
    fs::create_directory_symlink(outside, dir / "link");

    FavoriteManager::getInstace()->deleteFile((dir / "1.png").string());
    EXPECT_FALSE(fs::exists(dir / "1.png"));
    EXPECT_TRUE(fs::exists(dir / "inner" / "2.png"));

    // For a folder the content goes at every depth, but the folder itself stays, ready for the
    // next save.
    FavoriteManager::getInstace()->deleteFile(dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(fs::exists(outside / "kept.png"));  // a link is removed, not followed

    // No expectation is needed: the call just has to return, as an exception would fail the test.
    FavoriteManager::getInstace()->deleteFile((storage / "missing.png").string());
}
