/*
 * Hashes an analysis by feeding its seven fields to one HashFeed in a fixed order; a reordering
 * here changes the hash values.
 */
#include <sonatra/audio/AudioSpeechActivityAnalysis.h>

#include <base/HashFeed.h>

std::size_t std::hash<sonatra::AudioSpeechActivityAnalysis>::operator()(
    const sonatra::AudioSpeechActivityAnalysis& a) const noexcept {
    return (base::HashFeed() << a.containsSpeech << a.durationSeconds << a.activeDurationSeconds
                             << a.longestActiveDurationSeconds << a.peakAmplitude << a.averageRMS
                             << a.speechLikeFrameRatio)
        .value();
}
