/*
 * Fills a component's fields from JSON as its type walks them, collecting errors instead of
 * stopping at the first. A stack of frames follows the nesting: each record, array and element
 * pushes the JSON it is read from, and a field takes its value from the top frame. Taking a key
 * marks it in seen_, so when an object closes the keys left unmarked can be reported. A frame
 * without JSON lets the walk go on while its fields keep their values. Paths to objects and event
 * bindings go to the caller's lists.
 */
#include "engine/scenefile/FieldReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/scenefile/MaterialLibrary.h"
#include "platform/registry.h"

namespace wh {

using simdjson::dom::element_type;

const char* describe(JsonElement j) {
    switch (j.type()) {
        case element_type::NULL_VALUE:
            return "null";
        case element_type::BOOL:
            return "a boolean";
        case element_type::INT64:
        case element_type::UINT64:
            return "an integer";
        case element_type::DOUBLE:
            return "a number";
        case element_type::STRING:
            return "a string";
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
    }
    return "something else";
}

// The unchecked getters rely on the caller having tested for a number. Integers beyond 24 bits may
// round: 16777217 becomes 16777216.
float numberValue(JsonElement j) {
    switch (j.type()) {
        case element_type::INT64:
            return static_cast<float>(j.get_int64().value_unsafe());
        case element_type::UINT64:
            return static_cast<float>(j.get_uint64().value_unsafe());
        default:
            return static_cast<float>(j.get_double().value_unsafe());
    }
}

// The length is checked before anything is written, but a wrong element stops midway: [1, "x"] has
// already set out[0], so callers use out only on true.
bool readNumbers(JsonElement j, float* out, std::size_t n) {
    if (!j.is_array()) return false;
    const simdjson::dom::array a = arrayOf(j);
    if (a.size() != n) return false;
    std::size_t i = 0;
    for (JsonElement v : a) {
        if (!v.is_number()) return false;
        out[i++] = numberValue(v);
    }
    return true;
}

namespace {
// A 32-bit integer, as long as the value is one.
std::optional<long long> integerValue(JsonElement j) {
    if (j.type() == element_type::INT64) return j.get_int64().value_unsafe();
    if (j.type() == element_type::UINT64) {
        const std::uint64_t u = j.get_uint64().value_unsafe();
        return u <= static_cast<std::uint64_t>(LLONG_MAX) ? std::optional<long long>(static_cast<long long>(u))
                                                          : std::nullopt;
    }
    // A number written as 2.0 has type DOUBLE and so gives nothing, even though its value is
    // whole.
    return std::nullopt;
}
}  // namespace

void FieldReader::read(Component& component, const TypeInfo& type, JsonElement node, const std::string& where,
                       std::vector<std::string>& errors, std::vector<PendingRef>& refs,
                       std::vector<PendingEvent>& events) {
    errors_ = &errors;
    refs_ = &refs;
    events_ = &events;
    where_.assign(where).append(": ").append(type.name);
    push(node, nullptr, 0);
    type.visitFields(component, *this);
    // Must run before pop, which throws away the marks it looks at. "type" is allowed because the
    // object holds it beside the fields.
    checkUnknown(stack_.back(), "type");
    pop();
}

// Each open object owns a run of marks in seen_, one per key, starting at seenFrom. With an outer
// object of 3 keys at 0 to 2, a record of 2 keys gets 3 and 4, and pop cuts them off again. Frames
// must therefore close in the reverse order of opening.
void FieldReader::push(std::optional<JsonElement> node, const char* name, std::size_t index) {
    const std::size_t from = seen_.size();
    if (node && node->is_object()) seen_.resize(from + objectOf(*node).size(), 0);
    Frame f{node, name, index, from};
    if (node && node->is_array()) f.next = arrayOf(*node).begin();
    stack_.push_back(f);
}

void FieldReader::pop() {
    seen_.resize(stack_.back().seenFrom);
    stack_.pop_back();
}

std::optional<JsonElement> FieldReader::take(const char* name) {
    Frame& f = stack_.back();
    if (name[0] == '\0') return f.node;  // an array element: the frame's node itself
    if (!f.node || !f.node->is_object()) return std::nullopt;
    std::size_t i = f.seenFrom;
    for (const auto field : objectOf(*f.node)) {
        if (keyIs(field.key, name)) {
            // Only the first of two equal keys is taken and marked; the second stays 0, which is
            // how checkUnknown comes to report it.
            seen_[i] = 1;
            return field.value;
        }
        ++i;
    }
    return std::nullopt;
}

// For the third element of a list of records the stack holds Players, an element with index 2 and
// a record named "", so PlayerObject comes out as "Players[2].PlayerObject".
std::string FieldReader::fieldPath(const char* name) const {
    std::string path;
    auto add = [&path](const char* part) {
        if (!path.empty()) path += '.';
        path += part;
    };
    for (std::size_t i = 1; i < stack_.size(); ++i) {
        const char* part = stack_[i].name;
        if (part == nullptr)
            path += "[" + std::to_string(stack_[i].index) + "]";
        else if (part[0] != '\0')  // a record that is an array element adds nothing
            add(part);
    }
    if (name != nullptr && name[0] != '\0') add(name);
    return path;
}

void FieldReader::error(const char* name, std::string_view text) {
    errors_->push_back(where_ + "." + fieldPath(name) + ": " + std::string(text));
}

void FieldReader::fail(const char* name, std::string_view expected, JsonElement found) {
    error(name, "expected " + std::string(expected) + ", found " + describe(found));
}

void FieldReader::checkUnknown(const Frame& frame, std::string_view alsoAllowed) {
    if (!frame.node || !frame.node->is_object()) return;
    const simdjson::dom::object node = objectOf(*frame.node);
    std::size_t i = frame.seenFrom;
    for (auto field = node.begin(); field != node.end(); ++field, ++i) {
        if (seen_[i] != 0 || field.key() == alsoAllowed) continue;
        const std::string key(field.key());
        std::string path = fieldPath(nullptr);
        path = path.empty() ? key : path + "." + key;
        // An unmarked key is a repeat if an equal one stands before it: in {"speed": 1, "speed":
        // 2} the second is called given twice, while a lone "sped" is unknown.
        bool twice = false;
        for (auto earlier = node.begin(); earlier != field && !twice; ++earlier) twice = earlier.key() == field.key();
        errors_->push_back(
            where_ + "." + path +
            (twice ? ": given twice (keep one)" : ": unknown field (check the spelling against the type's fields)"));
    }
}

// Answers are remembered for the reader's lifetime, so a file that appears or goes in between is
// not noticed.
bool FieldReader::fileExists(std::string path) {
    for (const KnownFile& f : files_) {
        if (f.path == path) return f.exists;
    }
    std::error_code ec;  // a name too long for the system names no file
    const bool exists = std::filesystem::exists(contentDir_ / path, ec);
    files_.push_back({std::move(path), exists});
    return exists;
}

// The pattern of the visits below: an absent key leaves the value alone without a message, and a
// value of the wrong type leaves it alone with one.
void FieldReader::visit(const char* name, bool& value) {
    if (const auto j = take(name)) {
        if (j->is_bool())
            value = j->get_bool().value_unsafe();
        else
            fail(name, "true or false", *j);
    }
}

void FieldReader::visit(const char* name, int& value) {
    if (const auto j = take(name)) {
        const auto v = integerValue(*j);
        if (v && *v >= INT_MIN && *v <= INT_MAX)
            value = static_cast<int>(*v);
        else
            fail(name, "a 32-bit integer", *j);
    }
}

void FieldReader::visit(const char* name, float& value) {
    if (const auto j = take(name)) {
        if (j->is_number())
            value = numberValue(*j);
        else
            fail(name, "a number", *j);
    }
}

void FieldReader::visit(const char* name, std::string& value) {
    if (const auto j = take(name)) {
        if (j->is_string())
            value = textOf(*j);
        else
            fail(name, "a string", *j);
    }
}

void FieldReader::visit(const char* name, Vec2& value) {
    if (const auto j = take(name)) {
        float v[2];
        if (readNumbers(*j, v, 2))
            value = Vec2(v[0], v[1]);
        else
            fail(name, "[x, y]", *j);
    }
}

void FieldReader::visit(const char* name, Vec3& value) {
    if (const auto j = take(name)) {
        float v[3];
        if (readNumbers(*j, v, 3))
            value = Vec3(v[0], v[1], v[2]);
        else
            fail(name, "[x, y, z]", *j);
    }
}

void FieldReader::visit(const char* name, Color& value) {
    if (const auto j = take(name)) {
        float v[4] = {1.0F, 1.0F, 1.0F, 1.0F};
        // With three numbers the first call fails on length before writing, so v[3] keeps its 1
        // and the colour is opaque.
        if (readNumbers(*j, v, 4) || readNumbers(*j, v, 3)) {
            value = Color{v[0], v[1], v[2], v[3]};
            return;
        }
        const std::string_view s = j->is_string() ? textOf(*j) : std::string_view();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned rgba[4] = {255, 255, 255, 255};
            bool ok = true;
            // Each turn reads the two digits at 1 + 2i: "#ff8000" gives 255, 128 and 0 in three
            // turns, alpha stays 255, and the colour is about (1, 0.502, 0, 1). Nine characters
            // give a fourth turn for alpha.
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                const std::string pair(s.substr(1 + i * 2, 2));
                ok = ok && std::sscanf(pair.c_str(), "%2x", &rgba[i]) == 1;
            }
            if (ok) {
                value = Color{static_cast<float>(rgba[0]) / 255.0F, static_cast<float>(rgba[1]) / 255.0F,
                              static_cast<float>(rgba[2]) / 255.0F, static_cast<float>(rgba[3]) / 255.0F};
                return;
            }
        }
        fail(name, "a colour as [r, g, b, a] or \"#rrggbb\"", *j);
    }
}

void FieldReader::visit(const char* name, TemplateRef& value) {
    if (const auto j = take(name)) {
        if (j->is_null()) {
            value.name.clear();
        } else if (!j->is_string()) {
            fail(name, "a template name", *j);
        } else if (const std::string t(textOf(*j)); !fileExists("templates/" + t + ".json")) {
            error(name, "no template named \"" + t + "\" (expected content/templates/" + t + ".json)");
        } else {
            value.name = t;
        }
    }
}

void FieldReader::visit(const char* name, AudioClip& value) {
    if (const auto j = take(name)) {
        if (j->is_null()) {
            value.name.clear();
        } else if (!j->is_string()) {
            fail(name, "a sound name", *j);
        } else if (const std::string s(textOf(*j)); !fileExists("sounds/" + s + ".ogg")) {
            error(name, "no sound named \"" + s + "\" (expected content/sounds/" + s + ".ogg, made by art/sound)");
        } else {
            value.name = s;
        }
    }
}

void FieldReader::visit(const char* name, MaterialRef& value) {
    if (const auto j = take(name)) {
        if (j->is_null()) {
            value.reset();
        } else if (!j->is_string()) {
            fail(name, "a material name", *j);
        } else if (auto m = materials_.find(textOf(*j))) {
            value = m;
        } else {
            error(name, "no material named \"" + std::string(textOf(*j)) + "\" in content/materials.json");
        }
    }
}

void FieldReader::visit(const char* name, Event& value) {
    // The address of the field is noted, so the component, and any array holding the event, must
    // stay in place until the list is used up.
    if (const auto j = take(name)) {
        if (j->is_array())
            events_->push_back({&value, *j, where_ + "." + fieldPath(name)});
        else
            fail(name, "a list of bindings", *j);
    }
}

void FieldReader::visitEnum(const char* name, int& value, std::span<const char* const> names) {
    if (const auto j = take(name)) {
        if (j->is_string()) {
            const std::string_view s = textOf(*j);
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (s == names[i]) {
                    value = static_cast<int>(i);
                    return;
                }
            }
        }
        // A string that matched no name falls through to here and has no integer value, so it ends
        // in the error. An integer must be a valid index: with 3 names, 0 to 2 pass.
        if (const auto v = integerValue(*j); v && *v >= 0 && *v < static_cast<long long>(names.size())) {
            value = static_cast<int>(*v);
            return;
        }
        std::string choices;
        for (std::size_t i = 0; i < names.size(); ++i) choices += (i == 0 ? "" : ", ") + std::string(names[i]);
        error(name, "expected one of " + choices + ", found " +
                        (j->is_string() ? "\"" + std::string(textOf(*j)) + "\"" : std::string(describe(*j))));
    }
}

void FieldReader::visitRef(const char* name, RefSlot& slot) {
    if (const auto j = take(name)) {
        if (j->is_null()) {
            slot.assign(nullptr);
        } else if (j->is_string() && !textOf(*j).empty() && textOf(*j)[0] == '/') {
            refs_->push_back({slot, textOf(*j), where_ + "." + fieldPath(name)});
        } else {
            fail(
                name,
                std::string("a path such as \"/Canvas/Panel\" to an object") +
                    (std::strcmp(slot.targetType, "SceneObject") == 0 ? "" : " with a " + std::string(slot.targetType)),
                *j);
        }
    }
}

void FieldReader::beginRecord(const char* name) {
    auto j = take(name);
    if (j && !j->is_object()) {
        fail(name, "an object of fields", *j);
        // Dropping the value pushes an empty frame: one message for the record, none for the
        // fields inside, and endRecord still has a frame to pop.
        j.reset();
    }
    push(j, name, 0);
}

void FieldReader::endRecord() {
    checkUnknown(stack_.back(), {});
    pop();
}

std::size_t FieldReader::beginArray(const char* name, std::size_t size) {
    auto j = take(name);
    if (j && !j->is_array()) {
        fail(name, "a list", *j);
        j.reset();
    }
    push(j, name, 0);
    // A list in the file decides the length asked for, so [] gives 0; without one the array keeps
    // the size it came with.
    return j ? arrayOf(*j).size() : size;
}

void FieldReader::beginElement(std::size_t index) {
    // This reference is good only until push, which may move the stack's storage; the element is
    // therefore copied out first.
    Frame& array = stack_.back();
    std::optional<JsonElement> element;
    if (array.node) {
        // Elements come in order; the index is checked all the same.
        if (index != array.nextIndex) {
            // The iterator only moves forward, so an index out of turn starts again at the front
            // and steps up to it.
            array.next = arrayOf(*array.node).begin();
            for (array.nextIndex = 0; array.nextIndex < index; ++array.nextIndex) ++array.next;
        }
        // index must lie below the length beginArray returned, as the end is not tested here.
        element = *array.next;
        ++array.next;
        ++array.nextIndex;
    }
    push(element, nullptr, index);
}

// No check for unknown keys here: an element that is a record opens a second frame on the same
// object through beginRecord, and the marks are set there. This frame's own marks stay 0, so
// checking it would report each key.
void FieldReader::endElement() { pop(); }

void FieldReader::endArray() { pop(); }

}  // namespace wh
