#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>
#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using mireluneoverlays::AutomationExecutionTranscriptItem;
using mireluneoverlays::AutomationExecutionTranscriptSection;
using mireluneoverlays::AutomationExecutionTurn;
namespace DisplayText = mireluneoverlays::AutomationTranscriptDisplayText;
using Item = AutomationExecutionTranscriptItem;

struct ExpectedTurn {
    int populated;
    std::optional<std::string> headline;
    std::string completed;
    std::optional<std::string> tool;
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<AutomationExecutionTranscriptSection> sections;
    std::vector<std::string> itemIDs;  // "<case>:<id>"
    std::vector<ExpectedTurn> turns;   // one per turn item, in order
};

std::string caseAndID(const Item& item) {
    const char* kind = std::holds_alternative<Item::Context>(item.value)       ? "context"
                       : std::holds_alternative<Item::Turn>(item.value)        ? "turn"
                       : std::holds_alternative<Item::FinalAnswer>(item.value) ? "final"
                                                                               : "loose";
    return std::string(kind) + ":" + item.id();
}

TEST(AutomationTranscriptParserTest, TranscriptsGiveTheirSectionsItemsAndTurnHeadlines) {
    const std::string fullTurn =
        "## Provider prompt 1\nDo it\n## LLM response 1\n{\"visible_reasoning\": \"Open the app\"}\n## Reasoning 1\n\n"
        "## MCP tool call 1\nlist_apps\n{\"a\": 1}\n## MCP tool result 1\napps: Notes\n## Provider prompt 2\nNext";
    const std::vector<ParseCase> cases = {
        {"empty", "", {}, {}, {}},
        {"only white space", " \n\t \r\n ", {}, {}, {}},
        {"no headers", "  line one\nline two  ", {{0, "Execution", "line one\nline two"}}, {"context:context-0-Execution"}, {}},
        {"starts with a header", "## MCP session\nStarted.", {{0, "MCP session", "Started."}}, {"context:context-0-MCP session"}, {}},
        {"an empty Execution header counts nowhere",
         "## MCP session\nA\n## Execution\n\n## MCP tools\nB",
         {{0, "MCP session", "A"}, {1, "MCP tools", "B"}},
         {"context:context-0-MCP session", "context:context-1-MCP tools"},
         {}},
        {"a header right after a header", "## A\n## B\nbody", {{0, "A", ""}, {1, "B", "body"}}, {"context:context-0-A", "context:context-1-B"}, {}},
        {"three signs or no space stay in the body", "## Notes\n### Sub\n##NoSpace\ntext", {{0, "Notes", "### Sub\n##NoSpace\ntext"}}, {"context:context-0-Notes"}, {}},
        {"a header inside a model's answer opens a section",
         "## LLM response 1\nI think\n## Heading from the model\nmore",
         {{0, "LLM response 1", "I think"}, {1, "Heading from the model", "more"}},
         {"turn:turn-1", "loose:loose-1-Heading from the model"},
         {{1, "I think", "I think", std::nullopt}}},
        {"CR LF does not end a line", "intro\r\n## Notes\r\nbody", {{0, "Execution", "intro\r\n## Notes\r\nbody"}}, {"context:context-0-Execution"}, {}},
        {"CR LF bodies", "## Notes\nline one\r\nline two", {{0, "Notes", "line one\r\nline two"}}, {"context:context-0-Notes"}, {}},
        {"a combining mark after the space opens nothing", "## \u0301Title\nbody", {{0, "Execution", "## \u0301Title\nbody"}}, {"context:context-0-Execution"}, {}},
        {"five slots of turn 1, then turn 2",
         fullTurn,
         {{0, "Provider prompt 1", "Do it"},
          {1, "LLM response 1", "{\"visible_reasoning\": \"Open the app\"}"},
          {2, "Reasoning 1", ""},
          {3, "MCP tool call 1", "list_apps\n{\"a\": 1}"},
          {4, "MCP tool result 1", "apps: Notes"},
          {5, "Provider prompt 2", "Next"}},
         {"turn:turn-1", "turn:turn-2"},
         {{5, "Open the app", "Open the app", "list_apps"}, {1, "Next", "Next", std::nullopt}}},
        {"a later response replaces the earlier one",
         "## LLM response 1\nfirst\n## LLM response 1\nsecond",
         {{0, "LLM response 1", "first"}, {1, "LLM response 1", "second"}},
         {"turn:turn-1"},
         {{1, "second", "second", std::nullopt}}},
        {"a loose section between two parts of turn 2",
         "## LLM response 2\na\n## MCP stderr\nwarn\n## MCP tool result 2\nok",
         {{0, "LLM response 2", "a"}, {1, "MCP stderr", "warn"}, {2, "MCP tool result 2", "ok"}},
         {"turn:turn-2", "loose:loose-1-MCP stderr", "turn:turn-2"},
         {{1, "a", "a", std::nullopt}, {1, std::nullopt, "Done", std::nullopt}}},
        {"final answers in any case; context before the first turn, loose after",
         "## MCP session\nS\n## Provider prompt 1\nP\n## MCP session\nS2\n## Final answer\nDone it\n## THE FINAL ANSWER",
         {{0, "MCP session", "S"}, {1, "Provider prompt 1", "P"}, {2, "MCP session", "S2"}, {3, "Final answer", "Done it"}, {4, "THE FINAL ANSWER", ""}},
         {"context:context-0-MCP session", "turn:turn-1", "loose:loose-2-MCP session", "final:final-3", "final:final-4"},
         {{1, "P", "P", std::nullopt}}},
        {"titles that are no turn titles",
         "## Provider prompt 1a\nx\n## Provider prompt\ny\n## Provider prompt 12345678901234567890\nz\n## Provider prompts 3\nw\n"
         "## LLM response pending\nv\n## Reasoning 9223372036854775808\nu",
         {{0, "Provider prompt 1a", "x"},
          {1, "Provider prompt", "y"},
          {2, "Provider prompt 12345678901234567890", "z"},
          {3, "Provider prompts 3", "w"},
          {4, "LLM response pending", "v"},
          {5, "Reasoning 9223372036854775808", "u"}},
         {"context:context-0-Provider prompt 1a", "context:context-1-Provider prompt", "context:context-2-Provider prompt 12345678901234567890",
          "context:context-3-Provider prompts 3", "context:context-4-LLM response pending", "context:context-5-Reasoning 9223372036854775808"},
         {}},
        {"signs, spaces and no space before the number",
         "## Provider prompt +3\na\n## Reasoning -3\nb\n## MCP tool call   7  \nc\n## Provider prompt3\nd\n## Reasoning -9223372036854775808\ne",
         {{0, "Provider prompt +3", "a"}, {1, "Reasoning -3", "b"}, {2, "MCP tool call   7", "c"}, {3, "Provider prompt3", "d"},
          {4, "Reasoning -9223372036854775808", "e"}},
         {"turn:turn-3", "turn:turn--3", "turn:turn-7", "turn:turn-3", "turn:turn--9223372036854775808"},
         {{1, "a", "a", std::nullopt}, {1, "b", "b", std::nullopt}, {1, "c", "c", "c"}, {1, "d", "d", std::nullopt}, {1, "e", "e", std::nullopt}}},
        {"tool names: a plain first line, JSON first, and a working headline",
         "## MCP tool call 1\n{\"x\": 1}\n## LLM response 4\nWorking…\n## MCP tool call 4\nscreenshot\n{\"full\": true}",
         {{0, "MCP tool call 1", "{\"x\": 1}"}, {1, "LLM response 4", "Working…"}, {2, "MCP tool call 4", "screenshot\n{\"full\": true}"}},
         {"turn:turn-1", "turn:turn-4"},
         {{1, "{\"x\": 1}", "{\"x\": 1}", std::nullopt}, {2, "Working…", "screenshot", "screenshot"}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AutomationExecutionTranscriptSection::parse(c.text), c.sections);
        const auto items = Item::parse(c.text);
        std::vector<std::string> ids;
        std::vector<const AutomationExecutionTurn*> turns;
        for (const auto& item : items) {
            ids.push_back(caseAndID(item));
            if (item.turn()) turns.push_back(item.turn());
        }
        EXPECT_EQ(ids, c.itemIDs);
        ASSERT_EQ(turns.size(), c.turns.size());
        for (std::size_t i = 0; i < turns.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(turns[i]->populatedSectionCount(), c.turns[i].populated);
            EXPECT_EQ(turns[i]->headlinePreview(), c.turns[i].headline);
            EXPECT_EQ(turns[i]->completedHeadline(), c.turns[i].completed);
            EXPECT_EQ(turns[i]->toolDisplayName(), c.turns[i].tool);
        }
    }
}

TEST(AutomationTranscriptParserTest, ASlotHoldsTheSectionItCameFrom) {
    const auto items = Item::parse("## LLM response 1\nfirst\n## MCP tool result 1\nok\n## LLM response 1\nsecond");
    ASSERT_EQ(items.size(), 1u);
    const AutomationExecutionTurn& turn = *items[0].turn();
    EXPECT_EQ(turn.llmResponse, (AutomationExecutionTranscriptSection{2, "LLM response 1", "second"}));
    EXPECT_EQ(turn.toolResult, (AutomationExecutionTranscriptSection{1, "MCP tool result 1", "ok"}));
    EXPECT_FALSE(turn.providerPrompt || turn.reasoning || turn.toolCall);
}

struct ReadableCase {
    const char* name;
    std::string text;
    std::optional<std::string> readable;
    std::optional<std::string> preview;
};

TEST(AutomationTranscriptParserTest, HumanReadableTextAndPreviews) {
    std::string accented;  // "e" and a combining acute accent, 200 times
    for (int i = 0; i < 200; ++i) accented += "e\u0301";
    std::string first180;
    for (int i = 0; i < 180; ++i) first180 += "e\u0301";
    std::string spaceAt180;
    for (int i = 0; i < 179; ++i) spaceAt180 += "e\u0301";
    spaceAt180 += " ";
    for (int i = 0; i < 20; ++i) spaceAt180 += "e\u0301";
    const std::vector<ReadableCase> cases = {
        {"visible reasoning, trimmed", "{\"visible_reasoning\": \"  Look first  \", \"title\": \"T\"}", "Look first", "Look first"},
        {"numbers and blank strings are passed over", "{\"visible_reasoning\": 42, \"reasoning\": \"   \", \"rationale\": \"Because\"}", "Because", "Because"},
        {"the tool's name", "{\"tool\": {\"name\": \" click \"}, \"tool_name\": \"x\"}", "click", "click"},
        {"a tool that is no object", "{\"tool\": \"click\", \"tool_name\": \"typed\"}", "typed", "typed"},
        {"an empty tool_name hides toolName", "{\"tool_name\": \"  \", \"toolName\": \"click\"}", std::nullopt,
         "{\"tool_name\": \" \", \"toolName\": \"click\"}"},
        {"tool_name that is no string", "{\"tool_name\": 5, \"toolName\": \"drag\"}", "drag", "drag"},
        {"a fence written in capitals", "Here is my plan:\n```JSON\n{\"title\": \"Open Notes\"}\n```\nThanks", "Open Notes", "Open Notes"},
        {"an unterminated fence", "Plan:\n```json\n{\"title\": \"Half\"", std::nullopt, "Plan:"},
        {"an unterminated fence around a whole object", "```json\n{\"summary\": \"S\"}", "S", "S"},
        {"a top-level array", "[\"title\", \"x\"]", std::nullopt, "[\"title\", \"x\"]"},
        {"a brace and an escaped quote inside a string", "Result: {\"message\": \"a } b \\\" c\"} trailing", "a } b \" c", "a } b \" c"},
        {"an unclosed brace", "note { \"title\": \"x\"", std::nullopt, "note { \"title\": \"x\""},
        {"plain prose", "Just text", std::nullopt, "Just text"},
        {"runs of white space fold", "first   line\twith  gaps \nsecond", std::nullopt, "first line with gaps"},
        {"a blank first line gives no preview", "  \n\nsecond", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt, std::nullopt},
        {"200 characters with combining marks", accented, std::nullopt, first180 + "..."},
        {"no space before the dots", spaceAt180, std::nullopt, spaceAt180.substr(0, 179 * 3) + "..."},
        {"exactly 180 characters", first180, std::nullopt, first180},
    };
    for (const ReadableCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayText::humanReadable(c.text), c.readable);
        EXPECT_EQ(AutomationExecutionTranscriptSection::preview(c.text, 180), c.preview);
    }
}

// An object `depth` levels deep whose title is "Deep": arrays nested inside it.
std::string titledObjectNested(std::size_t depth) {
    return "{\"title\": \"Deep\", \"rest\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(AutomationTranscriptParserTest, ADocumentNestedPastTheReadersGuardIsNotRead) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> readable;
    };
    const Case cases[] = {
        {"512 levels", titledObjectNested(512), "Deep"},
        {"513 levels", titledObjectNested(513), std::nullopt},
        {"20 MB of brackets", titledObjectNested(10'000'000), std::nullopt},
        {"the same in prose", "Plan: " + titledObjectNested(10'000'000) + " done", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayText::humanReadable(c.text), c.readable);
    }
}

TEST(AutomationTranscriptParserTest, PreferredKeysAreTriedInTheirOrder) {
    const auto& keys = DisplayText::preferredStringKeys;
    for (std::size_t first = 0; first < keys.size(); ++first) {
        // Written in reverse, so the object's own order never decides.
        std::string object = "{";
        for (std::size_t k = keys.size(); k-- > first;) object += "\"" + std::string(keys[k]) + "\": \"" + std::string(keys[k]) + "\"" + (k > first ? ", " : "");
        object += ", \"tool_name\": \"tool\"}";
        EXPECT_EQ(DisplayText::humanReadable(object), std::string(keys[first])) << object;
    }
}

TEST(AutomationTranscriptParserTest, AnAgentRunAgainstTheToolServerParsesIntoContextTurnsAndAnAnswer) {
    const auto items = Item::parse(platform::testing::fixture("agent-run-transcript.md"));
    ASSERT_GE(items.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<Item::Context>(items.front().value));
    EXPECT_TRUE(std::holds_alternative<Item::FinalAnswer>(items.back().value));
    std::vector<std::optional<std::string>> tools;
    for (const auto& item : items)
        if (item.turn()) tools.push_back(item.turn()->toolDisplayName());
    // The third turn only gives the final answer.
    EXPECT_EQ(tools, (std::vector<std::optional<std::string>>{"echo", "get-tiny-image", std::nullopt}));
    EXPECT_EQ(items[0].id(), "context-0-MCP session");
    EXPECT_EQ(items[1].id(), "context-1-MCP tools");
    EXPECT_EQ(items.back().section()->body, "Echoed.");
}

}  // namespace
