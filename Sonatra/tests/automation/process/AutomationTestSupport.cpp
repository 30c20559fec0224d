#include "AutomationTestSupport.h"

#include <sonatra/automation/agent/AIAutomationMCPProcessRegistry.h>
#include <sonatra/testing/StubMCPServer.h>

#include <platform/ChildProcess.h>
#include <platform/testing/Testing.h>

#include <base/JsonCoding.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/syscall.h>

namespace sonatra::testing {

std::string resultLine(const base::Json& result) {
    return R"({"jsonrpc":"2.0","id":$ID,"result":)" + base::writeJson(result) + "}";
}

std::string errorLine(const std::string& message) {
    return R"({"jsonrpc":"2.0","id":$ID,"error":{"code":-32000,"message":)" + base::writeJson(base::Json(message)) + "}}";
}

base::Json textResult(const std::string& text) { return {{"content", base::Json::array({{{"type", "text"}, {"text", text}}})}}; }

base::Json toolServerTable(const std::vector<std::string>& tools, const base::Json& entries, const std::string& instructions) {
    base::Json list = base::Json::array();
    for (const auto& name : tools) list.push_back({{"name", name}, {"description", "Does " + name}, {"inputSchema", {{"type", "object"}}}});
    base::Json table = entries.is_object() ? entries : base::Json::object();
    table["initialize"] = base::Json::array({resultLine({{"instructions", instructions}})});
    table["tools/list"] = base::Json::array({resultLine({{"tools", list}})});
    return table;
}

std::vector<std::string> sectionTitles(const std::string& transcript) {
    std::vector<std::string> titles;
    std::size_t at = 0;
    while ((at = transcript.find("\n## ", at)) != std::string::npos) {
        const std::size_t end = transcript.find('\n', at + 4);
        titles.push_back(transcript.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4));
        at += 4;
    }
    return titles;
}

std::string sectionBody(const std::string& transcript, const std::string& title) {
    const std::string header = "\n## " + title + "\n";
    const std::size_t start = transcript.find(header);
    if (start == std::string::npos) return "";
    const std::size_t bodyStart = start + header.size();
    const std::size_t next = transcript.find("\n## ", bodyStart);
    return transcript.substr(bodyStart, next == std::string::npos ? std::string::npos : next - bodyStart);
}

keelbase::AIProviderDescriptor chatProvider(bool supportsReasoningEffort, bool supportsNestedReasoning) {
    keelbase::AIProviderDescriptor provider;
    provider.id = "openai";
    provider.supportsReasoningEffort = supportsReasoningEffort;
    provider.supportsNestedReasoning = supportsNestedReasoning;
    return provider;
}

AIAgentAutomationRunRequest agentRequest(keelbase::AIAutomationMethod method, BrowserUseAutomationOptions options) {
    AIAgentAutomationRunRequest request;
    request.executionID = base::UUID::random();
    request.method = method;
    request.userInstruction = "  Open Mail \n";
    request.provider = chatProvider();
    request.configuration.id = "openai-1";
    request.configuration.providerID = "openai";
    request.modelID = "gpt-test";
    request.browserUseOptions = options;
    return request;
}

ChatCompletionResult reply(const std::string& content) { return {.content = content}; }

std::string toolDecision(const std::string& tool, const base::Json& arguments, const std::string& title) {
    base::Json decision{{"title", title}, {"visible_reasoning", "Calling " + tool + "."},
                        {"tool", {{"name", tool}, {"arguments", arguments}}}, {"is_final", false}, {"final_answer", nullptr}};
    if (title.empty()) decision.erase("title");
    return base::writeJson(decision);
}

std::string finalDecision(const std::string& answer, const std::string& title) {
    base::Json decision{{"title", title}, {"visible_reasoning", "Done."}, {"tool", nullptr}, {"is_final", true}, {"final_answer", answer}};
    if (title.empty()) decision.erase("title");
    if (answer.empty()) decision.erase("final_answer");
    return base::writeJson(decision);
}

std::string execCommand(const StubMCPServer& server) {
    std::string command = "exec '" + server.path() + "'";
    for (const auto& argument : server.arguments()) command += " '" + argument + "'";
    return command;
}

void writeScript(const std::filesystem::path& path, const std::string& body) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

bool awaitsServerAnswer(const base::UUID& executionID) {
    std::scoped_lock guard(AIAutomationMCPProcessRegistry::lock());
    const auto found = AIAutomationMCPProcessRegistry::processes().find(executionID);
    if (found == AIAutomationMCPProcessRegistry::processes().end()) return false;
    return platform::testing::threadIsBlockedIn(SYS_read, found->second->standardOutputDescriptor());
}

}  // namespace sonatra::testing
