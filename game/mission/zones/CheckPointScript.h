#pragma once
// A checkpoint, gem box or coin box on the road. The kind comes from the name
// of its scene object; a "Player" body entering its trigger volume takes it.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class CheckPointScript : public Component {
public:
    static constexpr const char* kTypeName = "CheckPointScript";

    static constexpr const char* kCheckPointText = " ''... CheckPoint ....''";
    static constexpr const char* kGemsText = " ''... Gems Gift ....''";
    static constexpr const char* kCoinText = " ''... Coin Box ....''";
    // Paid by the box itself on top of the manager's coin popup.
    static constexpr int kCoinBoxExtra = 50;

    TemplateRef GemParticle;
    TemplateRef CheckPointSound;
    TemplateRef gemsouund;
    TemplateRef voice_Checkpoint;
    TemplateRef voice_Gems;
    TemplateRef voice_Gold;

    template <class V>
    void fields(V& v) {
        v("GemParticle", GemParticle);
        v("CheckPointSound", CheckPointSound);
        v("gemsouund", gemsouund);
        v("voice_Checkpoint", voice_Checkpoint);
        v("voice_Gems", voice_Gems);
        v("voice_Gold", voice_Gold);
    }

    void triggerEnter(Collider& other) override;

private:
    void spawnHere(const TemplateRef& templ, const char* field);

    RefCheck refs_;
};

}  // namespace wh
