#pragma once

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <base/URL.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonatrasettings {

// What the detail header of the AI providers page shows, worked out from the page's values.
namespace AIProviderDetailHeaderModel {

// The configuration's own name when it has a non-empty one, as stored; else the provider's.
std::string providerDisplayName(const keelbase::AIProviderDescriptor& descriptor,
                                const std::optional<keelbase::AIProviderConfiguration>& configuration);
// The name button's hover text: an override, even an empty one, means the name was set.
std::string displayNameHelp(const keelbase::AIProviderConfiguration& configuration);
// The vendor's public home page for the nine providers that have one; none for any other id.
std::optional<base::URL> providerWebsiteURL(std::string_view providerID);
// The red line a failed check or an unreachable local service puts under the name.
std::optional<std::string> providerStatusMessage(const keelbase::AIProviderValidationState& state);

// Under the name: a red text, or the chips.
struct StatusLine {
    std::optional<std::string> failureText;  // the chips are hidden while it is present
    bool showsReadyDot = false;
    std::string modelCountText;
    bool showsStructuredOutput = false;

    friend bool operator==(const StatusLine&, const StatusLine&) = default;
};
// The connection test's error first, then the validation's message, else the chips.
StatusLine statusLine(const keelbase::AIProviderDescriptor& descriptor, const keelbase::AIProviderConfiguration& configuration,
                      const std::optional<std::string>& testRequestError);

// The refresh button: with Alt held it opens the model debugger, even while a refresh runs.
struct RefreshButtonState {
    std::string symbol;  // empty while the spinner shows
    bool isRed = false;
    bool isEnabled = true;
    std::string help;
    bool opensDebugger = false;

    friend bool operator==(const RefreshButtonState&, const RefreshButtonState&) = default;
};
RefreshButtonState refreshButtonState(bool optionHeld, bool refreshing);

}  // namespace AIProviderDetailHeaderModel

}  // namespace sonatrasettings
