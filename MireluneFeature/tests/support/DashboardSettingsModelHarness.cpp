/*
 * Puts a settings model on top of DashboardHarness, with the live settings bridge in place of the
 * recording one. Requests to the built-in providers' addresses are redirected to a local fake
 * server, so the real client code runs without reaching those providers. The other methods prepare
 * what the settings show: history entries with audio, stored credentials and a failing model list.
 * They go through the dashboard's own stores, so the model sees the data as it would see its own.
 */
#include <mirelunefeature/testing/DashboardSettingsModelHarness.h>

#include <mirelunefeature/dashboard/WavData.h>
#include <mirelunefeature/settings/LiveSettingsBridge.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/transport/URLSessionSonatraHTTPClient.h>

#include <base/JsonCoding.h>

#include <algorithm>
#include <fstream>

namespace mirelunefeature::testing {

namespace {

// Sends a request for a built-in provider's own address to `service` instead, with its path and
// query; every other request goes out as it is.
class ProviderAddressesToFake final : public sonatra::SonatraHTTPClient {
public:
    // Keeps a reference to the fake server, which must outlive this client. Descriptors without a
    // default address add nothing to the list.
    explicit ProviderAddressesToFake(const sonatra::testing::FakeHttpServer& service) : service_(service) {
        for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors())
            if (descriptor.defaultBaseURL) origins_.push_back(origin(*descriptor.defaultBaseURL));
    }

    QCoro::Task<sonatra::HTTPResult> data(const sonatra::URLRequest& request, base::CancellationToken token) override {
        // Works on a copy in which only the address changes, so the fake server sees the original
        // method, headers and body.
        sonatra::URLRequest sent = request;
        const std::string& address = request.url.absoluteString();
        const std::string from = origin(request.url);
        // The origin's length is used to cut the address, so origin() has to give exactly the text
        // the address starts with. What remains, for example /v1/models?limit=5, is appended to
        // the fake server's address.
        if (std::find(origins_.begin(), origins_.end(), from) != origins_.end())
            sent.url = service_.url(address.substr(from.size()));
        return network_.data(sent, std::move(token));
    }

private:
    // The port is part of the comparison: an address that carries a port does not match a provider
    // address that has none.
    static std::string origin(const base::URL& url) {
        const auto port = url.port();
        return url.scheme() + "://" + url.host() + (port ? ":" + std::to_string(*port) : "");
    }

    const sonatra::testing::FakeHttpServer& service_;
    std::vector<std::string> origins_;
    sonatra::URLSessionSonatraHTTPClient network_;
};

}  // namespace

DashboardSettingsModelHarness::DashboardSettingsModelHarness() {
    DashboardEnvironment& environment = dashboard_.environment();
    // The bridge factory, downloads and client must be in place before the dashboard() call below,
    // because that call constructs the model from the environment.
    environment.makeSettingsBridge = [](MireluneDashboardModel& dashboard) { return makeLiveSettingsBridge(dashboard); };
    environment.localModelDownloads = downloads_;
    environment.httpClient = std::make_shared<ProviderAddressesToFake>(providerService_);
    model_ = std::make_unique<DashboardSettingsModel>(dashboard_.dashboard());
}

// The settings model was built on the dashboard, so it is destroyed first, whatever the order of
// the members.
DashboardSettingsModelHarness::~DashboardSettingsModelHarness() { model_.reset(); }

// Replaces the whole history: existing entries are deleted and the given ones appended in their
// order. An empty list just leaves the store empty.
void DashboardSettingsModelHarness::plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry> entries) {
    using mirelunestorage::VoiceOperationHistoryStore;
    VoiceOperationHistoryStore& store = *dashboard_.dashboard().voiceOperationHistoryStore();
    store.deleteAll();
    VoiceOperationHistoryStore::ensureAudioDirectoryExists();
    // 16,000 samples of two bytes make 32,000 bytes, which is one second at 16,000 samples a
    // second. Every entry that names a recording gets this same audio.
    const base::Bytes recording = *createWavData({sonatra::PCMFrame{base::Bytes(32'000), 16'000, 1, 16'000}});
    // The store prunes by the retention in force on every append; with the clock at the oldest
    // entry's date nothing is old enough, as in a store filled before the retention was chosen.
    const base::Date now = dashboard_.scheduler.now();
    // Starting from the present time means entries dated in the future never push the clock ahead.
    base::Date oldest = now;
    for (const auto& entry : entries) oldest = std::min(oldest, entry.createdAt);
    dashboard_.scheduler.setNow(oldest);
    for (const auto& entry : entries) {
        if (entry.audioRecordingFilename)
            std::ofstream(*VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename), std::ios::binary)
                .write(reinterpret_cast<const char*>(recording.data()), static_cast<std::streamsize>(recording.size()));
        store.append(entry);
    }
    dashboard_.scheduler.setNow(now);
}

void DashboardSettingsModelHarness::plantCredential(const std::string& reference, const std::string& value) {
    dashboard_.dashboard().sonatraCredentialStore().writeCredential(value, reference);
}

std::optional<std::string> DashboardSettingsModelHarness::credential(const std::string& reference) {
    return dashboard_.dashboard().sonatraCredentialStore().readCredential(reference);
}

// Checks the path before the key: anything but a GET ending in /models gets 404, and a listing
// without a bearer key gets a fixed 401. Only a listing with a key receives the given text. The
// handler holds its own copy of the body, as it runs after this method returns.
void DashboardSettingsModelHarness::failModelListing(const std::string& text) {
    base::Json error = base::Json::object();
    error["error"] = {{"message", text}, {"type", "invalid_request_error"}, {"code", "invalid_api_key"}};
    const std::string body = base::writeJson(error);
    providerService_.setHandler([body](const sonatra::testing::RecordedRequest& request) {
        const bool listing = request.method == "GET" && request.path().ends_with("/models");
        const bool keyed = request.header("Authorization").value_or("").starts_with("Bearer ");
        if (!listing) return sonatra::testing::FakeHttpReply::json(404, R"({"error":{"message":"Not found"}})");
        if (!keyed) return sonatra::testing::FakeHttpReply::json(401, R"({"error":{"message":"Missing bearer authentication"}})");
        return sonatra::testing::FakeHttpReply::json(401, body);
    });
}

}  // namespace mirelunefeature::testing
