/*
 * Awake creates the two sources and reads the saved switches; the other methods test the sources
 * for null, so they can be called before that. An effect has to pass the switch, the cool-down of
 * its name and the clip lookup before it sounds. Music keeps its clip while muted, which is what
 * lets the switch start it again.
 */
#include "fx/SoundMgr.h"

#include "platform/services/Time.h"
#include "refdata/LocalAssetMgr.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

namespace {
AudioSource* SourceOnChild(Node* parent, const char* name) {
    return Node::Create(name, parent)->AddComponent<AudioSource>();
}
}  // namespace

void SoundMgr::Awake() {
    SingletonMonoBehavior::Awake();
    if (node()->destroyPending()) return;
    bgSource = SourceOnChild(node(), "musicBg");
    bgSource->loop = true;
    soundSource = SourceOnChild(node(), "soundGo");
    // The save stores "on" and the members store "muted", hence the negations. With "SoundOn"
    // saved as false and no "OpenMusic", both members become true.
    const bool soundOn = LocalSave::GetBool(SaveKeys::SoundOn, true);
    m_muted = !soundOn;
    // Before there was a music switch, "SoundOn" silenced the music too.
    m_musicMuted = !LocalSave::GetBool(SaveKeys::OpenMusic, soundOn);
}

void SoundMgr::SetMuted(bool muted) {
    m_muted = muted;
    LocalSave::SetBool(SaveKeys::SoundOn, !muted);
    if (!muted) return;
    AudioOutput::Current().StopAll();
    // That stopped the loop too, which has a switch of its own.
    if (bgSource && bgSource->isPlaying()) bgSource->Play();
}

void SoundMgr::SetMusicMuted(bool muted) {
    m_musicMuted = muted;
    LocalSave::SetBool(SaveKeys::OpenMusic, !muted);
    // The choice is already stored by now, so it holds even without a source.
    if (!bgSource) return;
    if (muted)
        bgSource->Stop();
    else if (bgSource->clip && !bgSource->isPlaying())
        bgSource->Play();
}

void SoundMgr::PlayMusic(const std::string& _name) {
    const auto asset = LocalAssetMgr::Instance().Load_Music(_name);
    if (!asset || !bgSource) return;
    // Asked again for the loop that plays, it runs on where it is.
    if (bgSource->isPlaying() && bgSource->clip && bgSource->clip->path == asset->path) return;
    // The clip is set even while the music is off, so that SetMusicMuted(false) has something to
    // play.
    bgSource->clip = AudioClip::FromAsset(*asset);
    if (!m_musicMuted) bgSource->Play();
}

void SoundMgr::PlaySound(const std::string& _name, float volumeScale) {
    if (m_muted) return;
    const float now = static_cast<float>(Time::time());
    // With playCD at 0.1, a sound played at 2.00 s is dropped at 2.05 s and plays again at 2.12 s.
    // Dropped requests are not recorded, so they never lengthen the wait.
    if (auto last = playRecord.find(_name); last != playRecord.end() && now - last->second < playCD) return;
    playRecord[_name] = now;
    const AudioClip* clip = SoundClip(_name);
    if (!clip || !soundSource) return;
    soundSource->PlayOneShot(*clip, volumeScale);
}

const AudioClip* SoundMgr::SoundClip(const std::string& name) {
    if (auto known = m_soundClips.find(name); known != m_soundClips.end()) return &known->second;
    const auto asset = LocalAssetMgr::Instance().Load_Music(name);
    if (!asset) return nullptr;
    // The pointer stays valid as more clips are added, because a std::map does not move its
    // elements.
    return &m_soundClips.emplace(name, AudioClip::FromAsset(*asset)).first->second;
}

float SoundMgr::GetMusicLength() const { return bgSource && bgSource->clip ? bgSource->clip->length : 0; }

// The volume before `close` is not kept, so reopening needs `vol` passed again.
void SoundMgr::SetMusicVol(float vol, bool close) {
    if (bgSource) bgSource->volume = close ? 0 : vol;
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource) soundSource->volume = close ? 0 : vol;
}
