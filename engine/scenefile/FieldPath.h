#pragma once
// Finds one registered field by its path from a component, such as
// "Game_Elements.Timer_txt" or "Players[2].PlayerObject", to read it as text,
// set it from text, or follow it when it is a reference.

#include <optional>
#include <string>
#include <vector>

namespace wh {

class Component;
class SceneObject;

struct FieldAccess {
    bool found = false;
    std::string text;               // the value as text (read)
    SceneObject* object = nullptr;  // the target when the field is a reference
    std::string error;              // why a write failed
};

// Splits "A.B[2].C" into {"A", "B", "[2]", "C"}.
std::vector<std::string> splitFieldPath(const std::string& path);

FieldAccess readField(Component& component, const std::vector<std::string>& path);
// Sets the field from text (numbers, true/false, names of enumerations,
// object paths for references). found is false when no field has that path.
FieldAccess writeField(Component& component, const std::vector<std::string>& path, const std::string& text);

}  // namespace wh
