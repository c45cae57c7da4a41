#include "engine/scenefile/FieldReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/MaterialLibrary.h"

namespace wh {

using nlohmann::json;

namespace {
std::string describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}
}  // namespace

bool readNumbers(const json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

FieldReader::FieldReader(Engine& engine, const json& node, std::string where, std::vector<std::string>& errors,
                         std::vector<PendingRef>& refs, std::vector<PendingEvent>& events)
    : engine_(engine), where_(std::move(where)), errors_(errors), refs_(refs), events_(events) {
    stack_.push_back({&node, "", {}});
}

const json* FieldReader::take(const char* name) {
    Frame& f = stack_.back();
    if (name[0] == '\0') return f.node;  // an array element: the frame's node itself
    if (f.node == nullptr || !f.node->is_object()) return nullptr;
    f.seen.emplace_back(name);
    auto it = f.node->find(name);
    return it == f.node->end() ? nullptr : &*it;
}

std::string FieldReader::fieldPath(const char* name) const {
    const Frame& f = stack_.back();
    if (name[0] == '\0') return f.path;
    return f.path.empty() ? std::string(name) : f.path + "." + name;
}

void FieldReader::fail(const std::string& fieldPath, const std::string& expected, const json& found) {
    errors_.push_back(where_ + "." + fieldPath + ": expected " + expected + ", found " + describe(found));
}

void FieldReader::checkUnknown(const Frame& frame, std::span<const std::string_view> alsoAllowed) {
    if (frame.node == nullptr || !frame.node->is_object()) return;
    auto among = [](std::span<const std::string_view> names, const std::string& key) {
        return std::find(names.begin(), names.end(), key) != names.end();
    };
    for (const auto& [key, value] : frame.node->items()) {
        if (!among(frame.seen, key) && !among(alsoAllowed, key)) {
            const std::string field = frame.path.empty() ? key : frame.path + "." + key;
            errors_.push_back(where_ + "." + field + ": unknown field (check the spelling against the type's fields)");
        }
    }
}

void FieldReader::finish(std::initializer_list<std::string_view> alsoAllowed) {
    checkUnknown(stack_.front(), alsoAllowed);
}

void FieldReader::visit(const char* name, bool& value) {
    if (const json* j = take(name)) {
        if (j->is_boolean())
            value = j->get<bool>();
        else
            fail(fieldPath(name), "true or false", *j);
    }
}

void FieldReader::visit(const char* name, int& value) {
    if (const json* j = take(name)) {
        if (j->is_number_integer() && j->get<long long>() >= INT_MIN && j->get<long long>() <= INT_MAX) {
            value = j->get<int>();
        } else {
            fail(fieldPath(name), "a 32-bit integer", *j);
        }
    }
}

void FieldReader::visit(const char* name, float& value) {
    if (const json* j = take(name)) {
        if (j->is_number())
            value = j->get<float>();
        else
            fail(fieldPath(name), "a number", *j);
    }
}

void FieldReader::visit(const char* name, std::string& value) {
    if (const json* j = take(name)) {
        if (j->is_string())
            value = j->get<std::string>();
        else
            fail(fieldPath(name), "a string", *j);
    }
}

void FieldReader::visit(const char* name, Vec2& value) {
    if (const json* j = take(name)) {
        float v[2];
        if (readNumbers(*j, v, 2))
            value = Vec2(v[0], v[1]);
        else
            fail(fieldPath(name), "[x, y]", *j);
    }
}

void FieldReader::visit(const char* name, Vec3& value) {
    if (const json* j = take(name)) {
        float v[3];
        if (readNumbers(*j, v, 3))
            value = Vec3(v[0], v[1], v[2]);
        else
            fail(fieldPath(name), "[x, y, z]", *j);
    }
}

void FieldReader::visit(const char* name, Color& value) {
    if (const json* j = take(name)) {
        float v[4] = {1.0F, 1.0F, 1.0F, 1.0F};
        if (readNumbers(*j, v, 4) || readNumbers(*j, v, 3)) {
            value = Color{v[0], v[1], v[2], v[3]};
        } else if (j->is_string() && (j->get<std::string>().size() == 7 || j->get<std::string>().size() == 9) &&
                   j->get<std::string>()[0] == '#') {
            const std::string s = j->get<std::string>();
            unsigned rgba[4] = {255, 255, 255, 255};
            bool ok = true;
            for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                ok = ok && std::sscanf(s.substr(1 + i * 2, 2).c_str(), "%2x", &rgba[i]) == 1;
            }
            if (ok)
                value = Color{static_cast<float>(rgba[0]) / 255.0F, static_cast<float>(rgba[1]) / 255.0F,
                              static_cast<float>(rgba[2]) / 255.0F, static_cast<float>(rgba[3]) / 255.0F};
            else
                fail(fieldPath(name), "a colour as [r, g, b, a] or \"#rrggbb\"", *j);
        } else {
            fail(fieldPath(name), "a colour as [r, g, b, a] or \"#rrggbb\"", *j);
        }
    }
}

void FieldReader::visit(const char* name, TemplateRef& value) {
    if (const json* j = take(name)) {
        if (j->is_null()) {
            value.name.clear();
        } else if (!j->is_string()) {
            fail(fieldPath(name), "a template name", *j);
        } else if (!std::filesystem::exists(engine_.contentDir() / "templates" / (j->get<std::string>() + ".json"))) {
            errors_.push_back(where_ + "." + fieldPath(name) + ": no template named \"" + j->get<std::string>() +
                              "\" (expected content/templates/" + j->get<std::string>() + ".json)");
        } else {
            value.name = j->get<std::string>();
        }
    }
}

void FieldReader::visit(const char* name, AudioClip& value) {
    if (const json* j = take(name)) {
        if (j->is_null()) {
            value.name.clear();
        } else if (!j->is_string()) {
            fail(fieldPath(name), "a sound name", *j);
        } else if (!std::filesystem::exists(engine_.contentDir() / "sounds" / (j->get<std::string>() + ".ogg"))) {
            errors_.push_back(where_ + "." + fieldPath(name) + ": no sound named \"" + j->get<std::string>() +
                              "\" (expected content/sounds/" + j->get<std::string>() + ".ogg, made by art/sound)");
        } else {
            value.name = j->get<std::string>();
        }
    }
}

void FieldReader::visit(const char* name, MaterialRef& value) {
    if (const json* j = take(name)) {
        if (j->is_null()) {
            value.reset();
        } else if (!j->is_string()) {
            fail(fieldPath(name), "a material name", *j);
        } else if (auto m = engine_.materials().find(j->get<std::string>())) {
            value = m;
        } else {
            errors_.push_back(where_ + "." + fieldPath(name) + ": no material named \"" + j->get<std::string>() +
                              "\" in content/materials.json");
        }
    }
}

void FieldReader::visit(const char* name, Event& value) {
    if (const json* j = take(name)) {
        if (j->is_array())
            events_.push_back({&value, *j, where_ + "." + fieldPath(name)});
        else
            fail(fieldPath(name), "a list of bindings", *j);
    }
}

void FieldReader::visitEnum(const char* name, int& value, std::span<const char* const> names) {
    if (const json* j = take(name)) {
        std::string choices;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (j->is_string() && j->get<std::string>() == names[i]) {
                value = static_cast<int>(i);
                return;
            }
            choices += (i == 0 ? "" : ", ") + std::string(names[i]);
        }
        if (j->is_number_integer() && j->get<long long>() >= 0 &&
            j->get<long long>() < static_cast<long long>(names.size())) {
            value = j->get<int>();
            return;
        }
        errors_.push_back(where_ + "." + fieldPath(name) + ": expected one of " + choices + ", found " +
                          (j->is_string() ? "\"" + j->get<std::string>() + "\"" : describe(*j)));
    }
}

void FieldReader::visitRef(const char* name, RefSlot& slot) {
    if (const json* j = take(name)) {
        if (j->is_null()) {
            slot.assign(nullptr);
        } else if (j->is_string() && !j->get<std::string>().empty() && j->get<std::string>()[0] == '/') {
            refs_.push_back({slot, j->get<std::string>(), where_ + "." + fieldPath(name)});
        } else {
            fail(fieldPath(name),
                 std::string("a path such as \"/Canvas/Panel\" to an object") +
                     (std::string(slot.targetType) == "SceneObject" ? "" : " with a " + std::string(slot.targetType)),
                 *j);
        }
    }
}

void FieldReader::beginRecord(const char* name) {
    const json* j = take(name);
    std::string p = fieldPath(name);
    if (j != nullptr && !j->is_object()) {
        fail(p, "an object of fields", *j);
        j = nullptr;
    }
    stack_.push_back({j, std::move(p), {}});
}

void FieldReader::endRecord() {
    checkUnknown(stack_.back(), {});
    stack_.pop_back();
}

std::size_t FieldReader::beginArray(const char* name, std::size_t size) {
    const json* j = take(name);
    std::string p = fieldPath(name);
    if (j != nullptr && !j->is_array()) {
        fail(p, "a list", *j);
        j = nullptr;
    }
    stack_.push_back({j, std::move(p), {}});
    return j == nullptr ? size : j->size();
}

void FieldReader::beginElement(std::size_t index) {
    const Frame& array = stack_.back();
    const json* element = array.node == nullptr ? nullptr : &(*array.node)[index];
    stack_.push_back({element, array.path + "[" + std::to_string(index) + "]", {}});
}

void FieldReader::endElement() { stack_.pop_back(); }

void FieldReader::endArray() { stack_.pop_back(); }

}  // namespace wh
