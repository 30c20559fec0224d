#pragma once

#include <sonatrasettings/dictation/WaveformView.h>

#include <string>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The microphone test's two buttons and its waveform, read from the model's test recording.
// The record button is always enabled; play is enabled while playing, or with a finished
// recording and none running. Main thread.
class MicrophoneTestSection {
public:
    enum class PlayTint { accent, faint, red };

    struct Buttons {
        bool recordShowsStop = false;  // a square while recording, else a dot
        std::string recordTooltip;
        bool playEnabled = false;
        bool playShowsStop = false;
        PlayTint playTint = PlayTint::faint;
        std::string playTooltip;

        friend bool operator==(const Buttons&, const Buttons&) = default;
    };

    explicit MicrophoneTestSection(SonatraSettingsModelProtocol& model) : model_(model) {}

    Buttons buttons() const;
    WaveformView waveform() const;
    void pressRecord();
    void pressPlay();

private:
    SonatraSettingsModelProtocol& model_;
};

}  // namespace sonatrasettings
