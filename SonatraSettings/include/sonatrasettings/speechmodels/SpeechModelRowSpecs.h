#pragma once

#include <sonatrasettings/providers/TranscriptionProviderRowModel.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/models/LocalTranscriptionModelState.h>
#include <keelbase/providers/AIProviderValidationState.h>

#include <base/URL.h>

#include <platform/ui/Binding.h>

#include <functional>
#include <optional>
#include <string>

namespace sonatrasettings {

// What a page hands a provider's configuration content (its drafts come from the container).
struct ConfigurationContentSpec {
    keelbase::TranscriptionProviderDescriptor provider;
    std::function<void()> onPersistCredentials;
    std::function<void()> onValidateKey;
    std::function<void()> onConfigurationChanged;
    keelbase::AIProviderValidationState validationState;
    bool showsTransientVerifiedState = false;
    bool suppressInlineStatusMessage = false;
};

// What a page hands a local model's settings sheet.
struct SettingsSheetSpec {
    keelbase::TranscriptionProviderDescriptor provider;
    std::function<void()> onPersistCredentials;
    std::function<void()> onValidateKey;
    keelbase::AIProviderValidationState validationState;
    std::optional<keelbase::LocalTranscriptionModelState> localState;
    std::function<void()> onDelete;
    std::function<void()> onDismiss;
};

// One provider row as a page builds it: the row's inputs, with the inline editor of the
// recognition page or the settings sheet of the catalogue.
struct ProviderRowSpec {
    TranscriptionProviderRowModel row;
    std::optional<ConfigurationContentSpec> inlineDetails;
    // Made again each time the settings open, so the local state is read then.
    std::function<SettingsSheetSpec()> settings;
};

// One cloud row of the catalogue.
struct CloudModelRowSpec {
    enum class StatusMark { none, verified, configured };

    keelbase::TranscriptionProviderDescriptor provider;
    std::string identity;  // "cloud-provider-" and the id
    bool isActive = false;
    bool isReady = false;
    bool isExpanded = false;
    std::optional<base::URL> consoleURL;
    StatusMark statusMark = StatusMark::none;
    // What the closed row says of a primary credential that could not be read, and the way to
    // ask the keychain again.
    std::optional<std::string> unreadableCredential;
    std::function<void()> readAgain;
    bool showsSelectButton = false;
    std::function<void()> select;
    std::function<void()> toggleExpansion;
    platform::ui::Binding<std::string> endpoint;
    platform::ui::Binding<bool> isSecondarySettingsPresented;
    ConfigurationContentSpec editor;
};

}  // namespace sonatrasettings
