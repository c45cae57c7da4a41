/*
 * Carries out one input, given as a list of words, on the running game. apply finds the first word
 * in kActions and runs the handler beside it, and a handler reports a refusal by returning false.
 * Handlers that act on something in the scene pass its name through resolve, either directly or by
 * way of object, and then work on the component they find there. perform wraps apply and hands the
 * words to the recorder once they have succeeded. Between inputs the class itself keeps just the
 * probe's handle and the sum of degrees turned.
 */
#include "app/InputActions.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/TextValues.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/ScreenOverlays.h"
#include "engine/runtime/Engine.h"
#include "engine/scenefile/FieldPath.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalConsent.h"
#include "engine/vehicle/ActiveVehicle.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/levels/RoadNetwork.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

namespace {

// "1" or "0": how the window notes a key or a button.
bool parseFlag(const std::string& s, bool& out) {
    // The match is strict: "true" or an empty word is refused, and out then keeps its old value.
    if (s != "1" && s != "0") return false;
    out = s == "1";
    return true;
}

// Components are searched in their order on the object, so when two of them offer the same
// operation the earlier one is used.
Component* findOperationOwner(SceneObject& o, const std::string& op) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (o.component(i).type().findOperation(op) != nullptr) return &o.component(i);
    }
    return nullptr;
}

}  // namespace

// The two pitch words are extra spellings, tried before the input layer's own names. A name's
// index is cast straight to Control, so the enumerators must count up from 0 in the order
// enumNames lists them.
std::optional<Control> controlFromWord(const std::string& word) {
    if (word == "pitch-up") return Control::PitchUp;
    if (word == "pitch-down") return Control::PitchDown;
    const auto names = enumNames(Control{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (word == names[i]) return static_cast<Control>(i);
    }
    return std::nullopt;
}

// The reverse lookup, resting on the same match of index and enumerator. It gives the input
// layer's name, so a control read from "pitch-up" does not come back in that spelling.
std::string controlWord(Control control) { return enumNames(control)[static_cast<std::size_t>(control)]; }

InputActions::InputActions(Engine& engine, LocalAdNetwork& ads, LocalConsent* consent, ScreenOverlays* overlays)
    : engine_(engine), ads_(ads), consent_(consent), overlays_(overlays) {}

// The first character picks the reading: "@" an exact place in the tree, "/" an object path,
// anything else a component type with an optional field path. Failure is told by a non-empty
// error, so callers test that before using the other members.
InputActions::Target InputActions::resolve(const std::string& text) {
    Target t;
    if (!text.empty() && text[0] == '@') {
        t.object = findAddressed(engine_.scenes(), text);
        if (t.object == nullptr) t.error = "no object at " + text;
        return t;
    }
    if (!text.empty() && text[0] == '/') {
        t.object = engine_.scenes().findByPath(text);
        if (t.object == nullptr) t.error = "no object at " + text;
        return t;
    }
    // The type name ends at the first "." or "[": "Qor_GameHandler.Game_Elements.pauseBtn" splits
    // into "Qor_GameHandler" and ".Game_Elements.pauseBtn". Without either character dot is npos
    // and substr takes the whole text.
    const auto dot = text.find_first_of(".[");
    const std::string typeName = text.substr(0, dot);
    // This name is caught before the registry lookup and sets no object or component, just the
    // flag and the field path that set reads.
    if (typeName == "Qor_SecretData") {
        t.secretData = true;
        t.field = splitFieldPath(dot == std::string::npos ? "" : text.substr(dot));
        return t;
    }
    const TypeInfo* info = Registry::global().find(typeName);
    if (info == nullptr) {
        t.error = "\"" + text + "\" is neither an object path nor a field path of a known component type";
        return t;
    }
    // Returning false ends the walk, so the first active component of the type wins. Types are
    // compared by the address of their TypeInfo, which must therefore be the very one the registry
    // returned.
    engine_.scenes().forEachActive([&](SceneObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            if (&o.component(i).type() == info) {
                t.component = &o.component(i);
                return false;
            }
        }
        return true;
    });
    if (t.component == nullptr) {
        t.error = "no active " + typeName + " in the scene";
        return t;
    }
    t.object = &t.component->object();
    if (dot != std::string::npos) {
        t.field = splitFieldPath(text.substr(dot));
        // The field is read once here to check that it exists and to see whether it refers to an
        // object. A plain value leaves object at the component's owner.
        FieldAccess a = readField(*t.component, t.field);
        if (!a.found) {
            t.error = typeName + " has no field " + text.substr(dot + 1);
        } else if (a.object != nullptr) {
            t.object = a.object;  // a reference: commands act on the object it names
        }
    }
    return t;
}

// The number is the fewest words that must follow the name, and it is what lets a handler index
// w[1] up to that count unchecked. Raise it when a handler starts to read a further required word.
// Two names may share one handler, which then tells them apart by w[0].
const InputActions::Action InputActions::kActions[] = {
    {"click", 1, &InputActions::click},
    {"call", 2, &InputActions::call},
    {"slide", 2, &InputActions::slide},
    {"key", 2, &InputActions::key},
    {"release-keys", 0, &InputActions::releaseKeys},
    {"pad", 10, &InputActions::pad},
    {"wheel", 1, &InputActions::wheel},
    {"mirror", 0, &InputActions::mirror},
    {"screen", 2, &InputActions::screen},
    {"overlay-click", 0, &InputActions::overlay},
    {"overlay-close", 0, &InputActions::overlay},
    {"consent-answer", 1, &InputActions::consentAnswer},
    {"background", 0, &InputActions::lifeCycle},
    {"foreground", 0, &InputActions::lifeCycle},
    {"consent", 1, &InputActions::consent},
    {"autopilot", 1, &InputActions::autopilot},
    {"probe", 2, &InputActions::probe},
    {"probe-end", 0, &InputActions::probeEnd},
    {"set", 2, &InputActions::set},
    {"set-int", 2, &InputActions::setInt},
    {"set-string", 2, &InputActions::setString},
    {"load", 1, &InputActions::load},
    {"ads", 1, &InputActions::ads},
    {"bind", 3, &InputActions::bind},
    {"bind-stop", 0, &InputActions::bindStop},
};

bool InputActions::apply(const InputWords& words, std::string& error) {
    if (words.empty()) {
        error = "an empty input";
        return false;
    }
    for (const Action& a : kActions) {
        if (words[0] != a.name) continue;
        // The name itself counts as a word, so "call" with 2 arguments needs at least 3 words.
        // Extra words pass: call reads an optional w[3], and autopilot takes as many stops as it
        // is given.
        if (words.size() < a.arguments + 1) {
            error = words[0] + " needs " + std::to_string(a.arguments) + " argument(s)";
            return false;
        }
        return (this->*a.run)(words, error);
    }
    error = "unknown input \"" + words[0] + "\"";
    return false;
}

// Noting comes after success, so a refused input does not end up in the recording. ReplayPlayer
// calls apply instead, and so its inputs are not noted a second time here.
bool InputActions::perform(const InputWords& words, std::string& error) {
    if (!apply(words, error)) return false;
    if (InputRecorder* recorder = engine_.recorder()) recorder->note(words);
    return true;
}

// error is written only when resolve failed; otherwise the caller's text stays as it was.
SceneObject* InputActions::object(const std::string& text, std::string& error) {
    Target t = resolve(text);
    if (!t.error.empty()) error = t.error;
    return t.error.empty() ? t.object : nullptr;
}

bool InputActions::click(const InputWords& w, std::string& error) {
    SceneObject* o = object(w[1], error);
    if (o == nullptr) return false;
    auto* button = o->find<Button>();
    if (button == nullptr) {
        error = o->path() + " has no Button";
        return false;
    }
    // Both conditions are checked before click() runs, so a script cannot press a button that is
    // switched off or whose object is not live.
    if (!button->interactable || !o->live()) {
        error = o->path() + " cannot be clicked (inactive or not interactable)";
        return false;
    }
    button->click();
    return true;
}

bool InputActions::call(const InputWords& w, std::string& error) {
    Target t = resolve(w[1]);
    if (!t.error.empty()) {
        error = t.error;
        return false;
    }
    // A bare type name calls the operation on that very component. With an object path, an address
    // or a field path, the object's components are searched for one that has the operation, so a
    // field that refers to an object calls into the object it names.
    Component* c = t.component != nullptr && t.field.empty() ? t.component : findOperationOwner(*t.object, w[2]);
    const Operation* op = c != nullptr ? c->type().findOperation(w[2]) : nullptr;
    if (op == nullptr) {
        error = "no operation " + w[2] + " at " + w[1];
        return false;
    }
    ArgValue arg;
    // The operation's argument is optional in the words. A missing one becomes an empty string,
    // which a String or Clip operation receives as it is and an operation without an argument
    // ignores.
    const std::string a = w.size() > 3 ? w[3] : "";
    bool ok = true;
    switch (op->argument) {
        case ArgKind::None:
            break;
        case ArgKind::Bool: {
            bool b = false;
            ok = parseBool(a, b);
            arg = b;
            break;
        }
        case ArgKind::Int: {
            int i = 0;
            ok = parseInt(a, i);
            arg = i;
            break;
        }
        // Read as a double, then narrowed to the float the operation takes.
        case ArgKind::Float: {
            double d = 0;
            ok = parseNumber(a, d);
            arg = static_cast<float>(d);
            break;
        }
        case ArgKind::String:
            arg = a;
            break;
        case ArgKind::Clip:
            arg = AudioClip{a};
            break;
        case ArgKind::Object: {
            // An object argument is looked up by path alone; the "@" and type forms that resolve
            // accepts do not work here. It is passed on as a handle, not as a pointer.
            SceneObject* o = engine_.scenes().findByPath(a);
            ok = o != nullptr;
            if (ok) arg = o->handle();
            break;
        }
    }
    // The operation runs only after its argument was read, so a bad argument leaves the game as it
    // was.
    if (!ok) {
        error = w[2] + " takes an argument of kind " + argKindName(op->argument);
        return false;
    }
    op->call(*c, arg);
    return true;
}

bool InputActions::slide(const InputWords& w, std::string& error) {
    SceneObject* o = object(w[1], error);
    if (o == nullptr) return false;
    auto* slider = o->find<Slider>();
    double v = 0;
    // The value is parsed only when a Slider was found, and one message covers both failures.
    if (slider == nullptr || !parseNumber(w[2], v)) {
        error = "slide needs a Slider and a value";
        return false;
    }
    slider->setValue(static_cast<float>(v));
    return true;
}

bool InputActions::key(const InputWords& w, std::string& error) {
    const auto control = controlFromWord(w[1]);
    bool down = false;
    // The test for a known control comes first, so *control below is read only when it holds a
    // value.
    if (!control || !parseFlag(w[2], down)) {
        error = "key CONTROL 1|0 (gas, brake, left, right, handbrake, horn, enter, water, pitch-up, pitch-down, run)";
        return false;
    }
    engine_.controls().input().setKey(*control, down);
    return true;
}

bool InputActions::releaseKeys(const InputWords&, std::string&) {
    engine_.controls().input().releaseAllKeys();
    return true;
}

bool InputActions::pad(const InputWords& w, std::string& error) {
    GamepadState s;
    // The order of both arrays is the order of the words: w[1] connected, w[2] to w[5] the four
    // axes, w[6] to w[10] the remaining flags. connected sits at index 0 but is parsed on its own,
    // because the axes come between it and the other flags; that is why the flag loop starts at 1
    // and reads w[5 + i].
    bool* flags[] = {&s.connected, &s.handbrake, &s.horn, &s.enter, &s.water, &s.run};
    float* axes[] = {&s.steer, &s.pitch, &s.gas, &s.brake};
    bool ok = parseFlag(w[1], s.connected);
    for (std::size_t i = 0; i < 4; ++i) ok = ok && parseFloatWord(w[2 + i], *axes[i]);
    for (std::size_t i = 1; i < 6; ++i) ok = ok && parseFlag(w[5 + i], *flags[i]);
    if (!ok) {
        error = "pad CONNECTED STEER PITCH GAS BRAKE HANDBRAKE HORN ENTER WATER RUN";
        return false;
    }
    // The state is built in a local and handed over whole, so a line with one bad word changes
    // nothing in the input layer.
    engine_.controls().input().setGamepad(s);
    return true;
}

bool InputActions::wheel(const InputWords& w, std::string& error) {
    float turn = 0.0F;
    if (!parseFloatWord(w[1], turn)) {
        error = "wheel TURN";
        return false;
    }
    engine_.controls().input().setSteeringWheel(turn);
    return true;
}

// Keys and pads show on the on-screen buttons, as the window has them each frame.
bool InputActions::mirror(const InputWords&, std::string&) {
    engine_.controls().input().mirrorToButtons(engine_.scenes());
    return true;
}

bool InputActions::screen(const InputWords& w, std::string& error) {
    SceneObject* o = object(w[1], error);
    if (o == nullptr) return false;
    auto* control = o->find<OnScreenButton>();
    bool down = false;
    if (control == nullptr || !parseFlag(w[2], down)) {
        error = "screen needs an on-screen control and 1 or 0";
        return false;
    }
    control->setPressed(down);
    return true;
}

bool InputActions::overlay(const InputWords& w, std::string& error) {
    if (overlays_ == nullptr) {
        error = "this run shows no ads to press";
        return false;
    }
    // Both overlay words share this handler. Whatever is not "overlay-click" closes, so a third
    // name put on it in kActions would close too.
    if (w[0] == "overlay-click") {
        overlays_->clickOverlay();
    } else {
        overlays_->closeOverlay();
    }
    return true;
}

// The system sends the app away or brings it back.
bool InputActions::lifeCycle(const InputWords& w, std::string&) {
    // "background" and "foreground" both arrive here, and the comparison turns the word into the
    // flag.
    engine_.setBackground(w[0] == "background");
    return true;
}

bool InputActions::consentAnswer(const InputWords& w, std::string& error) {
    // This answers through the overlays, while consent goes to the consent service directly.
    // Either pointer may be null in a given run, so each handler tests its own.
    if (overlays_ == nullptr || (w[1] != "accept" && w[1] != "refuse")) {
        error = "consent-answer accept|refuse, in a run with a consent form";
        return false;
    }
    overlays_->answerConsent(w[1] == "accept");
    return true;
}

// The player's answer to the consent dialog, which no one else gives.
bool InputActions::consent(const InputWords& w, std::string& error) {
    if (w[1] != "accept" && w[1] != "refuse") {
        error = "write consent accept or consent refuse";
        return false;
    }
    if (consent_ == nullptr) {
        error = "this run has no consent service to answer";
        return false;
    }
    consent_->decide(w[1] == "accept");
    return true;
}

// The lookup by path matches the name autopilot gives the object it creates. If the two names
// differed, an order given after "off" would not find the old pilot and would create another.
Autopilot* InputActions::currentPilot() {
    // The autopilot driving now, else the scenario's own, switched off earlier.
    for (Component* c : engine_.scenes().liveOfType<Autopilot>()) {
        auto* a = static_cast<Autopilot*>(c);
        if (a->switchedOn()) return a;
    }
    if (SceneObject* own = engine_.scenes().findByPath("/ScenarioAutopilot")) return own->find<Autopilot>();
    return nullptr;
}

bool InputActions::autopilot(const InputWords& w, std::string& error) {
    Autopilot* pilot = currentPilot();
    // "off" is understood only as the first argument, and it succeeds even when there is no
    // autopilot to stop.
    if (w[1] == "off") {
        if (pilot != nullptr) pilot->setEnabled(false);
        return true;
    }
    // Every object named but the last is passed on the way to the last.
    std::vector<SceneObject*> stops;
    // All stops are resolved before the pilot is created or changed, so one unknown name leaves
    // the current drive untouched.
    for (std::size_t i = 1; i < w.size(); ++i) {
        SceneObject* stop = object(w[i], error);
        if (stop == nullptr) return false;
        stops.push_back(stop);
    }
    if (pilot == nullptr) {
        // The scenario's own autopilot; it stays for the rest of the run.
        SceneObject& o = engine_.scenes().createObject("ScenarioAutopilot");
        engine_.scenes().keepAcrossLoads(o);
        pilot = &o.addComponent<Autopilot>();
    }
    pilot->setEnabled(true);
    // Cleared before the new stops are added further down, so that the waypoints of an earlier
    // order do not mix with them.
    pilot->clearWaypoints();
    pilot->setTarget(stops.back());
    VehicleController* vc = findActiveVehicle(engine_.scenes());
    // Without an active vehicle there is no start point: the stops are still handed over, but no
    // road route is planned and turnedDegrees_ does not grow.
    if (vc == nullptr) {
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) pilot->addWaypoint(stops[i]);
        return true;
    }
    // A car keeps to the roads where the scene has them; on foot or in the
    // air the way is straight from stop to stop.
    const RoadNetwork* roads =
        vc->kind == VehicleKind::Car || vc->kind == VehicleKind::Truck ? findRoadNetwork() : nullptr;
    const Vec3 start = vc->transform().position();
    // way holds at least one point, because kActions demands one stop and wayThrough adds a point
    // or more for each. The way.end() - 1 below depends on that.
    const std::vector<Vec3> way = wayThrough(roads, start, stops);
    if (roads != nullptr) {
        // The last point is left out because the pilot already has the last stop as its target.
        // For a single stop 50 units away the way is one point and the route is empty.
        pilot->setRoute(std::vector<Vec3>(way.begin(), way.end() - 1));
    } else {
        for (std::size_t i = 0; i + 1 < stops.size(); ++i) pilot->addWaypoint(stops[i]);
    }
    // Measured on the full way, last point included, for the straight ways as well as those along
    // roads.
    turnedDegrees_ += turning(vc->transform().forward(), start, way);
    return true;
}

// Each leg is planned from the previous stop's own position, even when the way passes that stop at
// a road point. With stops 200 and then 30 units apart, the first leg asks for a road route and
// the second is one straight point.
std::vector<Vec3> InputActions::wayThrough(const RoadNetwork* roads, Vec3 start,
                                           const std::vector<SceneObject*>& stops) {
    // Along the roads, except for the last few metres to a stop off the road.
    Vec3 from = start;
    std::vector<Vec3> way;
    for (SceneObject* stop : stops) {
        const Vec3 to = stop->transform().position();
        std::vector<Vec3> leg;
        if (roads != nullptr && glm::length(to - from) > kStraightForLast) leg = roads->laneRoute(from, to);
        // Covers a near stop, a scene without roads and a road search that returned nothing: the
        // leg is then the stop itself.
        if (leg.empty()) leg.push_back(to);
        // A stop passed on the way is reached at the road point beside it.
        if (stop != stops.back() && leg.size() > 1) leg.pop_back();
        way.insert(way.end(), leg.begin(), leg.end());
        from = to;
    }
    return way;
}

const RoadNetwork* InputActions::findRoadNetwork() {
    const RoadNetwork* found = nullptr;
    // The walk goes on while found is null and ends at the first network, so a later object cannot
    // overwrite it.
    engine_.scenes().forEachActive([&](SceneObject& o) {
        found = o.find<RoadNetwork>();
        return found == nullptr;
    });
    return found;
}

double InputActions::turning(Vec3 facing, Vec3 from, const std::vector<Vec3>& way) {
    double total = 0.0;
    // Height is dropped here and in each leg, so climbing or diving does not count as turning.
    Vec3 heading(facing.x, 0.0F, facing.z);
    Vec3 at = from;
    for (const Vec3& p : way) {
        const Vec3 leg(p.x - at.x, 0.0F, p.z - at.z);
        // A step shorter than 1 is skipped without moving at, so several tiny steps add up until
        // they make a leg long enough to have a clear direction.
        if (glm::length(leg) < 1.0F) continue;
        // A start facing straight up or down has no horizontal heading; the first leg then sets
        // the heading and adds nothing.
        if (glm::length(heading) > 1e-4F) {
            // atan2 of the cross product's y and the dot product gives the signed angle. Facing
            // (0,0,1) with a leg of (10,0,0) gives atan2(10, 0), which is 90 degrees. The absolute
            // value is summed, so a left turn does not cancel a right one.
            const float turn = std::atan2(glm::cross(heading, leg).y, glm::dot(heading, leg));
            total += std::abs(static_cast<double>(glm::degrees(turn)));
        }
        heading = leg;
        at = p;
    }
    return total;
}

// A small body that rests inside a trigger volume until probe-end.
bool InputActions::probe(const InputWords& w, std::string& error) {
    SceneObject* target = object(w[2], error);
    if (target == nullptr) return false;
    SceneObject& probe = engine_.scenes().createObject("ScenarioProbe");
    // The tag comes from the first argument and the place from the second, so a script chooses
    // what the volume takes the probe for.
    probe.setTag(w[1]);
    probe.transform().setPosition(target->transform().position());
    auto& collider = probe.addComponent<Collider>();
    collider.setShape(ShapeKind::Sphere);
    collider.setRadius(0.25F);
    auto& body = probe.addComponent<RigidBody>();
    // Kinematic and without gravity, the body stays where it was put instead of falling out of the
    // volume.
    body.kinematic = true;
    body.useGravity = false;
    probe_ = probe.handle();
    return true;
}

bool InputActions::probeEnd(const InputWords&, std::string&) {
    // The handle may no longer lead to an object, so it is checked first; without a probe the
    // command still succeeds.
    if (SceneObject* p = probe_.get()) engine_.scenes().destroy(*p);
    probe_ = {};
    return true;
}

bool InputActions::set(const InputWords& w, std::string& error) {
    Target t = resolve(w[1]);
    if (!t.error.empty()) {
        error = t.error;
        return false;
    }
    if (t.secretData) {
        // Of this data only the one member can be written, and the path must be exactly that
        // single step.
        if (t.field != std::vector<std::string>{"CurrentMission"}) {
            error = "only Qor_SecretData.CurrentMission";
            return false;
        }
        if (!parseInt(w[2], Qor_SecretData::Instance().CurrentMission)) {
            error = "CurrentMission takes an integer";
            return false;
        }
        return true;
    }
    // Object paths and addresses leave component null, so they are refused here, as is a type name
    // without a field.
    if (t.component == nullptr || t.field.empty()) {
        error = "set needs a field path";
        return false;
    }
    FieldAccess a = writeField(*t.component, t.field, w[2]);
    // A collider is told of the change through edited(), and only when the write succeeded.
    if (auto* collider = dynamic_cast<Collider*>(t.component); collider != nullptr && a.error.empty()) {
        collider->edited();
    }
    error = a.error;
    return a.error.empty();
}

bool InputActions::setInt(const InputWords& w, std::string& error) {
    int v = 0;
    if (!parseInt(w[2], v)) {
        error = "set-int KEY INTEGER";
        return false;
    }
    engine_.prefs().setInt(w[1], v);
    return true;
}

bool InputActions::setString(const InputWords& w, std::string&) {
    engine_.prefs().setString(w[1], w[2]);
    return true;
}

// A key or gamepad input the settings waited for (the window notes it).
bool InputActions::bind(const InputWords& w, std::string& error) {
    const auto control = controlFromWord(w[1]);
    const auto slots = enumNames(BindingSlot{});
    const auto slot = std::find(slots.begin(), slots.end(), w[2]);
    // The position of the word among the slot names becomes the BindingSlot value, so names and
    // enumerators must share one order. The checks run left to right: bind is reached only with a
    // known control and slot, and its own refusal gives the same message.
    if (!control || slot == slots.end() ||
        !engine_.controls().bindings().bind(*control, static_cast<BindingSlot>(slot - slots.begin()), w[3])) {
        error = "bind CONTROL key|key2|pad NAME, with a key or gamepad input that can be bound";
        return false;
    }
    return true;
}

bool InputActions::bindStop(const InputWords&, std::string&) {
    engine_.controls().bindings().stopListening();
    return true;
}

bool InputActions::load(const InputWords& w, std::string& error) {
    // The name is checked first, so an unknown scene is reported as an error instead of being
    // passed to loadScene.
    if (!engine_.tree().sceneExists(w[1])) {
        error = "there is no scene " + w[1];
        return false;
    }
    engine_.scenes().loadScene(w[1]);
    return true;
}

bool InputActions::ads(const InputWords& w, std::string& error) {
    // The text is applied to a copy that starts from the current settings. Text that fails halfway
    // therefore never reaches the network.
    AdNetworkSettings s = ads_.settings();
    if (!s.applyText(w[1], error)) return false;
    ads_.setSettings(s);
    return true;
}

}  // namespace wh
