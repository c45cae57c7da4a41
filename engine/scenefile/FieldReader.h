#pragma once
// Reads a component's or record's fields from its JSON object, strictly:
// unknown keys and values of the wrong type are errors that name the file,
// the object path and the field. References and event bindings are only
// noted here; the builder resolves them once the whole file is built.
//
// One reader serves a whole build, component after component, so that its
// scratch space is allocated once; the texts of messages are made only when
// there is something to say.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenefile/ParsedFile.h"
#include "platform/fields.h"

namespace wh {

class MaterialLibrary;
struct TypeInfo;

struct PendingRef {
    RefSlot slot;
    std::string_view path;  // into the parsed file, which outlives the build
    std::string where;      // for messages: "file: /Obj: Type.field"
};

struct PendingEvent {
    Event* event;
    JsonElement bindings;
    std::string where;
};

class FieldReader final : public FieldVisitor {
public:
    // File fields are looked up under contentDir; materials are found by name.
    FieldReader(const std::filesystem::path& contentDir, const MaterialLibrary& materials)
        : contentDir_(contentDir), materials_(materials) {}

    // Reads the fields of one component from node, an object that also holds
    // its "type". where names the object in messages ("file: /Obj"); the
    // errors, references and bindings found go to the lists given.
    void read(Component& component, const TypeInfo& type, JsonElement node, const std::string& where,
              std::vector<std::string>& errors, std::vector<PendingRef>& refs, std::vector<PendingEvent>& events);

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
        std::optional<JsonElement> node;        // absent: every field keeps its default
        const char* name;                       // the record's or array's field name; nullptr for an element
        std::size_t index;                      // an element's index
        std::size_t seenFrom;                   // where this frame's marks start in seen_
        simdjson::dom::array::iterator next{};  // an array's next element, as they come in order
        std::size_t nextIndex = 0;
    };
    // A file name checked once a build: a template or a sound.
    struct KnownFile {
        std::string path;
        bool exists;
    };

    void push(std::optional<JsonElement> node, const char* name, std::size_t index);
    void pop();
    // The value for name in the current frame, or nothing when absent.
    std::optional<JsonElement> take(const char* name);
    // The path of name in the current frame, for messages only.
    std::string fieldPath(const char* name) const;
    void error(const char* name, std::string_view text);
    void fail(const char* name, std::string_view expected, JsonElement found);
    void checkUnknown(const Frame& frame, std::string_view alsoAllowed);
    bool fileExists(std::string path);

    const std::filesystem::path& contentDir_;
    const MaterialLibrary& materials_;
    std::vector<std::string>* errors_ = nullptr;
    std::vector<PendingRef>* refs_ = nullptr;
    std::vector<PendingEvent>* events_ = nullptr;
    std::string where_;  // "file: /Obj: Type"
    std::vector<Frame> stack_;
    std::vector<std::uint8_t> seen_;  // per key of each open object: taken by a field
    std::vector<KnownFile> files_;
};

// Reads a vector of numbers of length n; false when the value does not fit.
bool readNumbers(JsonElement j, float* out, std::size_t n);
// A number as a float; j must be a number.
float numberValue(JsonElement j);
// "a string", "an integer", ... for messages.
const char* describe(JsonElement j);

}  // namespace wh
