#include "game/mission/hud/ObjectiveFold.h"

#include "game/mission/Qor_GameHandler.h"
#include "game/mission/modes/CheckPoint_.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

void ObjectiveFold::operations(OperationList<ObjectiveFold>& op) { op("Unfold", &ObjectiveFold::Unfold); }

void ObjectiveFold::activated() {
    stages_ = stagesPassed();
    Unfold();
}

void ObjectiveFold::update() {
    // Its key unfolds the strip as a tap does: once a press, not while held.
    const bool key = runtime().vehicles().held(Control::Objective);
    const bool pressed = key && !keyHeld_;
    keyHeld_ = key;
    // Once the mission is decided the result panel is what counts: the last
    // stage passed does not spread the objective out behind it.
    if (const Qor_GameHandler* game = Qor_GameHandler::instance.get();
        game != nullptr && game->outcome() != Qor_GameHandler::Outcome::Playing) {
        if (!folded_) fold(true);
        return;
    }
    if (pressed && folded_) {
        Unfold();
        return;
    }
    if (const int stages = stagesPassed(); stages != stages_) {
        stages_ = stages;
        Unfold();
        return;
    }
    if (folded_) return;
    shown_ += runtime().time().frameSeconds();
    if (shown_ >= ShowSeconds) fold(true);
}

void ObjectiveFold::Unfold() {
    shown_ = 0.0F;
    fold(false);
}

void ObjectiveFold::fold(bool folded) {
    folded_ = folded;
    for (const Handle<SceneObject>& detail : Details) {
        if (SceneObject* o = detail.get()) o->setActive(!folded);
    }
    if (Image* backdrop = object().find<Image>()) backdrop->drawn = !folded;
    if (folded) {
        const Label* text = refs_.need(*this, Text, "Text");
        refs_.setText(*this, StripText, "StripText", oneLine(text != nullptr ? text->text : "", StripCharacters));
    }
    refs_.setActive(*this, Strip, "Strip", folded);
}

int ObjectiveFold::stagesPassed() const {
    const CheckPoint_* stages = CheckPoint_::instance.get();
    return stages != nullptr ? stages->Coin : 0;
}

std::string ObjectiveFold::oneLine(const std::string& text, int characters) {
    if (static_cast<int>(text.size()) <= characters) return text;
    static constexpr const char* kCut = "...";
    const std::size_t room = characters > 3 ? static_cast<std::size_t>(characters - 3) : 0;
    std::size_t end = text.rfind(' ', room);
    if (end == std::string::npos || end == 0) end = room;
    // No comma or stop left hanging before the dots.
    while (end > 0 && (text[end - 1] == ',' || text[end - 1] == '.' || text[end - 1] == ' ')) --end;
    return text.substr(0, end) + kCut;
}

}  // namespace wh
