#pragma once

#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/presentation/RewriteChoice.h>
#include <keelbase/settings/SonatraSettings.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature {

// What a voice request hands its text to: the prompt rewrite, the delivery into the application
// in front (or the result panel), and the selection rewrite's controls. The delivery side
// installs the implementation when the dashboard is made; without one nothing is rewritten or
// delivered. Main thread.
class VoiceResultHandling {
public:
    virtual ~VoiceResultHandling() = default;

    // The cleaned text run through the prompt that applies (`overridePromptID` first); none when
    // no prompt applies. Throws the provider's error.
    virtual QCoro::Task<std::optional<keelbase::PromptPostProcessResult>> postProcessTranscript(
        std::string text, keelbase::SonatraSettings settings, std::optional<std::string> overridePromptID) = 0;
    virtual void presentTranscriptionResultIfNeeded(const std::string& text,
                                                    const std::optional<std::vector<keelbase::RewriteChoice>>& choices,
                                                    const std::optional<std::string>& sourceText,
                                                    const std::optional<std::vector<std::string>>& options,
                                                    mireluneoverlays::TranscriptionResultPresentation::Mode mode,
                                                    bool isSelection) = 0;
    virtual void confirmCurrentTranscriptionResult() = 0;
    virtual void cancelSelectedTextPromptProcessing(bool playSound) = 0;
};

}  // namespace mirelunefeature
