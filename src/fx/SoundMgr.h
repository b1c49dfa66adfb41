#pragma once
// The framework's sound player: one-shot sounds on the child "soundGo" and
// looping music on the child "musicBg", both created when it wakes. Clips
// are assets under "Sound/". The same sound name plays at most once every
// playCD seconds of game time, so a burst of digs does not stack one sound.
// A sound's file is read once, on its first play (a missing one is looked
// for, and reported, on every play).
//
// The player has two switches, saved apart: the effects ("SoundOn": while off
// no one-shot reaches the audio output, and turning it off stops what sounds)
// and the music ("OpenMusic": while off the loop is silent, and it starts again
// from its beginning when turned back on). A save from before the music
// switch existed reads "OpenMusic" as what "SoundOn" holds, so a player who had
// silenced everything still hears nothing.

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

    // The game's music loop, a quiet synthesized clip (scripts/make-sounds).
    static constexpr const char* kMusic = "music";

    // Makes `_name` the looping music and plays it unless the music is off.
    void PlayMusic(const std::string& _name);
    // `volumeScale` softens sounds that come often, such as digs.
    void PlaySound(const std::string& _name, float volumeScale = 1);
    // Seconds of the current music clip; 0 without one.
    float GetMusicLength() const;
    // Volume `vol`, or silence when `close`.
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    // The effects' switch: every one-shot sound.
    bool muted() const { return m_muted; }
    // Turns the effects off or back on, and saves the choice; the music plays on.
    void SetMuted(bool muted);
    // The music's switch.
    bool musicMuted() const { return m_musicMuted; }
    // Turns the music off or back on, and saves the choice.
    void SetMusicMuted(bool muted);

protected:
    void Awake() override;

private:
    // The clip of a sound name, read on its first play; null when it cannot be loaded.
    const AudioClip* SoundClip(const std::string& name);

    std::map<std::string, AudioClip> m_soundClips;
    bool m_muted = false;
    bool m_musicMuted = false;
};
