/*
 * Plays nothing, but records the playback calls in order and keeps enough state to answer as a
 * player would. Music is a single file with playing and paused flags; effects are tracked by id,
 * and only while they loop.
 */
#include "engine/headless_audio.h"

namespace engine {

void HeadlessAudio::preloadBackgroundMusic(const std::string& file) {
    calls_.push_back({Op::PreloadMusic, file});
    preloadedMusic_.push_back(file);
}

void HeadlessAudio::playBackgroundMusic(const std::string& file, bool loop) {
    calls_.push_back({Op::PlayMusic, file, loop});
    musicFile_ = file;
    // A one-shot tune ends at once when nothing is heard.
    musicPlaying_ = loop;
    musicPaused_ = false;
}

void HeadlessAudio::stopBackgroundMusic() {
    calls_.push_back({Op::StopMusic, ""});
    musicPlaying_ = false;
    musicPaused_ = false;
    musicFile_.clear();
}

void HeadlessAudio::pauseBackgroundMusic() {
    calls_.push_back({Op::PauseMusic, ""});
    // Paused is set only on music that is playing, and play and stop both reset it, so a paused
    // tune is always also a playing one.
    if (musicPlaying_) musicPaused_ = true;
}

void HeadlessAudio::resumeBackgroundMusic() {
    calls_.push_back({Op::ResumeMusic, ""});
    musicPaused_ = false;
}

bool HeadlessAudio::isBackgroundMusicPlaying() const {
    return musicPlaying_;
}

void HeadlessAudio::preloadEffect(const std::string& file) {
    calls_.push_back({Op::PreloadEffect, file});
    preloadedEffects_.push_back(file);
}

unsigned HeadlessAudio::playEffect(const std::string& file, bool loop, float, float, float) {
    unsigned id = nextId_++;
    calls_.push_back({Op::PlayEffect, file, loop, id});
    // A one-shot effect counts as over at once: it gets an id but no entry, so stopping it later
    // is recorded and erases nothing.
    if (loop) looping_[id] = Effect{file, true, false};
    return id;
}

void HeadlessAudio::stopEffect(unsigned id) {
    calls_.push_back({Op::StopEffect, "", false, id});
    looping_.erase(id);
}

void HeadlessAudio::pauseAllEffects() {
    calls_.push_back({Op::PauseAllEffects, ""});
    for (auto& [id, effect] : looping_) effect.paused = true;
}

void HeadlessAudio::resumeAllEffects() {
    calls_.push_back({Op::ResumeAllEffects, ""});
    for (auto& [id, effect] : looping_) effect.paused = false;
}

} // namespace engine
