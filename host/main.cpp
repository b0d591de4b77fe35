// frothymix: the game on this machine.
//   frothymix demo [options]          the scripted road from start-up, headless
//   frothymix run SCRIPT [options]    a script, headless
//   frothymix play [options]          a desktop window
//   frothymix monkey [options]        random events, game after game (see Monkey.h)
// Options: --out DIR, --size W H, --seed N, --storage DIR, --writable DIR, --jvm (the device's
//          Java classes on the JDK's Java VM with its JNI checks instead of the simulated one)
//          (play only: --quit-after S, save the window's picture after S seconds and close).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "Monkey.h"
#include "ScriptRunner.h"
#include "Window.h"

#ifndef FROTHY_DEMO_SCRIPT
#define FROTHY_DEMO_SCRIPT "host/scripts/demo.txt"
#endif

namespace {

int usage(const char* problem) {
    if (problem) std::cerr << "frothymix: " << problem << "\n";
    std::cerr << "usage: frothymix demo|run SCRIPT|play [--out DIR] [--size W H] [--seed N] [--storage DIR]"
                 " [--writable DIR] [--jvm]\n"
                 "       frothymix monkey [--events N] [--seed S] [--from SCREEN] [--jobs J] [--hang S] [--out DIR]"
                 " [--size W H]\n";
    return 2;
}

bool number(const char* text, double& out) {
    errno = 0;
    char* end = nullptr;
    out = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage(nullptr);
    std::string mode = argv[1];
    if (mode == "-h" || mode == "--help") return usage(nullptr), 0;
    if (mode != "demo" && mode != "run" && mode != "play" && mode != "monkey")
        return usage(("unknown front end " + mode).c_str());

    host::SessionOptions options;
    options.outDir = "out/" + mode;
    std::string script;
    double quitAfter = -1;
    host::MonkeyOptions monkey;
    bool sizeGiven = false;
    int i = 2;
    if (mode == "run") {
        if (argc < 3 || argv[2][0] == '-') return usage("run needs a script");
        script = argv[2];
        i = 3;
    }
    for (; i < argc; ++i) {
        std::string option = argv[i];
        auto value = [&](int count) { return i + count < argc; };
        if (option == "--out" && value(1)) {
            options.outDir = argv[++i];
        } else if (option == "--storage" && value(1)) {
            options.storageDir = argv[++i];
        } else if (option == "--writable" && value(1)) {
            options.writableDir = argv[++i];
        } else if (option == "--size" && value(2)) {
            double w = 0, h = 0;
            if (!number(argv[i + 1], w) || !number(argv[i + 2], h) || w < 1 || h < 1) return usage("--size W H");
            options.frameSize = engine::Size(float(w), float(h));
            sizeGiven = true;
            i += 2;
        } else if (option == "--seed" && value(1)) {
            double n = 0;
            if (!number(argv[++i], n) || n < 0 || n > 4294967295.0) return usage("--seed N");
            options.seed = static_cast<unsigned>(n);
        } else if (option == "--jvm") {
            options.realJavaVm = true;
        } else if (mode == "monkey" && (option == "--events" || option == "--jobs" || option == "--hang") &&
                   value(1)) {
            double n = 0;
            if (!number(argv[++i], n) || n < (option == "--events" ? 0 : 1) || n > 1e12) return usage(option.c_str());
            if (option == "--events") monkey.events = static_cast<long>(n);
            else if (option == "--jobs") monkey.streams = static_cast<int>(n);
            else monkey.hangSeconds = n;
        } else if (mode == "monkey" && option == "--from" && value(1)) {
            monkey.from = argv[++i];
        } else if (option == "--quit-after" && mode == "play" && value(1)) {
            if (!number(argv[++i], quitAfter) || quitAfter < 0) return usage("--quit-after S");
        } else {
            return usage(("unknown option " + option).c_str());
        }
    }

    if (mode == "play") return host::playInWindow(options, quitAfter);
    if (mode == "monkey") {
        // Smaller frames play faster; the design screen is shown whole as at 640 × 960.
        if (!sizeGiven) options.frameSize = engine::Size(160, 240);
        monkey.seed = options.seed.value_or(1);
        options.seed.reset();
        monkey.roadScript = FROTHY_DEMO_SCRIPT;
        monkey.session = options;
        return host::runMonkey(monkey, std::cout);
    }
    options.report = &std::cout;
    if (mode == "demo") {
        std::cout << "frothymix demo: the road from start-up (" FROTHY_DEMO_SCRIPT "), pictures in " << options.outDir
                  << std::endl;
        int code = host::runScriptFile(FROTHY_DEMO_SCRIPT, options, std::cerr);
        std::cout << (code == 0 ? "the road is complete" : "the road got stuck") << std::endl;
        return code;
    }
    return host::runScriptFile(script, options, std::cerr);
}
