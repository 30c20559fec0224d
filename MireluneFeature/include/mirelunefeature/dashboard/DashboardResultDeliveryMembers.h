#pragma once

#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/presentation/RewriteChoice.h>
#include <keelbase/settings/SonatraSettings.h>
#include <mireluneoverlays/TranscriptionResultPresentation.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mirelunefeature {

// Where a finished text goes, declared by DashboardResultDelivery and forwarded by the dashboard:
// (result, name, parameters, arguments, qualifier).
#define MIRELUNE_RESULT_DELIVERY_MEMBERS(X)                                                                              \
    /* True when the paste was posted into the application the request was armed over. */                              \
    X(bool, injectTranscribedText, (const std::string& text), (text), )                                                  \
    X(void, applyRewriteText, (const std::string& text, bool isSelection), (text, isSelection), )                        \
    /* The choice's character range (grapheme clusters) of `sourceText` replaced, clamped to it. */                      \
    X(void, applyRewriteChoice, (const keelbase::RewriteChoice& choice, const std::string& sourceText, bool isSelection), \
      (choice, sourceText, isSelection), )                                                                               \
    X(void, clearRewriteCaptureState, (), (), )

// The members by which DashboardResultDelivery is VoiceResultHandling, forwarded by the dashboard in
// the same form: a prompt run on a text (none when no prompt applies), the result shown or
// delivered, the shown result confirmed.
#define MIRELUNE_RESULT_DELIVERY_SEAM_MEMBERS(X)                                                                         \
    X(QCoro::Task<std::optional<keelbase::PromptPostProcessResult>>, postProcessTranscript,                              \
      (std::string text, keelbase::SonatraSettings settings, std::optional<std::string> overridePromptID),               \
      (std::move(text), std::move(settings), std::move(overridePromptID)), )                                             \
    X(void, presentTranscriptionResultIfNeeded,                                                                          \
      (const std::string& text, const std::optional<std::vector<keelbase::RewriteChoice>>& choices,                      \
       const std::optional<std::string>& sourceText, const std::optional<std::vector<std::string>>& options,             \
       mireluneoverlays::TranscriptionResultPresentation::Mode mode, bool isSelection),                                  \
      (text, choices, sourceText, options, mode, isSelection), )                                                         \
    X(void, confirmCurrentTranscriptionResult, (), (), )

}  // namespace mirelunefeature
