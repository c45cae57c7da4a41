#pragma once
// The type registry: every component type that content files may name, its
// fields and the operations that authored events and delayed calls can call
// by name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"

namespace wh {

enum class ArgKind { None, Bool, Int, Float, String, Object, Clip };

const char* argKindName(ArgKind kind);

struct Operation {
    std::string name;
    ArgKind argument = ArgKind::None;
    std::function<void(Component&, const ArgValue&)> call;
};

// The per-frame engine moments a component type overrides; the engine calls
// each only on the types that take it.
enum class FrameHook : unsigned { Update = 1, AfterUpdate = 2, PhysicsStep = 4 };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const void* key = nullptr;  // kComponentKey<the type>
    unsigned hooks = 0;         // FrameHook bits
    bool takes(FrameHook hook) const { return (hooks & static_cast<unsigned>(hook)) != 0; }
    std::function<std::shared_ptr<Component>()> create;
    std::function<void(Component&, FieldVisitor&)> visitFields;
    std::vector<std::unique_ptr<Operation>> operations;

    const Operation* findOperation(std::string_view op) const;
};

// Collects the operations of one component type:
//   static void operations(OperationList<Qor_Menu>& op) { op("PlayBtn", &Qor_Menu::PlayBtn); }
template <class T>
class OperationList {
public:
    explicit OperationList(TypeInfo& info) : info_(info) {}

    void operator()(const char* name, void (T::*fn)()) {
        add(name, ArgKind::None, [fn](Component& c, const ArgValue&) { (static_cast<T&>(c).*fn)(); });
    }
    void operator()(const char* name, void (T::*fn)(bool)) {
        add(name, ArgKind::Bool,
            [fn](Component& c, const ArgValue& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    void operator()(const char* name, void (T::*fn)(int)) {
        add(name, ArgKind::Int, [fn](Component& c, const ArgValue& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    }
    void operator()(const char* name, void (T::*fn)(float)) {
        add(name, ArgKind::Float,
            [fn](Component& c, const ArgValue& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    void operator()(const char* name, void (T::*fn)(std::string)) {
        add(name, ArgKind::String,
            [fn](Component& c, const ArgValue& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    void operator()(const char* name, void (T::*fn)(SceneObject*)) {
        add(name, ArgKind::Object, [fn](Component& c, const ArgValue& a) {
            (static_cast<T&>(c).*fn)(std::get<Handle<SceneObject>>(a).get());
        });
    }
    void operator()(const char* name, void (T::*fn)(AudioClip)) {
        add(name, ArgKind::Clip,
            [fn](Component& c, const ArgValue& a) { (static_cast<T&>(c).*fn)(std::get<AudioClip>(a)); });
    }

private:
    void add(const char* name, ArgKind kind, std::function<void(Component&, const ArgValue&)> call) {
        auto op = std::make_unique<Operation>();
        op->name = name;
        op->argument = kind;
        op->call = std::move(call);
        info_.operations.push_back(std::move(op));
    }
    TypeInfo& info_;
};

// A hook that T (or a base between it and Component) declares names T's own
// member, so its pointer's class is no longer Component; one declared out of
// sight is declared too.
template <class T>
concept InheritsUpdate = std::is_same_v<decltype(&T::update), void (Component::*)()>;
template <class T>
concept InheritsAfterUpdate = std::is_same_v<decltype(&T::afterUpdate), void (Component::*)()>;
template <class T>
concept InheritsPhysicsStep = std::is_same_v<decltype(&T::physicsStep), void (Component::*)()>;

class Registry {
public:
    // Type metadata is a fact of the program, so one registry serves the run.
    static Registry& global();

    template <class T>
    const TypeInfo& add() {
        if (const TypeInfo* known = find(std::type_index(typeid(T)))) return *known;
        auto info = std::make_unique<TypeInfo>();
        info->name = T::kTypeName;
        info->type = std::type_index(typeid(T));
        info->key = &kComponentKey<T>;
        if constexpr (!InheritsUpdate<T>) info->hooks |= static_cast<unsigned>(FrameHook::Update);
        if constexpr (!InheritsAfterUpdate<T>) info->hooks |= static_cast<unsigned>(FrameHook::AfterUpdate);
        if constexpr (!InheritsPhysicsStep<T>) info->hooks |= static_cast<unsigned>(FrameHook::PhysicsStep);
        info->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        info->visitFields = [](Component& c, FieldVisitor& v) {
            if constexpr (requires(T & t, Fields & f) { t.fields(f); }) {
                Fields f(v);
                static_cast<T&>(c).fields(f);
            }
        };
        if constexpr (requires(OperationList<T> & l) { T::operations(l); }) {
            OperationList<T> list(*info);
            T::operations(list);
        }
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;  // in name order, for all()
    std::unordered_map<std::string_view, const TypeInfo*> byNameIndex_;     // the look-up of every load
    std::map<std::type_index, const TypeInfo*> byType_;
};

template <class T>
T& SceneObject::addComponent() {
    return static_cast<T&>(addComponent(Registry::global().add<T>()));
}

}  // namespace wh
