/*
 * Drives the game's calls into Java through three states: no bridge, a running simulated Java
 * side, and one that lacks a method or has been stopped. One table of operations serves both the
 * failing and the working case, so an entry carries its failure name as well as the Java call
 * expected from it. The fixture starts without Java, and a test that wants the bridge calls
 * startJava() first. The album tests follow a picture to its file, the caller's callback and the
 * rescan, with the file name taken from the fake clock.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/QkSystemFunction.h"
#include "frame/SystemFunctionManager.h"
#include "java/JavaSide.h"
#include "java/JavaSystemFunction.h"
#include "java/JniHelper.h"
#include "render/Image.h"
#include "support/Harness.h"
#include "support/TestFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFailTag = "from jni";

// The engine with a fake clock and a simulated Java side whose storage is a fresh folder.
class SystemFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        storage = folder.path();
    }
    void TearDown() override {
        // Null in a test that never called startJava(). One test stops Java itself, so stop() has
        // to bear a second call here.
        if (java) {
            java->stop();
            // The VM is reached through java, so the thread must detach before reset() destroys
            // it.
            java->vm().detachCurrentThread();
            java.reset();
        }
        fs::remove_all(storage);
    }

    // A tablet with scale 1.5 differs from the answers given without the bridge (false and 1.0),
    // so a result shows which side it came from.
    void startJava() {
        JavaSide::Settings settings;
        settings.storagePath = storage.string();
        settings.tablet = true;
        settings.densityScale = 1.5f;
        java = std::make_unique<JavaSide>(settings);
        JniHelper::setJavaVM(java->javaVM());
        java->start();
    }
    std::vector<std::string> javaCalls() const { return java->callLog().texts(); }
    // 8 × 6 pixels of 4 bytes, 192 bytes in all. The image is autoreleased: the caller doesn't
    // release it and must use it before the pool is drained.
    static Image* picture() {
        std::vector<uint8_t> rgba(8 * 6 * 4, 200);
        auto* image = new Image();
        image->initWithRawData(rgba.data(), 8, 6, false);
        image->autorelease();
        return image;
    }

    test::Harness h;
    engine::test::TestFolder folder;
    fs::path storage;
    std::unique_ptr<JavaSide> java;
};

struct Operation {
    const char* name;  // the Java method, which is also the name in the failure line
    std::function<void()> call;
    const char* javaCall;  // as the call log renders it, after the class name
};

// The C++ and Java names differ in places: isTablet() calls isTabletAvailable, and
// showNewsBlast(0) calls newsBlast without passing its argument on. In the expected call, the part
// in brackets is the JNI signature (V void, Z boolean, F float), followed by the arguments.
std::vector<Operation> operations() {
    return {
        {"getSdCardPath", [] { SystemFunctionManager::getInstance()->getSdCardPath(); },
         "getSdCardPath()Ljava/lang/String;"},
        {"sendEmailAndFilePic",
         [] { QkSystemFunction::sendEmailAndFilePic("Hi", "Look", "/nowhere/shareBgCache.png"); },
         "sendEmailAndFilePic(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V \"Hi\", \"Look\", "
         "\"/nowhere/shareBgCache.png\""},
        {"refreshDCIM", [] { SystemFunctionManager::getInstance()->refreshDCIM("/a.jpg"); },
         "refreshDCIM(Ljava/lang/String;)V \"/a.jpg\""},
        {"showMoreGame", [] { QkSystemFunction::showMoreGame(); }, "showMoreGame()V"},
        {"newsBlast", [] { QkSystemFunction().showNewsBlast(0); }, "newsBlast()V"},
        {"endSession", [] { QkSystemFunction::endSession(); }, "endSession()V"},
        {"isTabletAvailable", [] { QkSystemFunction::isTablet(); }, "isTabletAvailable()Z"},
        {"densityScale", [] { QkSystemFunction::densityScale(); }, "densityScale()F"},
    };
}

}  // namespace

TEST_F(SystemFunctions, WithoutTheBridgeEveryOperationLogsItsFailureAndDoesNothing) {
    for (const Operation& op : operations()) {
        // Emptied each round, so an earlier operation's line can't satisfy the check.
        h.log().clear();
        op.call();
        EXPECT_TRUE(h.log().containsTagged(kFailTag, LogPriority::Error,
                                           std::string("SystemFunctionManager::") + op.name + "() failed!"))
            << op.name;
    }
    EXPECT_EQ(QkSystemFunction::getSDCardPath(), "/");
    EXPECT_FALSE(QkSystemFunction::isTablet());
    EXPECT_FLOAT_EQ(QkSystemFunction::densityScale(), 1.0f);
}

TEST_F(SystemFunctions, WithTheBridgeEachOperationCallsItsJavaMethod) {
    startJava();
    const std::string prefix = std::string(JavaSystemFunction::kClassName) + ".";
    for (const Operation& op : operations()) {
        // With the call log emptied first, comparing against a one-entry list also proves that the
        // operation made no second Java call.
        java->callLog().clear();
        h.log().clear();
        op.call();
        EXPECT_EQ(javaCalls(), std::vector<std::string>{prefix + op.javaCall}) << op.name;
        EXPECT_EQ(h.log().count(std::string("SystemFunctionManager::") + op.name + "() failed!"), 0u);
    }
    EXPECT_EQ(QkSystemFunction::getSDCardPath(), storage.string() + "/");
    EXPECT_TRUE(QkSystemFunction::isTablet());
    EXPECT_FLOAT_EQ(QkSystemFunction::densityScale(), 1.5f);
    // Clearing the call log leaves this list alone; it holds the one e-mail the loop sent.
    ASSERT_EQ(java->systemFunction().emails().size(), 1u);
    EXPECT_EQ(java->systemFunction().emails()[0].subject, "Hi");

    // A device whose Java side lacks a method: that operation fails as without the bridge.
    java->systemFunction().javaClass().setMethodMissing("showMoreGame");
    QkSystemFunction::showMoreGame();
    EXPECT_TRUE(h.log().containsTagged(kFailTag, LogPriority::Error, "SystemFunctionManager::showMoreGame() failed!"));

    // Taken back: the bridge is gone again.
    java->stop();
    EXPECT_EQ(QkSystemFunction::getSDCardPath(), "/");
}

TEST_F(SystemFunctions, SaveToAlbumWritesAJpegNamedBy64BitMillisecondsCallsBackOnceThenRescans) {
    startJava();
    // Milliseconds since the epoch have long outgrown 32 bits.
    h.clock().setWall({1767225600, 123456});
    const std::string folder = storage.string() + "//FrothyMix";  // the storage path ends with "/" already
    const std::string expected = folder + "/1767225600123.jpg";

    std::vector<bool> results;
    // A start value that can't pass for 0, so the check below fails if the callback never runs.
    size_t rescansAtDone = 99;
    QkSystemFunction::saveToAlbum(
        picture(),
        [&](bool ok) {
            results.push_back(ok);
            rescansAtDone = java->systemFunction().rescannedFiles().size();
        },
        "FrothyMix");
    // Checked with no frame stepped in between: the callback has to run before saveToAlbum()
    // returns.
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(rescansAtDone, 0u);  // the gallery is told after the caller
    EXPECT_EQ(java->systemFunction().rescannedFiles(), std::vector<std::string>{expected});
    Image* saved = Image::createWithImageFile(expected);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getFormat(), Image::Format::JPEG);
    EXPECT_EQ(saved->getWidth(), 8);
    EXPECT_EQ(saved->getHeight(), 6);

    // The folder exists now; a later save goes beside the first.
    h.clock().advance(0.002);
    results.clear();
    QkSystemFunction::saveToAlbum(
        picture(), [&](bool ok) { results.push_back(ok); }, "FrothyMix");
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(fs::exists(folder + "/1767225600125.jpg"));
    EXPECT_TRUE(fs::exists(expected));
}

TEST_F(SystemFunctions, SaveToAlbumThatCannotWriteCallsBackOnceWithFalseAndStillRescans) {
    startJava();
    struct Case {
        const char* what;
        std::function<Image*()> image;
    } cases[] = {
        {"no image", [] { return static_cast<Image*>(nullptr); }},
        {"an empty image", [] { return static_cast<Image*>((new Image())->autorelease()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> results;
        // The list grows from case to case, so each round compares with its own starting count.
        size_t rescans = java->systemFunction().rescannedFiles().size();
        QkSystemFunction::saveToAlbum(
            c.image(), [&](bool ok) { results.push_back(ok); }, "FrothyMix");
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(java->systemFunction().rescannedFiles().size(), rescans + 1);
    }
    // is_empty() throws on a missing path, so this also needs the album folder to have been
    // created although no picture was written.
    EXPECT_TRUE(fs::is_empty(storage / "FrothyMix"));
}
