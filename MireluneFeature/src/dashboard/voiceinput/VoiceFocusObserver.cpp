/*
 * Passes one captured frame through a speaker isolator and adds the time this took to one or two
 * running totals. The isolator is created on the first frame that finds none and then stays for
 * later captures, whose start resets it and clears the failure flag. The result of the processing
 * is not used here, so an error merely leaves the frame out of the totals.
 */
#include "dashboard/voiceinput/DashboardVoiceInput.h"

#include "dashboard/VoiceRequestSupport.h"

#include <sonatra/engines/cantorel/CantorelSpeakerIsolator.h>

namespace mirelunefeature {

namespace {

constexpr float voiceFocusMatchThreshold = 0.55f;

}  // namespace

QCoro::Task<void> DashboardVoiceInput::processVoiceFocusObserverFrame(sonatra::PCMFrame frame) {
    const base::LivenessWatch alive = liveness_.watch();
    if (!voiceFocusIsolator()) {
        // Frames come every 20 ms: while one creation runs, or after one failed in this capture,
        // they pass unobserved instead of each trying again.
        if (isCreatingVoiceFocusIsolator_ || voiceFocusIsolatorFailedThisCapture_) co_return;
        isCreatingVoiceFocusIsolator_ = true;
        sonatra::EnginePackages packages = sonatra::EnginePackages::process();
        if (seams_.cantorelPackage) packages.cantorel = seams_.cantorelPackage;
        std::shared_ptr<sonatra::CantorelSpeakerIsolator> made;
        try {
            auto makingIsolator = sonatra::CantorelSpeakerIsolator::make(voiceFocusMatchThreshold, std::move(packages));
            made = co_await std::move(makingIsolator);
        } catch (const std::exception&) {
        }
        // The object may have been destroyed during the wait, so no member, not even the creation
        // flag, is touched before this check.
        if (!alive) co_return;
        isCreatingVoiceFocusIsolator_ = false;
        if (!made) {
            voiceFocusIsolatorFailedThisCapture_ = true;
            co_return;
        }
        set_voiceFocusIsolator(std::move(made));
    }
    const std::shared_ptr<sonatra::CantorelSpeakerIsolator> isolator = voiceFocusIsolator();
    if (!isolator) co_return;
    const platform::Duration start = seams_.scheduler->uptime();
    try {
        auto processing = isolator->process(std::move(frame));
        co_await std::move(processing);
    } catch (const std::exception&) {
        co_return;
    }
    if (!alive) co_return;
    const std::int64_t milliseconds = voicerequest::wholeMilliseconds((seams_.scheduler->uptime() - start).count());
    // Read after the frame was processed: a switch flipped meanwhile counts from this frame on.
    const keelbase::SonatraSettings& settings = sonatraSettings();
    // The same duration goes to both totals: a frame that took 4 ms adds 4 to each when both
    // switches are on, and nothing when both are off.
    if (settings.voiceFocusEnabled) set_voiceFocusCumulativeMs(voiceFocusCumulativeMs() + milliseconds);
    if (settings.voiceActivityDetectionGatingEnabled) {
        set_vadGatingCumulativeMs(vadGatingCumulativeMs() + milliseconds);
    }
}

}  // namespace mirelunefeature
