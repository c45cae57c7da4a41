/*
 * Turns the game's sound sources into OpenAL voices. playOneShot() only queues a shot and
 * sourceLive() only reserves or frees a voice; update() does the rest, placing the listener,
 * starting queued shots and then bringing each voice in line with its source. Each voice remembers
 * what was last sent to OpenAL, so mostly changes are sent. Without a device the calls do nothing
 * audible, though one-shots are still recorded.
 */
#include "engine/sound/SoundSystem.h"

#include <AL/al.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/scenes.h"

namespace wh {

namespace {

constexpr int kCameraSearchFrames = 30;     // a camera earlier in the tree may come live
constexpr float kMaxDopplerSpeed = 120.0F;  // a teleport is not a sonic boom

// OpenAL is right-handed; our world is left-handed.
void send3(unsigned source, int param, Vec3 v) { alSource3f(source, param, v.x, v.y, -v.z); }

// Speed is capped but direction kept: 5 units in 1/60 s is 300 per second, scaled by 120/300 to
// 120. A zero or negative dt gives no velocity instead of a division by zero.
Vec3 velocityOf(Vec3 from, Vec3 to, float dt) {
    if (dt <= 0.0F) return Vec3(0.0F);
    Vec3 v = (to - from) / dt;
    const float speed = glm::length(v);
    return speed > kMaxDopplerSpeed ? v * (kMaxDopplerSpeed / speed) : v;
}

}  // namespace

// The order matters: voices hand their sources back to the device, and the clips' buffers belong
// to its context, so the device goes last.
SoundSystem::~SoundSystem() {
    for (Voice& v : voices_) stop(v);
    voices_.clear();
    clips_.reset();
    device_.reset();
}

void SoundSystem::open(const std::filesystem::path& soundsDir) {
    std::string why;
    device_ = SoundDevice::open(why);
    if (!device_) {
        logInfo("sound: " + why + "; the game plays silently");
        return;
    }
    clips_ = std::make_unique<ClipLibrary>();
    clips_->load(soundsDir);
}

void SoundSystem::setListenerVolume(float volume) { volume_ = std::clamp(volume, 0.0F, 1.0F); }

void SoundSystem::playOneShot(SoundSource& source, const AudioClip& clip, float gain) {
    // Recorded before the device check, so the list is the same on a machine without sound.
    oneShots_.push_back({clip.name, source.object().path(), time_.frameCount(), gain});
    if (!device_ || clip.empty()) return;
    pending_.push_back({source.handle<SoundSource>(), clip.name, gain});
}

void SoundSystem::sourceLive(SoundSource& source, bool live) {
    if (!device_) return;
    // One-shots are skipped, since a source may have many of them beside its single lasting voice,
    // and they play on when the source goes away.
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !v.oneShot && v.key == &source; });
    if (!live) {
        if (it != voices_.end()) {
            stop(*it);
            voices_.erase(it);
        }
        return;
    }
    if (it != voices_.end()) return;
    Voice v;
    v.source = source.handle<SoundSource>();
    v.key = &source;
    // The voice is held as long as the source is live, even while it has no clip to play.
    v.al = device_->acquire();
    if (v.al == 0) {
        logError("sound: the device has no more voices; " + source.object().path() + " stays silent");
        return;
    }
    voices_.push_back(std::move(v));
}

void SoundSystem::stop(Voice& v) {
    if (v.al != 0 && device_) device_->release(v.al);
    v.al = 0;
}

void SoundSystem::suspend(bool suspended) {
    suspended_ = suspended;
    if (device_) device_->pause(suspended);
}

void SoundSystem::update(SceneService& scenes) {
    if (!device_) return;
    const float dt = time_.frameSeconds();
    const bool worldHeld = time_.timeScale() <= 0.0F;
    if (volume_ != sentVolume_) {
        alListenerf(AL_GAIN, volume_);
        sentVolume_ = volume_;
    }
    placeListener(scenes, dt);

    for (const PendingShot& shot : pending_) {
        // The source may have gone between the request and this frame; its shot is then dropped.
        const SoundSource* s = shot.source.get();
        // A held source's shot is not kept for later.
        if (s == nullptr || paused_ || (worldHeld && !s->playsInPause)) continue;
        startShot(shot);
    }
    pending_.clear();

    std::erase_if(voices_, [&](Voice& v) {
        if (follow(v, worldHeld, dt)) return false;
        stop(v);
        return true;
    });
}

void SoundSystem::placeListener(SceneService& scenes, float dt) {
    Camera* camera = camera_.get();
    // A live camera is reused between searches and looked up again every 30 frames; a missing or
    // inactive one is looked up at once.
    if (camera == nullptr || !camera->activeAndAlive() || ++framesSinceSearch_ >= kCameraSearchFrames) {
        framesSinceSearch_ = 0;
        camera = scenes.findComponent<Camera>();
        camera_ = camera != nullptr ? camera->handle<Camera>() : Handle<Camera>();
    }
    if (camera == nullptr) return;
    const Transform& t = camera->transform();
    const Vec3 p = t.position();
    // The first placement has no earlier position to measure from, so it counts as standing still.
    const Vec3 v = listenerPlaced_ ? velocityOf(listenerPosition_, p, dt) : Vec3(0.0F);
    listenerPosition_ = p;
    listenerPlaced_ = true;
    const Vec3 at = t.forward();
    const Vec3 up = t.up();
    const float orientation[6] = {at.x, at.y, -at.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    alListener3f(AL_VELOCITY, v.x, v.y, -v.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

// The caller has checked that the source still exists. Volume and pitch are read once here: volume
// 0.5 with shot gain 0.8 plays at 0.4 to the end, whatever the source changes later.
void SoundSystem::startShot(const PendingShot& shot) {
    const SoundSource& s = *shot.source.get();
    const unsigned buffer = clips_->buffer(shot.clip);
    if (buffer == 0) return;
    Voice v;
    v.source = shot.source;
    v.oneShot = true;
    v.al = device_->acquire();
    if (v.al == 0) return;  // every voice busy: this shot is dropped
    v.buffer = buffer;
    v.started = true;
    v.gain = std::max(0.0F, s.volume * shot.gain);
    // OpenAL accepts only a pitch above zero, hence the floor.
    v.pitch = std::max(0.01F, s.pitch);
    alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(v.al, AL_GAIN, v.gain);
    alSourcef(v.al, AL_PITCH, v.pitch);
    place(v, s, 0.0F);
    alSourcePlay(v.al);
    voices_.push_back(std::move(v));
}

// Returns false when the voice is finished and update() should free it. A one-shot ends when its
// sound stops; a lasting voice ends when its source is gone or inactive.
bool SoundSystem::follow(Voice& v, bool worldHeld, float dt) {
    SoundSource* s = v.source.get();
    if (v.oneShot) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.al, AL_SOURCE_STATE, &state);
        // A held shot reads as paused, not stopped, so it survives the hold and resumes where it
        // was.
        if (state == AL_STOPPED) return false;
        const bool hold = paused_ || (worldHeld && (s == nullptr || !s->playsInPause));
        if (hold != v.held) {
            if (hold) {
                alSourcePause(v.al);
            } else {
                alSourcePlay(v.al);
            }
            v.held = hold;
        }
        // A shot whose source is gone keeps its last position and plays out.
        if (s != nullptr && !hold) place(v, *s, dt);
        return true;
    }
    if (s == nullptr || !s->activeAndAlive()) return false;

    // Buffer 0 stands for silence: clearing the clip or playWhileActive stops the sound but keeps
    // the voice, and setting it again starts the clip from the beginning.
    const unsigned buffer = s->playWhileActive && !s->clip.empty() ? clips_->buffer(s->clip.name) : 0;
    if (buffer != v.buffer) {
        // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first.
        alSourceStop(v.al);
        alSourcei(v.al, AL_BUFFER, static_cast<ALint>(buffer));
        v.buffer = buffer;
        v.started = false;
    }
    if (v.buffer == 0) return true;

    const float gain = std::max(0.0F, s->volume);
    if (gain != v.gain) {
        alSourcef(v.al, AL_GAIN, gain);
        v.gain = gain;
    }
    const float pitch = std::max(0.01F, s->pitch);
    if (pitch != v.pitch) {
        alSourcef(v.al, AL_PITCH, pitch);
        v.pitch = pitch;
    }
    if (s->loop != v.loop) {
        alSourcei(v.al, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
        v.loop = s->loop;
    }

    const bool hold = paused_ || (worldHeld && !s->playsInPause);
    if (hold != v.held) {
        // The real state is asked because alSourcePlay on a stopped source would replay a clip
        // that had already ended. A voice held before its first start is neither playing nor
        // paused, and starts below once released.
        ALint state = AL_STOPPED;
        alGetSourcei(v.al, AL_SOURCE_STATE, &state);
        if (hold && state == AL_PLAYING) alSourcePause(v.al);
        if (!hold && state == AL_PAUSED) alSourcePlay(v.al);
        v.held = hold;
    }
    if (hold) return true;
    place(v, *s, dt);
    // started stays true after an unlooped clip ends, so it plays once until the buffer changes.
    if (!v.started) {
        alSourcePlay(v.al);
        v.started = true;
    }
    return true;
}

void SoundSystem::place(Voice& v, const SoundSource& s, float dt) {
    // The first placement and a switch of spatial set the source up afresh, with no velocity, so
    // neither is heard as movement. The near distance is sent only here.
    if (!v.placed || s.spatial != v.spatial) {
        v.placed = true;
        alSourcei(v.al, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
        alSourcef(v.al, AL_REFERENCE_DISTANCE, std::max(0.1F, s.nearDistance));
        // Relative to the listener, position zero is the listener itself, so the sound has no
        // direction or distance.
        if (!s.spatial) {
            alSource3f(v.al, AL_POSITION, 0.0F, 0.0F, 0.0F);
            alSource3f(v.al, AL_VELOCITY, 0.0F, 0.0F, 0.0F);
        }
        v.spatial = s.spatial;
        v.position = s.transform().position();
        v.velocity = Vec3(0.0F);
        if (s.spatial) send3(v.al, AL_POSITION, v.position);
        return;
    }
    if (!s.spatial) return;
    const Vec3 p = s.transform().position();
    const Vec3 velocity = velocityOf(v.position, p, dt);
    if (p != v.position) send3(v.al, AL_POSITION, p);
    if (velocity != v.velocity) send3(v.al, AL_VELOCITY, velocity);
    v.position = p;
    v.velocity = velocity;
}

}  // namespace wh
