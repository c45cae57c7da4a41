#pragma once
// Runs a scenario against the engine: commands that drive the game and
// expectations that check it. Prints a timeline of what happens (scene
// changes, analytics events, balances), then the frames on which the drawn
// camera was inside a collider and a closing "N passed, M failed".

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/InputActions.h"
#include "app/ScenarioScript.h"
#include "platform/math.h"

namespace wh {

class Engine;
class LocalAdNetwork;
class LocalConsent;

class ScenarioRunner {
public:
    static constexpr float kFrame = 1.0F / 60.0F;

    // consent: answered by the "consent" command, when given.
    ScenarioRunner(Engine& engine, LocalAdNetwork& ads, std::ostream& out, LocalConsent* consent = nullptr);
    ~ScenarioRunner();

    // Runs every line; returns the number of failed expectations and commands.
    int run(const ScenarioScript& script);
    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    using Target = InputActions::Target;

    // A scenario command: its word, how many arguments it needs at least, and
    // what it does. A new command is a row in kCommands (ScenarioRunner.cpp)
    // and a member below.
    struct Command {
        const char* name;
        std::size_t arguments;
        bool (ScenarioRunner::*run)(const ScenarioLine& line);
    };
    static const Command kCommands[];

    bool execute(const ScenarioLine& line);

    // Time and scenes.
    bool say(const ScenarioLine& line);
    bool wait(const ScenarioLine& line);
    bool frames(const ScenarioLine& line);
    bool untilScene(const ScenarioLine& line);
    bool untilActive(const ScenarioLine& line);
    bool untilGone(const ScenarioLine& line);  // inactive or destroyed
    bool load(const ScenarioLine& line);
    // The player's hands.
    bool click(const ScenarioLine& line);
    bool call(const ScenarioLine& line);
    bool slide(const ScenarioLine& line);
    bool hold(const ScenarioLine& line);
    bool touch(const ScenarioLine& line);
    bool autopilot(const ScenarioLine& line);
    // "stopwatch start", then "stopwatch NAME": prints the game time since the
    // start and how far the autopilot's ways turned in between.
    bool stopwatch(const ScenarioLine& line);
    bool probe(const ScenarioLine& line);
    // Fields and the key-value store ("set" and "expect-field" share one).
    bool field(const ScenarioLine& line);
    bool setInt(const ScenarioLine& line);
    bool setString(const ScenarioLine& line);
    bool expectInt(const ScenarioLine& line);
    bool expectString(const ScenarioLine& line);
    bool expectAbsent(const ScenarioLine& line);
    // What shows and what was told.
    bool expectActive(const ScenarioLine& line);
    bool expectText(const ScenarioLine& line);
    bool expectFill(const ScenarioLine& line);
    bool expectInteractable(const ScenarioLine& line);
    bool expectScene(const ScenarioLine& line);
    bool expectEvent(const ScenarioLine& line);
    bool expectLog(const ScenarioLine& line);
    // The app leaving and regaining the screen.
    bool background(const ScenarioLine& line);
    bool foreground(const ScenarioLine& line);
    // The run itself.
    bool ads(const ScenarioLine& line);
    bool consent(const ScenarioLine& line);
    bool dump(const ScenarioLine& line);

    Target resolve(const std::string& text) { return actions_.resolve(text); }
    // Performs the input (noted when the run is recorded); false (after failing the line) when it cannot.
    bool act(const ScenarioLine& line, const InputWords& words);
    // Resolves the line's first argument; false (after failing the line) when it names nothing.
    bool target(const ScenarioLine& line, Target& t);
    void frame();
    // The fingers of touch on what the last frame showed.
    void applyTouches();
    void runSeconds(double seconds);
    void timeline();
    bool expect(const ScenarioLine& line, bool ok, const std::string& expected, const std::string& found);
    bool fail(const ScenarioLine& line, const std::string& why);
    std::string stamp() const;

    Engine& engine_;
    std::ostream& out_;
    InputActions actions_;
    int passed_ = 0;
    int failed_ = 0;
    std::string lastScene_;
    std::string lastObjective_;
    std::size_t seenEvents_ = 0;
    int lastCoins_ = 0;
    int lastGems_ = 0;
    long cameraInside_ = 0;  // frames
    double stopwatchFrom_ = 0.0;
    double turnedAtStart_ = 0.0;  // the autopilot's ways had turned this much when the stopwatch started
    std::vector<std::string> logLines_;
    struct Touches;  // the screen as the fingers see it, from the first touch on
    std::unique_ptr<Touches> touches_;
};

}  // namespace wh
