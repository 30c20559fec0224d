#pragma once

#include <keelbase/automation/AutomationScriptProposal.h>

#include <optional>
#include <string>
#include <string_view>

namespace keelbase {

// Turns a model's script-automation answer into a runnable proposal. The answer may be the
// JSON object bare, inside a fenced block, embedded in prose, or broken so that only its string
// values can be picked out. Never throws.
namespace AutomationScriptDecoder {

// Present only when a runnable proposal was found in structured form.
std::optional<AutomationScriptProposal> structuredProposal(std::string_view text);
// Also accepts a plain command line when `allowsRawCommand` is true.
std::optional<AutomationScriptProposal> runnableProposal(std::string_view text, bool allowsRawCommand);
// Compact JSON with sorted keys and "/" escaped; the empty text if it cannot be written.
std::string canonicalOutput(const AutomationScriptProposal& proposal);
// Always a proposal: the structured one, else the whole trimmed text as the command.
AutomationScriptProposal decode(std::string_view text);

}  // namespace AutomationScriptDecoder

}  // namespace keelbase
