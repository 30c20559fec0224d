/*
 * Holds the logic behind a cloud provider's secondary settings: whether an endpoint can be
 * overridden, which default is described, and which addresses are accepted. The button model reads
 * the provider catalogue and the built-in URLs; the popover model keeps the text being typed apart
 * from the stored endpoint. An edit reaches the store only if it passes isAcceptableEndpoint(),
 * and refusal() applies the same test, so message and store agree.
 */
#include <sonatrasettings/providers/CloudProviderSecondarySettingsModel.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <mirelunestorage/AppPrivacySettings.h>

#include <base/Text.h>
#include <base/URL.h>

#include <algorithm>

namespace sonatrasettings {

// A provider missing from the catalogue has no override.
bool CloudProviderSecondarySettingsButtonModel::cloudHasEndpointOverride() const {
    const auto& catalogue = keelbase::SonatraDefaults::transcriptionProviders();
    const auto row = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& entry) { return entry.id == providerID; });
    if (row == catalogue.end()) return false;
    return std::any_of(row->availableOptions.begin(), row->availableOptions.end(),
                       [](const auto& option) { return option.id == "endpoint"; });
}

// Prefers the batch URL, then the realtime one; the illustrative endpoint serves only when neither
// is set.
std::string CloudProviderSecondarySettingsButtonModel::defaultEndpointPlaceholder() const {
    if (cloud.baseURL) return cloud.baseURL->absoluteString();
    if (cloud.realtimeBaseURL) return cloud.realtimeBaseURL->absoluteString();
    return illustrativeEndpoint;
}

std::string CloudProviderSecondarySettingsButtonModel::defaultEndpointHint() const {
    const std::string single = "Leave blank to keep the default route: ";
    // Handling the cases with a missing URL first makes both dereferences below valid. Two equal
    // URLs are then named once, and differing ones are listed separately.
    if (!cloud.baseURL && !cloud.realtimeBaseURL) return "Leave blank to keep Mirelune's built-in provider route.";
    if (!cloud.realtimeBaseURL) return single + cloud.baseURL->absoluteString();
    if (!cloud.baseURL) return single + cloud.realtimeBaseURL->absoluteString();
    const std::string& batch = cloud.baseURL->absoluteString();
    const std::string& realtime = cloud.realtimeBaseURL->absoluteString();
    if (batch == realtime) return single + batch;
    return "Leave blank to keep the built-in routes. Batch: " + batch + "  Realtime: " + realtime;
}

// The entry text reads the member binding, since the parameter has been moved from. A binding
// without a getter gives an empty text.
CloudAdvancedSettingsPopoverModel::CloudAdvancedSettingsPopoverModel(bool showsEndpointOverride,
                                                                     platform::ui::Binding<std::string> endpointBinding,
                                                                     std::string defaultEndpointPlaceholder, std::string defaultEndpointHint)
    : showsEndpointOverride_(showsEndpointOverride),
      endpointBinding_(std::move(endpointBinding)),
      placeholder_(std::move(defaultEndpointPlaceholder)),
      hint_(std::move(defaultEndpointHint)),
      entryText_(endpointBinding_.get ? endpointBinding_.get() : std::string()) {}

bool CloudAdvancedSettingsPopoverModel::isAcceptableEndpoint(const std::string& trimmedText) {
    // Blank is valid and means the default route.
    if (trimmedText.empty()) return true;
    const auto url = base::URL::parse(trimmedText);
    if (!url) return false;
    const std::string scheme = url->scheme();
    if (scheme == "https" || scheme == "wss") return true;
    // Unencrypted schemes pass only for local network addresses; any other scheme, such as ftp, is
    // refused whatever the host.
    return (scheme == "http" || scheme == "ws") && mirelunestorage::AppPrivacySettings::isLocalNetworkURL(url);
}

std::optional<std::string> CloudAdvancedSettingsPopoverModel::refusal() const {
    if (isAcceptableEndpoint(base::trimmed(entryText_))) return std::nullopt;
    return "Use an https:// or wss:// address. http:// and ws:// are accepted only for this computer or the local network.";
}

void CloudAdvancedSettingsPopoverModel::edit(const std::string& text) {
    // Keeps the text as typed, spaces included, while the store receives the trimmed form.
    // Unacceptable text, such as a half-typed address, leaves the last accepted endpoint stored;
    // clearing the field stores an empty one.
    entryText_ = text;
    const std::string trimmedText = base::trimmed(text);
    if (isAcceptableEndpoint(trimmedText)) endpointBinding_.set(trimmedText);
}

}  // namespace sonatrasettings
