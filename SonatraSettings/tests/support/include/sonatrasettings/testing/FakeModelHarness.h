#pragma once

#include <sonatrasettings/testing/FakeSonatraSettingsModel.h>

#include <platform/UserDefaults.h>
#include <platform/testing/Testing.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings::testing {

// A fake model over a user-defaults file in a temporary folder: the harness of the contract
// suite, and the quickest way for a page test to get a model. Needs the application object.
class FakeModelHarness {
public:
    FakeModelHarness();

    FakeSonatraSettingsModel& model() { return *model_; }
    void plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry> entries);
    void plantCredential(const std::string& reference, const std::string& value);
    std::optional<std::string> credential(const std::string& reference);
    void failModelListing(const std::string& text);
    void holdInstalls();
    platform::UserDefaults& defaults() { return *defaults_; }
    std::filesystem::path defaultsFile() const { return folder_ / "defaults.json"; }

private:
    platform::testing::TemporaryDirectory folder_;
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<FakeSonatraSettingsModel> model_;
};

}  // namespace sonatrasettings::testing
