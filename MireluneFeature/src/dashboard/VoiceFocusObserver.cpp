#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "VoiceRequestSupport.h"

#include <sonatra/engines/cantorel/CantorelSpeakerIsolator.h>

#include <QPointer>

namespace mirelunefeature {

namespace {

constexpr float voiceFocusMatchThreshold = 0.55f;

}  // namespace

QCoro::Task<void> MireluneDashboardModel::processVoiceFocusObserverFrame(sonatra::PCMFrame frame) {
    const QPointer<MireluneDashboardModel> self(this);
    if (!voiceFocusIsolator()) {
        // Frames come every 20 ms: while one creation runs, or after one failed in this capture,
        // they pass unobserved instead of each trying again.
        if (isCreatingVoiceFocusIsolator_ || voiceFocusIsolatorFailedThisCapture_) co_return;
        isCreatingVoiceFocusIsolator_ = true;
        sonatra::EnginePackages packages = sonatra::EnginePackages::process();
        if (environment_.cantorelPackage) packages.cantorel = environment_.cantorelPackage;
        std::shared_ptr<sonatra::CantorelSpeakerIsolator> made;
        try {
            made = co_await sonatra::CantorelSpeakerIsolator::make(voiceFocusMatchThreshold, std::move(packages));
        } catch (const std::exception&) {
        }
        if (!self) co_return;
        isCreatingVoiceFocusIsolator_ = false;
        if (!made) {
            voiceFocusIsolatorFailedThisCapture_ = true;
            co_return;
        }
        set_voiceFocusIsolator(std::move(made));
    }
    const std::shared_ptr<sonatra::CantorelSpeakerIsolator> isolator = voiceFocusIsolator();
    if (!isolator) co_return;
    const platform::Duration start = scheduler_.uptime();
    try {
        co_await isolator->process(std::move(frame));
    } catch (const std::exception&) {
        co_return;
    }
    if (!self) co_return;
    const std::int64_t milliseconds = voicerequest::wholeMilliseconds((scheduler_.uptime() - start).count());
    // Read after the frame was processed: a switch flipped meanwhile counts from this frame on.
    if (sonatraSettings().voiceFocusEnabled) set_voiceFocusCumulativeMs(voiceFocusCumulativeMs() + milliseconds);
    if (sonatraSettings().voiceActivityDetectionGatingEnabled) set_vadGatingCumulativeMs(vadGatingCumulativeMs() + milliseconds);
}

}  // namespace mirelunefeature
