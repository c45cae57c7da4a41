#pragma once
// Guards for references of the scene data that may be unset or destroyed:
// the step that needs one is skipped, and the fault is logged once per
// component and field so that a per-frame or per-step caller does not flood
// the log.

#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace wh {

class RefCheck {
public:
    // The target, or nullptr after logging that field is unset or destroyed.
    template <class T>
    T* need(const Component& owner, const Handle<T>& ref, const std::string& field) {
        if (T* target = ref.get()) return target;
        report(owner, field, "is not set or was destroyed; skipped");
        return nullptr;
    }

    // Switches the object of ref on or off when it is there.
    void setActive(const Component& owner, const Handle<SceneObject>& ref, const std::string& field, bool active) {
        if (SceneObject* o = need(owner, ref, field)) o->setActive(active);
    }

    // Sets the text of the label of ref when it is there.
    void setText(const Component& owner, const Handle<Label>& ref, const std::string& field, const std::string& text) {
        if (Label* l = need(owner, ref, field)) l->text = text;
    }

    // Makes the button of ref interactable or not when it is there.
    void setInteractable(const Component& owner, const Handle<Button>& ref, const std::string& field, bool on) {
        if (Button* b = need(owner, ref, field)) b->interactable = on;
    }

    // Spawns a copy of templ (named field in the scene data). An unset
    // template spawns nothing; the engine reports unknown names itself.
    SceneObject* spawn(const Component& owner, const TemplateRef& templ, const std::string& field, Vec3 position,
                       Quat rotation, SceneObject* parent = nullptr);

    // Logs "<type> on <path>: <field> <problem>" the first time only.
    void report(const Component& owner, const std::string& field, const std::string& problem);
    // Lets a fault that cleared be reported again if it comes back.
    void forget(const std::string& field);

private:
    std::vector<std::string> reported_;
};

}  // namespace wh
