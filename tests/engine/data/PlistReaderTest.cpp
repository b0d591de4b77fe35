/*
 * Feeds property lists to the reader from files in a temporary folder and from strings, and
 * compares the resulting value trees. Good input must keep its types, text and order; a problem
 * anywhere must yield an empty container and one log line naming the source and the cause. Log
 * captures are set up before the read they watch, as they are how the tests see errors.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Log.h"
#include "data/PlistReader.h"
#include "platform/FileUtils.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

// Wraps a body in the usual header and <plist> element, so the tests show only the content they
// care about. Tests of bad structure write their text out in full instead.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist>\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Each test starts with a new FileUtils whose only search path is its own folder, so relative
// names resolve there. TearDown drops that instance again, so the path to the folder does not
// carry over into other tests.
class PlistReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    test::TestFolder dir;
};

}  // namespace

TEST_F(PlistReaderTest, ReadsACatalogueFromTheAssetPack) {
    dir.write("plist/flavorPlist.plist", plist(R"(
<dict>
    <key>mint</key>
    <dict>
        <key>showAdd</key>
        <array><string>showice</string><string>showMilk</string><string>showBlend2</string></array>
        <key>bowlPath</key><string></string>
        <key>distance</key><integer> 120 </integer>
        <key>scale</key><real>0.75</real>
        <key>big</key><integer>4294967296</integer>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>position</key><string>320,480</string>
        <key>spaced</key><string>  two  words </string>
        <key>escaped</key><string>a &amp; b &lt;c&gt;</string>
        <key>cdata</key><string><![CDATA[x<y]]></string>
        <key>when</key><date>2014-05-01T10:00:00Z</date>
        <key>blob</key><data>AAEC</data>
        <!-- comments are skipped -->
        <key>empty</key><array/>
    </dict>
    <key>vanilla</key><dict/>
</dict>)"));
    LogCapture logs;
    ValueMap root = PlistReader::readMapFromFile("plist/flavorPlist.plist");
    // A valid file must be silent, whichever element kinds it uses.
    EXPECT_TRUE(logs.lines().empty());
    ASSERT_EQ(root.size(), 2u);
    // The reference points into root, so root has to stay alive and unchanged in this entry while
    // mint is used.
    const ValueMap& mint = root["mint"].asValueMap();
    const ValueVector& steps = mint.at("showAdd").asValueVector();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].asString(), "showice");
    EXPECT_EQ(steps[1].asString(), "showMilk");
    EXPECT_EQ(steps[2].asString(), "showBlend2");
    // An empty <string> is still an entry with a string value, not a missing key.
    EXPECT_EQ(mint.at("bowlPath"), Value(""));
    // Spaces around a number are ignored: " 120 " becomes the integer 120.
    EXPECT_EQ(mint.at("distance"), Value(120));
    EXPECT_EQ(mint.at("scale"), Value(0.75));
    // 4294967296 is 2 to the power 32, too large for a 32-bit int, so it is read back as a double,
    // which holds it exactly.
    EXPECT_EQ(mint.at("big").asDouble(), 4294967296.0);
    EXPECT_EQ(mint.at("on"), Value(true));
    EXPECT_EQ(mint.at("off"), Value(false));
    EXPECT_EQ(mint.at("position").asString(), "320,480");
    // Text in a <string> keeps its leading, inner and trailing spaces, unlike the number above.
    EXPECT_EQ(mint.at("spaced").asString(), "  two  words ");
    EXPECT_EQ(mint.at("escaped").asString(), "a & b <c>");
    EXPECT_EQ(mint.at("cdata").asString(), "x<y");
    // Dates and data come through as their plain text; nothing is parsed or decoded.
    EXPECT_EQ(mint.at("when").asString(), "2014-05-01T10:00:00Z");
    EXPECT_EQ(mint.at("blob").asString(), "AAEC");
    // The type is checked because an empty array must remain an array and not turn into a null
    // value.
    EXPECT_EQ(mint.at("empty").getType(), Value::Type::Vector);
    EXPECT_TRUE(root["vanilla"].asValueMap().empty());
    EXPECT_EQ(root["vanilla"].getType(), Value::Type::Map);
}

TEST_F(PlistReaderTest, ReadsAnArrayRootInFileOrderAndByAbsolutePath) {
    std::string path = dir.write("list.plist", plist("<array><integer>3</integer><string>b</string>"
                                                     "<array><real>-1.5</real></array><integer>1</integer></array>"));
    // Reads by the full path that write() returned; the check further down finds the same file by
    // its relative name.
    ValueVector v = PlistReader::readVectorFromFile(path);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0], Value(3));
    EXPECT_EQ(v[1], Value("b"));
    EXPECT_EQ(v[2].asValueVector().at(0), Value(-1.5));
    EXPECT_EQ(v[3], Value(1));
    EXPECT_EQ(PlistReader::readValueFromFile("list.plist").getType(), Value::Type::Vector);
    // A root without the <plist> wrapper is read as well.
    EXPECT_EQ(PlistReader::readMapFromString("<dict><key>a</key><integer>1</integer></dict>").at("a"), Value(1));
}

TEST_F(PlistReaderTest, ABadFileGivesAnEmptyResultAndOneLogLineNamingItAndTheProblem) {
    // Each row gives the file content and a piece of the message expected for it. wantArray
    // chooses the reader function, and rows that omit it ask for a map.
    const struct {
        const char* what;
        const char* content;  // nullptr: the file is not there
        const char* problem;
        bool wantArray = false;
    } cases[] = {
        {"missing file", nullptr, "file not found"},
        {"empty file", "", "empty"},
        {"malformed XML", "<plist><dict><key>a</key><string>x</dict></plist>", "malformed XML at line 1"},
        {"not XML at all", "showAdd = ice", "malformed XML"},
        {"wrong root for a map", "<plist><array/></plist>", "expected a <dict>"},
        {"wrong root for an array", "<plist><dict/></plist>", "expected an <array>", true},
        {"root of no container kind", "<plist><string>x</string></plist>", "root is <string>"},
        {"empty plist", "<plist>  </plist>", "empty property list"},
        {"unknown element", "<plist><dict><key>a</key><number>1</number></dict></plist>", "unknown element <number>"},
        {"unknown element in an array", "<plist><array><string/><float>1</float></array></plist>", "<float>"},
        {"key without a value at the end", "<plist><dict><key>a</key><true/><key>b</key></dict></plist>",
         "key \"b\" has no value"},
        {"key followed by a key", "<plist><dict><key>a</key><key>b</key><true/></dict></plist>",
         "key \"a\" has no value"},
        {"value without a key", "<plist><dict><string>x</string></dict></plist>", "without a <key>"},
        {"key outside a dict", "<plist><array><key>a</key></array></plist>", "<key> outside a <dict>"},
        {"bad integer", "<plist><dict><key>n</key><integer>12px</integer></dict></plist>", "bad <integer> \"12px\""},
        {"empty integer", "<plist><dict><key>n</key><integer/></dict></plist>", "bad <integer>"},
        {"bad real", "<plist><dict><key>n</key><real>half</real></dict></plist>", "bad <real>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "plist/bad.plist";
        std::error_code ec;
        // All rows share one file name, so the file of the previous row has to go first; otherwise
        // a row with no content would read stale data. The error code overload reports a failure
        // without throwing.
        std::filesystem::remove(dir.path(name), ec);
        if (c.content) dir.write(name, c.content);

        // A new capture for each row keeps the count of log lines at one per case.
        LogCapture logs;
        bool empty = c.wantArray ? PlistReader::readVectorFromFile(name).empty()
                                 : PlistReader::readMapFromFile(name).empty();
        EXPECT_TRUE(empty);
        // Stops here on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(logs.lines().size(), 1u);
        const std::string line = logs.texts()[0];
        // The message must hold the name as the caller passed it, so that a log line leads to the
        // right asset.
        EXPECT_NE(line.find(name), std::string::npos) << line;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

TEST_F(PlistReaderTest, ProblemsDeepInsideAlsoEmptyTheWholeResult) {
    LogCapture logs;
    std::string deep;
    // 100000 opening tags that are never closed: the reader must return an empty result rather
    // than exhaust the stack.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    // The padding is as long as the missing closing tags would be, 8 characters for each
    // "</array>".
    EXPECT_TRUE(PlistReader::readVectorFromString(deep + std::string(100000 * 8, ' '), "deep.plist").empty());
    std::string nested;
    // These 1000 levels are properly closed, so the XML itself is well formed and the depth alone
    // makes the reader refuse it.
    for (int i = 0; i < 1000; ++i) nested += "<array>";
    for (int i = 0; i < 1000; ++i) nested += "</array>";
    EXPECT_TRUE(PlistReader::readVectorFromString(nested, "nested.plist").empty());
    // The fault sits three containers down, beside a key that is fine on its own; no partial map
    // may come back.
    EXPECT_TRUE(PlistReader::readMapFromString(plist("<dict><key>ok</key><array><dict><key>x</key><nope/></dict>"
                                                     "</array></dict>"),
                                               "inner.plist")
                    .empty());
    // One line for each of the three reads, however deep the problem was.
    EXPECT_EQ(logs.lines().size(), 3u);
    EXPECT_TRUE(logs.contains("PlistReader: \"nested.plist\": nested too deeply"));
    EXPECT_TRUE(logs.contains("PlistReader: \"inner.plist\": unknown element <nope>"));
}
