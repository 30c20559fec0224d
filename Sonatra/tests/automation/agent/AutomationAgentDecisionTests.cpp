/*
 * Checks how a model's free-text reply becomes an automation decision, in two steps:
 * firstObjectCandidate picks a JSON object out of the reply, and decision reads the tool,
 * arguments, reasoning and final flag from that object. The table runs both steps in turn, so the
 * object found in a reply is the very input of its decision. The second test looks at the pieces
 * of text that jsonCandidates and firstBalancedJSONObject cut from a reply.
 */
#include <sonatra/automation/agent/AutomationAgentDecision.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using base::Json;

TEST(AutomationAgentDecisionParserTest, EachReplyGivesItsFirstObjectAndItsDecision) {
    struct Case {
        std::string reply;
        std::optional<std::string> object;  // the first candidate that is an object, as JSON text
        // Not compared for a reply without an object, so those cases leave it empty.
        AutomationAgentDecision decision;
    };
    // A final answer ends the run only when no tool is named: a null tool with the answer "ok" is
    // final even though is_final is false, while tool "a" with the answer "x" is not.
    const Case cases[] = {
        {R"({"title":"Mail","visible_reasoning":"Open it.","tool":{"name":"click","arguments":{"x":1}},"is_final":false,"final_answer":null})",
         R"({"title":"Mail","visible_reasoning":"Open it.","tool":{"name":"click","arguments":{"x":1}},"is_final":false,"final_answer":null})",
         {.title = "Mail", .visibleReasoning = "Open it.", .toolName = "click", .toolArguments = Json{{"x", 1}}}},
        {"Here is my step:\n```JSON\n{\"tool\": {\"name\": \"list_apps\"}}\n```", R"({"tool":{"name":"list_apps"}})",
         {.toolName = "list_apps"}},
        {R"(I will press it. {"tool_name": " press "} That is all.)", R"({"tool_name":" press "})", {.toolName = " press "}},
        {R"(Plan: {"title": "a } \" {", "tool": {"name": "type"}} and a stray } after)", R"({"title":"a } \" {","tool":{"name":"type"}})",
         {.title = "a } \" {", .toolName = "type"}},
        {R"(["click", 3])", std::nullopt, {}},
        {"```\n[1, 2]\n```\nthen\n```json\n{\"done\": true}\n```", R"({"done":true})", {.isFinal = true}},
        {R"({"tool": null, "is_final": false, "final_answer": "ok"})", R"({"tool":null,"is_final":false,"final_answer":"ok"})",
         {.isFinal = true, .finalAnswer = "ok"}},
        {R"({"action": "Complete"})", R"({"action":"Complete"})", {.isFinal = true}},
        {R"({"tool": "click"})", R"({"tool":"click"})", {}},
        {R"({"tool": {"name": "click"}, "arguments": {"x": 1}})", R"({"tool":{"name":"click"},"arguments":{"x":1}})",
         {.toolName = "click", .toolArguments = Json{{"x", 1}}}},
        {R"({"tool": {"name": 5}, "toolName": "scroll", "args": {"dy": -3}})", R"({"tool":{"name":5},"toolName":"scroll","args":{"dy":-3}})",
         {.toolName = "scroll", .toolArguments = Json{{"dy", -3}}}},
        // The stray quote makes the scanner read the object as string content.
        {R"(He said "hi. {"tool": {"name": "a"}})", std::nullopt, {}},
        // 0 and 1 are not Booleans: the first flag that is one decides.
        {R"({"is_final": 1, "tool": {"name": "a"}, "answer": "x"})", R"({"is_final":1,"tool":{"name":"a"},"answer":"x"})",
         {.toolName = "a", .finalAnswer = "x"}},
        {R"({"isFinal": 0, "done": true, "rationale": "r"})", R"({"isFinal":0,"done":true,"rationale":"r"})",
         {.visibleReasoning = "r", .isFinal = true}},
    };
    for (const auto& c : cases) {
        const auto object = AutomationAgentDecisionParser::firstObjectCandidate(c.reply);
        // Fatal, because the lines below dereference both optionals.
        ASSERT_EQ(object.has_value(), c.object.has_value()) << c.reply;
        if (!object) continue;
        // Compared as compact text: spaces in the reply do not matter, but the order of members
        // does.
        EXPECT_EQ(base::writeJson(*object), *c.object) << c.reply;
        EXPECT_EQ(AutomationAgentDecisionParser::decision(*object), c.decision) << c.reply;
    }
}

TEST(AutomationAgentDecisionParserTest, CandidatesAreTheTextTheFencesAndTheFirstObject) {
    const std::string reply = "  {\"a\": 1}  ";
    // The trimmed reply comes first and the balanced object last. They are equal here, and
    // duplicates are kept.
    EXPECT_EQ(AutomationAgentDecisionParser::jsonCandidates(reply), (std::vector<std::string>{"{\"a\": 1}", "{\"a\": 1}"}));
    // The label "json" and the blanks around x are dropped, and the empty fence adds no candidate.
    EXPECT_EQ(AutomationAgentDecisionParser::jsonCandidates("say ```json\n  x \n``` and ``````"),
              (std::vector<std::string>{"say ```json\n  x \n``` and ``````", "x"}));
    EXPECT_TRUE(AutomationAgentDecisionParser::jsonCandidates(" \n").empty());
    // The leading brace closes nothing and is skipped, the one inside the string does not count,
    // and the scan stops before the second object.
    EXPECT_EQ(AutomationAgentDecisionParser::firstBalancedJSONObject("} {\"k\": \"}\"} {}"), "{\"k\": \"}\"}");
    EXPECT_EQ(AutomationAgentDecisionParser::firstBalancedJSONObject("{ never closed"), std::nullopt);
}

}  // namespace
}  // namespace sonatra
