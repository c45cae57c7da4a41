#pragma once
// The command line of the wheelhouse binary.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/window/UiLayout.h"

namespace wh {

struct CommandLine {
    bool headless = false;
    std::filesystem::path saveDir;     // empty: the default save folder
    std::filesystem::path contentDir;  // empty: found next to the binary or the sources
    unsigned seed = 1;
    long frames = -1;    // run this many frames and exit; -1: until quit
    std::string ads;     // ad network settings, "fill=1,latency=0.5"
    std::string scene;   // start at this scene
    std::string script;  // a scenario to run ("-": standard input)
    bool checkContent = false;
    std::filesystem::path record;  // write the run's replay here
    std::filesystem::path replay;  // play this replay instead of taking input
    long watchFrom = -1;           // with a replay in the window: the first frame shown
    std::filesystem::path dump;    // write the state dump at the end of the run here
    std::string saveCommand;       // "export" or "import" (wheelhouse save ...), or empty
    std::filesystem::path saveFile;
    std::filesystem::path screenshot;  // write a picture of the game here, then exit
    double after = 0.0;                // seconds of game to run before the picture
    bool showFps = false;              // frame-time readout in the window
    int width = 1280;                  // of the window and the picture
    int height = 720;
    ScreenShape shape;  // safe area and density to lay out for
    LogLevel logLevel = LogLevel::Info;
};

// Parses argv. Returns the exit code when the program should stop at once
// (--help, --version, or a bad option, which prints its error).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out);

// $XDG_DATA_HOME/wheelhouse, else ~/.local/share/wheelhouse (on Android: the
// app's internal storage/wheelhouse).
std::filesystem::path defaultSaveDir();

// The log's folder without --save-dir: $XDG_STATE_HOME/wheelhouse, else
// ~/.local/state/wheelhouse (on Android: the save folder).
std::filesystem::path defaultLogDir();

// The content folder: WH_CONTENT, the content unpacked from the app's package
// (Android), next to the binary, under the install prefix
// (bin/../share/wheelhouse/content), or the source tree's.
std::filesystem::path findContentDir(const char* argv0);

}  // namespace wh
