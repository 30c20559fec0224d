#pragma once

#include "SpeechModelCatalogueFixture.h"
#include "../WidgetApplicationFirst.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <keelbase/models/LocalModelMemoryAssessment.h>

#include <platform/testing/ManualScheduler.h>

#include <base/NotificationCenter.h>

#include <memory>
#include <string>
#include <vector>

namespace sonatrasettings::testing {

// What a speech model page test runs over: the fake model in a temporary user-defaults file,
// the container state, a manual clock and a spy on the default notification centre.
class SpeechModelPageFixture : protected WidgetApplicationFirst {
protected:
    SpeechModelPageFixture();
    ~SpeechModelPageFixture();

    FakeSonatraSettingsModel& model() { return harness_.model(); }
    platform::UserDefaults& defaults() { return harness_.defaults(); }
    const std::shared_ptr<SonatraSettingsContainerState>& state() const { return state_; }

    void setState(const std::string& modelID, bool downloaded, bool downloading = false);
    void select(const std::string& providerID);
    std::string selected() { return model().sonatraSettings().selectedTranscriptionProviderID; }
    std::optional<std::string> localStatus(const std::string& modelID) const;
    std::optional<std::string> providerStatus(const std::string& providerID) const;
    std::size_t callCount(const std::string& name) { return model().callsNamed(name).size(); }
    // The next memory assessment: far too little memory, or plenty.
    void assessTooLittle();
    void assessPlenty();
    void setFullPrivacy(bool on);
    // How often the privacy notification was posted.
    int privacyNotifications() const { return *privacyNotifications_; }

    platform::testing::ManualScheduler scheduler_;
    platform::testing::ScopedSharedScheduler scopedScheduler_{scheduler_};

private:
    FakeModelHarness harness_;
    std::shared_ptr<SonatraSettingsContainerState> state_ = SonatraSettingsContainerState::make();
    std::shared_ptr<int> privacyNotifications_ = std::make_shared<int>(0);
    base::ObserverRegistration privacySpy_;
};

}  // namespace sonatrasettings::testing
