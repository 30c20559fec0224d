// Agent replies are written by a language model: reading a decision must never crash, and the
// object it reads from must be one the reply holds.
#include <sonatra/automation/agent/AutomationAgentDecision.h>

#include <base/JsonCoding.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const auto& candidate : sonatra::AutomationAgentDecisionParser::jsonCandidates(reply)) {
        if (candidate.empty()) std::abort();
    }
    const auto object = sonatra::AutomationAgentDecisionParser::firstObjectCandidate(reply);
    if (!object) return 0;
    if (!object->is_object()) std::abort();
    const auto decision = sonatra::AutomationAgentDecisionParser::decision(*object);
    if (decision.toolArguments && !decision.toolArguments->is_object()) std::abort();
    if (!decision.toolName && decision.finalAnswer && !decision.isFinal) std::abort();
    return 0;
}
