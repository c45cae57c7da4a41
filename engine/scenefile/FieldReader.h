#pragma once
// Reads a component's or record's fields from its JSON object, strictly:
// unknown keys and values of the wrong type are errors that name the file,
// the object path and the field. References and event bindings are only
// noted here; the builder resolves them once the whole file is built.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fields.h"

namespace wh {

class Engine;

struct PendingRef {
    RefSlot slot;
    std::string path;
    std::string where;  // for messages: "file: /Obj: Type.field"
};

struct PendingEvent {
    Event* event;
    nlohmann::json bindings;
    std::string where;
};

class FieldReader final : public FieldVisitor {
public:
    FieldReader(Engine& engine, const nlohmann::json& node, std::string where, std::vector<std::string>& errors,
                std::vector<PendingRef>& refs, std::vector<PendingEvent>& events);

    // Reports the keys of the top-level object that no field took.
    void finish(std::initializer_list<std::string_view> alsoAllowed);

    void visit(const char* name, bool& value) override;
    void visit(const char* name, int& value) override;
    void visit(const char* name, float& value) override;
    void visit(const char* name, std::string& value) override;
    void visit(const char* name, Vec2& value) override;
    void visit(const char* name, Vec3& value) override;
    void visit(const char* name, Color& value) override;
    void visit(const char* name, TemplateRef& value) override;
    void visit(const char* name, AudioClip& value) override;
    void visit(const char* name, MaterialRef& value) override;
    void visit(const char* name, Event& value) override;
    void visitEnum(const char* name, int& value, std::span<const char* const> names) override;
    void visitRef(const char* name, RefSlot& slot) override;
    void beginRecord(const char* name) override;
    void endRecord() override;
    std::size_t beginArray(const char* name, std::size_t size) override;
    void beginElement(std::size_t index) override;
    void endElement() override;
    void endArray() override;

private:
    struct Frame {
        const nlohmann::json* node;          // nullptr: absent, every field keeps its default
        std::string path;                    // field path for messages
        std::vector<std::string_view> seen;  // the fields' own names, which outlive the reader
    };

    // The value for name in the current frame, or nullptr when absent.
    const nlohmann::json* take(const char* name);
    // The path of name in the current frame, for messages only.
    std::string fieldPath(const char* name) const;
    void fail(const std::string& fieldPath, const std::string& expected, const nlohmann::json& found);
    void checkUnknown(const Frame& frame, std::span<const std::string_view> alsoAllowed);

    Engine& engine_;
    std::string where_;
    std::vector<std::string>& errors_;
    std::vector<PendingRef>& refs_;
    std::vector<PendingEvent>& events_;
    std::vector<Frame> stack_;
};

// Reads a vector of numbers of length n; false when the value does not fit.
bool readNumbers(const nlohmann::json& j, float* out, std::size_t n);

}  // namespace wh
