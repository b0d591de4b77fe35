#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"
#include "Session.h"

namespace host {

// Plays a script against the game: commands run in order and the first one that fails ends
// the run with "line N: COMMAND: what failed". The game starts at `start` or, without it, at
// the first command that needs it; `size` and `seed` only come before.
class ScriptRunner {
public:
    explicit ScriptRunner(SessionOptions options);
    ~ScriptRunner();

    // True when every command succeeded; otherwise failure() tells which and why. On a
    // failure the frame and the scene tree are kept as failed.png and failed.json.
    bool run(const std::vector<Command>& commands);
    const std::string& failure() const { return _failure; }

    // Null until the game has started.
    Session* session() { return _session.get(); }
    // Ends the run: pending pictures, the contact sheet, the session torn down.
    void finish();

private:
    std::string execute(const Command& command);
    std::string ensureStarted();
    std::string touch(const Command& command);
    // down / move / up F QUERY.
    std::string rawTouchAt(const Command& command);
    // The point a finger aims at on the front-most node matching the query.
    bool aimAt(const NodeQuery& query, const Command::Aim& aim, engine::Vec2& point, std::string& error);

    SessionOptions _options;
    std::unique_ptr<Session> _session;
    std::string _failure;
};

// Reads and runs a script file: failures go to `errors`, the per-screen lines to
// options.report. Returns the exit code: 0 when every command succeeded, else 1.
int runScriptFile(const std::string& path, const SessionOptions& options, std::ostream& errors);

}  // namespace host
