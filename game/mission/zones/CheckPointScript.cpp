/*
 * Handles the player taking a pickup on the road. Entering the trigger picks a branch by the
 * object's name, which spawns its effects, tells the manager and, for a coin box, adds coins; the
 * object is then switched off. The manager is optional throughout, so each branch checks it before
 * use.
 */
#include "game/mission/zones/CheckPointScript.h"

#include <string>

#include "game/mission/GameManger_.h"
#include "game/mission/modes/CheckPoint_.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

namespace {
bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
}  // namespace

void CheckPointScript::triggerEnter(Collider& other) {
    if (!other.object().hasTag("Player")) return;
    const std::string& name = object().name();
    // Without a feedback manager the pickup still pays what it pays itself
    // and is still taken.
    GameManger_* manager = refs_.need(*this, GameManger_::instance, "GameManger_::instance");

    // Names are matched by part, so "CheckPoint (2)" counts too. This test stands apart from the
    // pair below: a name holding both "CheckPoint" and "Gems Box" would run both branches.
    if (contains(name, "CheckPoint")) {
        logInfo(other.object().name());
        if (manager != nullptr) {
            manager->HappyEmoji();
            manager->LastCheckPoint = object().handle();
            manager->ShowScreenText(kCheckPointText);
        }
        // A checkpoint is a stage of the mission, as the course points are.
        if (CheckPoint_* stages = CheckPoint_::instance.get()) stages->ShowCoin();
        spawnHere(GemParticle, "GemParticle");
        spawnHere(CheckPointSound, "CheckPointSound");
        spawnHere(voice_Checkpoint, "voice_Checkpoint");
    }
    if (contains(name, "Gems Box")) {
        spawnHere(GemParticle, "GemParticle");
        spawnHere(voice_Gems, "voice_Gems");
        spawnHere(gemsouund, "gemsouund");
        if (manager != nullptr) {
            manager->HappyEmoji();
            manager->ShowAddGems();
            manager->ShowScreenText(kGemsText);
        }
    } else if (contains(name, "Coin Collectable")) {
        if (manager != nullptr) {
            manager->ShowAddCoinCoolectable();
            manager->HappyEmoji();
            manager->ShowScreenText(kCoinText);
        }
        spawnHere(GemParticle, "GemParticle");
        spawnHere(gemsouund, "gemsouund");
        spawnHere(voice_Gold, "voice_Gold");
        Qor_SecretData& data = Qor_SecretData::Instance();
        // The balance is read only now, after the manager's call, so that a change made there is
        // built upon and not overwritten.
        data.Coins(Qor_SecretData::Add(data.Coins(), kCoinBoxExtra));
    }
    // Comes last, once the effects have been spawned at this object's position. It also runs for a
    // name that matched no branch.
    object().setActive(false);
}

void CheckPointScript::spawnHere(const TemplateRef& templ, const char* field) {
    refs_.spawn(*this, templ, field, transform().position(), identityRotation());
}

}  // namespace wh
