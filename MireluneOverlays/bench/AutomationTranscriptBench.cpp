// The console parses the whole transcript again at every render, with nothing cached: parse and
// the progress summary of a long run (about 250 KB in 100 turns) must stay well inside a frame.
#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>
#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace mireluneoverlays;

// Writes a session header, 100 turns of five "## " sections each and a final answer. The filler
// alone is 1,700 + 500 characters a turn, or 220,000 in all; headings, JSON and reasoning make up
// the rest.
std::string longRunTranscript() {
    std::string text = "## MCP session\nStarted `mcp-server-everything stdio`.\n## MCP tools\n- echo: Echoes back the input string\n";
    const std::string prompt(1700, 'p');
    const std::string result(500, 'r');
    for (int turn = 1; turn <= 100; ++turn) {
        const std::string n = std::to_string(turn);
        text += "## Provider prompt " + n + "\nTask: rename the notes.\n" + prompt + "\n";
        // The response carries a fenced JSON block, so the text holds structured content as well
        // as plain lines.
        text += "## LLM response " + n + "\n```json\n{\"title\": \"Rename\", \"visible_reasoning\": \"Rename note " + n +
                " of the folder and check it\", \"tool\": {\"name\": \"rename\", \"arguments\": {\"from\": \"note" + n + ".txt\"}}}\n```\n";
        text += "## Reasoning " + n + "\nRename note " + n + " of the folder and check it\n";
        text += "## MCP tool call " + n + "\nrename\n{\n  \"from\": \"note" + n + ".txt\",\n  \"to\": \"note" + n + ".md\"\n}\n";
        text += "## MCP tool result " + n + "\n" + result + "\n";
    }
    return text + "## Final answer\nRenamed all notes.";
}

// The transcript is built once, outside the timed loop. The summary is made from the raw text, not
// from the parsed items, so each iteration pays for both calls in full.
void BM_ParseAndSummarizeLongTranscript(benchmark::State& state) {
    const std::string transcript = longRunTranscript();
    for (auto _ : state) {
        auto items = AutomationExecutionTranscriptItem::parse(transcript);
        auto summary = AutomationConsoleProgressSummary::make(transcript, "Renaming the notes", "Starting…", false);
        // Keeps the optimizer from dropping results that nothing else reads.
        benchmark::DoNotOptimize(items);
        benchmark::DoNotOptimize(summary);
    }
    // Reports the input size in units of 1,024 bytes, so a time can be read against it.
    state.counters["transcript_KB"] = double(transcript.size()) / 1024;
}
BENCHMARK(BM_ParseAndSummarizeLongTranscript)->Unit(benchmark::kMillisecond);

}  // namespace
