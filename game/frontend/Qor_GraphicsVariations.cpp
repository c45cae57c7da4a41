/*
 * Keeps the engine's quality level, the stored quality name and the faces of three buttons in
 * step. A press enters through Check_Graphic, which sets and stores the choice before it switches
 * the faces; activation enters through InitializGraphics, which applies what is stored. Both then
 * reach showFaces, which gives each button's pair of objects to setPair.
 */
#include "game/frontend/Qor_GraphicsVariations.h"

#include <string>

#include "game/frontend/Qor_SoundHandler.h"
#include "game/frontend/StoredQuality.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

void Qor_GraphicsVariations::operations(OperationList<Qor_GraphicsVariations>& op) {
    op("InitializGraphics", &Qor_GraphicsVariations::InitializGraphics);
    op("Check_Graphic", &Qor_GraphicsVariations::Check_Graphic);
    op("InIT_LowGraphics", &Qor_GraphicsVariations::InIT_LowGraphics);
    op("InIT_MediumGraphics", &Qor_GraphicsVariations::InIT_MediumGraphics);
    op("InIT_HighGraphics", &Qor_GraphicsVariations::InIT_HighGraphics);
}

void Qor_GraphicsVariations::activated() { InitializGraphics(); }

void Qor_GraphicsVariations::InitializGraphics() {
    if (!runtime().prefs().hasKey(StoredQuality::kKey)) {
        // Going through Check_Graphic also writes the key, so the next activation finds a stored
        // choice and takes the path below.
        Check_Graphic(2);
        return;
    }
    // Applying a stored choice is silent; only a button press clicks.
    const std::optional<int> level = StoredQuality::levelOf(runtime().prefs());
    // Without a level from levelOf, both the quality level and the faces stay as they are.
    if (!level) return;
    runtime().graphics().setQualityLevel(*level);
    if (*level == 1) {
        InIT_LowGraphics();
    } else if (*level == 3) {
        InIT_MediumGraphics();
    } else {
        InIT_HighGraphics();
    }
}

void Qor_GraphicsVariations::Check_Graphic(int GameGraph_ID) {
    struct Choice {
        int level;
        const char* stored;
        void (Qor_GraphicsVariations::*faces)();
    };
    // The index is the button id, not the level: id 1 sets level 3 and stores "Medium".
    // InitializGraphics tests for levels 1 and 3, so a level changed here must change there too.
    static constexpr Choice kChoices[] = {{1, "Low", &Qor_GraphicsVariations::InIT_LowGraphics},
                                          {3, "Medium", &Qor_GraphicsVariations::InIT_MediumGraphics},
                                          {4, "High", &Qor_GraphicsVariations::InIT_HighGraphics}};
    if (GameGraph_ID < 0 || GameGraph_ID > 2) return;
    const Choice& c = kChoices[GameGraph_ID];
    runtime().graphics().setQualityLevel(c.level);
    runtime().prefs().setString(StoredQuality::kKey, c.stored);
    playClickSound();
    (this->*c.faces)();
}

void Qor_GraphicsVariations::InIT_LowGraphics() { showFaces(true, false, false); }
void Qor_GraphicsVariations::InIT_MediumGraphics() { showFaces(false, true, false); }
void Qor_GraphicsVariations::InIT_HighGraphics() { showFaces(false, false, true); }

void Qor_GraphicsVariations::showFaces(bool low, bool medium, bool high) {
    setPair(lowGraphic, low, "lowGraphic");
    setPair(mediumGraphic, medium, "mediumGraphic");
    setPair(highGraphic, high, "highGraphic");
}

void Qor_GraphicsVariations::setPair(const std::vector<Handle<SceneObject>>& pair, bool chosen, const char* field) {
    // With medium chosen, the medium pair gets {true, false} and the low and high pairs get
    // {false, true}.
    const bool wanted[2] = {chosen, !chosen};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        if (i < pair.size()) {
            refs_.setActive(*this, pair[i], entry, wanted[i]);
        } else {
            refs_.report(*this, entry, "is not set; that button face is left as it is");
        }
    }
}

}  // namespace wh
