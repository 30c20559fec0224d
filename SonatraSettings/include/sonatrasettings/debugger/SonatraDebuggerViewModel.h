#pragma once

#include <sonatrasettings/debugger/DebuggerValues.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/providers/AIProviderDescriptor.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <base/URL.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// What the pipeline debugger shows of the most recent voice request, derived from the model at
// every read, and its one action. It reads the model and calls only the three test actions.
// Main thread.
class SonatraDebuggerViewModel {
public:
    explicit SonatraDebuggerViewModel(
        SonatraSettingsModelProtocol& model,
        std::vector<keelbase::TranscriptionProviderDescriptor> catalogue = keelbase::SonatraDefaults::transcriptionProviders(),
        std::vector<keelbase::AIProviderDescriptor> aiProviders = keelbase::SonatraDefaults::aiProviderDescriptors());

    // A test request is recording, transcribing or processing.
    bool isArmedOrRunning() const;
    std::string statusText() const;
    // Finishes the capture while audio is captured, else cancels a running test, else arms one.
    void performPrimaryAction();

    DebuggerToolbarModel toolbar() const;
    // The rows top to bottom; the view puts a divider before each but the first.
    std::vector<OutputLineModel> rows() const;
    // The language-model request and response, keys sorted, never cut.
    std::optional<std::string> formattedPromptRequest() const;
    std::optional<std::string> formattedPromptResponse() const;
    // The last error of the debug record, shown by the payload auditor.
    std::optional<std::string> payloadError() const;

    // The speech model of the raw text: its catalogue row's name and backend, else the id.
    std::optional<DebugModelMetadata> asrMetadata() const;
    // The language model of the rewritten text.
    std::optional<DebugModelMetadata> promptMetadata() const;
    std::optional<std::string> promptProviderID(const std::string& modelID) const;
    std::string promptModelDisplayName(const std::string& modelID, const std::optional<std::string>& providerID) const;
    std::optional<DebugModelSource> promptModelSource(const std::string& providerID) const;

    // The host, percent-encoded and lower-cased, is localhost, 127.0.0.1 or ::1.
    static bool isLocalBaseURL(const std::optional<base::URL>& url);

private:
    SonatraSettingsModelProtocol& model_;
    std::vector<keelbase::TranscriptionProviderDescriptor> catalogue_;
    std::vector<keelbase::AIProviderDescriptor> aiProviders_;
};

}  // namespace sonatrasettings
