#pragma once
// What a player, a scenario or a replay does to the game, one input at a
// time, in the words a replay keeps (see engine/core/InputTape.h): the
// scenario runner performs its commands through here, and a replay plays the
// window's inputs and the scenario's back through the same code.
//
// Targets are object paths ("/Canvas/Play"), field paths of the first active
// component of a type ("Qor_GameHandler.Game_Elements.pauseBtn"), or exact
// places in the tree ("@2.0.5", what the window notes).

#include <optional>
#include <string>
#include <vector>

#include "engine/core/InputTape.h"
#include "engine/vehicle/InputLayer.h"
#include "platform/handle.h"

namespace wh {

class Autopilot;
class Component;
class Engine;
class LocalAdNetwork;
class LocalConsent;
class RoadNetwork;
class SceneObject;
class ScreenOverlays;

class InputActions {
public:
    struct Target {
        SceneObject* object = nullptr;
        Component* component = nullptr;
        std::vector<std::string> field;  // a field path below component, when given
        bool secretData = false;         // Qor_SecretData.<member>
        std::string error;
    };

    InputActions(Engine& engine, LocalAdNetwork& ads, LocalConsent* consent, ScreenOverlays* overlays = nullptr);

    Target resolve(const std::string& text);

    // Applies one input. False, with error saying why, when it names nothing
    // or its arguments are wrong; then nothing changed.
    bool apply(const InputWords& words, std::string& error);
    // Applies it and, when the run is recorded, notes it.
    bool perform(const InputWords& words, std::string& error);

    // Closer than this, the autopilot's car drives straight to its stop instead of along the roads.
    static constexpr float kStraightForLast = 60.0F;
    // Degrees the autopilot's ways turned, summed over every way given so far.
    double turnedDegrees() const { return turnedDegrees_; }

private:
    struct Action {
        const char* name;
        std::size_t arguments;
        bool (InputActions::*run)(const InputWords& words, std::string& error);
    };
    static const Action kActions[];

    bool click(const InputWords& w, std::string& error);
    bool call(const InputWords& w, std::string& error);
    bool slide(const InputWords& w, std::string& error);
    bool key(const InputWords& w, std::string& error);
    bool releaseKeys(const InputWords& w, std::string& error);
    bool pad(const InputWords& w, std::string& error);
    bool wheel(const InputWords& w, std::string& error);
    bool mirror(const InputWords& w, std::string& error);
    bool screen(const InputWords& w, std::string& error);
    bool overlay(const InputWords& w, std::string& error);
    bool lifeCycle(const InputWords& w, std::string& error);
    bool consentAnswer(const InputWords& w, std::string& error);
    bool consent(const InputWords& w, std::string& error);
    bool autopilot(const InputWords& w, std::string& error);
    bool probe(const InputWords& w, std::string& error);
    bool probeEnd(const InputWords& w, std::string& error);
    bool set(const InputWords& w, std::string& error);
    bool setInt(const InputWords& w, std::string& error);
    bool setString(const InputWords& w, std::string& error);
    bool load(const InputWords& w, std::string& error);
    bool ads(const InputWords& w, std::string& error);
    bool bind(const InputWords& w, std::string& error);
    bool bindStop(const InputWords& w, std::string& error);

    // The object the words' first argument names, or nullptr with error set.
    SceneObject* object(const std::string& text, std::string& error);
    // The scene's road network, if it has one.
    const RoadNetwork* findRoadNetwork();
    // The autopilot that autopilot commands steer, if there is one yet.
    Autopilot* currentPilot();
    // The points the autopilot passes from start through stops, along roads when given.
    static std::vector<Vec3> wayThrough(const RoadNetwork* roads, Vec3 start, const std::vector<SceneObject*>& stops);
    // Degrees turned along way, setting out from from facing facing.
    static double turning(Vec3 facing, Vec3 from, const std::vector<Vec3>& way);

    Engine& engine_;
    LocalAdNetwork& ads_;
    LocalConsent* consent_;
    ScreenOverlays* overlays_;
    Handle<SceneObject> probe_;
    double turnedDegrees_ = 0.0;
};

// A control by the scenario's name ("gas", "pitch-up") or the input layer's ("up").
std::optional<Control> controlFromWord(const std::string& word);
// The input layer's name of a control, as a replay keeps it.
std::string controlWord(Control control);

}  // namespace wh
