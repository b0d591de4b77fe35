/*
 * Checks the UserDefault key-value store: defaults for missing or unfitting values, survival
 * across restarts, recovery from a corrupt file, and the read observer. The store keeps its data
 * in one file under the writable path of FileUtils, which the fixture points at a temporary
 * folder. A restart is played by destroying the singleton and fetching it again, so whatever a
 * test then reads must have come from that file.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        // Done before any test fetches the store, so that its file lands in the temporary folder;
        // SetUp itself creates no store.
        FileUtils::getInstance()->setWritablePath(dir.path());
    }
    void TearDown() override {
        // The store goes first because its file location comes from FileUtils.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }
    // A new store, as on the next start of the app.
    UserDefault* restart() {
        // This leaves every earlier store pointer dangling, so callers must go on with the
        // returned one.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }

    test::TestFolder dir;
};

}  // namespace

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    auto* store = UserDefault::getInstance();
    EXPECT_FLOAT_EQ(store->getFloatForKey("game_sound", 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("game_music", 0.8f), 0.8f);
    EXPECT_EQ(store->getIntegerForKey("count", 7), 7);
    EXPECT_TRUE(store->getBoolForKey("flag", true));
    EXPECT_EQ(store->getStringForKey("name", "none"), "none");
    EXPECT_TRUE(dir.list().empty());  // reading writes nothing
}

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    // Holds the characters that a line-based "key=value" file has to escape, namely the equals
    // sign, backslash, newline and carriage return. It is used below both as a value and as a key.
    const std::string awkward = "a=b\\c\nd\re \xc3\xa9";
    auto* store = UserDefault::getInstance();
    store->setFloatForKey("game_sound", 0.3f);
    // Zero, false and the empty string are real values: after the restart each is read with a
    // different default, so a store that took them for missing would fail.
    store->setFloatForKey("game_music", 0.f);
    // The smallest int, written this way because 2147483648 does not fit in an int before the
    // minus sign applies.
    store->setIntegerForKey("count", -2147483647 - 1);
    store->setBoolForKey("flag", false);
    store->setStringForKey("name", awkward);
    store->setStringForKey(awkward, "key with odd characters");
    store->setStringForKey("empty", "");

    store = restart();
    // An exact comparison, so the text in the file must carry enough digits to give back the same
    // float.
    EXPECT_EQ(store->getFloatForKey("game_sound", 1.0f), 0.3f);
    EXPECT_EQ(store->getFloatForKey("game_music", 0.8f), 0.f);
    EXPECT_EQ(store->getIntegerForKey("count", 0), -2147483647 - 1);
    EXPECT_FALSE(store->getBoolForKey("flag", true));
    EXPECT_EQ(store->getStringForKey("name"), awkward);
    EXPECT_EQ(store->getStringForKey(awkward), "key with odd characters");
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_EQ(dir.list(), std::vector<std::string>{UserDefault::kFileName});
}

TEST_F(UserDefaultTest, ATextOfTheWrongKindGivesTheDefault) {
    auto* store = UserDefault::getInstance();
    store->setStringForKey("word", "loud");
    store->setFloatForKey("half", 2.5f);
    // The key exists, but "loud" cannot be read as a number or a truth value, so the caller's
    // default is returned just as for a missing key.
    EXPECT_FLOAT_EQ(store->getFloatForKey("word", 0.8f), 0.8f);
    EXPECT_EQ(store->getIntegerForKey("word", 4), 4);
    EXPECT_TRUE(store->getBoolForKey("word", true));
    // A number with a fraction does fit an integer read: 2.5 is cut to 2, and the default 0 is not
    // used.
    EXPECT_EQ(store->getIntegerForKey("half", 0), 2);
    EXPECT_EQ(store->getStringForKey("half"), "2.5");
}

TEST_F(UserDefaultTest, ACorruptFileIsLoggedAndReadAsEmpty) {
    // The second and fourth entries name game_sound with a value of their own, so getting 1.0 back
    // below shows that nothing from a rejected file is used.
    const std::vector<std::string> corrupt = {
        "",                                  // empty file
        "game_sound=0.5\n",                  // no first line
        "UserDefault 1\ngame_sound 0.5\n",   // no '='
        "UserDefault 1\ngame_sound=0\\q\n",  // unknown escape
        std::string("\0\xff\xfe", 3),
    };
    for (const auto& content : corrupt) {
        SCOPED_TRACE(content);
        dir.write(UserDefault::kFileName, content);
        // Must exist before restart, so that the line is caught whether it comes on opening the
        // store or on the first read.
        LogCapture logs;
        auto* store = restart();
        EXPECT_FLOAT_EQ(store->getFloatForKey("game_sound", 1.0f), 1.0f);
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.texts()[0].find(UserDefault::kFileName), std::string::npos);
    }
    // The next change writes a good file again.
    UserDefault::getInstance()->setFloatForKey("game_music", 0.25f);
    // The store that wrote this value had started from the last corrupt file, so reading it back
    // proves that the file was replaced and not added to.
    EXPECT_EQ(restart()->getFloatForKey("game_music", 0.8f), 0.25f);
}

TEST_F(UserDefaultTest, TheReadObserverHearsEveryReadWithTheValueGiven) {
    auto* store = UserDefault::getInstance();
    store->setFloatForKey("game_music", 0.5f);
    store->setStringForKey("word", "loud");
    std::vector<std::string> reads;
    // The observer is set on the class and not on a store, and it refers to a local vector, so it
    // must be cleared before the test ends.
    UserDefault::setReadObserver([&](const std::string& key, const std::string& value, bool stored) {
        reads.push_back(key + "=" + value + (stored ? "" : " default"));
    });
    store->getFloatForKey("game_sound", 1.0f);
    store->getFloatForKey("game_music", 0.8f);
    // Here the key is stored but its text is no number, so the observer gets the default 4 and the
    // flag is false: stored means that the value given came from the store.
    store->getIntegerForKey("word", 4);
    store->getBoolForKey("word", true);
    store->getStringForKey("word");
    UserDefault::setReadObserver({});
    // Read after the observer was cleared, so it must not show up in the list.
    store->getFloatForKey("game_sound", 1.0f);
    EXPECT_EQ(reads, (std::vector<std::string>{"game_sound=1 default", "game_music=0.5", "word=4 default",
                                               "word=true default", "word=loud"}));
}
