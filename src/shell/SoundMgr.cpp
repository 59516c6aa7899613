/*
 * Plays music and sound effects through two child audio sources, a looping one for music and a
 * one-shot one for effects. OnSingletonAwake creates both; clips come from LocalAssetMgr by name,
 * and a name without a clip plays nothing.
 */
#include "shell/SoundMgr.h"

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "shell/LocalAssetMgr.h"

namespace game {
namespace {
platform::AudioSource* MakeChannel(platform::Transform* parent, std::string name, bool loop) {
    platform::SceneObject* go =
        parent->gameObject()->scene()->CreateObject(std::move(name), parent);
    auto* source = go->GetComponent<platform::AudioSource>();
    if (!source) source = go->AddComponent<platform::AudioSource>();
    source->SetLoop(loop);
    return source;
}
}  // namespace

void SoundMgr::OnSingletonAwake() {
    bgSource = MakeChannel(transform(), "musicBg", true);
    soundSource = MakeChannel(transform(), "soundGo", false);
}

void SoundMgr::PlayMusic(std::string_view _name) {
    const platform::AudioClip* clip = LocalAssetMgr::Instance().Load_Music(_name);
    if (!clip || !bgSource) return;
    bgSource->SetClip(clip);
    bgSource->Play();
}

float SoundMgr::GetMusicLength() const {
    return bgSource && bgSource->clip() ? bgSource->clip()->length() : 0.f;
}

void SoundMgr::PlaySound(std::string_view _name) {
    const double now = platform::Time::time();
    auto it = playRecord.find(_name);
    if (it == playRecord.end()) {
        // The time is noted before the clip is loaded, so a name without a clip is held back too.
        playRecord.emplace(std::string(_name), now);
    } else {
        // A dropped repeat leaves the recorded time alone, so playCD counts from the last accepted
        // request and steady repeats cannot block the sound forever.
        if (now - it->second < playCD) return;
        it->second = now;
    }
    const platform::AudioClip* clip = LocalAssetMgr::Instance().Load_Music(_name);
    if (!clip || !soundSource) return;
    soundSource->PlayOneShot(*clip, 1.f);
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    // vol is not remembered while closed, so reopening needs the wanted volume again.
    if (bgSource) bgSource->SetVolume(close ? 0.f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource) soundSource->SetVolume(close ? 0.f : vol);
}

}  // namespace game
