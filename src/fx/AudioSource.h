#pragma once
// A player of sound clips through the engine's audio output (silent when
// there is none). A source keeps its clip, loop flag, volume and playing
// state and counts the one-shots it was asked for, which is all the game
// reads back; a change of volume reaches the sounding clip the next frame.

#include <optional>
#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"

struct AudioClip {
    std::string name;
    std::string path;  // the resource path it was loaded from
    float length = 0;  // seconds; 0 when the file's header cannot tell

    // The clip of a loaded ".wav" asset, its length read from the header.
    static AudioClip FromAsset(const AudioAsset& asset);
};

class AudioSource : public Component {
public:
    AudioSource() { DeclarePresentation(); }  // its Update only passes a volume to the output

    std::optional<AudioClip> clip;
    bool loop = false;
    float volume = 1;

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    // Plays `oneShot` over whatever else plays, at `volumeScale` times the volume.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale);
    int oneShotCount() const { return m_oneShots; }

protected:
    void Update() override;
    void OnDisable() override { Stop(); }

private:
    bool m_playing = false;
    int m_oneShots = 0;
    AudioOutput::Voice m_voice = 0;
    float m_voiceVolume = 0;  // what the output was last told
};
