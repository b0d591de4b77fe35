/*
 * Turns the text of a script into a list of Command values, without running them. parseScript goes
 * line by line: splitWords cuts the line into words, then a LineParser chooses a rule by the first
 * word and fills the Command. The parser's rules return an error text, empty on success, and stop
 * at the first problem in their line. parseScript puts the line's number and text before it and
 * goes on, so one pass reports every line that fails.
 */
#include "Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace host {

std::string Command::failure(const std::string& what) const {
    return "line " + std::to_string(line) + ": " + text + ": " + what;
}

// Quotes group characters and are themselves dropped, also inside a word: k="a b"c becomes the one
// word k=a bc. On an unclosed quote it returns false, and words may then hold the words before it.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Within quotes a backslash escapes just a quote or another backslash. Before other
            // characters it is kept as it stands, and outside quotes it is an ordinary character.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        // Ends the line even in the middle of a word: a#b gives a. A # that belongs to a word must
        // be quoted.
        if (c == '#') break;
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            // A string that was moved from has no specified value, so it is emptied before the
            // next word starts.
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quote is looked at, so that "" gives an empty word instead of none.
        inWord = true;
        if (c == '"') quoted = true;
        else word += c;
    }
    if (quoted) {
        error = "a double quote is not closed";
        return false;
    }
    if (inWord) words.push_back(std::move(word));
    return true;
}

namespace {

// The line without its comment and outer blanks, for messages.
std::string commandText(const std::string& line) {
    // Must find the same comment start as splitWords. Skipping whatever follows a backslash is
    // enough for that, because inside quotes only the closing quote matters here.
    bool quoted = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && quoted && i + 1 < line.size()) {
            ++i;
            continue;
        }
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) {
            end = i;
            break;
        }
    }
    std::string text = line.substr(0, end);
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole word must be a number: 12px fails because ptr stops before the end. from_chars ignores
// the locale and takes no leading plus, so that is stepped over first. It does accept inf and nan,
// which isfinite turns away.
bool toNumber(const std::string& word, double& out) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Puts one space between words, so a run of blanks in the script shrinks to one unless it was
// quoted.
std::string joined(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

// Works on one line and needs at least one word, since parse() reads _w[0] at once; parseScript
// skips empty lines for that reason. After an error the command may be half filled and must be
// dropped.
class LineParser {
public:
    LineParser(Command& command, const std::vector<std::string>& words) : _c(command), _w(words) {}

    // Fills the command; an empty string means success.
    std::string parse() {
        const std::string& verb = _w[0];
        using K = Command::Kind;
        if (verb == "size") return then(numbers(K::Size, 2, 2, "W H"), [this] { return positive(); });
        if (verb == "seed") return then(numbers(K::Seed, 1, 1, "N"), [this] { return whole(0); });
        if (verb == "start") return bare(K::Start);
        if (verb == "wait") return then(numbers(K::Wait, 1, 1, "S"), [this] { return nonNegative(0); });
        if (verb == "until") return until();
        if (verb == "tap") return pointOrQuery(K::Tap, 0, "X Y or QUERY");
        if (verb == "hold") return pointOrQuery(K::Hold, 1, "X Y S or QUERY S");
        if (verb == "drag") return pointOrQuery(K::Drag, 3, "X1 Y1 X2 Y2 S, QUERY X2 Y2 S or QUERY QUERY S");
        if (verb == "down") return finger(K::Down, 2);
        if (verb == "move") return finger(K::Move, 2);
        if (verb == "up") return finger(K::Up, 2);
        if (verb == "cancel") return finger(K::Cancel, 0);
        if (verb == "back") return bare(K::Back);
        if (verb == "tilt") return tilt();
        if (verb == "background") return bare(K::Background);
        if (verb == "foreground") return bare(K::Foreground);
        if (verb == "java") return java();
        if (verb == "ads") return ads();
        if (verb == "mark") return bare(K::Mark);
        if (verb == "expect") return expect();
        if (verb == "shot") return file(K::Shot);
        if (verb == "dump") return file(K::Dump);
        return "unknown command \"" + verb + "\"";
    }

private:
    // The second check runs only when the first passed.
    template <class Check>
    static std::string then(const std::string& first, Check check) {
        return first.empty() ? check() : first;
    }

    std::string bare(Command::Kind kind) {
        _c.kind = kind;
        return _w.size() == 1 ? "" : "takes no arguments";
    }

    // Reads the words from `from` as numbers, `min`..`max` of them.
    std::string numbers(Command::Kind kind, size_t min, size_t max, const char* usage, size_t from = 1) {
        _c.kind = kind;
        // The count is unsigned, so from may not be greater than the number of words. Callers
        // reach this with from at most equal to it, which gives 0 and the usage text.
        size_t count = _w.size() - from;
        if (count < min || count > max) return std::string("expected ") + usage;
        for (size_t i = from; i < _w.size(); ++i) {
            double v = 0;
            if (!toNumber(_w[i], v)) return "\"" + _w[i] + "\" is not a number";
            _c.numbers.push_back(v);
        }
        return "";
    }

    std::string positive() {
        // Accepts 1 to 16384. 480.5 fails because it differs from its floor.
        for (double v : _c.numbers)
            if (v < 1 || v != std::floor(v) || v > 16384) return "sizes are whole numbers of pixels";
        return "";
    }
    std::string whole(size_t i) {
        // The upper limit is the greatest unsigned 32-bit value. A number that is not there
        // passes, as numbers() has already checked the count.
        if (i < _c.numbers.size() && (_c.numbers[i] < 0 || _c.numbers[i] != std::floor(_c.numbers[i]) ||
                                      _c.numbers[i] > 4294967295.0))
            return "expected a whole number";
        return "";
    }
    std::string nonNegative(size_t i) {
        if (i < _c.numbers.size() && _c.numbers[i] < 0) return "a time cannot be negative";
        return "";
    }

    // The query terms from word `next` on (word 1 unless told), with the aim terms dx= and dy=
    // taken out into `aim`; `next` ends at the first word after them. With `stopAtRepeat`
    // the terms end before a key that is already among them: there the next query begins.
    std::string query(size_t& next, std::optional<NodeQuery>& out, Command::Aim& aim, bool stopAtRepeat = false,
                      size_t from = 1) {
        std::vector<std::string> terms;
        std::vector<std::string> keys;
        next = from;
        // Any word with an equals sign belongs to the query, so the first word without one, such
        // as a time, ends it.
        while (next < _w.size() && _w[next].find('=') != std::string::npos) {
            const std::string key = _w[next].substr(0, _w[next].find('='));
            // In "drag k=1 k=2 0.5" the second k stops the first query with next at 2. The key dx
            // counts as well, so each of the two nodes can have its own aim.
            if (stopAtRepeat && std::find(keys.begin(), keys.end(), key) != keys.end()) break;
            keys.push_back(key);
            if (key == "dx" || key == "dy") {
                double v = 0;
                // The number starts after the three characters of "dx=" or "dy=".
                if (!toNumber(_w[next].substr(3), v)) return "\"" + _w[next] + "\" is not a number of points";
                (key == "dx" ? aim.dx : aim.dy) = v;
            } else {
                terms.push_back(_w[next]);
            }
            ++next;
        }
        std::string error;
        out = NodeQuery::parse(terms, error);
        return out ? "" : error;
    }
    std::string query(size_t& next) { return query(next, _c.query, _c.aim); }

    std::string until() {
        _c.kind = Command::Kind::Until;
        size_t next = 1;
        if (std::string e = query(next); !e.empty()) return e;
        if (next == _w.size()) {
            // The time when the script gives none; it goes where a written one would, so
            // numbers[0] is set on either path.
            _c.numbers.push_back(10);
            return "";
        }
        std::string e = numbers(Command::Kind::Until, 1, 1, "QUERY [S]", next);
        return e.empty() ? nonNegative(0) : e;
    }

    // X Y and `extra` more numbers, or QUERY (the node stands for X Y) and the `extra` numbers.
    // The last of the extra numbers, if any, is a time. A drag may also go from one node onto
    // another: QUERY QUERY S.
    std::string pointOrQuery(Command::Kind kind, size_t extra, const char* usage) {
        _c.kind = kind;
        // By coordinates, tap needs 2 numbers, hold 3 and drag 5. A query replaces the first two,
        // leaving 0, 1 and 3; a second query replaces the end point of a drag as well, leaving
        // just the time.
        size_t from = 1, want = 2 + extra;
        if (_w.size() > 1 && _w[1].find('=') != std::string::npos) {
            // Only a drag stops at a repeated key, because only a drag can have a second query.
            if (std::string e = query(from, _c.query, _c.aim, kind == Command::Kind::Drag); !e.empty()) return e;
            want = extra;
            // A second query begins at a key the first already has, or after the word "to".
            const bool to = from < _w.size() && _w[from] == "to";
            if (kind == Command::Kind::Drag && (to || (from < _w.size() && _w[from].find('=') != std::string::npos))) {
                // The word "to" is stepped over. It is needed when the second query starts with a
                // key that the first lacks: in "drag a=1 b=2 1" both terms would join the first
                // query, and "drag a=1 to b=2 1" keeps them apart.
                if (std::string e = query(from, _c.target, _c.targetAim, false, from + (to ? 1 : 0)); !e.empty())
                    return e;
                want = 1;
            }
        }
        std::string e = numbers(kind, want, want, usage, from);
        if (!e.empty() || extra == 0) return e;
        // Reached only with extra above 0, so numbers is not empty and its last entry is the time.
        return nonNegative(_c.numbers.size() - 1);
    }

    // F, F X Y, or F QUERY (the node stands for X Y).
    std::string finger(Command::Kind kind, size_t coordinates) {
        _c.kind = kind;
        std::string usage = coordinates ? "F X Y or F QUERY" : "F";
        // The query starts at word 2, after the finger. With coordinates 0, as for cancel, this
        // branch is never taken and the finger stands alone.
        if (coordinates && _w.size() > 2 && _w[2].find('=') != std::string::npos) {
            size_t next = 2;
            if (std::string e = query(next, _c.query, _c.aim, false, 2); !e.empty()) return e;
            if (next != _w.size()) return "expected " + usage;
            double f = 0;
            if (!toNumber(_w[1], f)) return "\"" + _w[1] + "\" is not a number";
            _c.numbers.push_back(f);
        } else if (std::string e = numbers(kind, 1 + coordinates, 1 + coordinates, usage.c_str()); !e.empty()) {
            return e;
        }
        double f = _c.numbers.front();
        if (f < 1 || f > 10 || f != std::floor(f)) return "fingers are numbered 1 to 10";
        _c.finger = int(f);
        // The finger moves out of the list, so that numbers holds just the point, as it does for
        // tap: "down 2 100 200" ends with finger 2 and numbers {100, 200}. With a query, numbers
        // ends up empty.
        _c.numbers.erase(_c.numbers.begin());
        return "";
    }

    std::string tilt() {
        std::string e = numbers(Command::Kind::Tilt, 1, 3, "X [Y Z]");
        if (!e.empty()) return e;
        // numbers() checks a range of 1 to 3, so the count of two in the middle has to be refused
        // here.
        if (_c.numbers.size() == 2) return "expected X or X Y Z";
        // Only X given: the device is tipped sideways from lying flat, face up.
        if (_c.numbers.size() == 1) _c.numbers.insert(_c.numbers.end(), {0.0, -1.0});
        return "";
    }

    std::string java() {
        if (_w.size() < 2) return "expected album PATH, camera PATH or missing CLASS METHOD";
        if (_w[1] == "album" || _w[1] == "camera") {
            _c.kind = _w[1] == "album" ? Command::Kind::JavaAlbum : Command::Kind::JavaCamera;
            if (_w.size() != 3) return "expected java " + _w[1] + " PATH";
            _c.first = _w[2];
            return "";
        }
        if (_w[1] == "missing") {
            _c.kind = Command::Kind::JavaMissing;
            if (_w.size() != 4) return "expected java missing CLASS METHOD";
            _c.first = _w[2];
            _c.second = _w[3];
            return "";
        }
        return "unknown java event \"" + _w[1] + "\"";
    }

    std::string ads() {
        _c.kind = Command::Kind::Ads;
        // The same words in the same order as kAdKinds in RealVmDevice.cpp; a new kind has to be
        // added to both lists and to the message below.
        static const char* kKinds[] = {"banner", "rect", "interstitial", "crosspromo", "rewarded", "native"};
        if (_w.size() < 3) return "expected ads KIND fill|nofill|fail|open S";
        bool known = false;
        for (const char* k : kKinds) known = known || _w[1] == k;
        if (!known) return "unknown ad kind \"" + _w[1] + "\" (banner rect interstitial crosspromo rewarded native)";
        _c.first = _w[1];
        _c.second = _w[2];
        if (_w[2] == "fill" || _w[2] == "nofill") return _w.size() == 3 ? "" : "takes no more arguments";
        if (_w[2] == "fail") {
            // The rest of the line is the error text, with or without quotes: "ads rect fail no
            // route" gives "no route".
            _c.detail = _w.size() > 3 ? joined(_w, 3) : "network error";
            return "";
        }
        if (_w[2] == "open") {
            // Starts at word 3, so "ads banner open 2.5" leaves 2.5 as the only number.
            std::string e = numbers(Command::Kind::Ads, 1, 1, "open S", 3);
            return e.empty() ? nonNegative(0) : e;
        }
        return "unknown answer \"" + _w[2] + "\" (fill nofill fail open S)";
    }

    std::string expect() {
        if (_w.size() < 2) return "expected screen, node, no, log, sound, java or file";
        const std::string& what = _w[1];
        using K = Command::Kind;
        if (what == "screen") {
            _c.kind = K::ExpectScreen;
            if (_w.size() != 3) return "expected expect screen CLASS";
            _c.first = _w[2];
            return "";
        }
        // Must come before the general "no" below, which would hand log, sound or java to the node
        // query as a term.
        if (what == "no" && _w.size() > 2 && (_w[2] == "log" || _w[2] == "sound" || _w[2] == "java"))
            return expectNone();
        if (what == "node" || what == "no") {
            _c.kind = what == "node" ? K::ExpectNode : K::ExpectNo;
            // All remaining words go to the query. Unlike in query(), dx= and dy= are not taken
            // out as an aim here.
            std::vector<std::string> terms(_w.begin() + 2, _w.end());
            std::string error;
            _c.query = NodeQuery::parse(terms, error);
            return _c.query ? "" : error;
        }
        if (what == "log" || what == "sound") {
            _c.kind = what == "log" ? K::ExpectLog : K::ExpectSound;
            if (_w.size() < 3) return "expected expect " + what + (what == "log" ? " TEXT" : " PATH");
            _c.first = joined(_w, 2);
            return "";
        }
        if (what == "java") {
            _c.kind = K::ExpectJava;
            if (_w.size() != 4) return "expected expect java CLASS METHOD";
            _c.first = _w[2];
            _c.second = _w[3];
            return "";
        }
        if (what == "file") {
            _c.kind = K::ExpectFile;
            if (_w.size() != 3) return "expected expect file writable:NAME or storage:NAME";
            // Split at the first colon, so the name may hold more of them: storage:a:b gives
            // storage and a:b. Without a colon the place is empty and is refused, and so is an
            // empty name.
            size_t colon = _w[2].find(':');
            std::string place = colon == std::string::npos ? "" : _w[2].substr(0, colon);
            if ((place != "writable" && place != "storage") || colon + 1 == _w[2].size())
                return "expected writable:NAME or storage:NAME";
            _c.first = place;
            _c.second = _w[2].substr(colon + 1);
            return "";
        }
        return "unknown expectation \"" + what + "\"";
    }

    // expect no log TEXT | expect no sound PATH | expect no java CLASS METHOD: none since the mark.
    std::string expectNone() {
        using K = Command::Kind;
        // The words are one further along than in expect(), because "no" comes first: the text or
        // path starts at word 3.
        const std::string& what = _w[2];
        if (what == "java") {
            _c.kind = K::ExpectNoJava;
            if (_w.size() != 5) return "expected expect no java CLASS METHOD";
            _c.first = _w[3];
            _c.second = _w[4];
            return "";
        }
        _c.kind = what == "log" ? K::ExpectNoLog : K::ExpectNoSound;
        if (_w.size() < 4) return "expected expect no " + what + (what == "log" ? " TEXT" : " PATH");
        _c.first = joined(_w, 3);
        return "";
    }

    std::string file(Command::Kind kind) {
        _c.kind = kind;
        if (_w.size() != 2) return "expected a file name";
        _c.first = _w[1];
        return "";
    }

    // References to parseScript's own objects, so a parser must not outlive the line it was made
    // for.
    Command& _c;
    const std::vector<std::string>& _w;
};

}  // namespace

// Errors are added to the given list, which is not cleared first. A line that fails leaves no
// command, so the result stands for the whole script only if no error was added.
std::vector<Command> parseScript(const std::string& source, std::vector<std::string>& errors) {
    std::vector<Command> commands;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so that the number matches what an editor shows.
        ++number;
        Command command;
        command.line = number;
        // Set before splitting and parsing, because failure() quotes it for errors from both.
        command.text = commandText(line);
        std::vector<std::string> words;
        std::string error;
        if (!splitWords(line, words, error)) {
            errors.push_back(command.failure(error));
            continue;
        }
        // A line that is blank or holds only a comment is no error and gives no command.
        if (words.empty()) continue;
        error = LineParser(command, words).parse();
        if (!error.empty()) {
            errors.push_back(command.failure(error));
            continue;
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace host
