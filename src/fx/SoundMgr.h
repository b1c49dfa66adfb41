#pragma once
// The framework's sound player: one-shot sounds on the child "soundGo" and
// looping music on the child "musicBg", both created when it wakes. Clips
// are assets under "Sound/". The same sound name plays at most once every
// playCD seconds of game time, so a burst of digs does not stack one sound.
// A sound's file is read once, on its first play (a missing one is looked
// for, and reported, on every play).
//
// The player's sound switch (saved as "SoundOn") mutes it all: while off,
// nothing reaches the audio output, and turning it off stops what sounds.

#include <map>
#include <string>

#include "core/SingletonMonoBehavior.h"
#include "fx/AudioSource.h"
#include "platform/scene/Object.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
public:
    Ref<AudioSource> soundSource;
    Ref<AudioSource> bgSource;
    std::map<std::string, float> playRecord;  // game time of each name's last play
    float playCD = 0.1f;

    void PlayMusic(const std::string& _name);
    // `volumeScale` softens sounds that come often, such as digs.
    void PlaySound(const std::string& _name, float volumeScale = 1);
    // Seconds of the current music clip; 0 without one.
    float GetMusicLength() const;
    // Volume `vol`, or silence when `close`.
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    bool muted() const { return m_muted; }
    // Turns every sound off or back on, and saves the choice.
    void SetMuted(bool muted);

protected:
    void Awake() override;

private:
    // The clip of a sound name, read on its first play; null when it cannot be loaded.
    const AudioClip* SoundClip(const std::string& name);

    std::map<std::string, AudioClip> m_soundClips;
    bool m_muted = false;
};
