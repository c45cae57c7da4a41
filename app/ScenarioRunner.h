#pragma once
// Runs a scenario against the engine: commands that drive the game and
// expectations that check it. Prints a timeline of what happens (scene
// changes, analytics events, balances), then the frames on which the drawn
// camera was inside a collider and a closing "N passed, M failed".

#include <ostream>
#include <string>
#include <vector>

#include "app/ScenarioScript.h"

namespace wh {

class Component;
class Engine;
class LocalAdNetwork;
class LocalConsent;
class SceneObject;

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
    struct Target {
        SceneObject* object = nullptr;
        Component* component = nullptr;
        std::vector<std::string> field;  // a field path below component, when given
        bool secretData = false;         // Qor_SecretData.<member>
        std::string error;
    };

    bool execute(const ScenarioLine& line);
    Target resolve(const std::string& text);
    void frame();
    void runSeconds(double seconds);
    void timeline();
    bool expect(const ScenarioLine& line, bool ok, const std::string& expected, const std::string& found);
    bool fail(const ScenarioLine& line, const std::string& why);
    std::string stamp() const;

    Engine& engine_;
    LocalAdNetwork& ads_;
    LocalConsent* consent_;
    std::ostream& out_;
    int passed_ = 0;
    int failed_ = 0;
    std::string lastScene_;
    std::string lastObjective_;
    std::size_t seenEvents_ = 0;
    int lastCoins_ = 0;
    int lastGems_ = 0;
    long cameraInside_ = 0;  // frames
    std::vector<std::string> logLines_;
};

}  // namespace wh
