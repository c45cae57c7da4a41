/*
 * Keeps three tables of input names indexed by Control, two for the keyboard and one for the
 * gamepad, and moves them to and from one line of text per device. load parses each text into
 * copies of the defaults and takes them over only if the whole text is good. bind and
 * resetToDefaults change the tables and write them back through format, whose output parse must
 * accept. Until load has supplied a store, changes stay in memory.
 */
#include "engine/vehicle/ControlBindings.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace wh {

namespace {

// Punctuation is left out: its names would clash with the stored separators.
constexpr const char* kKeyNames[] = {
    "A",          "B",        "C",         "D",           "E",        "F",          "G",           "H",
    "I",          "J",        "K",         "L",           "M",        "N",          "O",           "P",
    "Q",          "R",        "S",         "T",           "U",        "V",          "W",           "X",
    "Y",          "Z",        "1",         "2",           "3",        "4",          "5",           "6",
    "7",          "8",        "9",         "0",           "Up",       "Down",       "Left",        "Right",
    "Space",      "Return",   "Tab",       "Backspace",   "Escape",   "Left Shift", "Right Shift", "Left Ctrl",
    "Right Ctrl", "Left Alt", "Right Alt", "PageUp",      "PageDown", "Home",       "End",         "Insert",
    "Delete",     "Keypad 0", "Keypad 1",  "Keypad 2",    "Keypad 3", "Keypad 4",   "Keypad 5",    "Keypad 6",
    "Keypad 7",   "Keypad 8", "Keypad 9",  "Keypad Enter"};

// The stored text holds these names letter for letter, so renaming one makes parse refuse a text
// that uses it, and the whole device falls back.
constexpr const char* kPadNames[] = {"A",
                                     "B",
                                     "X",
                                     "Y",
                                     "Back",
                                     "Start",
                                     "Left Shoulder",
                                     "Right Shoulder",
                                     "Left Stick Press",
                                     "Right Stick Press",
                                     "DPad Up",
                                     "DPad Down",
                                     "DPad Left",
                                     "DPad Right",
                                     "Left Trigger",
                                     "Right Trigger",
                                     "Left Stick Left",
                                     "Left Stick Right",
                                     "Left Stick Up",
                                     "Left Stick Down",
                                     "Right Stick Left",
                                     "Right Stick Right",
                                     "Right Stick Up",
                                     "Right Stick Down"};

bool known(std::span<const char* const> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The position in enumNames serves as the Control's value, so the names must stand in enum order,
// counted from 0.
std::optional<Control> controlNamed(std::string_view word) {
    const auto names = enumNames(Control{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (word == names[i]) return static_cast<Control>(i);
    }
    return std::nullopt;
}

// Empty parts are kept: "Up|" gives "Up" and "", which is how an unbound second key is read. A
// trailing separator therefore adds an empty part too. The parts are views into text, which must
// outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Reads "control=first|second;..." (one name each for the pad) into slots,
// each control at most once, every name known and used once. Empty when it
// does; else why not.
std::string parse(std::string_view text, std::span<const char* const> names,
                  std::span<std::array<std::string, kControlCount>*> slots) {
    std::array<bool, kControlCount> seen{};
    // Shared by all slots and controls, so a key given as the first of one control and the second
    // of another is refused as well.
    std::vector<std::string_view> used;
    for (std::string_view entry : split(text, ';')) {
        const std::size_t eq = entry.find('=');
        const auto control = controlNamed(entry.substr(0, eq));
        // Without "=" the whole entry is looked up and could still match a control, so eq is
        // tested as well; below, eq + 1 would wrap to 0.
        if (eq == std::string_view::npos || !control) return "\"" + std::string(entry) + "\" names no control";
        const auto i = static_cast<std::size_t>(*control);
        if (seen[i]) return std::string(enumNames(*control)[i]) + " is given twice";
        seen[i] = true;
        const auto values = split(entry.substr(eq + 1), '|');
        // The separators must be there even for unbound slots: with two key slots "gas=Up" is
        // refused, "gas=Up|" is accepted.
        if (values.size() != slots.size()) return std::string(entry) + " has the wrong number of inputs";
        for (std::size_t s = 0; s < slots.size(); ++s) {
            const std::string_view v = values[s];
            // Nothing bound is a valid choice, and it skips the checks below so that many slots
            // can be empty at once.
            if (v.empty()) {
                (*slots[s])[i].clear();
                continue;
            }
            if (!known(names, v)) return "\"" + std::string(v) + "\" is not an input that can be bound";
            if (std::find(used.begin(), used.end(), v) != used.end()) return std::string(v) + " is bound twice";
            used.push_back(v);
            (*slots[s])[i] = std::string(v);
        }
    }
    // A control left out keeps what slots held: a save from before it existed.
    return {};
}

// Writes every control, bound or not, with an empty name for an unbound slot, so that parse finds
// the number of inputs it expects.
std::string format(std::span<const std::array<std::string, kControlCount>* const> slots) {
    std::string text;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        if (i > 0) text += ';';
        text += enumNames(Control{})[i];
        text += '=';
        for (std::size_t s = 0; s < slots.size(); ++s) {
            if (s > 0) text += '|';
            text += (*slots[s])[i];
        }
    }
    return text;
}

}  // namespace

std::span<const char* const> ControlBindings::keyNames() { return kKeyNames; }
std::span<const char* const> ControlBindings::padNames() { return kPadNames; }

// In the order of Control: gas, brake, left, right, handbrake, horn, enter,
// water, up, down, run, pause, objective.
const ControlBindings::Names& ControlBindings::defaultKeys(int which) {
    // Across both key sets a name may appear only once and must be in kKeyNames; otherwise the
    // text that resetToDefaults stores would be refused at the next load.
    static const Names kFirst = {"Up", "Down", "Left", "Right",      "Space",  "H",  "E",
                                 "F",  "Q",    "Z",    "Left Shift", "Escape", "Tab"};
    static const Names kSecond = {"W", "S", "A", "D", "", "", "", "", "PageUp", "PageDown", "Right Shift", "", ""};
    return which == 0 ? kFirst : kSecond;
}

const ControlBindings::Names& ControlBindings::defaultPad() {
    static const Names kPad = {"Right Trigger",
                               "Left Trigger",
                               "Left Stick Left",
                               "Left Stick Right",
                               "A",
                               "B",
                               "Y",
                               "X",
                               "Left Stick Up",
                               "Left Stick Down",
                               "Left Shoulder",
                               "Start",
                               ""};
    return kPad;
}

void ControlBindings::load(KeyValueStore& store) {
    // Kept for later writes by bind and resetToDefaults, so the store must outlive this object or
    // its last such call.
    store_ = &store;
    if (store.hasKey(kKeyBindingsKey)) {
        // parse may have filled some slots before it meets a bad entry, so it works on copies.
        // Starting from the defaults also gives controls missing from the text their usual keys.
        Names first = defaultKeys(0);
        Names second = defaultKeys(1);
        std::array<Names*, 2> slots{&first, &second};
        const std::string text = store.getString(kKeyBindingsKey);
        if (const std::string why = parse(text, kKeyNames, slots); why.empty()) {
            keys_ = first;
            secondKeys_ = second;
        } else {
            logError(std::string("controls: the stored ") + kKeyBindingsKey + " cannot be used (" + why +
                     "); the keyboard plays with its first keys until you bind one");
        }
    }
    // Judged apart from the keyboard: a bad text for one device leaves the other's bindings in
    // use.
    if (store.hasKey(kPadBindingsKey)) {
        Names pad = defaultPad();
        std::array<Names*, 1> slots{&pad};
        const std::string text = store.getString(kPadBindingsKey);
        if (const std::string why = parse(text, kPadNames, slots); why.empty()) {
            pad_ = pad;
        } else {
            logError(std::string("controls: the stored ") + kPadBindingsKey + " cannot be used (" + why +
                     "); the gamepad plays with its first inputs until you bind one");
        }
    }
}

std::string ControlBindings::bound(Control control, BindingSlot slot) const { return slots(slot)[index(control)]; }

const ControlBindings::Names& ControlBindings::slots(BindingSlot slot) const {
    if (slot == BindingSlot::Key) return keys_;
    return slot == BindingSlot::SecondKey ? secondKeys_ : pad_;
}

std::string& ControlBindings::slotText(Control control, BindingSlot slot) {
    // Casting const away is allowed here because slots returns members of this object, which is
    // not const in this method.
    return const_cast<Names&>(std::as_const(*this).slots(slot))[index(control)];
}

void ControlBindings::listen(Control control, BindingSlot slot) { listening_ = Listening{control, slot}; }

void ControlBindings::resetToDefaults() {
    keys_ = defaultKeys(0);
    secondKeys_ = defaultKeys(1);
    pad_ = defaultPad();
    listening_.reset();
    if (store_ != nullptr) {
        store_->transaction([&] {
            store_->setString(kKeyBindingsKey, format(std::array<const Names*, 2>{&keys_, &secondKeys_}));
            store_->setString(kPadBindingsKey, format(std::array<const Names*, 1>{&pad_}));
        });
    }
}

// The name is checked before anything changes, so a refusal also leaves listening on. An empty
// name is in neither list, so bind cannot clear a slot directly.
bool ControlBindings::bind(Control control, BindingSlot slot, std::string_view name) {
    const bool pad = slot == BindingSlot::Pad;
    if (!known(pad ? padNames() : keyNames(), name)) return false;
    // Still holds the old input during the loop, which hands it over; it must be overwritten only
    // afterwards. From the defaults, binding "W" as the first key for brake moves "Down" to the
    // second key for gas. If this slot was empty, the former holder ends up empty.
    std::string& target = slotText(control, slot);
    // The slot that has it now, of any control, takes this slot's old input.
    for (std::size_t i = 0; i < kControlCount; ++i) {
        for (BindingSlot other : {BindingSlot::Key, BindingSlot::SecondKey, BindingSlot::Pad}) {
            // Names are unique per device only: "A" is both a key and a gamepad button, and
            // binding the button must not take the key from steering left.
            if ((other == BindingSlot::Pad) != pad) continue;
            std::string& holder = slotText(static_cast<Control>(i), other);
            if (&holder != &target && holder == name) holder = target;
        }
    }
    target = std::string(name);
    listening_.reset();
    // Only the device that changed is written, so a text of the other device that load refused
    // stays in the store.
    if (store_ == nullptr) return true;
    if (pad) {
        store_->setString(kPadBindingsKey, format(std::array<const Names*, 1>{&pad_}));
    } else {
        store_->setString(kKeyBindingsKey, format(std::array<const Names*, 2>{&keys_, &secondKeys_}));
    }
    return true;
}

std::optional<Control> ControlBindings::controlOfKey(std::string_view name) const {
    // Unbound slots hold an empty string, so an empty name would otherwise match the first control
    // that lacks a key.
    if (name.empty()) return std::nullopt;
    for (std::size_t i = 0; i < kControlCount; ++i) {
        if (keys_[i] == name || secondKeys_[i] == name) return static_cast<Control>(i);
    }
    return std::nullopt;
}

}  // namespace wh
