/*
 * Turns the program's arguments into a filled CommandLine, and finds the folders for the save, the
 * log and the content when the arguments name none. parseCommandLine binds the options to fields
 * of the result or to local strings; parsing writes them, and the strings that need a format of
 * their own are then read by small helpers that print the reason when they refuse one. The folder
 * functions don't depend on the parsing: they look at the environment, the system's storage for
 * the app and the place of the executable, so a caller asks them only where an option was left
 * empty.
 */
#include "app/CommandLine.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>

#include "app/NumberOptions.h"
#include "engine/window/PackedContent.h"

namespace wh {

namespace {
// An hour of play is far more than any picture needs and still ends.
constexpr double kMaxAfterSeconds = 3600.0;
// The limits are doubles, which hold these whole numbers exactly: 2147483647 here, and 4294967295
// for the seed where unsigned has 32 bits.
constexpr double kMostFrames = std::numeric_limits<int>::max();
constexpr double kLargestSeed = std::numeric_limits<unsigned>::max();

// The words of wheelhouse save ..., each filling out.saveFile.
struct SaveCommands {
    // Both point into the CLI::App they were added to, which owns them, so they must not be used
    // after it is gone.
    CLI::App* exportSave;
    CLI::App* importSave;
};

// The FILE options keep a reference to out.saveFile and write it only during the parse, so out
// must live until then.
SaveCommands addSaveCommands(CLI::App& app, CommandLine& out) {
    auto* save = app.add_subcommand("save", "Carry the save to another machine: export it to a file, or import one");
    // Exactly one word must follow: a bare "save" is refused, and so is export together with
    // import.
    save->require_subcommand(1);
    save->fallthrough();  // --save-dir may come after the words
    auto* exportSave = save->add_subcommand("export", "Write every stored key to FILE (JSON with a checksum)");
    exportSave->add_option("FILE", out.saveFile, "The file to write")->required();
    // Unknown options climb one level at a time, so in "save export FILE --save-dir DIR" both this
    // command and its parent must let --save-dir through to the app.
    exportSave->fallthrough();
    auto* importSave = save->add_subcommand(
        "import", "Replace the save with FILE's keys, in one step; the current save is kept as a backup");
    importSave->add_option("FILE", out.saveFile, "A file written by save export")->required();
    importSave->fallthrough();
    return {exportSave, importSave};
}

// --size WIDTHxHEIGHT into out; false after saying why.
bool readSize(const std::string& size, CommandLine& out) {
    if (parseSize(size, out.width, out.height)) return true;
    std::cerr << "--size: \"" << size
              << "\" is not a size; write it as WIDTHxHEIGHT, such as 1280x720 (16 to 8192 each)\n";
    return false;
}

// --safe-area LEFT,TOP,RIGHT,BOTTOM into out; false after saying why.
bool readSafeArea(const std::string& safeArea, CommandLine& out) {
    if (parseSafeArea(safeArea, out.shape.safeArea)) return true;
    std::cerr << "--safe-area: \"" << safeArea
              << "\" is not four edges; write LEFT,TOP,RIGHT,BOTTOM in pixels from 0 to 8192, such as 96,0,96,0\n";
    return false;
}

// --log-level NAME into out; false after saying why.
bool readLogLevel(const std::string& name, CommandLine& out) {
    const std::map<std::string, LogLevel> levels{
        {"error", LogLevel::Error}, {"info", LogLevel::Info}, {"off", LogLevel::Off}};
    // The match is exact, so "Info" is refused.
    if (const auto it = levels.find(name); it != levels.end()) {
        out.logLevel = it->second;
        return true;
    }
    std::cerr << "--log-level: \"" << name << "\" is not a log level; give error, info or off\n";
    return false;
}

}  // namespace

// An empty result means the run goes on; otherwise the value is the exit code, 0 after --help or
// --version and 2 for a refused command line. Fields whose option is not given keep the value they
// had in out.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{"Wheelhouse: a driving game. Without a display it plays the headless tour."};
    app.set_version_flag("--version", std::string("wheelhouse ") + WH_VERSION);
    app.add_flag("--headless", out.headless, "Run without a window");
    app.add_option("--save-dir", out.saveDir, "Folder for the save file, the log and analytics");
    app.add_option("--content", out.contentDir, "Content folder (scenes, templates, config)");
    app.add_option("--seed", out.seed, "Seed of the random numbers, so that a run can be replayed")
        ->check(numberIn(0, kLargestSeed, true, "a seed"));
    // The range starts at 0 because a negative count stands for "no --frames" in the rest of the
    // program.
    app.add_option("--frames", out.frames, "Run this many frames, then exit")
        ->check(numberIn(0, kMostFrames, true, "a number of frames"));
    app.add_option("--ads", out.ads, "Local ad network settings, e.g. fill=1,latency=0.5,length=3,fail-open=0");
    app.add_option("--scene", out.scene, "Start at this scene (after the start-up objects exist)");
    app.add_option("--script", out.script, "Run a scenario file (- for standard input), then exit");
    app.add_option("--screenshot", out.screenshot, "Write a PNG picture of the game without a display, then exit");
    app.add_option("--after", out.after, "With --screenshot: seconds of play before the picture (after --script)")
        ->check(numberIn(0.0, kMaxAfterSeconds, false, "a number of seconds"));
    app.add_flag("--show-fps", out.showFps, "Show the frame rate and frame time in the window (F3 toggles it)");
    // The parse writes into this string through a reference, so it has to stay in scope until
    // app.parse has run; safeArea and logLevel below work the same way.
    std::string size;
    app.add_option("--size", size, "Size of the window and the picture, WIDTHxHEIGHT (default 1280x720)");
    auto* record = app.add_option("--record", out.record, "Write a replay of this run: its inputs, seed and settings");
    auto* replay =
        app.add_option("--replay", out.replay, "Play a replay recorded with --record (in the window, or headless)");
    replay->excludes(record);
    app.add_option("--watch-from", out.watchFrom,
                   "With --replay in the window: play the frames before this one unseen, as fast as they go")
        ->needs(replay)
        ->check(numberIn(0, kMostFrames, true, "a frame number"));
    app.add_option("--dump", out.dump, "Write the state dump at the end of the run to this file");
    std::string safeArea;
    app.add_option("--safe-area", safeArea,
                   "Pixels kept clear at the screen's edges for a notch or rounded corners, LEFT,TOP,RIGHT,BOTTOM");
    app.add_option("--dpi", out.shape.dpi, "Density of the display to lay out for, pixels per inch (default: unknown)")
        ->check(numberIn(0.0, 2000.0, false, "a density"));
    std::string logLevel;
    app.add_option("--log-level", logLevel, "Lines the log keeps: error, info (the default) or off");
    const SaveCommands saveCommands = addSaveCommands(app, out);
    auto* check = app.add_subcommand("check-content", "Validate every scene and template, then exit");
    try {
        // --help and --version also leave by this exception; app.exit prints the text or the error
        // and gives the code.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end with 0; every refused option with 2, as ours below.
        return app.exit(e) == 0 ? 0 : 2;
    }
    // Which subcommand was used is known only after the parse, so these lines must stay below it.
    out.checkContent = check->parsed();
    if (saveCommands.exportSave->parsed()) out.saveCommand = "export";
    if (saveCommands.importSave->parsed()) out.saveCommand = "import";
    // These options would change how the replay plays: --script and --screenshot keep the window
    // from opening, and --frames would end a windowed replay early. --frames 0 counts as given
    // too.
    if (!out.replay.empty() && (!out.script.empty() || out.frames >= 0 || !out.screenshot.empty())) {
        std::cerr << "--replay plays the recorded run as it was; leave out --script, --frames and --screenshot\n";
        return 2;
    }
    // An empty string means the option was not given, so the defaults in out stay. The first value
    // that can't be read ends the run, and later ones are not looked at.
    if (!size.empty() && !readSize(size, out)) return 2;
    if (!safeArea.empty() && !readSafeArea(safeArea, out)) return 2;
    if (!logLevel.empty() && !readLogLevel(logLevel, out)) return 2;
    return std::nullopt;
}

namespace {
// $VARIABLE/wheelhouse, else ~/FALLBACK/wheelhouse.
std::filesystem::path xdgFolder(const char* variable, const char* fallback) {
    // A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and
    // HOME=/home/me, the save goes to /home/me/.local/share/wheelhouse; without HOME too, the path
    // is relative to the working directory.
    if (const char* xdg = std::getenv(variable); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "wheelhouse";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / fallback / "wheelhouse";
}
}  // namespace

// Where the system gives the app a folder of its own (Android), the save and
// the log live there.
std::filesystem::path defaultSaveDir() {
    const std::filesystem::path inside = internalStorage();
    return inside.empty() ? xdgFolder("XDG_DATA_HOME", "share") : inside / "wheelhouse";
}

// In the app's own storage this is the same folder as the save's; elsewhere the log lies apart,
// under the state folder.
std::filesystem::path defaultLogDir() {
    const std::filesystem::path inside = internalStorage();
    return inside.empty() ? xdgFolder("XDG_STATE_HOME", "state") : inside / "wheelhouse";
}

// The first source that applies wins: WH_CONTENT, the app's own storage, the folders around the
// executable, then the path built into the program. WH_CONTENT is returned as it is, without a
// look at whether it exists.
std::filesystem::path findContentDir(const char* argv0) {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("WH_CONTENT"); env != nullptr && *env != '\0') return env;
    // Content packed in the app is unpacked into its own folder; a failed
    // unpacking leaves the last one, and the content check says what is missing.
    if (const fs::path inside = internalStorage(); !inside.empty()) {
        std::string why;
        if (!unpackContent("content", inside / "content", why)) std::cerr << "wheelhouse: " << why << "\n";
        return inside / "content";
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link can't be read, argv0 stands in; a bare "wheelhouse" has no parent folder, so
    // the candidates become relative to the working directory.
    const fs::path base = ec ? fs::path(argv0).parent_path() : exe.parent_path();
    for (const fs::path& candidate :
         {base / "content", base.parent_path() / "content", base.parent_path() / "share" / "wheelhouse" / "content"}) {
        // A folder counts only when it holds "scenes". For /opt/game/bin/wheelhouse the order is
        // /opt/game/bin/content, /opt/game/content, /opt/game/share/wheelhouse/content.
        if (fs::exists(candidate / "scenes")) return candidate;
    }
    return WH_SOURCE_CONTENT_DIR;
}

}  // namespace wh
