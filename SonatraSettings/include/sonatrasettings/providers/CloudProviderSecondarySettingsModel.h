#pragma once

#include <keelbase/catalogue/CloudTranscriptionProviderDescriptor.h>

#include <platform/ui/Binding.h>

#include <optional>
#include <string>

namespace sonatrasettings {

// The gear of a cloud provider's row and what its popover offers: the endpoint override, with
// the provider's built-in routes as placeholder and hint.
struct CloudProviderSecondarySettingsButtonModel {
    std::string providerID;
    keelbase::CloudTranscriptionProviderDescriptor cloud;
    platform::ui::Binding<std::string> endpointBinding;
    platform::ui::Binding<bool> isPresented;

    // Whether the provider's row in the built-in catalogue offers an "endpoint" option.
    bool cloudHasEndpointOverride() const;
    std::string defaultEndpointPlaceholder() const;
    std::string defaultEndpointHint() const;
    void toggle() const { isPresented.set(!isPresented.get()); }

    static constexpr const char* illustrativeEndpoint = "https://api.example.com/v1";
};

// The popover's endpoint entry. It keeps the text as typed, but hands on only an address that
// is safe to send credentials and audio to: empty (the built-in route), https or wss, or http or
// ws to this computer or the local network. Anything else stays in the entry with a warning and
// leaves the stored value as it was.
class CloudAdvancedSettingsPopoverModel {
public:
    CloudAdvancedSettingsPopoverModel(bool showsEndpointOverride, platform::ui::Binding<std::string> endpointBinding,
                                      std::string defaultEndpointPlaceholder, std::string defaultEndpointHint);

    bool showsEndpointOverride() const { return showsEndpointOverride_; }
    const std::string& placeholder() const { return placeholder_; }
    const std::string& hint() const { return hint_; }
    const std::string& entryText() const { return entryText_; }
    // The warning under the entry while its text is refused.
    std::optional<std::string> refusal() const;

    void edit(const std::string& text);

    static bool isAcceptableEndpoint(const std::string& trimmedText);
    static constexpr double width = 320;

private:
    bool showsEndpointOverride_;
    platform::ui::Binding<std::string> endpointBinding_;
    std::string placeholder_, hint_, entryText_;
};

}  // namespace sonatrasettings
