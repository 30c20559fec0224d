#pragma once

#include <base/RawValues.h>

#include <string>
#include <vector>

namespace keelbase {

// How an AI automation acts on the computer. `auto_` lets the voice request pipeline choose one
// of the three methods that have a settings section.
enum class AIAutomationMethod { auto_, computerUse, browserUse, scriptAutomation };

std::string id(AIAutomationMethod method);
std::string displayName(AIAutomationMethod method);
std::string systemImageName(AIAutomationMethod method);
// The methods with a settings section: computer use, browser use, script automation.
std::vector<AIAutomationMethod> configurableMethods();

}  // namespace keelbase

template <>
struct base::RawValues<keelbase::AIAutomationMethod> {
    using enum keelbase::AIAutomationMethod;
    static constexpr base::RawCase<keelbase::AIAutomationMethod> cases[] = {
        {auto_, "auto"}, {computerUse, "computerUse"}, {browserUse, "browserUse"}, {scriptAutomation, "scriptAutomation"}};
};
