/*
 * Checks how a transcript is reduced to the one step the console shows, given as an identity, a
 * text and a state. The last item of the transcript decides: a numbered turn, a final answer or
 * some other section, with a starting or fallback text when there is none. Each transcript is
 * summarised twice, as running and as completed, because the flag can change all three parts of
 * the result.
 */
#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using mireluneoverlays::AutomationConsoleProgressState;
using mireluneoverlays::AutomationConsoleProgressSummary;
using State = AutomationConsoleProgressState;

struct SummaryCase {
    const char* name;
    std::optional<std::string> transcript;
    AutomationConsoleProgressSummary running;    // isCompleted false
    AutomationConsoleProgressSummary completed;  // isCompleted true
    // Comes last and has a default, so a row names it just where the fallback text itself is under
    // test.
    std::string fallback = "Renaming the files";
};

TEST(AutomationConsoleProgressSummaryTest, TheLastItemGivesTheStepWhileRunningAndOnceCompleted) {
    // Within a turn the text is chosen by kind and not by position: reasoning wins over the
    // response, and the response over the tool call. A tool result completes its turn even while
    // the automation runs. Once completed, a placeholder "Working…" from a turn or section turns
    // into "Done", but a fallback with that wording is kept. Headings match in any letter case,
    // while a section's identity keeps the original spelling. A preview is one line with runs of
    // spaces collapsed, so "- echo:   Echoes" becomes "- echo: Echoes".
    const std::vector<SummaryCase> cases = {
        {"absent", std::nullopt, {"initializing", "Starting…", State::running}, {"complete", "Renaming the files", State::complete}},
        {"white space only", " \n\t ", {"initializing", "Starting…", State::running}, {"complete", "Renaming the files", State::complete}},
        {"text without items", "## Execution\n  ", {"initializing", "Starting…", State::running}, {"initializing", "Renaming the files", State::complete}},
        {"a fallback that reads Working… is kept", std::nullopt, {"initializing", "Starting…", State::running}, {"complete", "Working…", State::complete},
         "Working…"},
        {"a turn with only its prompt", "## Provider prompt 3\nDo the thing", {"turn-3", "Working…", State::running},
         {"turn-3", "Do the thing", State::complete}},
        {"a turn with an empty prompt", "## Provider prompt 3", {"turn-3", "Working…", State::running}, {"turn-3", "Done", State::complete}},
        {"a tool result completes the turn", "## Reasoning 2\nClick save\n## MCP tool call 2\nclick\n## MCP tool result 2\nok",
         {"turn-2", "Click save", State::complete}, {"turn-2", "Click save", State::complete}},
        {"an empty tool result completes it too", "## MCP tool call 2\nclick\n## MCP tool result 2", {"turn-2", "click", State::complete},
         {"turn-2", "click", State::complete}},
        {"reasoning before the response", "## LLM response 5\nFrom response\n## Reasoning 5\nFrom reasoning", {"turn-5", "From reasoning", State::running},
         {"turn-5", "From reasoning", State::complete}},
        {"the response before the tool call", "## LLM response 5\n{\"title\": \"From response\"}\n## MCP tool call 5\nclick",
         {"turn-5", "From response", State::running}, {"turn-5", "From response", State::complete}},
        {"the tool call's first line", "## MCP tool call 5\nclick\n{\"x\": 1}", {"turn-5", "click", State::running}, {"turn-5", "click", State::complete}},
        {"a working response", "## LLM response 2\nWorking…", {"turn-2", "Working…", State::running}, {"turn-2", "Done", State::complete}},
        {"an empty final answer", "## Reasoning 1\nx\n## Final Answer", {"final-1", "Automation finished.", State::complete},
         {"final-1", "Automation finished.", State::complete}},
        {"a final answer in JSON", "## FINAL ANSWER\n{\"final_answer\": \"Saved the file\"}", {"final-0", "Saved the file", State::complete},
         {"final-0", "Saved the file", State::complete}},
        {"an empty section about reasoning", "## Model REASONING notes", {"section-Model REASONING notes", "Reasoning...", State::running},
         {"section-Model REASONING notes", "Reasoning...", State::complete}},
        {"another empty section shows its title", "## Provider prompt 1\nx\n## MCP session",
         {"section-MCP session", "MCP session", State::running}, {"section-MCP session", "MCP session", State::complete}},
        {"a section's preview", "## MCP tools\n- echo:   Echoes\n- add", {"section-MCP tools", "- echo: Echoes", State::running},
         {"section-MCP tools", "- echo: Echoes", State::complete}},
        {"a working section", "## MCP session\nWorking…", {"section-MCP session", "Working…", State::running}, {"section-MCP session", "Done", State::complete}},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls get the same transcript and texts and differ in the last argument alone, so a
        // difference between the two results comes from completion.
        EXPECT_EQ(AutomationConsoleProgressSummary::make(c.transcript, c.fallback, "Starting…", false), c.running);
        EXPECT_EQ(AutomationConsoleProgressSummary::make(c.transcript, c.fallback, "Starting…", true), c.completed);
    }
}

}  // namespace
