/*
 * Mixes decoded clips into one stereo 16-bit stream on SDL's audio thread. Play fetches a clip
 * through Decode, which caches it by path, and adds a voice that points into the shared samples.
 * SDL then calls Mix whenever the device wants more data, and MixInto advances each voice and
 * drops the finished ones. The game's calls and the callback share the voice table under one
 * mutex. InstallSdlAudio must start the audio subsystem before Open, and it hands the output over
 * only once the device runs.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/resources/Resources.h"
#include "platform/services/Log.h"

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;

struct Voice {
    std::shared_ptr<const std::vector<int16_t>> samples;  // interleaved stereo at kRate
    size_t at = 0;
    float volume = 1;
    bool loop = false;
};

class SdlAudioOutput final : public AudioOutput {
public:
    // Closing the device ends the callback before the members it reads are destroyed. The device
    // is 0 when Open failed, yet the subsystem started by InstallSdlAudio still has to be
    // released.
    ~SdlAudioOutput() override {
        if (m_device) SDL_CloseAudioDevice(m_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the default device and starts mixing; the reason when it cannot.
    std::optional<std::string> Open() {
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = 1024;
        want.callback = &SdlAudioOutput::Mix;
        want.userdata = this;
        // With no obtained spec and no allowed changes, SDL converts to the hardware's format
        // itself, so MixInto can rely on the format asked for.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (m_device == 0) return std::string(SDL_GetError());
        SDL_PauseAudioDevice(m_device, 0);
        return std::nullopt;
    }

    AudioOutput::Voice Play(const std::string& path, float volume, bool loop) override {
        // Decoded before the lock is taken, so that loading a clip does not hold up the audio
        // callback.
        auto samples = Decode(path);
        if (!samples || samples->empty()) return 0;
        std::lock_guard lock(m_mutex);
        // Numbers start at 1, which leaves 0 to mean that nothing plays.
        const AudioOutput::Voice id = ++m_lastVoice;
        m_voices[id] = {std::move(samples), 0, volume, loop};
        return id;
    }
    void Stop(AudioOutput::Voice voice) override {
        std::lock_guard lock(m_mutex);
        m_voices.erase(voice);
    }
    void StopAll() override {
        std::lock_guard lock(m_mutex);
        m_voices.clear();
    }
    void SetVolume(AudioOutput::Voice voice, float volume) override {
        std::lock_guard lock(m_mutex);
        if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
    }

    static void Mix(void* self, Uint8* stream, int bytes) {
        static_cast<SdlAudioOutput*>(self)->MixInto(stream, bytes);
    }

private:
    void MixInto(Uint8* stream, int bytes) {
        const size_t count = static_cast<size_t>(bytes) / sizeof(int16_t);
        // Summed as floats so that loud voices cannot wrap around: 30000 + 10000 gives 40000,
        // which is clamped to 32767 at the end.
        m_mix.assign(count, 0.0f);
        {
            std::lock_guard lock(m_mutex);
            for (auto it = m_voices.begin(); it != m_voices.end();) {
                ::Voice& v = it->second;
                const std::vector<int16_t>& s = *v.samples;
                for (size_t i = 0; i < count; ++i) {
                    // Tested before each read, so a loop restarts within the same buffer without a
                    // gap. Play refuses empty clips, so index 0 exists after the rewind.
                    if (v.at >= s.size()) {
                        if (!v.loop) break;
                        v.at = 0;
                    }
                    m_mix[i] += static_cast<float>(s[v.at++]) * v.volume;
                }
                // A loop that ends exactly with the buffer stays and rewinds at the next callback.
                it = v.at >= s.size() && !v.loop ? m_voices.erase(it) : std::next(it);
            }
        }
        auto* out = reinterpret_cast<int16_t*>(stream);
        for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(std::clamp(m_mix[i], -32768.0f, 32767.0f));
    }

    // The clip in the device's format, decoded once; none (warned once) when it cannot be.
    std::shared_ptr<const std::vector<int16_t>> Decode(const std::string& path) {
        if (auto it = m_clips.find(path); it != m_clips.end()) return it->second;
        std::shared_ptr<const std::vector<int16_t>> clip;
        if (const auto asset = Resources::LoadAudio(path)) {
            SDL_AudioSpec spec;
            Uint8* data = nullptr;
            Uint32 length = 0;
            SDL_RWops* file = SDL_RWFromConstMem(asset->wav.data(), static_cast<int>(asset->wav.size()));
            // The 1 makes SDL close the stream, on failure too.
            if (SDL_LoadWAV_RW(file, 1, &spec, &data, &length)) {
                SDL_AudioCVT cvt;
                if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, kChannels, kRate) >=
                    0) {
                    // The conversion works in place, so the buffer needs room for its largest
                    // stage: 1000 bytes with a factor of 2 take 2000.
                    std::vector<Uint8> buffer(size_t(length) * std::max(cvt.len_mult, 1));
                    std::memcpy(buffer.data(), data, length);
                    cvt.buf = buffer.data();
                    cvt.len = static_cast<int>(length);
                    if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                        const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
                        auto samples = std::make_shared<std::vector<int16_t>>(bytes / sizeof(int16_t));
                        std::memcpy(samples->data(), buffer.data(), samples->size() * sizeof(int16_t));
                        clip = std::move(samples);
                    }
                }
                SDL_FreeWAV(data);
            }
            if (!clip) Log::Warning("Audio: cannot decode \"" + path + "\": " + SDL_GetError());
        }
        // A failure is stored as null as well, so the same path is not tried again.
        m_clips[path] = clip;
        return clip;
    }

    SDL_AudioDeviceID m_device = 0;
    mutable std::mutex m_mutex;
    std::map<AudioOutput::Voice, ::Voice> m_voices;
    AudioOutput::Voice m_lastVoice = 0;
    std::vector<float> m_mix;
    std::map<std::string, std::shared_ptr<const std::vector<int16_t>>> m_clips;
};
}  // namespace

bool InstallSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return false;
    }
    auto output = std::make_unique<SdlAudioOutput>();
    // On failure the output's destructor also shuts the audio subsystem down.
    if (auto error = output->Open()) {
        Log::Warning("Audio: cannot open the sound device (" + *error + "); playing silently");
        return false;
    }
    AudioOutput::Install(std::move(output));
    return true;
}
