/*
 * Shared ground for the dictation tests: builders for the two kinds of input device, and a base
 * class whose setters put devices and stored settings into the fake model. The page is built on
 * the first call to page(), which also starts the counting of the model's change notices. A test
 * that measures writes therefore calls page() first and compares two readings of settingsWrites().
 */
#pragma once

#include <sonatrasettings/dictation/DictationSettingsPage.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include "WidgetApplicationFirst.h"

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedMicrophoneSource.h>

#include <memory>
#include <optional>
#include <string>

namespace sonatrasettings::testing {

inline keelbase::AudioInputDevice systemMicrophone(const std::string& uid, bool preferred = false) {
    return {uid, "Mic " + uid, uid, 1, 0, 16000, preferred, keelbase::AudioInputRouteKind::systemMicrophone};
}

// Marked as preferred, like systemMicrophone(uid, true), so code that chose the automatic device
// by that mark alone would choose this one.
inline keelbase::AudioInputDevice virtualMicrophone() {
    return {"com.mirelune.AudioDevice", "Mirelune Microphone", "com.mirelune.AudioDevice", 1, 0, 16000, true,
            keelbase::AudioInputRouteKind::siriRemoteVirtualMicrophone};
}

// A dictation page over the fake model, a simulated microphone and a manual clock; the drag
// state lives here as the container's does.
class DictationFixture {
protected:
    DictationFixture() { microphone_->setAuthorization(platform::MicrophoneAuthorization::authorized); }

    FakeSonatraSettingsModel& model() { return harness_.model(); }

    void setDevices(std::vector<keelbase::AudioInputDevice> devices) {
        model().update([&](auto& live) { live.transcriptionInputDevices = std::move(devices); });
    }
    void store(std::vector<std::string> priority, std::optional<std::string> selected) {
        auto settings = model().sonatraSettings();
        settings.transcriptionInputDevicePriority = std::move(priority);
        settings.selectedTranscriptionInputDeviceID = std::move(selected);
        model().setSonatraSettings(settings);
    }
    std::size_t settingsWrites() const { return writes_; }

    DictationSettingsPage& page() {
        if (!page_) {
            page_ = std::make_unique<DictationSettingsPage>(model(), platform::ui::Binding<std::optional<std::string>>::over(dragOver_), microphone_);
            // Each change notice counts, a route listing as well as a stored setting. What happens
            // before the first page() call is not counted.
            QObject::connect(&model().changes(), &platform::ui::Notifier::changed, [this] { ++writes_; });
        }
        return *page_;
    }

    // The order of the members matters: they are destroyed in reverse, so page_ goes while the
    // model, the microphone and the dragOver_ its binding refers to still exist.
    WidgetApplicationFirst application_;
    FakeModelHarness harness_;
    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    std::shared_ptr<platform::testing::SimulatedMicrophoneSource> microphone_ = std::make_shared<platform::testing::SimulatedMicrophoneSource>();
    std::optional<std::string> dragOver_;
    std::size_t writes_ = 0;
    std::unique_ptr<DictationSettingsPage> page_;
};

}  // namespace sonatrasettings::testing
