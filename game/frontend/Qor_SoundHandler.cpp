/*
 * Keeps one sound object alive for the whole run and switches its music by activating one of two
 * scene objects and deactivating the other. The first component created claims the shared handle
 * and starts the menu music on its first frame. Clicks take a separate path: they play as
 * one-shots on a single source, and the free function at the end reaches them through the shared
 * handle.
 */
#include "game/frontend/Qor_SoundHandler.h"

#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

Handle<Qor_SoundHandler> Qor_SoundHandler::instance;

void Qor_SoundHandler::operations(OperationList<Qor_SoundHandler>& op) {
    op("playGameMenuMusic", &Qor_SoundHandler::playGameMenuMusic);
    op("playGamePlayMusic", &Qor_SoundHandler::playGamePlayMusic);
    op("btnclicksound_Onshot", &Qor_SoundHandler::btnclicksound_Onshot);
    op("playClick", &Qor_SoundHandler::playClick);
}

void Qor_SoundHandler::created() {
    // The first handler of the run wins; copies brought by later scenes remove themselves.
    if (instance.empty()) {
        instance = handle<Qor_SoundHandler>();
    } else if (instance.get() != this) {
        runtime().scenes().destroy(object());
    }
    runtime().scenes().keepAcrossLoads(object());
}

void Qor_SoundHandler::firstFrame() {
    if (instance.get() != this) return;  // a copy on its way out
    playGameMenuMusic();
}

void Qor_SoundHandler::playGameMenuMusic() {
    refs_.setActive(*this, GameMenuMusic, "GameMenuMusic", true);
    refs_.setActive(*this, GamePlayMusic, "GamePlayMusic", false);
}

void Qor_SoundHandler::playGamePlayMusic() {
    refs_.setActive(*this, GameMenuMusic, "GameMenuMusic", false);
    refs_.setActive(*this, GamePlayMusic, "GamePlayMusic", true);
}

void Qor_SoundHandler::btnclicksound_Onshot(AudioClip Sound) {
    // A missing source skips only the click; the music hangs on other objects.
    if (SoundSource* source = refs_.need(*this, musicSource, "musicSource")) source->playOneShot(Sound);
}

void Qor_SoundHandler::playClick() { btnclicksound_Onshot(btnMusic); }

void playClickSound() {
    if (Qor_SoundHandler* handler = Qor_SoundHandler::instance.get()) handler->playClick();
}

}  // namespace wh
