#pragma once
// Authored fields. Each component type and each plain record declares its
// fields once, in one visitor function:
//
//   template <class V> void fields(V& v) { v("TimetoSwitch", TimetoSwitch); }
//
// The same function serves scene loading, validation and the state dump.

#include <concepts>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

struct Operation;

// A template of the content files, spawned by name.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

// A sound by name: the file content/sounds/NAME.ogg.
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
};

// A shared colour that several drawn parts can use. Materials live as long
// as the run, so a colour set in one scene shows in the next.
struct Material {
    std::string name;
    Color color;
};
using MaterialRef = std::shared_ptr<Material>;

// The argument that an authored binding passes to an operation.
using ArgValue = std::variant<std::monostate, bool, int, float, std::string, Handle<SceneObject>, AudioClip>;

// An authored event: the bindings of the content files plus listeners that
// code adds at run time. Invoking calls the bindings first, in order.
class Event {
public:
    struct Binding {
        Handle<Component> target;
        const Operation* operation = nullptr;
        ArgValue argument;
    };

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void fire() const;

    std::vector<Binding> bindings;

private:
    std::vector<std::function<void()>> listeners_;
};

// One reference field seen by a visitor: which type it needs and how to set
// it from an object found by path.
struct RefSlot {
    const char* targetType;
    std::function<bool(SceneObject*)> assign;  // false: the object lacks the component
    std::function<SceneObject*()> target;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void visit(const char* name, bool& value) = 0;
    virtual void visit(const char* name, int& value) = 0;
    virtual void visit(const char* name, float& value) = 0;
    virtual void visit(const char* name, std::string& value) = 0;
    virtual void visit(const char* name, Vec2& value) = 0;
    virtual void visit(const char* name, Vec3& value) = 0;
    virtual void visit(const char* name, Color& value) = 0;
    virtual void visit(const char* name, TemplateRef& value) = 0;
    virtual void visit(const char* name, AudioClip& value) = 0;
    virtual void visit(const char* name, MaterialRef& value) = 0;
    virtual void visit(const char* name, Event& value) = 0;
    virtual void visitEnum(const char* name, int& value, std::span<const char* const> names) = 0;
    virtual void visitRef(const char* name, RefSlot& slot) = 0;
    // Records and arrays. The name of an array element is empty.
    virtual void beginRecord(const char* name) = 0;
    virtual void endRecord() = 0;
    // Returns the element count to use: the loader's from the file, the
    // others' the current one.
    virtual std::size_t beginArray(const char* name, std::size_t size) = 0;
    virtual void beginElement(std::size_t index) = 0;
    virtual void endElement() = 0;
    virtual void endArray() = 0;
};

namespace detail {
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
const char* refTypeName();
}  // namespace detail

// Enumerations that appear as fields provide enumNames(E) returning the
// value names in order of their numbers.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<std::span<const char* const>>;
};

class Fields {
public:
    explicit Fields(FieldVisitor& visitor) : v_(visitor) {}

    template <class X>
    void operator()(const char* name, X& x) {
        if constexpr (NamedEnum<X>) {
            int raw = static_cast<int>(x);
            v_.visitEnum(name, raw, enumNames(x));
            x = static_cast<X>(raw);
        } else if constexpr (detail::IsHandle<X>::value) {
            using T = typename detail::IsHandle<X>::Target;
            RefSlot slot{detail::refTypeName<T>(),
                         [&x](SceneObject* o) {
                             if (o == nullptr) {
                                 x.reset();
                                 return true;
                             }
                             if constexpr (std::is_same_v<T, SceneObject>) {
                                 x = o->handle();
                                 return true;
                             } else {
                                 T* c = o->find<T>();
                                 if (c == nullptr) return false;
                                 x = c->template handle<T>();
                                 return true;
                             }
                         },
                         [&x]() -> SceneObject* {
                             if constexpr (std::is_same_v<T, SceneObject>) {
                                 return x.get();
                             } else {
                                 return x ? &x->object() : nullptr;
                             }
                         }};
            v_.visitRef(name, slot);
        } else if constexpr (detail::IsVector<X>::value) {
            std::size_t n = v_.beginArray(name, x.size());
            x.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                v_.beginElement(i);
                (*this)("", x[i]);
                v_.endElement();
            }
            v_.endArray();
        } else if constexpr (requires { x.fields(*this); }) {
            v_.beginRecord(name);
            x.fields(*this);
            v_.endRecord();
        } else {
            v_.visit(name, x);
        }
    }

private:
    FieldVisitor& v_;
};

namespace detail {
template <class T>
const char* refTypeName() {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return "SceneObject";
    } else {
        return T::kTypeName;
    }
}
}  // namespace detail

}  // namespace wh
