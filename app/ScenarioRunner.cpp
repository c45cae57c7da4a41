/*
 * Runs a script line by line against the engine and counts what passed and failed. run hands each
 * line to execute, which finds its command in kCommands; commands change the game mostly through
 * act, which uses the same InputActions as other input, and check it through expect. Time passes
 * only in frame, which gives the engine what the fingers hold, steps it, and lets timeline print
 * what changed since the frame before. A failed line is reported and counted, and the script goes
 * on.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <iomanip>
#include <mutex>
#include <sstream>

#include "app/TextValues.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideFile.h"
#include "engine/physics/RigidBodyWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "engine/scenefile/FieldPath.h"
#include "engine/store/Store.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/window/FrameBuilder.h"
#include "engine/window/ScreenInput.h"
#include "engine/window/UiLayout.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/drawing.h"
#include "platform/ui.h"

namespace wh {

namespace {

// Guards logLines_, which the log listener appends to and expectLog searches.
std::mutex gLogMutex;

std::string boolText(bool b) { return b ? "true" : "false"; }

}  // namespace

// The reference screen, on which touch places its fingers in layout units.
struct ScenarioRunner::Touches {
    FrameBuilder builder{nullptr};
    ScreenInput input{nullptr};
    ShownFrame shown;
    // Kept as text and compared with floatWord's result, so a wheel action is performed only when
    // the written value changes.
    std::string wheelNoted = "0";  // the wheel's turn as last given to the engine

    // Builds the screen for the engine's present state, with the wheel turned as the fingers hold
    // it. The result stays in shown, against which the next pointer events and the next apply are
    // judged, so it has to be refreshed after each frame.
    void look(Engine& engine) {
        ScreenState state;
        state.wheelTurn = input.wheelTurn();
        builder.stockModels(engine);
        builder.build(engine, static_cast<int>(UiLayout::kReferenceWidth), static_cast<int>(UiLayout::kReferenceHeight),
                      state, shown);
    }
};

// Notes the scene, event count, coins and gems as they stand, so that timeline reports only what
// changes from here on.
ScenarioRunner::ScenarioRunner(Engine& engine, LocalAdNetwork& ads, std::ostream& out, LocalConsent* consent)
    : engine_(engine), out_(out), actions_(engine, ads, consent) {
    // The listener holds this, so it must not outlive the runner; the destructor takes it away.
    setLogListener([this](bool, std::string_view line) {
        std::lock_guard lock(gLogMutex);
        logLines_.emplace_back(line);
    });
    lastScene_ = engine_.scenes().activeSceneName();
    seenEvents_ = engine_.analytics().loggedEvents().size();
    lastCoins_ = engine_.prefs().getInt("coins", 0);
    lastGems_ = engine_.prefs().getInt("gems", 0);
}

ScenarioRunner::~ScenarioRunner() { setLogListener({}); }

// The time is padded to six characters with one decimal, so 12.34 gives "[  12.3s] ". A stream of
// its own keeps these format settings away from out_.
std::string ScenarioRunner::stamp() const {
    std::ostringstream s;
    s << "[" << std::fixed << std::setprecision(1) << std::setw(6) << engine_.clock().realTime() << "s] ";
    return s.str();
}

void ScenarioRunner::timeline() {
    const std::string scene = engine_.scenes().activeSceneName();
    if (scene != lastScene_) {
        out_ << stamp() << "scene " << scene << "\n";
        lastScene_ = scene;
        // Forgotten with the scene, so the next scene's objective is printed even when its text is
        // the same.
        lastObjective_.clear();
    }
    // The mission's objective, once it shows.
    Target objective = resolve("Qor_GameHandler.Game_Elements.objectiveText");
    // Scenes without this object give an error or no object here, which is normal and prints
    // nothing.
    if (objective.error.empty() && objective.object != nullptr && objective.object->live()) {
        if (const auto* label = objective.object->find<Label>(); label != nullptr && label->text != lastObjective_) {
            // An empty text is remembered but not printed, so an objective that goes blank and
            // then comes back is printed again.
            lastObjective_ = label->text;
            if (!lastObjective_.empty()) out_ << stamp() << "objective: " << lastObjective_ << "\n";
        }
    }
    const auto& events = engine_.analytics().loggedEvents();
    // seenEvents_ is an index into the whole list of events, so each one is printed once, in
    // order, even when several came in one frame.
    for (; seenEvents_ < events.size(); ++seenEvents_) out_ << stamp() << "event \"" << events[seenEvents_] << "\"\n";
    const int coins = engine_.prefs().getInt("coins", 0);
    const int gems = engine_.prefs().getInt("gems", 0);
    // Compared once a frame: coins that go from 100 to 120 and then to 150 within one frame print
    // a single line, "coins 100 -> 150".
    if (coins != lastCoins_) out_ << stamp() << "coins " << lastCoins_ << " -> " << coins << "\n";
    if (gems != lastGems_) out_ << stamp() << "gems " << lastGems_ << " -> " << gems << "\n";
    lastCoins_ = coins;
    lastGems_ = gems;
}

// What the fingers hold goes to the engine before each frame, as the window's
// pointer does in its input step; a recording notes it (the wheel when it turned).
void ScenarioRunner::applyTouches() {
    // Before the first touch command there are no fingers, and neither the wheel nor the mirror
    // action is sent.
    if (!touches_) return;
    touches_->input.apply(touches_->shown);
    std::string error;  // neither fails
    // A wheel held still sends nothing more. Its return to rest changes the text again, so that is
    // sent too.
    if (std::string turn = floatWord(touches_->input.wheelTurn()); turn != touches_->wheelNoted) {
        actions_.perform({"wheel", turn}, error);
        touches_->wheelNoted = std::move(turn);
    }
    // Unlike the wheel, this is sent on each frame once a touch has been used.
    actions_.perform({"mirror"}, error);
}

// The order matters: the fingers act on the screen as last built, the engine steps, and then the
// screen is built anew for the next touch. timeline comes after the step, so it sees this frame's
// changes.
void ScenarioRunner::frame() {
    applyTouches();
    engine_.frame(kFrame);
    if (touches_) touches_->look(engine_);
    timeline();
    // The drawn camera is the first live one; its lens must never be in a wall.
    const auto& cameras = engine_.scenes().liveOfType<Camera>();
    const auto* camera = cameras.empty() ? nullptr : static_cast<const Camera*>(cameras.front());
    Physics* world = engine_.physics();
    if (camera != nullptr && world != nullptr && world->touchesSolid(camera->transform().position(), 0.1F)) {
        // Only counted: run prints the number at the end, but it does not make the script fail.
        ++cameraInside_;
    }
}

void ScenarioRunner::runSeconds(double seconds) {
    // Rounded to whole frames, and at least one, so "wait 0" still runs a frame. With frames of
    // 1/60 s, 0.5 s would be 30 of them.
    const long n = std::max(1L, std::lround(seconds / kFrame));
    for (long i = 0; i < n && !engine_.os().quitRequested(); ++i) frame();
}

// Lines the script could not parse are counted as failures first, and the good lines still run.
// The result is the number of failures, so 0 means that none was found.
int ScenarioRunner::run(const ScenarioScript& script) {
    for (const auto& e : script.errors) {
        out_ << e << "\n";
        ++failed_;
    }
    for (const auto& line : script.lines) {
        // After the game has asked to quit, the remaining lines are skipped and count neither as
        // passed nor as failed.
        if (engine_.os().quitRequested()) break;
        execute(line);
    }
    out_ << "camera inside a collider on " << cameraInside_ << " frames\n";
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_;
}

// Always returns false, so a command can report its failure and leave in one statement.
bool ScenarioRunner::fail(const ScenarioLine& line, const std::string& why) {
    out_ << "line " << line.number << ": " << line.text << "\n    " << why << "\n";
    ++failed_;
    return false;
}

// The only place that counts a pass. Lines that merely act, such as click or wait, add to the
// totals only when they fail.
bool ScenarioRunner::expect(const ScenarioLine& line, bool ok, const std::string& expected, const std::string& found) {
    if (ok) {
        ++passed_;
        return true;
    }
    return fail(line, "expected " + expected + ", found " + found);
}

// A refused action is reported with the reason that perform left in error.
bool ScenarioRunner::act(const ScenarioLine& line, const InputWords& words) {
    std::string error;
    return actions_.perform(words, error) || fail(line, error);
}

// The number is the fewest arguments a command takes, without its own name. It is what lets the
// methods below index line.words without checking; optional words after it must be checked by the
// method itself.
const ScenarioRunner::Command ScenarioRunner::kCommands[] = {
    {"say", 0, &ScenarioRunner::say},
    {"wait", 1, &ScenarioRunner::wait},
    {"frames", 1, &ScenarioRunner::frames},
    {"until-scene", 1, &ScenarioRunner::untilScene},
    {"until-active", 1, &ScenarioRunner::untilActive},
    {"until-gone", 1, &ScenarioRunner::untilGone},
    {"load", 1, &ScenarioRunner::load},
    {"click", 1, &ScenarioRunner::click},
    {"call", 2, &ScenarioRunner::call},
    {"slide", 2, &ScenarioRunner::slide},
    {"hold", 2, &ScenarioRunner::hold},
    {"touch", 4, &ScenarioRunner::touch},
    {"autopilot", 1, &ScenarioRunner::autopilot},
    {"stopwatch", 1, &ScenarioRunner::stopwatch},
    {"probe", 3, &ScenarioRunner::probe},
    {"set", 2, &ScenarioRunner::field},
    {"expect-field", 2, &ScenarioRunner::field},
    {"set-int", 2, &ScenarioRunner::setInt},
    {"set-string", 2, &ScenarioRunner::setString},
    {"expect-int", 2, &ScenarioRunner::expectInt},
    {"expect-string", 2, &ScenarioRunner::expectString},
    {"expect-absent", 1, &ScenarioRunner::expectAbsent},
    {"expect-active", 2, &ScenarioRunner::expectActive},
    {"expect-text", 2, &ScenarioRunner::expectText},
    {"expect-fill", 2, &ScenarioRunner::expectFill},
    {"expect-interactable", 2, &ScenarioRunner::expectInteractable},
    {"expect-scene", 1, &ScenarioRunner::expectScene},
    {"expect-event", 1, &ScenarioRunner::expectEvent},
    {"expect-log", 1, &ScenarioRunner::expectLog},
    {"background", 0, &ScenarioRunner::background},
    {"foreground", 0, &ScenarioRunner::foreground},
    {"ads", 1, &ScenarioRunner::ads},
    {"consent", 1, &ScenarioRunner::consent},
    {"dump", 0, &ScenarioRunner::dump},
};

bool ScenarioRunner::execute(const ScenarioLine& line) {
    // Needs a line with at least one word.
    const std::string& name = line.words[0];
    for (const Command& c : kCommands) {
        if (name != c.name) continue;
        // One more than the count, for the name: "wait" takes 1, so it needs two words. Extra
        // words are let through, since some commands read a timeout, tolerance or count from them.
        if (line.words.size() < c.arguments + 1) {
            return fail(line, name + " needs " + std::to_string(c.arguments) + " argument(s)");
        }
        return (this->*c.run)(line);
    }
    return fail(line, "unknown command \"" + name + "\"");
}

// Fills t from the line's first argument. On false the failure is already reported, so the caller
// only has to return.
bool ScenarioRunner::target(const ScenarioLine& line, Target& t) {
    t = resolve(line.words[1]);
    if (!t.error.empty()) return fail(line, t.error);
    return true;
}

bool ScenarioRunner::say(const ScenarioLine& line) {
    const auto& w = line.words;
    std::string text;
    // The words are joined again with single spaces, whatever the spacing was in the script.
    for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    out_ << stamp() << text << "\n";
    return true;
}

bool ScenarioRunner::wait(const ScenarioLine& line) {
    double s = 0;
    if (!parseNumber(line.words[1], s) || s < 0) return fail(line, "wait takes seconds");
    runSeconds(s);
    return true;
}

bool ScenarioRunner::frames(const ScenarioLine& line) {
    int n = 0;
    if (!parseInt(line.words[1], n) || n < 0) return fail(line, "frames takes a count");
    // An exact count, so "frames 0" runs none, unlike "wait 0".
    for (int i = 0; i < n; ++i) frame();
    return true;
}

bool ScenarioRunner::untilScene(const ScenarioLine& line) {
    const auto& w = line.words;
    // In the background frames only read input, so the awaited scene would not come.
    if (engine_.inBackground())
        return fail(line, w[0] + " waits for nothing in the background: write foreground first");
    double timeout = 30;
    if (w.size() > 2 && !parseNumber(w[2], timeout)) return fail(line, "until-scene takes a timeout in seconds");
    // The deadline is on the engine's clock and not the computer's, so a slow machine does not use
    // up the timeout sooner.
    const double until = engine_.clock().realTime() + timeout;
    while (engine_.scenes().activeSceneName() != w[1] && engine_.clock().realTime() < until) frame();
    // The scene is read once more, so a change on the very last frame still passes.
    return expect(line, engine_.scenes().activeSceneName() == w[1],
                  "scene " + w[1] + " within " + w.at(w.size() > 2 ? 2 : 1),
                  "scene " + engine_.scenes().activeSceneName());
}

bool ScenarioRunner::untilActive(const ScenarioLine& line) {
    const auto& w = line.words;
    if (engine_.inBackground())
        return fail(line, w[0] + " waits for nothing in the background: write foreground first");
    double timeout = 30;
    if (w.size() > 2 && !parseNumber(w[2], timeout)) return fail(line, "until-active takes a timeout in seconds");
    const double until = engine_.clock().realTime() + timeout;
    // Resolved anew on each frame, since the object may not exist yet or may come with another
    // scene. A missing object counts as inactive.
    auto active = [&] {
        Target t = resolve(w[1]);
        return t.object != nullptr && t.object->live();
    };
    while (!active() && engine_.clock().realTime() < until && !engine_.os().quitRequested()) frame();
    return expect(line, active(), w[1] + " active", "still inactive");
}

// The frame after the action lets the engine act on it before the next line looks at the result. A
// refused load runs no frame.
bool ScenarioRunner::load(const ScenarioLine& line) {
    if (!act(line, {"load", line.words[1]})) return false;
    frame();
    return true;
}

bool ScenarioRunner::click(const ScenarioLine& line) {
    // Objects that still wait for their first frame get it here, so the click finds them set up.
    engine_.runDueFirstFrames();  // as a frame does before its input
    if (!act(line, {"click", line.words[1]})) return false;
    frame();
    return true;
}

// Passes the whole line on, so words beyond the two required ones reach the action as well.
bool ScenarioRunner::call(const ScenarioLine& line) {
    if (!act(line, line.words)) return false;
    frame();
    return true;
}

bool ScenarioRunner::slide(const ScenarioLine& line) {
    engine_.runDueFirstFrames();
    if (!act(line, {"slide", line.words[1], line.words[2]})) return false;
    frame();
    return true;
}

bool ScenarioRunner::hold(const ScenarioLine& line) {
    const auto& w = line.words;
    // The word is checked here and then turned back by controlWord, so the key actions carry the
    // engine's own name for the control.
    const auto control = controlFromWord(w[1]);
    double s = 0;
    if (!control || !parseNumber(w[2], s) || s < 0) {
        return fail(line,
                    "hold CONTROL SECONDS (gas, brake, left, right, handbrake, horn, enter, water, "
                    "pitch-up, pitch-down, run)");
    }
    const std::string name = controlWord(*control);
    // "1" presses and "0" lets go. The control is held for the rounded seconds, and one more frame
    // runs after the release so that the engine sees it before the next line.
    if (!act(line, {"key", name, "1"})) return false;
    runSeconds(s);
    act(line, {"key", name, "0"});
    frame();
    return true;
}

// A finger on the reference screen: x right and y down from its top left, in
// layout units (the 1280x720 screen's pixels).
bool ScenarioRunner::touch(const ScenarioLine& line) {
    const auto& w = line.words;
    int id = 0;
    double x = 0;
    double y = 0;
    const std::string& phase = w[2];
    // Checks everything before any finger state is created or changed, so a bad line leaves the
    // earlier touches as they were. X and Y are needed for "up" too.
    if (!parseInt(w[1], id) || id < 0 || (phase != "down" && phase != "move" && phase != "up") ||
        !parseNumber(w[3], x) || !parseNumber(w[4], y)) {
        return fail(line, "touch FINGER down|move|up X Y (a finger number from 0, layout units from the top left)");
    }
    // Made on the first touch and then kept, so fingers stay down across lines. The screen is
    // built at once because the first pointer event needs one to land on.
    if (!touches_) {
        touches_ = std::make_unique<Touches>();
        // Pointer events go straight to the input and not through act, so the input gets the
        // recorder itself.
        touches_->input.setRecorder(engine_.recorder());
        touches_->look(engine_);
    }
    const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
    engine_.runDueFirstFrames();
    ScreenInput& input = touches_->input;
    // This only changes what the fingers hold; the frame below passes it to the engine through
    // applyTouches.
    if (phase == "down") input.pointerDown(id, at, touches_->shown);
    if (phase == "move") input.pointerMove(id, at, touches_->shown);
    if (phase == "up") input.pointerUp(id, at, touches_->shown);
    frame();
    return true;
}

bool ScenarioRunner::autopilot(const ScenarioLine& line) { return act(line, line.words); }

bool ScenarioRunner::untilGone(const ScenarioLine& line) {
    const auto& w = line.words;
    double timeout = 30;
    if (w.size() > 2 && !parseNumber(w[2], timeout)) return fail(line, "until-gone takes a timeout in seconds");
    const double until = engine_.clock().realTime() + timeout;
    // The reverse of untilActive: an object that no longer exists counts as gone, just like one
    // that is only inactive.
    auto gone = [&] {
        Target t = resolve(w[1]);
        return t.object == nullptr || !t.object->live();
    };
    while (!gone() && engine_.clock().realTime() < until && !engine_.os().quitRequested()) frame();
    return expect(line, gone(), w[1] + " gone", "still active");
}

bool ScenarioRunner::stopwatch(const ScenarioLine& line) {
    // Game time, not the real time that the timeouts use.
    const double now = engine_.time().time();
    // "start" sets the zero point. Another word is the label of a reading, which resets nothing,
    // so several readings can share one start.
    if (line.words[1] == "start") {
        stopwatchFrom_ = now;
        turnedAtStart_ = actions_.turnedDegrees();
        return true;
    }
    // The stream is shared, so the fixed format is put back to the stream defaults at the end;
    // otherwise later numbers would print without decimals.
    out_ << line.words[1] << ": " << std::fixed << std::setprecision(1) << now - stopwatchFrom_
         << " s of game time, the ways turned " << std::setprecision(0) << actions_.turnedDegrees() - turnedAtStart_
         << " degrees\n"
         << std::defaultfloat << std::setprecision(6);
    return true;
}

bool ScenarioRunner::probe(const ScenarioLine& line) {
    const auto& w = line.words;
    double s = 0;
    if (!parseNumber(w[3], s) || s < 0) return fail(line, "probe TAG TARGET SECONDS");
    // The probe is opened first, runs for the given time and is closed by probe-end; the last
    // frame follows the close. If it cannot be opened, no time passes.
    if (!act(line, {"probe", w[1], w[2]})) return false;
    runSeconds(s);
    act(line, {"probe-end"});
    frame();
    return true;
}

// Serves both "set" and "expect-field", told apart by the first word. Setting goes through the
// actions like other input, while reading looks at the component directly.
bool ScenarioRunner::field(const ScenarioLine& line) {
    const auto& w = line.words;
    if (w[0] == "set") return act(line, {"set", w[1], w[2]});
    Target t;
    if (!target(line, t)) return false;
    // This target is no component, so it is handled before the check that asks for one. Only its
    // CurrentMission can be read.
    if (t.secretData) {
        if (t.field != std::vector<std::string>{"CurrentMission"})
            return fail(line, "only Qor_SecretData.CurrentMission");
        const int cm = Qor_SecretData::Instance().CurrentMission;
        return expect(line, std::to_string(cm) == w[2], w[2], std::to_string(cm));
    }
    if (t.component == nullptr || t.field.empty()) return fail(line, w[0] + " needs a field path");
    FieldAccess a = readField(*t.component, t.field);
    // Compared as text, so the script must write the value just as readField spells it.
    return expect(line, a.text == w[2], "\"" + w[2] + "\"", "\"" + a.text + "\"");
}

bool ScenarioRunner::setInt(const ScenarioLine& line) { return act(line, {"set-int", line.words[1], line.words[2]}); }

bool ScenarioRunner::setString(const ScenarioLine& line) {
    return act(line, {"set-string", line.words[1], line.words[2]});
}

bool ScenarioRunner::expectInt(const ScenarioLine& line) {
    const auto& w = line.words;
    int v = 0;
    if (!parseInt(w[2], v)) return fail(line, "expect-int KEY INTEGER");
    // Asked separately because getInt gives 0 for a missing key: without this, "expect-int coins
    // 0" would pass when coins was never stored.
    const bool has = engine_.prefs().hasKey(w[1]);
    const int found = engine_.prefs().getInt(w[1], 0);
    return expect(line, has && found == v, w[1] + " = " + w[2], has ? std::to_string(found) : "no such key");
}

bool ScenarioRunner::expectString(const ScenarioLine& line) {
    const auto& w = line.words;
    // Tells a stored empty string from a key that is not there, as both read as empty.
    const bool has = engine_.prefs().hasKey(w[1]);
    const std::string found = engine_.prefs().getString(w[1], "");
    return expect(line, has && found == w[2], "\"" + w[2] + "\"", has ? "\"" + found + "\"" : "no such key");
}

bool ScenarioRunner::expectAbsent(const ScenarioLine& line) {
    return expect(line, !engine_.prefs().hasKey(line.words[1]), line.words[1] + " absent", "it is stored");
}

bool ScenarioRunner::expectActive(const ScenarioLine& line) {
    bool b = false;
    if (!parseBool(line.words[2], b)) return fail(line, "expect-active TARGET true|false");
    Target t = resolve(line.words[1]);
    const bool active = t.object != nullptr && t.object->live();
    // A missing object passes for "false", since it is surely not active. For "true" the reason it
    // was not found says more than a plain mismatch.
    if (t.object == nullptr && b) return fail(line, t.error);
    return expect(line, active == b, boolText(b), boolText(active));
}

bool ScenarioRunner::expectText(const ScenarioLine& line) {
    const std::string& want = line.words[2];
    Target t;
    if (!target(line, t)) return false;
    auto* label = t.object->find<Label>();
    if (label == nullptr) return fail(line, t.object->path() + " has no Label");
    return expect(line, label->text == want, "\"" + want + "\"", "\"" + label->text + "\"");
}

bool ScenarioRunner::expectFill(const ScenarioLine& line) {
    const auto& w = line.words;
    Target t;
    double v = 0;
    // Fill amounts are seldom exact, so a small difference is allowed. With 0.5 wanted, 0.508
    // passes and 0.52 fails; a fourth word sets another tolerance.
    double tol = 0.01;
    if (!target(line, t) || !parseNumber(w[2], v)) return fail(line, "expect-fill TARGET VALUE [TOLERANCE]");
    if (w.size() > 3 && !parseNumber(w[3], tol)) return fail(line, "the tolerance is a number");
    auto* image = t.object->find<Image>();
    if (image == nullptr) return fail(line, t.object->path() + " has no Image");
    return expect(line, std::fabs(image->fillAmount() - v) <= tol, w[2], std::to_string(image->fillAmount()));
}

bool ScenarioRunner::expectInteractable(const ScenarioLine& line) {
    Target t;
    bool b = false;
    if (!target(line, t) || !parseBool(line.words[2], b)) return fail(line, "expect-interactable TARGET true|false");
    auto* button = t.object->find<Button>();
    if (button == nullptr) return fail(line, t.object->path() + " has no Button");
    // Compares the button's own flag only; whether its object is active is not asked.
    return expect(line, button->interactable == b, boolText(b), boolText(button->interactable));
}

bool ScenarioRunner::expectScene(const ScenarioLine& line) {
    const std::string s = engine_.scenes().activeSceneName();
    return expect(line, s == line.words[1], line.words[1], s);
}

bool ScenarioRunner::expectEvent(const ScenarioLine& line) {
    const auto& w = line.words;
    int count = 0;
    // Counts over all logged events, including those from before the script began. If an event was
    // logged twice, its name alone passes and so does a count of 2, but a count of 1 fails.
    for (const auto& e : engine_.analytics().loggedEvents()) count += e == w[1] ? 1 : 0;
    if (w.size() > 2) {
        int want = 0;
        if (!parseInt(w[2], want)) return fail(line, "the count is an integer");
        return expect(line, count == want, std::to_string(want) + " x \"" + w[1] + "\"", std::to_string(count));
    }
    return expect(line, count > 0, "\"" + w[1] + "\" logged", "never logged");
}

bool ScenarioRunner::expectLog(const ScenarioLine& line) {
    const std::string& text = line.words[1];
    bool seen = false;
    {
        std::lock_guard lock(gLogMutex);
        // Finds the text anywhere in a line, among the lines logged since the runner was made.
        for (const auto& l : logLines_) seen = seen || l.find(text) != std::string::npos;
    }
    return expect(line, seen, "a log line with \"" + text + "\"", "none");
}

// As the system sends the app away: until foreground, frames only read input.
bool ScenarioRunner::background(const ScenarioLine& line) { return act(line, {"background"}); }

// Runs a frame so that the return takes effect before the next line; background runs none.
bool ScenarioRunner::foreground(const ScenarioLine& line) {
    if (!act(line, {"foreground"})) return false;
    frame();
    return true;
}

bool ScenarioRunner::ads(const ScenarioLine& line) { return act(line, {"ads", line.words[1]}); }

bool ScenarioRunner::consent(const ScenarioLine& line) { return act(line, {"consent", line.words[1]}); }

bool ScenarioRunner::dump(const ScenarioLine& line) {
    const std::string text = dumpState(engine_).dump(2);
    // With a file name the dump goes there and not into the script's output.
    if (line.words.size() > 1) {
        std::string why;
        if (!writeOwnerOnlyFile(line.words[1], text + "\n", why))
            return fail(line, "cannot write the state dump to " + line.words[1] + ": " + why);
    } else {
        out_ << text << "\n";
    }
    return true;
}

}  // namespace wh
