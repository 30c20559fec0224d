#pragma once

#include <mirelunefeaturecore/MireluneCoreDashboardModel.h>

#include <platform/testing/FixedDisplays.h>
#include <platform/testing/RecordingSyntheticInput.h>
#include <platform/testing/ScriptedAccessibility.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedHidManager.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/SimulatedMultitouchSource.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <functional>
#include <memory>

namespace mirelunefeaturecore::testing {

// The reduced dashboard's seams as simulations: the HID system, touch surfaces, a microphone
// and audio hardware, the input recorder with the pointer at (400, 300), one 1280 × 800 display,
// and a temporary HOME for the audio ring.
struct CoreDashboardSimulation {
    // The widget application, which the view's tests need too.
    CoreDashboardSimulation() { platform::ui::testing::ensureWidgetApplication(); }

    std::unique_ptr<MireluneCoreDashboardModel> makeModel() {
        CoreDashboardEnvironment environment;
        environment.makeHidManager = hid.factory();
        environment.multitouchSource = touches;
        environment.accessibility = accessibility;
        environment.packetLoggerSystem.fileSystemRoot = home.path() / "root";
        environment.audioRingFile = home.path() / "MireluneAudio.shared";
        environment.audioPluginInstallRoot = home.path() / "plugin-root";
        environment.microphoneSource = std::make_shared<platform::testing::SimulatedMicrophoneSource>();
        environment.audioHardware = std::make_shared<platform::testing::SimulatedAudioHardware>();
        environment.syntheticInput = input;
        environment.displays = std::make_shared<platform::testing::FixedDisplays>(std::vector<platform::Rect>{{{0, 0}, {1280, 800}}});
        return std::make_unique<MireluneCoreDashboardModel>(std::move(environment));
    }

    // Runs the main thread's posted work until `done` holds, however long the capture queue takes.
    static bool settleUntil(const std::function<bool()>& done) {
        return platform::testing::eventually(done, [] { platform::testing::processEvents(); });
    }

    platform::testing::ScopedHome home;
    platform::testing::SimulatedHidSystem hid;
    std::shared_ptr<platform::testing::SimulatedMultitouchSource> touches = std::make_shared<platform::testing::SimulatedMultitouchSource>();
    std::shared_ptr<platform::testing::ScriptedAccessibility> accessibility = std::make_shared<platform::testing::ScriptedAccessibility>();
    std::shared_ptr<platform::testing::RecordingSyntheticInput> input =
        std::make_shared<platform::testing::RecordingSyntheticInput>(platform::Point{400, 300});
};

// A voice session's start followed by `packets` frames of a 440 Hz tone, as the remote sends them.
std::vector<pellucor::PellucorEvent> voiceSession(int packets);

}  // namespace mirelunefeaturecore::testing
