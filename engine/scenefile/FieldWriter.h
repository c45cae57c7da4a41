/*
 * Collects the fields of one component in a JSON tree without changing them. writeFields() makes a
 * fresh writer, the type's visitFields() drives the visit, begin and end calls, and take() then
 * gives up the result.
 */
#pragma once
// Writes a component's or record's fields as JSON, in the same form the
// content files use (references as paths, enumerations by name).

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fields.h"

namespace wh {

class FieldWriter final : public FieldVisitor {
public:
    FieldWriter();
    // Moves the root out, so call it once, after the last field.
    nlohmann::json take();

    void visit(const char* name, bool& value) override { put(name, value); }
    void visit(const char* name, int& value) override { put(name, value); }
    void visit(const char* name, float& value) override { put(name, value); }
    void visit(const char* name, std::string& value) override { put(name, value); }
    // The braces make a JSON array of numbers, here [x, y].
    void visit(const char* name, Vec2& value) override { put(name, {value.x, value.y}); }
    void visit(const char* name, Vec3& value) override { put(name, {value.x, value.y, value.z}); }
    void visit(const char* name, Color& value) override { put(name, {value.r, value.g, value.b, value.a}); }
    void visit(const char* name, TemplateRef& value) override { put(name, value.name); }
    void visit(const char* name, AudioClip& value) override { put(name, value.name); }
    void visit(const char* name, MaterialRef& value) override;
    void visit(const char* name, Event& value) override;
    void visitEnum(const char* name, int& value, std::span<const char* const> names) override;
    void visitRef(const char* name, RefSlot& slot) override;
    void beginRecord(const char* name) override;
    void endRecord() override;
    std::size_t beginArray(const char* name, std::size_t size) override;
    // An element needs no container of its own, as put() appends its value to the open array.
    void beginElement(std::size_t) override {}
    void endElement() override {}
    void endArray() override;

private:
    void put(const char* name, nlohmann::json value);
    // The front is the root object, the back the open container.
    std::vector<nlohmann::json> stack_;
    // The field name of each open container except the root, so one entry fewer than stack_.
    std::vector<std::string> names_;
};

// Every field of a component as JSON.
nlohmann::json writeFields(Component& component);

}  // namespace wh
