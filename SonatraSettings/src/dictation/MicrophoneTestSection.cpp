/*
 * Turns the model's test recording state into what the record and play buttons and the waveform
 * show, and turns presses into model calls. No state is kept here, so buttons() and waveform()
 * have to be read again after the model changes.
 */
#include <sonatrasettings/dictation/MicrophoneTestSection.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

namespace sonatrasettings {

MicrophoneTestSection::Buttons MicrophoneTestSection::buttons() const {
    const bool recording = model_.isTestRecording();
    const bool playing = model_.isTestRecordingPlaying();
    const bool recorded = model_.hasTestRecording();
    Buttons buttons;
    buttons.recordShowsStop = recording;
    buttons.recordTooltip = recording ? "Stop Recording" : "Start Recording";
    // While playing, the button stays enabled so that it can stop playback; otherwise it needs a
    // finished recording.
    buttons.playEnabled = playing || (recorded && !recording);
    buttons.playShowsStop = playing;
    buttons.playTint = playing ? PlayTint::red : (recorded && !recording ? PlayTint::accent : PlayTint::faint);
    buttons.playTooltip = playing ? "Stop Playback" : "Play Recording";
    return buttons;
}

WaveformView MicrophoneTestSection::waveform() const {
    // The braces fill WaveformView by position, so this order has to match its fields.
    return {model_.testRecordingAmplitudes(), model_.isTestRecording(), model_.testRecordingPlaybackProgress()};
}

void MicrophoneTestSection::pressRecord() {
    if (model_.isTestRecording())
        model_.stopTestRecording();
    else
        model_.startTestRecording();
}

void MicrophoneTestSection::pressPlay() {
    if (model_.isTestRecordingPlaying())
        model_.stopTestRecordingPlayback();
    else
        model_.playTestRecording();
}

}  // namespace sonatrasettings
