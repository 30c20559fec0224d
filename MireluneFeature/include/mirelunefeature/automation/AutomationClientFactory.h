#pragma once

#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/scripts/ScriptAutomationExecutor.h>
#include <sonatra/llm/ChatCompletionClient.h>

#include <platform/ui/WindowPort.h>

#include <functional>
#include <memory>

namespace mirelunefeature {

class MireluneDashboardModel;

// Where the automation side gets its outside helpers: a new client per run and per
// cancellation, the chat client of a call or a run, and the window of a completion panel.
struct AutomationClientFactory {
    // The browser-use client for browser use, the computer-use client for computer use and auto.
    std::function<std::unique_ptr<sonatra::AIAgentAutomationClient>(keelbase::AIAutomationMethod)> makeAgentClient;
    std::function<std::unique_ptr<sonatra::ScriptAutomationExecutor>()> makeScriptExecutor;
    std::function<std::shared_ptr<sonatra::ChatCompletionClient>()> makeChatClient;
    std::function<std::shared_ptr<platform::ui::WindowPort>()> makeCompletionWindow;

    // The real clients, the agents' tools looked for under the user's home folder, chat over
    // the dashboard's HTTP client with the keys read for each call off the main thread, a
    // floating overlay window.
    static AutomationClientFactory live(MireluneDashboardModel& model);
};

}  // namespace mirelunefeature
