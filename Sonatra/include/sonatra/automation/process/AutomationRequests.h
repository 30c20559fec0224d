#pragma once

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/automation/ScriptAutomationOptions.h>

#include <base/Fields.h>
#include <base/UUID.h>

#include <optional>
#include <string>

namespace sonatra {

// The input of the prepare step of a computer-use or browser-use client.
struct AIAgentAutomationRequest {
    base::UUID requestID;
    std::string userRequest;
    std::string systemPrompt;
    std::optional<keelbase::AIModelReference> model;
    bool requiresConfirmation = true;

    friend bool operator==(const AIAgentAutomationRequest&, const AIAgentAutomationRequest&) = default;
};

using ComputerUseAutomationRequest = AIAgentAutomationRequest;
using BrowserUseAutomationRequest = AIAgentAutomationRequest;

// The input of the script executor's prepare step; `userRequest` is the command or script.
struct ScriptAutomationRequest {
    base::UUID requestID;
    std::string userRequest;
    std::string systemPrompt;
    std::optional<keelbase::AIModelReference> model;
    keelbase::ScriptAutomationOptions options;
    bool requiresConfirmation = true;

    friend bool operator==(const ScriptAutomationRequest&, const ScriptAutomationRequest&) = default;
};

}  // namespace sonatra

template <>
struct base::Fields<sonatra::AIAgentAutomationRequest> {
    using R = sonatra::AIAgentAutomationRequest;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"userRequest", &R::userRequest},
        Field{"systemPrompt", &R::systemPrompt},
        Field{"model", &R::model},
        Field{"requiresConfirmation", &R::requiresConfirmation},
    };
};

template <>
struct base::Fields<sonatra::ScriptAutomationRequest> {
    using R = sonatra::ScriptAutomationRequest;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"userRequest", &R::userRequest},
        Field{"systemPrompt", &R::systemPrompt},
        Field{"model", &R::model},
        Field{"options", &R::options},
        Field{"requiresConfirmation", &R::requiresConfirmation},
    };
};
