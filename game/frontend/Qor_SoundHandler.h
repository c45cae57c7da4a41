#pragma once
// The persistent sound handler: menu and gameplay music, and the click sound.

#include "game/common/RefCheck.h"
#include "platform/audio.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Qor_SoundHandler : public Component {
public:
    static constexpr const char* kTypeName = "Qor_SoundHandler";
    static Handle<Qor_SoundHandler> instance;

    AudioClip btnMusic;
    Handle<SoundSource> musicSource;
    Handle<SceneObject> GamePlayMusic;
    Handle<SceneObject> GameMenuMusic;

    template <class V>
    void fields(V& v) {
        v("btnMusic", btnMusic);
        v("musicSource", musicSource);
        v("GamePlayMusic", GamePlayMusic);
        v("GameMenuMusic", GameMenuMusic);
    }
    static void operations(OperationList<Qor_SoundHandler>& op);

    void created() override;
    void firstFrame() override;

    void playGameMenuMusic();
    void playGamePlayMusic();
    void btnclicksound_Onshot(AudioClip Sound);
    // The click sound: btnMusic once on musicSource.
    void playClick();

private:
    RefCheck refs_;
};

// The click sound that nearly every button plays: when the sound handler
// exists, its click clip once on its music source; otherwise nothing.
void playClickSound();

}  // namespace wh
