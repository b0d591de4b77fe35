/*
 * Runs short scripts against the tiny game and checks both the verdict and what a run leaves in
 * its output folder. Most tests go through one helper, which parses the script, runs it, ends the
 * session and only then hands back the result, so the trace, pictures and tree dumps are read
 * after the session is over. The scripts lean on marks: the log, sound and Java expectations look
 * only at what came after the last one. Failure messages are compared word for word, so a change
 * of wording in the runner or the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FlowSupport.h"
#include "Script.h"
#include "ScriptRunner.h"

namespace fs = std::filesystem;

namespace {

// What is kept of a run once its runner is gone; gameTime is in seconds and stays 0 when the
// runner has no session.
struct Verdict {
    bool ok = false;
    std::string failure;
    double gameTime = 0;
};

// Runs a script against the tiny game and ends the session, as the program does.
Verdict runTiny(const std::string& testName, const std::string& script, std::string* outDir = nullptr) {
    // This empties the folder of that name, so a second run under the same test name wipes the
    // files of the first. Read them before running again.
    host::SessionOptions options = flows::tinyOptions(testName);
    if (outDir) *outDir = options.outDir;
    std::vector<std::string> errors;
    std::vector<host::Command> commands = host::parseScript(script, errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    host::ScriptRunner runner(options);
    Verdict verdict;
    verdict.ok = runner.run(commands);
    verdict.failure = runner.failure();
    // Taken before finish(), while the session is still there to be asked.
    if (runner.session()) verdict.gameTime = runner.session()->gameTime();
    runner.finish();
    return verdict;
}

// Where the tiny game's knob is in the tree that the script dumped into tree.json (null when the
// tree has no knob).
nlohmann::json knobPosition(const std::string& outDir) {
    // The title has to be the first child of the scene, so the dump must be made while the title
    // screen is up.
    nlohmann::json title = nlohmann::json::parse(flows::readFile(outDir + "/tree.json"))["children"].at(0);
    for (const nlohmann::json& node : title["children"])
        if (node["name"] == "knob") return node["position"];
    return nullptr;
}

TEST(ScriptRunner, TapsANodeByItsTextAndFollowsTheFadeToTheNextScreen) {
    std::string out;
    // The mark comes before the tap, so the sound and the log line count as new. The caption shows
    // that the next screen exists, and the wait after it leaves time for the Java call, which
    // comes only once that screen is fully in.
    Verdict v = runTiny("tap",
                        "expect screen TitleLayer\n"
                        "mark\n"
                        "tap text=Play\n"
                        "expect sound sfx/tap.mp3\n"
                        "expect log \"play tapped\"\n"
                        "until class=Caption name=caption 2\n"
                        "expect screen GameLayer\n"
                        "wait 1.2\n"
                        "expect java com/common/jdview/Jd_glView setMultTouch\n",
                        &out);
    ASSERT_TRUE(v.ok) << v.failure;

    // The hidden button with the same text lies on top; the tap must reach the visible one.
    std::string trace = flows::readFile(out + "/trace.txt");
    EXPECT_EQ(trace.find("hidden button"), std::string::npos);
    size_t title = trace.find("screen  TitleLayer"), game = trace.find("screen  GameLayer");
    ASSERT_NE(title, std::string::npos) << trace;
    ASSERT_NE(game, std::string::npos) << trace;
    EXPECT_LT(title, game);
    EXPECT_NE(trace.find("sound   effect sfx/tap.mp3 id 1"), std::string::npos) << trace;
    EXPECT_NE(trace.find("java    com/common/jdview/Jd_glView setMultTouch true"), std::string::npos) << trace;
    EXPECT_NE(trace.find("log     tiny: play tapped"), std::string::npos) << trace;

    // The number in a picture's name is the place of its screen on the road, counted from 01.
    EXPECT_TRUE(fs::exists(out + "/screens/01-TitleLayer.png"));
    EXPECT_TRUE(fs::exists(out + "/screens/02-GameLayer.png"));
    EXPECT_TRUE(fs::exists(out + "/road.png"));
}

TEST(ScriptRunner, BackKeyOpensTheConfirmationOverTheScreenAndYesClosesIt) {
    // The dialog counts as the screen while it is in front, and closing it makes GameLayer the
    // screen again without a new one being opened. The last line makes sure that the dialog's
    // button is gone too. The mark ties the confirmation to this tap on Yes.
    Verdict v = runTiny("back",
                        "tap name=play\n"
                        "until name=caption\n"
                        "wait 1\n"
                        "back\n"
                        "expect screen ConfirmLayer\n"
                        "mark\n"
                        "tap text=Yes\n"
                        "expect log \"tiny: confirmed\"\n"
                        "expect screen GameLayer\n"
                        "expect no text=Yes\n");
    EXPECT_TRUE(v.ok) << v.failure;
}

TEST(ScriptRunner, DragMovesTheFingerEveryFrameAndLiftsItAtTheEnd) {
    std::string out;
    // Half a second at 60 frames a second is 30 frames with one move in each, and the last move
    // lands exactly on (500, 700), which the dump then shows as the knob's position.
    Verdict v = runTiny("drag",
                        "drag name=knob 500 700 0.5\n"
                        "expect log \"knob released after 30 moves\"\n"
                        "dump tree.json\n",
                        &out);
    ASSERT_TRUE(v.ok) << v.failure;
    EXPECT_EQ(knobPosition(out), nlohmann::json({500, 700}));
}

// The device cancels every finger that is down when the game goes to the background. A finger
// left down would otherwise stay down for ever, and with multi-touch off every later tap would
// be taken for a second finger and ignored.
TEST(ScriptRunner, GoingToTheBackgroundCancelsTheFingersThatAreDown) {
    std::string out;
    // The finger goes down on the knob, which stands at (100, 150), and is still held when the
    // game leaves the foreground. The mark before that makes the log line the answer to the
    // cancelling. The tap on Play at the end proves that no old finger is still counted.
    Verdict v = runTiny("background-touch",
                        "down 2 100 150\n"
                        "wait 0.1\n"
                        "mark\n"
                        "background\n"
                        "expect log \"tiny: knob let go\"\n"
                        "foreground\n"
                        "up 2 100 150\n"
                        "tap text=Play\n"
                        "until name=caption 2\n"
                        "expect screen GameLayer\n",
                        &out);
    EXPECT_TRUE(v.ok) << v.failure;
    // The lost finger's late up reaches nobody.
    EXPECT_EQ(flows::readFile(out + "/trace.txt").find("knob released"), std::string::npos);
}

TEST(ScriptRunner, FingersAimBesideNodesAndDragsEndOnTheNodeAimedAt) {
    std::string out;
    // The end of the drag is worked out once, from where the knob stands at the start, and does
    // not run ahead of the knob as it follows. Each later command looks the knob up again: down at
    // (250, 100), move to (290, 110), then up where the knob now is, which adds no second move.
    Verdict v = runTiny("aim",
                        "drag name=knob name=knob dx=150 dy=-50 0.5\n"  // from (100, 150) to (250, 100)
                        "down 1 name=knob\n"
                        "move 1 name=knob dx=40 dy=10\n"
                        "up 1 name=knob\n"
                        "expect log \"knob released after 1 moves\"\n"
                        "dump tree.json\n",
                        &out);
    ASSERT_TRUE(v.ok) << v.failure;
    EXPECT_EQ(knobPosition(out), nlohmann::json({290, 110}));

    // Here the first query finds the knob and the second finds nothing, so the reason names the
    // second one alone.
    Verdict missing = runTiny("aim-missing", "drag name=knob to name=nowhere 0.5\n");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.failure, "line 1: drag name=knob to name=nowhere 0.5: no visible node matches name=nowhere");
}

TEST(ScriptRunner, UntilGivesUpAtItsLimitNamingTheLineAndCommand) {
    std::string out;
    Verdict v = runTiny("until", "# waits for what never comes\nuntil name=never 0.5\nexpect screen TitleLayer\n", &out);
    EXPECT_FALSE(v.ok);
    EXPECT_EQ(v.failure, "line 2: until name=never 0.5: no visible node matches name=never after 0.5 s "
                         "(the screen is TitleLayer)");
    // The first frame runs at the start, then 30 frames of waiting.
    EXPECT_NEAR(v.gameTime, 31.0 / 60, 1e-4);
    // A failed run leaves a picture and a tree of the moment it gave up.
    EXPECT_TRUE(fs::exists(out + "/failed.png"));
    EXPECT_TRUE(fs::exists(out + "/failed.json"));
}

TEST(ScriptRunner, FailedExpectationsNameTheLineTheCommandAndWhatWasFound) {
    struct Case {
        const char* command;
        const char* found;
    };
    // Nothing is tapped in these runs, so the title is still the screen and no sound, log line or
    // Java call has followed the mark. The size command is refused because the game is already
    // running when it is reached.
    const Case cases[] = {
        {"expect screen GameLayer", "the screen is TitleLayer"},
        {"expect node text=\"No such text\"", "no visible node matches text=\"No such text\""},
        {"expect no name=play", "a visible node matches: Button name=play tag=7 at (320, 480)"},
        {"expect log \"never logged\"", "no log line with \"never logged\" since the last mark"},
        {"expect sound sfx/tap.mp3", "no sound sfx/tap.mp3 played since the last mark"},
        {"expect java com/common/alumn/AlumnAdapter openAlumn",
         "no Java call com/common/alumn/AlumnAdapter openAlumn since the last mark"},
        {"expect file writable:share.png", "no file share.png in the writable folder"},
        {"tap class=Sprite", "no visible node matches class=Sprite"},
        {"size 320 480", "the frame size is set before the game starts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Verdict v = runTiny("expect", std::string("wait 0.1\nmark\n") + c.command + "\n");
        EXPECT_FALSE(v.ok);
        std::string expected = std::string("line 3: ") + c.command + ": " + c.found;
        // Only the beginning is compared, so the message may go on with more detail after the
        // expected words.
        EXPECT_EQ(v.failure.substr(0, expected.size()), expected);
    }
}

// The tap on Play logs, sounds and (once the game screen is in) calls the Java side: none of it
// before the mark that follows it, each of it since a mark before it.
TEST(ScriptRunner, ExpectNoFindsNoLogSoundOrJavaCallSinceTheMark) {
    const std::string road = "mark\ntap text=Play\nuntil name=caption 2\nwait 1.2\n";
    Verdict quiet = runTiny("expect-none",
                            road + "mark\n"
                                   "expect no log \"play tapped\"\n"
                                   "expect no sound sfx/tap.mp3\n"
                                   "expect no java com/common/jdview/Jd_glView setMultTouch\n");
    EXPECT_TRUE(quiet.ok) << quiet.failure;

    struct Case {
        const char* command;
        const char* found;
    };
    const Case cases[] = {
        {"expect no log \"play tapped\"", "a log line with \"play tapped\" since the last mark"},
        {"expect no sound sfx/tap.mp3", "the sound sfx/tap.mp3 played since the last mark"},
        {"expect no java com/common/jdview/Jd_glView setMultTouch",
         "a Java call com/common/jdview/Jd_glView setMultTouch since the last mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Without a second mark, everything the tap caused still counts, so each command must now
        // fail.
        Verdict v = runTiny("expect-none", road + c.command + "\n");
        EXPECT_FALSE(v.ok);
        EXPECT_EQ(v.failure, std::string("line 5: ") + c.command + ": " + c.found);
    }
}

TEST(ScriptRunner, AlbumReportComesFromTheJavaThreadAndReachesTheGameOnItsOwnThread) {
    // The log line is expected at once, as it is written on the Java thread during the report
    // itself. The caption changes on the game's own thread, so it gets a limit of 0.1 s, about six
    // frames, to appear.
    Verdict v = runTiny("album",
                        "tap text=Play\n"
                        "until name=caption\n"
                        "mark\n"
                        "java album /photos/portrait.jpg\n"
                        "expect log \"tiny: album reported on the Java thread\"\n"
                        "until text=\"picked portrait.jpg\" 0.1\n");
    EXPECT_TRUE(v.ok) << v.failure;
}

TEST(ScriptRunner, DumpListsEveryFieldAndTheChildrenInDrawingOrder) {
    std::string out;
    Verdict v = runTiny("dump", "wait 0.1\ndump tree.json\n", &out);
    ASSERT_TRUE(v.ok) << v.failure;
    nlohmann::json scene = nlohmann::json::parse(flows::readFile(out + "/tree.json"));
    EXPECT_EQ(scene["class"], "Scene");
    const nlohmann::json& title = scene["children"].at(0);
    EXPECT_EQ(title["class"], "TitleLayer");
    // The hidden button is counted too: a dump leaves nothing out for being invisible.
    ASSERT_EQ(title["children"].size(), 4u);
    // Added note (z 1), play (z 0), knob (z 0), hidden (z 5): drawn play, knob, note, hidden.
    const nlohmann::json& play = title["children"][0];
    // Play and knob share z 0 and keep the order in which they were added.
    EXPECT_EQ(title["children"][1]["name"], "knob");
    EXPECT_EQ(title["children"][2]["name"], "note");
    EXPECT_EQ(title["children"][3]["visible"], false);

    EXPECT_EQ(play["class"], "Button");
    EXPECT_EQ(play["name"], "play");
    EXPECT_EQ(play["tag"], 7);
    EXPECT_EQ(play["z"], 0);
    EXPECT_EQ(play["position"], nlohmann::json({320, 480}));
    EXPECT_EQ(play["anchor"], nlohmann::json({0.5, 0.5}));
    EXPECT_EQ(play["contentSize"], nlohmann::json({200, 100}));
    // Left, bottom, width and height: the anchor is the middle, so 320 - 200 / 2 = 220 and 480 -
    // 100 / 2 = 430.
    EXPECT_EQ(play["worldBox"], nlohmann::json({220, 430, 200, 100}));
    EXPECT_EQ(play["scaleX"], 1);
    EXPECT_EQ(play["scaleY"], 1);
    EXPECT_EQ(play["rotation"], 0);
    EXPECT_EQ(play["opacity"], 255);
    EXPECT_EQ(play["visible"], true);
    EXPECT_EQ(play["running"], true);
    EXPECT_EQ(play["picture"], "tiny/button.png");
    EXPECT_EQ(play["text"], "Play");
    EXPECT_TRUE(play["children"].is_array());
}

TEST(ScriptRunner, AGameThatEndsTheProcessStillLeavesItsTraceAndPictures) {
    // Asking for the folder here first sets up the shared root in the parent, which then owns it.
    // The child uses the same path, and its exit does not remove the files that are read below.
    std::string out = flows::freshOutDir("exit");
    // Back on the title ends the process, so neither the last wait nor the runner's finish() is
    // reached in the child. The trace and pictures must be complete all the same.
    EXPECT_EXIT(runTiny("exit", "wait 0.5\nback\nwait 1\n"), testing::ExitedWithCode(0), "");
    std::string trace = flows::readFile(out + "/trace.txt");
    EXPECT_NE(trace.find("log     tiny: bye"), std::string::npos) << trace;
    EXPECT_TRUE(fs::exists(out + "/screens/01-TitleLayer.png"));
    EXPECT_TRUE(fs::exists(out + "/road.png"));
}

TEST(ScriptRunner, ScriptFileWithAnUnreadableLineFailsBeforeAnythingRuns) {
    std::string out = flows::freshOutDir("file");
    // freshOutDir only clears the path and names it, so the folder has to be made before a file
    // can be written there.
    fs::create_directories(out);
    std::string path = out + "/bad.txt";
    // The stream is a temporary that closes at the end of the statement, so the script is on disk
    // before it is read.
    std::ofstream(path) << "wait 1\ntap 10\n";
    host::SessionOptions options = flows::tinyOptions("file-run");
    std::ostringstream errors;
    EXPECT_EQ(host::runScriptFile(path, options, errors), 1);
    EXPECT_EQ(errors.str(), "line 2: tap 10: expected X Y or QUERY\n");
    // The first line is a good command, yet no trace exists: the whole script is parsed before a
    // session starts.
    EXPECT_FALSE(fs::exists(options.outDir + "/trace.txt"));
}

}  // namespace
