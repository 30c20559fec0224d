#pragma once

#include <mirelunefeature/dashboard/DashboardTask.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/dashboard/TextInputInjection.h>

#include <keelbase/catalogue/TranscriptionPrompt.h>

#include <base/UUID.h>

#include <QCoro/QCoroTask>

#include <optional>
#include <string>

namespace mirelunefeature {

// The prompts' shortcuts and the selection rewrite they start, declared by
// DashboardPromptShortcuts and forwarded by the dashboard: (result, name, parameters, arguments,
// qualifier).
#define MIRELUNE_PROMPT_SHORTCUT_MEMBERS(X)                                                                               \
    /* A prompt's global shortcut: retargets the request that runs, else arms a rewrite over the selection or field, */  \
    /* rewrites the selection directly, or arms a capture for the prompt. */                                              \
    X(QCoro::Task<void>, handlePromptShortcut, (std::string promptID), (std::move(promptID)), )                            \
    X(bool, retargetActiveVoiceCapture, (const keelbase::TranscriptionPrompt& prompt), (prompt), )                         \
    X(void, startSelectedTextPromptProcessing,                                                                            \
      (const keelbase::TranscriptionPrompt& prompt, const std::string& selectedText, const TextInputInjection::TextTarget& target), \
      (prompt, selectedText, target), )                                                                                   \
    X(QCoro::Task<void>, applyPrompt,                                                                                     \
      (keelbase::TranscriptionPrompt prompt, std::string selectedText, TextInputInjection::TextTarget target, base::UUID requestID), \
      (std::move(prompt), std::move(selectedText), std::move(target), requestID), )                                       \
    X(void, cancelSelectedTextPromptProcessing, (bool playSound), (playSound), )                                           \
    /* The selection rewrite that runs, which nothing observes. */                                                        \
    X(const std::optional<base::UUID>&, activeSelectedTextPromptRequestID, (), (), const)                                  \
    X(void, setActiveSelectedTextPromptRequestID, (std::optional<base::UUID> id), (std::move(id)), )                       \
    X(std::optional<DashboardTask>&, activeSelectedTextPromptTask, (), (), )

}  // namespace mirelunefeature
