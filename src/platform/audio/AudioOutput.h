#pragma once
// Where the game's sound goes. A front-end with a sound device installs an
// output; until then (headless runs, tests, no device) sound is silent and
// every call does nothing. Clips are ".wav" resources named by their path.

#include <memory>
#include <string>

class AudioOutput {
public:
    using Voice = int;  // 0 is no voice

    virtual ~AudioOutput() = default;

    static AudioOutput& Current();
    static void Install(std::unique_ptr<AudioOutput> output);

    // Starts the clip at `path`; a voice to stop or change, 0 when it cannot play.
    virtual Voice Play(const std::string& /*path*/, float /*volume*/, bool /*loop*/) { return 0; }
    virtual void Stop(Voice /*voice*/) {}
    virtual void SetVolume(Voice /*voice*/, float /*volume*/) {}
    // Stops every voice at once (the sound switch turned off).
    virtual void StopAll() {}
};
