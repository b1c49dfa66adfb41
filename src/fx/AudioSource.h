#pragma once
// A player of sound clips. The game ships no audio output yet, so playback is
// silent: a source keeps its clip, loop flag, volume and playing state and
// counts the one-shots it was asked for, which is all the game reads back.

#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Resources.h"

struct AudioClip {
    std::string name;
    float length = 0;  // seconds; 0 when the file's header cannot tell

    // The clip of a loaded ".wav" asset, its length read from the header.
    static AudioClip FromAsset(const AudioAsset& asset);
};

class AudioSource : public Component {
public:
    std::optional<AudioClip> clip;
    bool loop = false;
    float volume = 1;

    void Play() { m_playing = clip.has_value(); }
    void Stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    // Plays `oneShot` over whatever else plays, at `volumeScale` times the volume.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale);
    int oneShotCount() const { return m_oneShots; }

private:
    bool m_playing = false;
    int m_oneShots = 0;
};
