/*
 * Checks the script parser alone, with no game or session behind it. Good scripts are turned into
 * commands whose queries, aims, numbers and words are compared field by field, and bad ones into
 * error texts that are compared in full or by their beginning. The tables hold one script line per
 * row, so a new form of a command or a new complaint is covered by adding a row.
 */
#include <gtest/gtest.h>

#include "Script.h"

namespace {

TEST(Script, ReadsQuotedValuesCommentsAndTheFormsOfEachCommand) {
    std::vector<std::string> errors;
    std::vector<host::Command> commands = host::parseScript(
        "# the road\n"
        "\n"
        "tap text=\"Are you sure you want to start over?\"   # the dialog\n"
        "drag name=cup 100 200 0.5\n"
        "drag 1 2 3 4 0.25\n"
        "until class=Sprite picture=ui/a.png\n"
        "tilt 0.3\n"
        "expect log \"a \\\"quoted\\\" # word\"\n"
        "ads interstitial open 2.5\n",
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(commands.size(), 7u);

    EXPECT_EQ(commands[0].line, 3);
    // The text is kept for messages as it was written, quotes included, but without the comment
    // behind it.
    EXPECT_EQ(commands[0].text, "tap text=\"Are you sure you want to start over?\"");
    ASSERT_TRUE(commands[0].query);
    EXPECT_EQ(commands[0].query->terms().at(0).value, "Are you sure you want to start over?");

    // With a query as the start, the numbers are the end point and the seconds; with two points,
    // as in the next command, all five are numbers and there is no query.
    EXPECT_EQ(commands[1].numbers, (std::vector<double>{100, 200, 0.5}));
    EXPECT_EQ(commands[2].numbers, (std::vector<double>{1, 2, 3, 4, 0.25}));
    EXPECT_FALSE(commands[2].query);
    EXPECT_EQ(commands[3].numbers, (std::vector<double>{10}));  // the default limit
    // Tilt takes X alone or X Y Z; the two left out here become 0 and -1.
    EXPECT_EQ(commands[4].numbers, (std::vector<double>{0.3, 0, -1}));
    // Inside quotes a hash does not begin a comment, and a backslash keeps a quote from closing
    // the text.
    EXPECT_EQ(commands[5].first, "a \"quoted\" # word");
    EXPECT_EQ(commands[6].first, "interstitial");
    EXPECT_EQ(commands[6].second, "open");
    EXPECT_EQ(commands[6].numbers, (std::vector<double>{2.5}));
}

// A finger aims at a node's centre, moved by dx= and dy= points; a drag may end on another
// node, whose query begins at a key the first one already has or after "to".
TEST(Script, ReadsAimsBesideNodesAndDragsFromOneNodeOntoAnother) {
    // One line and all that it should be read as. An offset belongs to the query it follows: in
    // the first row dx=3 comes after the second picture= and so moves the end of the drag, not its
    // start. In the second row name=k still joins the first query, and only the repeated class=
    // opens another.
    struct Case {
        const char* line;
        const char* from;      // the first query, as described
        double dx, dy;         // its aim
        const char* onto;      // the second query ("" for none)
        double toDx, toDy;     // its aim
        // What is left once queries, offsets and the finger are taken out: an end point, seconds,
        // both or nothing.
        std::vector<double> numbers;
        // 0 when the command names no finger, which cannot be mistaken for a real one, as those
        // start at 1.
        int finger;
    } cases[] = {
        {"drag picture=a.png picture=b.png dx=3 0.5", "picture=a.png", 0, 0, "picture=b.png", 3, 0, {0.5}, 0},
        {"drag class=Knife name=k class=Knife dy=-140 0.3", "class=Knife name=k", 0, 0, "class=Knife", 0, -140, {0.3}, 0},
        {"drag name=apple to picture=board.png 1", "name=apple", 0, 0, "picture=board.png", 0, 0, {1}, 0},
        {"drag name=cup dx=-2 300 400 0.5", "name=cup", -2, 0, "", 0, 0, {300, 400, 0.5}, 0},
        {"tap name=cup dx=5 dy=-6.5", "name=cup", 5, -6.5, "", 0, 0, {}, 0},
        {"hold picture=straw.png dy=10 2", "picture=straw.png", 0, 10, "", 0, 0, {2}, 0},
        {"down 2 name=cup dy=4", "name=cup", 0, 4, "", 0, 0, {}, 2},
        {"up 1 name=cup", "name=cup", 0, 0, "", 0, 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> errors;
        std::vector<host::Command> commands = host::parseScript(c.line, errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(commands.size(), 1u);
        const host::Command& command = commands[0];
        ASSERT_TRUE(command.query);
        EXPECT_EQ(command.query->describe(), c.from);
        EXPECT_EQ(command.aim.dx, c.dx);
        EXPECT_EQ(command.aim.dy, c.dy);
        // A command without a second node has no target at all, which the table writes as an empty
        // text.
        EXPECT_EQ(command.target ? command.target->describe() : "", c.onto);
        EXPECT_EQ(command.targetAim.dx, c.toDx);
        EXPECT_EQ(command.targetAim.dy, c.toDy);
        EXPECT_EQ(command.numbers, c.numbers);
        EXPECT_EQ(command.finger, c.finger);
    }
}

TEST(Script, NamesTheLineTheCommandAndTheReasonOfEveryUnreadableLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Each message is the line number, the command as written and the reason. Where a reason reads
    // "expected expect no log TEXT", the second word is the command's own name. In "drag name=a to
    // 0.3" the word "to" opens a second query, and the number after it is not a term, so that
    // query is empty.
    const Case cases[] = {
        {"jump 3", "line 1: jump 3: unknown command \"jump\""},
        {"tap 10", "line 1: tap 10: expected X Y or QUERY"},
        {"tap 10 abc", "line 1: tap 10 abc: \"abc\" is not a number"},
        {"hold name=a", "line 1: hold name=a: expected X Y S or QUERY S"},
        {"wait -1", "line 1: wait -1: a time cannot be negative"},
        {"until colour=red", "line 1: until colour=red: unknown query key \"colour\""},
        {"until tag=seven", "line 1: until tag=seven: tag \"seven\" is not a number"},
        {"expect node", "line 1: expect node: no query terms"},
        {"down 0 1 2", "line 1: down 0 1 2: fingers are numbered 1 to 10"},
        {"tilt 1 2", "line 1: tilt 1 2: expected X or X Y Z"},
        {"ads popup fill", "line 1: ads popup fill: unknown ad kind \"popup\" (banner rect interstitial crosspromo "
                           "rewarded native)"},
        {"ads banner open", "line 1: ads banner open: expected open S"},
        {"expect file share.png", "line 1: expect file share.png: expected writable:NAME or storage:NAME"},
        {"size 640.5 960", "line 1: size 640.5 960: sizes are whole numbers of pixels"},
        {"tap text=\"open", "line 1: tap text=\"open: a double quote is not closed"},
        {"back now", "line 1: back now: takes no arguments"},
        {"expect no log", "line 1: expect no log: expected expect no log TEXT"},
        {"expect no java a/B", "line 1: expect no java a/B: expected expect no java CLASS METHOD"},
        {"expect no sound", "line 1: expect no sound: expected expect no sound PATH"},
        {"drag name=a to 0.3", "line 1: drag name=a to 0.3: no query terms"},
        {"drag name=a name=b", "line 1: drag name=a name=b: expected X1 Y1 X2 Y2 S, QUERY X2 Y2 S or QUERY QUERY S"},
        {"tap name=a dx=left", "line 1: tap name=a dx=left: \"dx=left\" is not a number of points"},
        {"down 1 name=a 5", "line 1: down 1 name=a 5: expected F X Y or F QUERY"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        host::parseScript(c.line, errors);
        // A bad line is reported once, with the first reason found, however much else is wrong
        // with it.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], c.error);
    }
}

TEST(Script, ExpectNoTakesALogTextASoundOrAJavaCallAsWellAsAQuery) {
    std::vector<std::string> errors;
    std::vector<host::Command> commands = host::parseScript(
        "expect no log \"tiny: bye\"\n"
        "expect no log two words\n"
        "expect no sound sfx/tap.mp3\n"
        "expect no java com/common/alumn/AlumnAdapter openAlumn\n"
        "expect no name=log\n",
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(commands.size(), 5u);
    using K = host::Command::Kind;
    EXPECT_EQ(commands[0].kind, K::ExpectNoLog);
    EXPECT_EQ(commands[0].first, "tiny: bye");
    // Words without quotes are joined again with a space, so short texts need no quoting.
    EXPECT_EQ(commands[1].first, "two words");
    EXPECT_EQ(commands[2].kind, K::ExpectNoSound);
    EXPECT_EQ(commands[2].first, "sfx/tap.mp3");
    EXPECT_EQ(commands[3].kind, K::ExpectNoJava);
    EXPECT_EQ(commands[3].first, "com/common/alumn/AlumnAdapter");
    EXPECT_EQ(commands[3].second, "openAlumn");
    // The kind is chosen by the word straight after "no": here that is a query term, and the log
    // in its value does not matter.
    EXPECT_EQ(commands[4].kind, K::ExpectNo);
    ASSERT_TRUE(commands[4].query);
}

TEST(Script, ReportsEveryBadLineOfAScriptWithItsOwnNumber) {
    std::vector<std::string> errors;
    std::vector<host::Command> commands = host::parseScript("wait 1\nwiat 2\nback\ntap\n", errors);
    // The misspelt command does not stop the parser, so the tap without arguments two lines
    // further on is found in the same pass.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("line 2: wiat 2:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("line 4: tap:", 0), 0u);
}

}  // namespace
