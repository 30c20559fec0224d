#pragma once

#include <keelbase/models/ModelDownloadSource.h>

#include <base/URL.h>

#include <platform/UserDefaults.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// The one place that turns the user's stored download source into hub base addresses, an order
// of sources to try, rewritten download addresses, ModelScope file addresses and HF_ENDPOINT.
// Reads only what is stored under the two keys; safe from any thread.
namespace HuggingFaceDownloadEndpoints {

using keelbase::ModelDownloadSource;

base::URL defaultHubBaseURL();
base::URL mirrorHubBaseURL();
base::URL modelScopeBaseURL();
base::URL hubBaseURL(ModelDownloadSource source);

// The stored string when it is exactly a known raw value, else the legacy mirror switch.
ModelDownloadSource resolvedDownloadSource(const platform::UserDefaults& defaults);
bool useMirrorEnabled(const platform::UserDefaults& defaults);
bool isModelScope(const platform::UserDefaults& defaults);
base::URL resolvedHubBaseURL(const platform::UserDefaults& defaults);
std::string resolvedHubEndpoint(const platform::UserDefaults& defaults);
// ModelScope, the mirror and the default hub when ModelScope is chosen; else the choice alone.
std::vector<ModelDownloadSource> downloadSources(const platform::UserDefaults& defaults);

// For the mirror, a URL whose host contains the default hub's host gets the mirror's host
// (scheme, port, path and query kept); every other URL and source is returned unchanged.
std::optional<base::URL> rewriting(const std::optional<base::URL>& url, ModelDownloadSource source);
std::optional<base::URL> rewriting(const std::optional<base::URL>& url, const platform::UserDefaults& defaults);

std::optional<base::URL> modelScopeFileURL(std::string_view repoId, std::string_view filePath, std::string_view revision);
std::optional<base::URL> modelScopeModelPageURL(std::string_view repoId);

// Sets HF_ENDPOINT to the mirror for the mirror and ModelScope, removes it for the default hub.
void applyEndpointEnvironment(const platform::UserDefaults& defaults);

// Replaces the three base addresses (default hub, mirror, ModelScope) until called with none;
// tests point them at loopback servers.
struct BaseURLs {
    base::URL defaultHub;
    base::URL mirror;
    base::URL modelScope;
};
void overrideBaseURLs(std::optional<BaseURLs> urls);

}  // namespace HuggingFaceDownloadEndpoints

}  // namespace sonatra
