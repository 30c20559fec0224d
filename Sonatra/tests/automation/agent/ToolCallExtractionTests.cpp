/*
 * Checks how callsJSON gets the array of tool calls out of a model's reply, whether it stands
 * bare, in a fence, under "calls" or amid prose, and writes it again as compact JSON. The
 * candidate list and the bracket scanner are also tested on their own.
 */
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using Client = ProcessComputerUseAutomationClient;

TEST(ToolCallExtractionTest, FindsTheCallArrayWhereverTheReplyPutsIt) {
    struct Case {
        std::string name, text;
        std::optional<std::string> expected;
    };
    // An empty array is a valid answer, "[]", and differs from finding nothing. One element that
    // is not an object rejects the whole array instead of being left out.
    const Case cases[] = {
        {"bare array", "[ {\"tool\": \"click\", \"x\": 1} ]", R"([{"tool":"click","x":1}])"},
        {"fenced object", "Here is the plan:\n```JSON\n{\"note\": \"n\", \"calls\": [{\"tool\": \"type\"}]}\n```",
         R"([{"tool":"type"}])"},
        {"second fence", "```\n{\"plan\": 1}\n```\nthen\n```json\n[{\"tool\": \"scroll\"}]\n```", R"([{"tool":"scroll"}])"},
        {"object without calls, array later", "{\"plan\": \"x\"} and then [{\"tool\": \"key\"}]", R"([{"tool":"key"}])"},
        {"braces in strings", "Do {\"calls\": [{\"text\": \"a } \\\" { b\"}]} now", R"([{"text":"a } \" { b"}])"},
        {"stray quote before the JSON", "Say \"hi then ```json\n[{\"tool\": \"wait\"}]\n```", R"([{"tool":"wait"}])"},
        {"empty array", "[]", "[]"},
        {"empty calls", "{\"calls\": []}", "[]"},
        {"a number among the calls", "[{\"tool\": \"a\"}, 3, \"b\"]", std::nullopt},
        {"nothing usable", "Click the OK button, please.", std::nullopt},
        {"calls of another shape", "{\"calls\": {\"tool\": \"a\"}}", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Client::callsJSON(c.text), c.expected) << c.name;
}

TEST(ToolCallExtractionTest, ReEncodingKeepsMemberOrder) {
    EXPECT_EQ(Client::callsJSON(R"([{"z": 1, "a": {"y": 2, "b": 3}, "m": [1, 2]}])"),
              R"([{"z":1,"a":{"y":2,"b":3},"m":[1,2]}])");
}

TEST(ToolCallExtractionTest, CandidatesComeInTheirOrderWithoutEmptyOnes) {
    // The order is whole text, fences, first object, first array. The empty json fence is dropped,
    // the label "py" stays in its text, and {a} shows that candidates need not be valid JSON.
    EXPECT_EQ(Client::jsonCandidates("  x ```json\n``` ```py\n[1]``` {a} [b] "),
              (std::vector<std::string>{"x ```json\n``` ```py\n[1]``` {a} [b]", "py\n[1]", "{a}", "[1]"}));
    // The inner pair raises the depth to two, so its closing bracket does not end the match.
    EXPECT_EQ(Client::firstBalancedJSONSubstring("] [a [b] c] [d]", '[', ']'), "[a [b] c]");
    EXPECT_EQ(Client::firstBalancedJSONSubstring("[unclosed", '[', ']'), std::nullopt);
    EXPECT_EQ(Client::firstBalancedJSONSubstring("", '{', '}'), std::nullopt);
}

}  // namespace
}  // namespace sonatra
