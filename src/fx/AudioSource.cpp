/*
 * Plays clips by resource path through the shared audio output and works out their length from the
 * WAV header. Play keeps the handle of one main voice, which Stop and Update need to end it or
 * change its volume; 0 means no voice. One-shots keep no handle, so neither of the two reaches
 * them.
 */
#include "fx/AudioSource.h"

#include <cstdint>
#include <string_view>

namespace {
uint32_t ReadLE32(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    // The lowest byte comes first in the file, so the loop starts from the last. The cast keeps
    // bytes from 0x80 up from turning negative.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// Data bytes over bytes per second, from the "fmt " and "data" chunks of a
// RIFF WAVE file; 0 when either is missing or cut short.
float WavSeconds(std::string_view wav) {
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") return 0;
    uint32_t byteRate = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const std::string_view id = wav.substr(at, 4);
        const uint32_t size = ReadLE32(wav, at + 4);
        // The byte rate follows the 8-byte chunk header, the format tag and channel count (2 bytes
        // each) and the sample rate (4 bytes), hence at + 16.
        if (id == "fmt " && at + 20 <= wav.size()) byteRate = ReadLE32(wav, at + 16);
        // 88200 data bytes at 44100 bytes per second give 2 s.
        if (id == "data") return byteRate ? static_cast<float>(static_cast<double>(size) / byteRate) : 0;
        // Chunks are padded to an even length, so a size of 5 moves on by 14 bytes.
        at += 8 + size + (size & 1);
    }
    return 0;
}
}  // namespace

AudioClip AudioClip::FromAsset(const AudioAsset& asset) {
    const size_t slash = asset.path.find_last_of('/');
    return {slash == std::string::npos ? asset.path : asset.path.substr(slash + 1), asset.path, WavSeconds(asset.wav)};
}

void AudioSource::Play() {
    // Ends the previous voice while its handle is still known; the new one overwrites it below.
    Stop();
    if (!clip) return;
    m_playing = true;
    m_voiceVolume = volume;
    m_voice = AudioOutput::Current().Play(clip->path, volume, loop);
}

void AudioSource::Stop() {
    m_playing = false;
    if (m_voice) AudioOutput::Current().Stop(m_voice);
    m_voice = 0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    ++m_oneShots;
    AudioOutput::Current().Play(oneShot.path, volume * volumeScale, false);
}

void AudioSource::Update() {
    if (m_voice && volume != m_voiceVolume) {
        AudioOutput::Current().SetVolume(m_voice, volume);
        m_voiceVolume = volume;
    }
}
