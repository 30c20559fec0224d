/*
 * Runs the contract suite against the in-memory fake by forwarding planted data to it and turning
 * requests for failures or waits into scripts.
 */
#include <sonatrasettings/testing/FakeModelHarness.h>

namespace sonatrasettings::testing {

FakeModelHarness::FakeModelHarness() {
    // Comes first because the harness is constructed before the fixture's SetUp().
    platform::testing::ensureApplication();
    defaults_ = platform::UserDefaults::atFile(defaultsFile());
    model_ = std::make_unique<FakeSonatraSettingsModel>(*defaults_);
}

void FakeModelHarness::plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry> entries) {
    model_->plantHistoryEntries(std::move(entries));
}

void FakeModelHarness::plantCredential(const std::string& reference, const std::string& value) { model_->plantCredential(reference, value); }

std::optional<std::string> FakeModelHarness::credential(const std::string& reference) { return model_->credential(reference); }

void FakeModelHarness::failModelListing(const std::string& text) {
    // The script stays in place, so later listings fail too until another is assigned.
    model_->scripts.refreshAIProviderModels = AsyncScript<std::vector<keelbase::AIModelReference>>::failing(text);
}

void FakeModelHarness::holdInstalls() { model_->scripts.installLocalTranscriptionModel = AsyncScript<NoValue>{}.held(); }

}  // namespace sonatrasettings::testing
