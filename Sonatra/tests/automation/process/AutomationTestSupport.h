#pragma once

#include <sonatra/automation/agent/AIAgentAutomationRunRequest.h>
#include <sonatra/llm/ChatCompletionResult.h>

#include <base/Json.h>
#include <base/UUID.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace sonatra::testing {

class StubMCPServer;

// A JSON-RPC answer line of the stub tool server carrying `result` (or an error).
std::string resultLine(const base::Json& result);
std::string errorLine(const std::string& message);
// A tool result of one text item.
base::Json textResult(const std::string& text);
// A stub table that completes the handshake with these instructions and tool names, plus `entries`.
base::Json toolServerTable(const std::vector<std::string>& tools, const base::Json& entries, const std::string& instructions = "Be careful.");

// The section titles of a transcript, in order.
std::vector<std::string> sectionTitles(const std::string& transcript);
// The body of the first section with that title; empty when there is none.
std::string sectionBody(const std::string& transcript, const std::string& title);

keelbase::AIProviderDescriptor chatProvider(bool supportsReasoningEffort = false, bool supportsNestedReasoning = false);
AIAgentAutomationRunRequest agentRequest(keelbase::AIAutomationMethod method, BrowserUseAutomationOptions options = {});
ChatCompletionResult reply(const std::string& content);
// A decision calling `tool` with `arguments`, or a final one.
std::string toolDecision(const std::string& tool, const base::Json& arguments, const std::string& title = "");
std::string finalDecision(const std::string& answer, const std::string& title = "");

// The shell command that turns a fake tool into the stub tool server.
std::string execCommand(const StubMCPServer& server);

// Writes an executable shell script.
void writeScript(const std::filesystem::path& path, const std::string& body);

// Whether the client of the tool server registered for `executionID` waits for the server's
// answer: a request it sent is in flight.
bool awaitsServerAnswer(const base::UUID& executionID);

}  // namespace sonatra::testing
