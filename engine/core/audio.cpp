/*
 * Hands out one process-wide audio engine, creating HeadlessAudio when none is set; install
 * destroys the previous engine, so references must not be kept across it.
 */
#include "engine/audio.h"

#include "engine/headless_audio.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

} // namespace

AudioEngine& AudioEngine::current() {
    std::unique_ptr<AudioEngine>& engine = installed();
    if (!engine) engine = std::make_unique<HeadlessAudio>();
    return *engine;
}

void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    installed() = std::move(engine);
}

} // namespace engine
