#include <sonatra/automation/agent/AutomationAgentTranscript.h>

#include <sonatra/runtime/SecretRedactor.h>

#include <base/Text.h>

namespace sonatra {

namespace {

constexpr std::string_view sectionMarker = "## ";

std::string withoutSectionHeaders(const std::string& body) {
    std::string escaped;
    std::size_t lineStart = 0;
    while (lineStart <= body.size()) {
        const std::size_t lineEnd = std::min(body.find('\n', lineStart), body.size());
        const std::string_view line = std::string_view(body).substr(lineStart, lineEnd - lineStart);
        if (line.starts_with(sectionMarker)) escaped += ' ';
        escaped += line;
        if (lineEnd < body.size()) escaped += '\n';
        lineStart = lineEnd + 1;
    }
    return escaped;
}

}  // namespace

AutomationAgentTranscript::AutomationAgentTranscript(base::UUID executionID, keelbase::AIAutomationMethod method,
                                                     AutomationExecutionProgressHandler progress)
    : executionID_(executionID), method_(method), progress_(std::move(progress)) {}

void AutomationAgentTranscript::append(std::string_view title, std::string_view body) {
    fullText_ += "\n";
    fullText_ += sectionMarker;
    fullText_ += title;
    fullText_ += "\n";
    fullText_ += withoutSectionHeaders(SecretRedactor::redact(base::trimmed(body)));
    if (progress_) progress_({executionID_, method_, fullText_, ""});
}

}  // namespace sonatra
