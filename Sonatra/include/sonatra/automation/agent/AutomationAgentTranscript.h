#pragma once

#include <sonatra/automation/process/AutomationExecutionProgress.h>

#include <keelbase/automation/AIAutomationMethod.h>

#include <base/UUID.h>

#include <string>
#include <string_view>

namespace sonatra {

// The record of one agent run: titled sections, each "\n## <title>\n<body>", in the order the
// run did things; the automation console reads them back by their header lines. Every append
// reports the whole text so far to the progress callback, on the appending thread.
class AutomationAgentTranscript {
public:
    AutomationAgentTranscript(base::UUID executionID, keelbase::AIAutomationMethod method,
                              AutomationExecutionProgressHandler progress);

    // The body is trimmed and its secrets masked. A body line that begins with "## " gets one
    // leading space, so that tool output cannot open a section of its own.
    void append(std::string_view title, std::string_view body);
    const std::string& fullText() const { return fullText_; }

private:
    base::UUID executionID_;
    keelbase::AIAutomationMethod method_;
    AutomationExecutionProgressHandler progress_;
    std::string fullText_;
};

}  // namespace sonatra
