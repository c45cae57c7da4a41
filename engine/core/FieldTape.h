#pragma once
// Copies a component's fields to another of its type through the same field
// visitor that loads them: one pass notes where each field of the original
// lies, in visiting order, a second sets the copy's from them. A new field is copied
// with no code of its own. References and event bindings are moved across by
// a map from the original's objects to the copy's, so that a copied tree
// points into itself as the original did.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/fields.h"

namespace wh {

class FieldTape final : public FieldVisitor {
public:
    // The copy's object for one of the original's; the same object when it
    // lies outside the copied tree.
    using ObjectMap = std::function<SceneObject*(SceneObject*)>;

    explicit FieldTape(ObjectMap map) : map_(std::move(map)) {}

    // Every field of from into to, a component of the same type; from is
    // left as it is and must stay until the copy returns.
    void copy(Component& from, Component& to);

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
    // An enumeration is visited through a number made for the visit: noted by value.
    void visitEnum(const char*, int& value, std::span<const char* const>) override {
        if (playing_)
            value = noted_[next_++].number;
        else
            noted_.push_back({nullptr, 0, nullptr, value});
    }
    void visitRef(const char* name, RefSlot& slot) override;
    void beginRecord(const char*) override {}
    void endRecord() override {}
    std::size_t beginArray(const char*, std::size_t size) override;
    void beginElement(std::size_t) override {}
    void endElement() override {}
    void endArray() override {}

private:
    // One field of the original: where it lies, an array's length, the object a reference names or an
    // enumeration's number.
    struct Noted {
        const void* field = nullptr;
        std::size_t count = 0;
        SceneObject* target = nullptr;
        int number = 0;
    };

    // Noting: where the original's field lies; playing: the copy's field set from it.
    template <class T>
    void pass(T& value) {
        if (playing_)
            value = *static_cast<const T*>(noted_[next_++].field);
        else
            noted_.push_back({&value});
    }

    ObjectMap map_;
    std::vector<Noted> noted_;  // kept from copy to copy for its room
    std::size_t next_ = 0;
    bool playing_ = false;
};

}  // namespace wh
