/*
 * Holds the one current output; Current makes a silent one when none is installed.
 */
#include "platform/audio/AudioOutput.h"

namespace {
std::unique_ptr<AudioOutput> s_output;
}  // namespace

AudioOutput& AudioOutput::Current() {
    if (!s_output) s_output = std::make_unique<AudioOutput>();
    return *s_output;
}

void AudioOutput::Install(std::unique_ptr<AudioOutput> output) { s_output = std::move(output); }
