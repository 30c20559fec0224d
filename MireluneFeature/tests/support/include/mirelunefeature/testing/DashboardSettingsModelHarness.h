#pragma once

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <mirelunefeature/testing/DashboardHarness.h>
#include <mirelunefeature/testing/ScriptedLocalModelDownloads.h>

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <platform/ui/testing/RecordingSoundEffectPlayer.h>

#include <sonatra/testing/FakeHttpServer.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature::testing {

// The dashboard's settings model over a DashboardHarness with the defaults file of its temporary
// HOME, the dashboard's own settings bridge, the scripted model downloads (each install runs
// until it is finished or cancelled) and the recording sound player: the harness of the voice AI
// settings contract suite. Cloud requests to a built-in provider's own address (a configuration
// without a base URL) go to a fake language-model service on the loopback, which answers the
// model list with 404 until failModelListing() scripts its failure. Main thread.
class DashboardSettingsModelHarness {
public:
    DashboardSettingsModelHarness();
    ~DashboardSettingsModelHarness();
    DashboardSettingsModelHarness(const DashboardSettingsModelHarness&) = delete;
    DashboardSettingsModelHarness& operator=(const DashboardSettingsModelHarness&) = delete;

    DashboardSettingsModel& model() { return *model_; }

    // Replaces the stored history with `entries` as they are, with a one-second recording for
    // each entry that names one; none is pruned by the retention in force.
    void plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry> entries);
    void plantCredential(const std::string& reference, const std::string& value);
    std::optional<std::string> credential(const std::string& reference);
    // The provider service answers every later model list with 401 and `text` as its error.
    void failModelListing(const std::string& text);
    // Installs already wait for the test: the scripted downloads hold each one until it ends.
    void holdInstalls() {}
    platform::UserDefaults& defaults() { return *dashboard_.defaults; }
    std::filesystem::path defaultsFile() const { return dashboard_.defaultsFile(); }

private:
    sonatra::testing::FakeHttpServer providerService_;
    platform::ui::testing::RecordingSoundEffectPlayer player_;
    DashboardHarness dashboard_{DashboardHarness::DefaultsStore::file};
    std::shared_ptr<ScriptedLocalModelDownloads> downloads_ = std::make_shared<ScriptedLocalModelDownloads>();
    std::unique_ptr<DashboardSettingsModel> model_;
};

}  // namespace mirelunefeature::testing
