#include "app/App.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "app/InputActions.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayWatcher.h"
#include "app/RunTape.h"
#include "app/SaveTransfer.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/Services.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/MachineKind.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/SaveFolder.h"
#include "engine/physics/RigidBodyWorld.h"
#include "engine/render/ShaderCheck.h"
#include "engine/runtime/ContentCheck.h"
#include "engine/runtime/StateDump.h"
#include "engine/scenefile/ContentVersion.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalConsent.h"
#include "engine/sdk/LocalOverlays.h"
#include "engine/store/Store.h"
#include "engine/window/Screenshot.h"
#include "engine/window/WindowPresenter.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"

namespace wh {

namespace {

constexpr float kHeadlessFrame = 1.0F / 60.0F;

int runCheckContent(const std::filesystem::path& contentDir) {
    std::string error;
    ServiceOptions options;
    options.memoryStore = true;
    auto built = buildServices(options, error);
    if (!built) {
        std::cerr << "wheelhouse: " << error << "\n";
        return 1;
    }
    std::string configError;
    ContentConfig settings = ContentConfig::read(contentDir, configError);
    Engine engine(EngineConfig{contentDir, 1, true, false, std::move(settings)}, std::move(built->services));
    auto errors = checkContent(engine);
    if (!configError.empty()) errors.push_back(configError);
    for (auto& e : checkShaders(contentDir / "shaders")) errors.push_back(std::move(e));
    for (const auto& e : errors) std::cerr << e << "\n";
    if (!errors.empty()) {
        std::cerr << errors.size() << " problem(s) in " << contentDir.string() << "\n";
        return 1;
    }
    std::cout << "content is valid: " << contentDir.string() << "\n";
    return 0;
}

WindowPresenter* windowOf(Engine& engine) { return static_cast<WindowPresenter*>(engine.presenter()); }

// This binary, for a second process of it.
std::filesystem::path programPath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0) : self;
}

// The scene the run starts with: the splash when the game's content is there.
std::string firstScene(Engine& engine) {
    return engine.tree().sceneExists("Qor_SplashScene") ? "Qor_SplashScene" : "Sample";
}

// Far longer than any scenario of ours (the tour is a few kilobytes).
constexpr std::size_t kMostScriptBytes = 16'000'000;

bool readScript(const std::string& name, std::string& text, std::string& why) {
    if (name == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
        return true;
    }
    return readOutsideFile(name, kMostScriptBytes, text, why);
}

// What a run does, from the command line and whether a window opened.
enum class Mode {
    Window,      // plays in real time for a person
    Tour,        // headless without a task: the scenario content/scenarios/tour.txt on a fresh save
    Script,      // runs --script, then the --screenshot when one is asked for
    Frames,      // runs --frames frames, then the --screenshot when one is asked for
    Screenshot,  // only the --screenshot
    Replay,      // headless: plays the --replay as fast as it goes
};

Mode chooseMode(const CommandLine& cl, bool windowOpen) {
    if (windowOpen) return Mode::Window;
    if (!cl.replay.empty()) return Mode::Replay;
    if (!cl.script.empty()) return Mode::Script;
    if (cl.frames >= 0) return Mode::Frames;
    return cl.screenshot.empty() ? Mode::Tour : Mode::Screenshot;
}

// With a display the game opens its window, unless asked for something else.
// Without one it plays headless; failed is set when a display is there but
// cannot draw (no OpenGL ES 3.0), which ends the run.
std::unique_ptr<WindowPresenter> openWindow(const CommandLine& cl, const std::filesystem::path& contentDir,
                                            bool& failed) {
    if (!cl.screenshot.empty() || cl.headless || !cl.script.empty() || !WindowPresenter::displayAvailable()) {
        return nullptr;
    }
    WindowOptions wo;
    wo.width = cl.width;
    wo.height = cl.height;
    wo.showFps = cl.showFps;
    wo.shape = cl.shape;
    wo.contentDir = contentDir;
    WindowFailure failure;
    auto window = WindowPresenter::create(wo, failure);
    if (!window && failure.noGles) {
        std::cerr << "wheelhouse: " << failure.reason << "\n";
        failed = true;
    } else if (!window) {
        std::cerr << "wheelhouse: " << failure.reason << "; playing headless\n";
    }
    return window;
}

// The tour and replays play on a fresh save of their own, so that they never
// change the player's progress. Empty when no temporary folder could be made.
std::filesystem::path makeFreshSave(const char* what) {
    std::string pattern = (std::filesystem::temp_directory_path() / "wheelhouse-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    std::cout << what << " plays on a fresh save in " << pattern << "; your own save is not touched.\n";
    return pattern;
}

// Plays in real time until the window closes or the game quits (or --frames
// frames have run), at most the chosen frames a second (the swap also waits
// for the display's refresh); between frames and in the background the loop
// sleeps. With a replay, its frames at the pace they were recorded: the
// replay itself goes to the background and back as the recorded run did.
void runWindowed(Engine& engine, const CommandLine& cl, WindowPresenter& window, ReplayPlayer* replay,
                 ReplayWatcher* watcher) {
    using Clock = std::chrono::steady_clock;
    constexpr double kLongestFrame = 0.1;    // a longer hitch plays as this much
    constexpr double kBackgroundWait = 0.5;  // seconds between looks while away
    constexpr double kLastPictureHeld = 2.0;
    auto last = Clock::now();
    for (long frames = 1; cl.frames < 0 || frames < cl.frames; ++frames) {
        if (window.closeRequested() || engine.os().quitRequested()) break;
        if (replay != nullptr) {
            // Watching from a later frame, the frames before it play unseen and at once.
            const bool unseen = engine.time().frameCount() + 1 < cl.watchFrom;
            window.setHidden(unseen);
            const auto now = Clock::now();
            const std::optional<float> dt = replay->beforeFrame();
            if (!dt) {
                if (cl.watchFrom >= 0) window.waitForEvents(kLastPictureHeld);
                break;
            }
            engine.frame(*dt);
            if (unseen) continue;
            std::this_thread::sleep_until(
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(*dt)));
            continue;
        }
        if (engine.inBackground()) {
            // Asleep until the system or the player brings the game back; the
            // time away is not played.
            window.waitForEvents(kBackgroundWait);
            engine.frame(0.0F);
            // A replay window of ours takes the focus; it ends while we wait.
            if (watcher != nullptr) watcher->afterFrame();
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        const double dt = std::min(kLongestFrame, std::chrono::duration<double>(now - last).count());
        last = now;
        engine.frame(static_cast<float>(dt));
        if (watcher != nullptr) watcher->afterFrame();
        const auto pace = std::chrono::duration<double>(1.0 / std::max(1, engine.os().frameRate()));
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(pace));
    }
    if (cl.showFps) logInfo(window.frameSummary());
}

void runReplay(Engine& engine, ReplayPlayer& replay) {
    while (const std::optional<float> dt = replay.beforeFrame()) {
        if (engine.os().quitRequested()) break;
        engine.frame(*dt);
    }
}

// A replay is exact only on the processor family and physics library it was
// recorded with; elsewhere it would go another way some minutes in.
bool sameMachine(const InputTape& tape, const std::filesystem::path& file) {
    const std::string physics = RigidBodyWorld::libraryVersion();
    if (tape.machine == machineKind() && (tape.physics.empty() || tape.physics == physics)) return true;
    std::cerr << "wheelhouse: " << file.string() << " was recorded on " << tape.machine << " with physics library "
              << (tape.physics.empty() ? "?" : tape.physics) << ", but this is " << machineKind()
              << " with physics library " << physics
              << "; a replay plays the same only where it was recorded (its ghosts play anywhere)\n";
    return false;
}

// The replay to play, checked: nothing (after saying why) when it is damaged
// or was made with other content.
std::optional<InputTape> readReplay(const CommandLine& cl, const std::filesystem::path& contentDir) {
    std::string error;
    std::optional<InputTape> tape = InputTape::read(cl.replay, error);
    if (!tape) {
        std::cerr << "wheelhouse: " << error << "\n";
        return std::nullopt;
    }
    const std::string here = contentVersion(contentDir);
    if (tape->content != here) {
        std::cerr << "wheelhouse: " << cl.replay.string() << " was recorded with content version " << tape->content
                  << ", but " << contentDir.string() << " is content version " << here
                  << "; play it with the content it was recorded with\n";
        return std::nullopt;
    }
    if (!sameMachine(*tape, cl.replay)) return std::nullopt;
    if (tape->program != WH_VERSION) {
        std::cout << "This replay was recorded by wheelhouse " << tape->program << " and plays in " << WH_VERSION
                  << "; it may go another way.\n";
    }
    return tape;
}

// The end of a replay: it must end where the recorded run ended.
int replayOutcome(const ReplayPlayer& replay, const InputTape& tape, const std::string& endState) {
    if (!replay.error().empty()) {
        std::cerr << "wheelhouse: the replay went another way than the recorded run: " << replay.error() << "\n";
        return 1;
    }
    if (!replay.finished()) {
        std::cout << "the replay was stopped before its end\n";
        return 0;
    }
    if (const std::string end = endFingerprint(endState); end != tape.endState) {
        std::cerr << "wheelhouse: the replay ended in another state than the recorded run (" << end << ", recorded "
                  << tape.endState << ")\n";
        return 1;
    }
    std::cout << "the replay ended in the state the recorded run ended in (" << tape.endState << ")\n";
    return 0;
}

int runScenarioFile(Engine& engine, LocalAdNetwork& ads, LocalConsent* consent, const std::string& name) {
    std::string text;
    std::string why;
    if (!readScript(name, text, why)) {
        std::cerr << "wheelhouse: cannot read the scenario: " << why << "\n";
        return 1;
    }
    ScenarioRunner runner(engine, ads, std::cout, consent);
    return runner.run(parseScenario(text)) == 0 ? 0 : 1;
}

// --frames frames in all, counting the start-up frame.
void runFrames(Engine& engine, const CommandLine& cl) {
    for (long i = 1; i < cl.frames && !engine.os().quitRequested(); ++i) engine.frame(kHeadlessFrame);
    std::cout << "ran " << engine.time().frameCount() << " frames of " << engine.scenes().activeSceneName() << "\n";
}

// The picture of --screenshot: --after seconds of play first (at least one
// frame when no script ran, so that a scene given with --scene has started).
int writeScreenshot(Engine& engine, const CommandLine& cl, const ScreenOverlays& overlays, bool scriptRan) {
    long frames = std::lround(cl.after / kHeadlessFrame);
    if (!scriptRan && frames < 1) frames = 1;
    for (long i = 0; i < frames && !engine.os().quitRequested(); ++i) engine.frame(kHeadlessFrame);
    std::string error;
    if (!Screenshot::take(engine, &overlays, cl.width, cl.height, cl.shape, cl.screenshot, error)) {
        std::cerr << "wheelhouse: --screenshot: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << cl.screenshot.string() << " (" << cl.width << "x" << cl.height << ", "
              << engine.scenes().activeSceneName() << ")\n";
    return 0;
}

// What a run does and where, worked out from the command line before
// anything starts.
struct RunPlan {
    Mode mode = Mode::Tour;
    std::filesystem::path contentDir;
    std::filesystem::path saveDir;
    std::filesystem::path freshSave;      // the run's own save (see makeFreshSave), removed at its end
    std::filesystem::path logDir;         // --save-dir, else the player's state folder
    std::optional<InputTape> replayTape;  // what a replay starts from
    std::unique_ptr<WindowPresenter> window;
};

// What the run modes play with once the start-up frame has run.
struct Session {
    Engine& engine;
    const CommandLine& cl;
    const RunPlan& plan;
    LocalAdNetwork& ads;
    LocalConsent* consent;
    const ScreenOverlays& overlays;
    ReplayPlayer* replay;
    ReplayWatcher* watcher;
};

// One function per run mode. startCode is 1 when --scene could not be
// loaded: then only a script's picture is still taken.
int playWindow(const Session& s, int startCode) {
    if (startCode == 0) runWindowed(s.engine, s.cl, *windowOf(s.engine), s.replay, s.watcher);
    return startCode;
}

int playReplay(const Session& s, int startCode) {
    if (startCode == 0) runReplay(s.engine, *s.replay);
    return startCode;
}

int playTour(const Session& s, int startCode) {
    if (startCode != 0) return startCode;
    return runScenarioFile(s.engine, s.ads, s.consent, (s.plan.contentDir / "scenarios" / "tour.txt").string());
}

int playScript(const Session& s, int startCode) {
    const int code = startCode == 0 ? runScenarioFile(s.engine, s.ads, s.consent, s.cl.script) : startCode;
    if (!s.cl.screenshot.empty() && writeScreenshot(s.engine, s.cl, s.overlays, true) != 0) return 1;
    return code;
}

int playFrames(const Session& s, int startCode) {
    if (startCode != 0) return startCode;
    runFrames(s.engine, s.cl);
    return s.cl.screenshot.empty() ? 0 : writeScreenshot(s.engine, s.cl, s.overlays, false);
}

int playScreenshot(const Session& s, int startCode) {
    if (startCode != 0) return startCode;
    return writeScreenshot(s.engine, s.cl, s.overlays, false);
}

int play(const Session& s, int startCode) {
    switch (s.plan.mode) {
        case Mode::Window:
            return playWindow(s, startCode);
        case Mode::Replay:
            return playReplay(s, startCode);
        case Mode::Tour:
            return playTour(s, startCode);
        case Mode::Script:
            return playScript(s, startCode);
        case Mode::Frames:
            return playFrames(s, startCode);
        case Mode::Screenshot:
            return playScreenshot(s, startCode);
    }
    return 1;
}

// Writes the end of the run: the --dump, and the --record with what it started from.
bool writeRunEnd(const CommandLine& cl, const std::string& endState, InputTape* tape, const InputRecorder& recorder,
                 const Store& store) {
    bool ok = true;
    if (!cl.dump.empty()) {
        std::string why;
        if (!writeOwnerOnlyFile(cl.dump, endState + "\n", why)) {
            std::cerr << "wheelhouse: cannot write the state dump to " << cl.dump.string() << ": " << why << "\n";
            ok = false;
        }
    }
    if (tape != nullptr && !cl.record.empty()) {
        finishTape(*tape, recorder, endState, store);
        std::string error;
        if (!tape->write(cl.record, error)) {
            std::cerr << "wheelhouse: " << error << "\n";
            return false;
        }
        std::cout << "recorded " << tape->frames.size() << " frames in " << cl.record.string() << "\n";
    }
    return ok;
}

// The tour and replays play on a fresh save; other runs on the --save-dir
// or the player's own. An exit code when the folder cannot be used.
std::optional<int> chooseSaveFolder(const CommandLine& cl, RunPlan& plan) {
    plan.saveDir = cl.saveDir.empty() ? defaultSaveDir() : cl.saveDir;
    const bool replay = plan.replayTape.has_value();
    if ((plan.mode == Mode::Tour && cl.saveDir.empty()) || replay) {
        plan.freshSave = makeFreshSave(replay ? "The replay" : "The tour");
        if (plan.freshSave.empty() && replay) {
            std::cerr << "wheelhouse: no temporary folder for the replay's save\n";
            return 1;
        }
        if (!plan.freshSave.empty()) plan.saveDir = plan.freshSave;
    }
    std::string why;
    plan.logDir = cl.saveDir.empty() ? defaultLogDir() : cl.saveDir;
    // Without its folder the log goes to standard error only, and says so.
    if (cl.saveDir.empty()) ensureSaveFolder(plan.logDir, why);
    if (!ensureSaveFolder(plan.saveDir, why)) {
        std::cerr << "wheelhouse: cannot use the save folder " << plan.saveDir.string() << ": " << why
                  << " (choose another with --save-dir)\n";
        return 1;
    }
    return std::nullopt;
}

// Reads the replay, opens the window (when there is one to open), then
// chooses the mode and the save folder. An exit code when the run cannot start.
std::optional<int> planRun(CommandLine& cl, RunPlan& plan) {
    // A replay starts from what the recorded run started from.
    if (!cl.replay.empty()) {
        plan.replayTape = readReplay(cl, plan.contentDir);
        if (!plan.replayTape) return 1;
        cl.seed = plan.replayTape->seed;
        cl.ads = plan.replayTape->ads;
        cl.scene = plan.replayTape->scene;
    }
    bool windowFailed = false;
    plan.window = openWindow(cl, plan.contentDir, windowFailed);
    if (windowFailed) return 1;
    plan.mode = chooseMode(cl, plan.window != nullptr);
    return chooseSaveFolder(cl, plan);
}

// A replay's store and consent start as the recorded run's did.
void restoreSave(const InputTape& tape, BuiltServices& built) {
    Store& store = *built.services.store;
    store.transaction([&] {
        for (const auto& [key, value] : tape.save) {
            if (const int* n = std::get_if<int>(&value))
                store.setInt(key, *n);
            else
                store.setString(key, std::get<std::string>(value));
        }
    });
    if (!tape.consent.empty()) built.consent->decide(tape.consent == "accept");
}

// The services of a planned run, with the content's settings read into
// settings. Nothing, after saying why, when they cannot start: then code is
// the exit code.
std::optional<BuiltServices> startServices(const CommandLine& cl, const RunPlan& plan, ContentConfig& settings,
                                           int& code) {
    ServiceOptions options;
    options.saveDir = plan.saveDir;
    options.contentDir = plan.contentDir;
    // Only the player answers the consent form; a replay has the form where its run had one.
    options.consentForm = plan.replayTape ? plan.replayTape->window : plan.mode == Mode::Window;
    options.memoryStore = plan.replayTape.has_value();
    std::string error;
    settings = ContentConfig::read(plan.contentDir, error);
    if (!error.empty()) {
        logError(error);  // the game plays on without its settings
        error.clear();
    }
    if (!readAdSettings(settings, cl.ads, options.ads, error)) {
        std::cerr << "wheelhouse: " << error << "\n";
        code = 2;
        return std::nullopt;
    }
    auto built = buildServices(options, error);
    if (!built) {
        std::cerr << "wheelhouse: " << error << "\n";
        code = 1;
        return std::nullopt;
    }
    if (!built->storeNotice.empty()) std::cout << built->storeNotice << "\n";
    if (plan.replayTape) restoreSave(*plan.replayTape, *built);
    return built;
}

// The window notes every run's inputs, for "Watch replay"; --record writes
// them too. Nothing when the run is not noted.
std::optional<InputTape> recordingTape(const CommandLine& cl, const RunPlan& plan, const BuiltServices& built) {
    const bool noted = !cl.record.empty() || (plan.mode == Mode::Window && !plan.replayTape);
    if (!noted) return std::nullopt;
    InputTape tape;
    tape.program = WH_VERSION;
    tape.content = contentVersion(plan.contentDir);
    tape.machine = machineKind();
    tape.physics = RigidBodyWorld::libraryVersion();
    tape.seed = cl.seed;
    tape.ads = cl.ads;
    tape.scene = cl.scene;
    tape.window = plan.mode == Mode::Window;
    if (const auto decided = built.consent->decision()) tape.consent = *decided ? "accept" : "refuse";
    tape.save = built.services.store->entries();
    return tape;
}

// Loads the first scene and runs the start-up frame, plays the mode, then
// writes the end of the run.
int startAndPlay(const Session& s, InputTape* recordTape, const InputRecorder& recorder) {
    const std::string scene = firstScene(s.engine);
    if (!s.engine.tree().loadNow(scene)) {
        std::cerr << "wheelhouse: the scene \"" << scene << "\" could not be loaded (see the log above)\n";
        return 1;
    }
    // Scripts and --scene start after the first frame, once the start-up objects exist.
    s.engine.frame(kHeadlessFrame);
    int startCode = 0;
    if (!s.cl.scene.empty() && !s.engine.tree().loadNow(s.cl.scene)) {
        std::cerr << "wheelhouse: the scene \"" << s.cl.scene << "\" could not be loaded\n";
        startCode = 1;
    }
    int exitCode = play(s, startCode);
    const std::string endState = dumpState(s.engine).dump(2);
    if (!writeRunEnd(s.cl, endState, recordTape, recorder, s.engine.store())) exitCode = 1;
    if (s.replay != nullptr && exitCode == 0) exitCode = replayOutcome(*s.replay, *s.plan.replayTape, endState);
    return exitCode;
}

// After the engine's last frame.
void endRun(Engine& engine, const RunPlan& plan) {
    // A write that failed during play (a full disk) is told, not only logged.
    if (const std::string lost = engine.store().lastError(); !lost.empty()) {
        std::cerr << "wheelhouse: some progress of this run could not be saved: " << lost << "\n";
    }
    Qor_SecretData::useStore(nullptr);
    shutdownLogging();
    std::error_code ec;
    if (!plan.freshSave.empty()) std::filesystem::remove_all(plan.freshSave, ec);
}

// Runs a planned game: its services, the engine, the mode's play and the end of the run.
int runGame(const CommandLine& cl, RunPlan& plan, const char* argv0) {
    initLogging(plan.logDir, true, cl.logLevel);
    logInfo(std::string("wheelhouse ") + WH_VERSION + " on " + std::string(machineKind()) + ", content " +
            plan.contentDir.string());
    ContentConfig settings;
    int code = 0;
    std::optional<BuiltServices> built = startServices(cl, plan, settings, code);
    if (!built) return code;
    std::optional<InputTape> recordTape = recordingTape(cl, plan, *built);
    // From here on the store notes the keys the run uses: a replay carries only those.
    if (recordTape) built->services.store->trackUse();
    LocalAdNetwork& adNetwork = *built->adNetwork;
    LocalOverlays overlays(built->adNetwork, built->consent);
    if (plan.window) {
        plan.window->attach(&overlays);
        plan.window->setWatching(plan.replayTape.has_value());
        built->services.presenter = std::move(plan.window);
    }
    // People hear the game in its window; headless runs stay silent.
    const bool windowed = plan.mode == Mode::Window;
    LocalConsent* consent = built->consent;
    Engine engine(EngineConfig{plan.contentDir, cl.seed, !windowed, windowed, std::move(settings)},
                  std::move(built->services));
    // A replay offers what its recorded run offered, so that it shows the same screens.
    engine.desktopOs().offerReplays(plan.replayTape ? plan.replayTape->window : windowed);
    InputRecorder recorder;
    if (recordTape) engine.setRecorder(&recorder);
    InputActions actions(engine, adNetwork, consent, &overlays);
    std::optional<ReplayPlayer> replay;
    if (plan.replayTape) replay.emplace(engine, *plan.replayTape, actions);
    std::optional<ReplayWatcher> watcher;
    if (windowed && recordTape) {
        watcher.emplace(engine, *recordTape, recorder,
                        ReplayWatcher::Launch{programPath(argv0), plan.contentDir, cl.width, cl.height});
    }
    Qor_SecretData::useStore(&engine.store());
    const Session session{
        engine, cl, plan, adNetwork, consent, overlays, replay ? &*replay : nullptr, watcher ? &*watcher : nullptr};
    const int exitCode = startAndPlay(session, recordTape ? &*recordTape : nullptr, recorder);
    endRun(engine, plan);
    return exitCode;
}

}  // namespace

int runApp(int argc, char** argv) {
    CommandLine cl;
    if (auto code = parseCommandLine(argc, argv, cl)) return *code;
    RunPlan plan;
    plan.contentDir = cl.contentDir.empty() ? findContentDir(argv[0]) : cl.contentDir;
    registerAllTypes();
    if (cl.checkContent) return runCheckContent(plan.contentDir);
    if (!cl.saveCommand.empty()) {
        const std::filesystem::path saveDir = cl.saveDir.empty() ? defaultSaveDir() : cl.saveDir;
        return cl.saveCommand == "export" ? exportSave(saveDir, cl.saveFile) : importSave(saveDir, cl.saveFile);
    }
    if (const auto code = planRun(cl, plan)) return *code;
    return runGame(cl, plan, argv[0]);
}

}  // namespace wh
