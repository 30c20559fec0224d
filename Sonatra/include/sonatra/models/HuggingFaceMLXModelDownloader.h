#pragma once

#include <sonatra/models/MLXModelDownloading.h>
#include <sonatra/models/ModelScopeMLXModelDownloader.h>

#include <platform/AsyncKeychain.h>
#include <platform/UserDefaults.h>

#include <string_view>

namespace sonatra {

// The MLX downloader of the model store: tries the stored download sources in turn (ModelScope,
// the hub mirror, the default hub when ModelScope is chosen), the hubs through their HTTP API.
// A hub download assembles the repository in "<parent>/.huggingface/<name>" and moves it to the
// destination once every file is in and matches its listed digest. The bearer token is the
// environment's HF_TOKEN or, only when that is unset, the keychain item below, read on the
// keychain's own thread; it goes only to the default hub's origin. Main thread.
class HuggingFaceMLXModelDownloader final : public MLXModelDownloading {
public:
    static constexpr std::string_view keychainService = "com.mirelune.sonatra";
    static constexpr std::string_view tokenName = "HF_TOKEN";  // the variable and the keychain account

    explicit HuggingFaceMLXModelDownloader(const platform::UserDefaults& defaults);

    QCoro::Task<void> downloadModel(keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path destination,
                                    ProgressHandler progress, base::CancellationToken token = {}) override;

private:
    // The environment's token; only when the variable is unset, the keychain's. Empty means none.
    QCoro::Task<std::optional<std::string>> hubToken() const;

    const platform::UserDefaults* defaults_;
    platform::AsyncKeychain keychain_;
    ModelScopeMLXModelDownloader modelScope_;
};

}  // namespace sonatra
