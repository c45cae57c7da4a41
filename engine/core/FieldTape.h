#pragma once
// Copies a component's fields to another of its type through the same field
// visitor that loads them: one pass records every value of the original in
// visiting order, a second plays them into the copy. A new field is copied
// with no code of its own. References and event bindings are moved across by
// a map from the original's objects to the copy's, so that a copied tree
// points into itself as the original did.

#include <cstddef>
#include <functional>
#include <variant>
#include <vector>

#include "platform/fields.h"

namespace wh {

class FieldTape final : public FieldVisitor {
public:
    // The copy's object for one of the original's; the same object when it
    // lies outside the copied tree.
    using ObjectMap = std::function<SceneObject*(SceneObject*)>;

    // Every field of from into to, a component of the same type.
    static void copy(Component& from, Component& to, const ObjectMap& map);

    void visit(const char*, bool& value) override { pass(value); }
    void visit(const char*, int& value) override { pass(value); }
    void visit(const char*, float& value) override { pass(value); }
    void visit(const char*, std::string& value) override { pass(value); }
    void visit(const char*, Vec2& value) override { pass(value); }
    void visit(const char*, Vec3& value) override { pass(value); }
    void visit(const char*, Color& value) override { pass(value); }
    void visit(const char*, TemplateRef& value) override { pass(value); }
    void visit(const char*, AudioClip& value) override { pass(value); }
    void visit(const char*, MaterialRef& value) override { pass(value); }
    void visit(const char* name, Event& value) override;
    void visitEnum(const char*, int& value, std::span<const char* const>) override { pass(value); }
    void visitRef(const char* name, RefSlot& slot) override;
    void beginRecord(const char*) override {}
    void endRecord() override {}
    std::size_t beginArray(const char*, std::size_t size) override;
    void beginElement(std::size_t) override {}
    void endElement() override {}
    void endArray() override {}

private:
    using Value = std::variant<bool, int, float, std::size_t, std::string, Vec2, Vec3, Color, TemplateRef, AudioClip,
                               MaterialRef, const Event*, SceneObject*>;

    explicit FieldTape(const ObjectMap& map) : map_(map) {}

    // Recording: notes the value; playing: sets it from the next one noted.
    template <class T>
    void pass(T& value) {
        if (playing_)
            value = std::get<T>(values_[next_++]);
        else
            values_.emplace_back(value);
    }

    const ObjectMap& map_;
    std::vector<Value> values_;
    std::size_t next_ = 0;
    bool playing_ = false;
};

}  // namespace wh
