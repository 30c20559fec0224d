/*
 * Checks the automation proposal as a plain value: its low-confidence warning, the texts shown to
 * the user, and its JSON form. Proposals are made in two ways that differ on purpose in these
 * tests, since the constructor limits the confidence threshold to the range 0 to 1 while decoding
 * keeps the number it reads. The display texts are worked out from the fields when asked for, so
 * tests may change a field after construction. Most tests walk a table of cases and attach the
 * case to the failure message.
 */
#include <sonatra/automation/scripts/SonatraAutomationProposal.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sonatra {
namespace {

using keelbase::AIAutomationMethod;

// Dereferenced without a check, as the literal is a well-formed UUID. The JSON documents below
// repeat it as text, so both have to be changed together.
const base::UUID requestID = *base::UUID::fromString("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");

// Fills the fields by position, so a new or moved field in the proposal has to be followed here.
// The threshold passes through the constructor and is limited there.
SonatraAutomationProposal proposal(AIAutomationMethod method, std::string instruction, std::optional<double> confidence = std::nullopt,
                                   double threshold = 0.6) {
    return {requestID, method,   "heard",    "cleaned",  std::move(instruction), std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt, confidence, threshold, true};
}

// Takes the percentages as text because the extreme cases expect the limits of a 64-bit integer.
std::string warning(const std::string& confidence, const std::string& threshold) {
    return "Low transcription confidence: " + confidence + "% is below the " + threshold +
           "% threshold. Confirm only if the request is correct.";
}

TEST(SonatraAutomationProposalTest, LowConfidenceWarningComparesWholePercentages) {
    struct Case {
        std::string name;
        std::optional<double> confidence;
        double threshold;
        std::optional<std::string> expected;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Both values become whole percentages before they are compared: 0.42 gives 42, below 60, and
    // 0.005 is half a percent and rounds up to 1. Equal values do not warn. Minus infinity has to
    // be clamped to the smallest 64-bit integer, because converting a double that does not fit is
    // undefined in C++.
    const Case cases[] = {
        {"below", 0.42, 0.6, warning("42", "60")},
        {"half a percent rounds away from zero", 0.005, 0.6, warning("1", "60")},
        {"equal to the threshold", 0.6, 0.6, std::nullopt},
        {"no confidence", std::nullopt, 0.6, std::nullopt},
        {"minus infinity is clamped", -infinity, 0.55, warning("-9223372036854775808", "55")},
        {"not a number never warns", std::nan(""), 0.55, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto value = proposal(AIAutomationMethod::computerUse, "x", c.confidence, c.threshold);
        EXPECT_EQ(value.lowConfidenceWarning(), c.expected) << c.name;
        // The flag and the text must agree in each case, so that a confirmation is not demanded
        // without a reason to show.
        EXPECT_EQ(value.requiresLowConfidenceConfirmation(), c.expected.has_value()) << c.name;
    }

    // Decoding is used because the constructor would reduce 1e300 to 1. The huge percentage ends
    // at the largest 64-bit integer, and 0.5 is shown as 50.
    auto decoded = base::decode<SonatraAutomationProposal>(base::parseJson(
        R"({"requestID": "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "recognizedText": "", "cleanedText": "",
            "proposedInstruction": "", "transcriptionConfidence": 0.5, "minimumTranscriptionConfidence": 1e300})"));
    EXPECT_EQ(decoded.lowConfidenceWarning(), warning("50", "9223372036854775807"));
}

TEST(SonatraAutomationProposalTest, InitialiserClampsTheThresholdAndDecodingKeepsIt) {
    struct Case {
        double given, stored;
    };
    // 1.7 is lowered to 1, -0.2 raised to 0, and 0.3 kept. Not-a-number needs a rule of its own,
    // as std::clamp would let it through; it becomes 0.
    const Case cases[] = {{1.7, 1}, {-0.2, 0}, {std::nan(""), 0}, {0.3, 0.3}};
    for (const auto& c : cases)
        EXPECT_EQ(proposal(AIAutomationMethod::auto_, "x", std::nullopt, c.given).minimumTranscriptionConfidence, c.stored) << c.given;

    const auto decoded = base::decode<SonatraAutomationProposal>(base::parseJson(
        R"({"requestID": "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "recognizedText": "", "cleanedText": "",
            "proposedInstruction": "", "minimumTranscriptionConfidence": 1.7})"));
    // A decoded proposal may hold a threshold outside 0 to 1, so code that reads it cannot assume
    // that range.
    EXPECT_EQ(decoded.minimumTranscriptionConfidence, 1.7);
}

TEST(SonatraAutomationProposalTest, SummariesTrimTheIdsAndNameTheMethod) {
    struct Case {
        std::optional<std::string> providerID, modelID, expected;
    };
    // Each id is trimmed, and one that is blank afterwards counts as absent. The model leads when
    // there is one, a provider alone gets its own label, and with neither there is no summary at
    // all.
    const Case cases[] = {
        {" openai ", "\tgpt-4o\n", "Model: gpt-4o via openai"},
        {"  \n", "gpt-4o", "Model: gpt-4o"},
        {"openai", std::nullopt, "Provider: openai"},
        {" ", "\n", std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto value = proposal(AIAutomationMethod::computerUse, "x");
        // Set after construction, so the trimming has to happen when the summary is built.
        value.providerID = c.providerID;
        value.modelID = c.modelID;
        EXPECT_EQ(value.selectedModelProviderSummary(), c.expected) << c.providerID.value_or("-") << "/" << c.modelID.value_or("-");
    }

    // The underscore in auto_ is needed because auto is a C++ keyword.
    const std::pair<AIAutomationMethod, std::string> methods[] = {
        {AIAutomationMethod::auto_, "Method: Auto"},
        {AIAutomationMethod::computerUse, "Method: Computer Use"},
        {AIAutomationMethod::browserUse, "Method: Browser Use"},
        {AIAutomationMethod::scriptAutomation, "Method: Script Automation"},
    };
    for (const auto& [method, expected] : methods) EXPECT_EQ(proposal(method, "x").methodDisplaySummary(), expected);
}

TEST(SonatraAutomationProposalTest, ConfirmationTextReadsTheInstructionByMethod) {
    struct Case {
        std::string name;
        AIAutomationMethod method;
        std::string instruction, expected;
    };
    const std::string script = R"({"title": "List files", "command": "ls -la", "script": ""})";
    // For computer use a JSON object is read for its summary first and its calls second. A summary
    // of one space is passed over, so two calls give "Run 2 Computer Use actions.", yet a usable
    // summary keeps its outer spaces. Calls count when they are objects, even empty ones. Whatever
    // does not fit, such as a top-level array or plain text, is shown as the raw instruction.
    const Case cases[] = {
        {"summary kept untrimmed", AIAutomationMethod::computerUse, R"( {"summary": " Open Mail ", "calls": [{}]} )", " Open Mail "},
        {"empty summary, two calls", AIAutomationMethod::computerUse, R"({"summary": " ", "calls": [{"tool": "a"}, {"tool": "b"}]})",
         "Run 2 Computer Use actions."},
        {"one call", AIAutomationMethod::computerUse, R"({"calls": [{"tool": "a"}]})", "Run 1 Computer Use action."},
        {"empty calls", AIAutomationMethod::computerUse, R"({"calls": []})", R"({"calls": []})"},
        {"calls that are not objects", AIAutomationMethod::computerUse, R"({"calls": [1, 2]})", R"({"calls": [1, 2]})"},
        {"top-level array", AIAutomationMethod::computerUse, R"([{"summary": "x"}])", R"([{"summary": "x"}])"},
        {"plain text", AIAutomationMethod::computerUse, "Open the mail app", "Open the mail app"},
        {"script proposal", AIAutomationMethod::scriptAutomation, script, "List files"},
        {"undecodable script", AIAutomationMethod::scriptAutomation, "{\"title\": \"Only a title\"}", "{\"title\": \"Only a title\"}"},
        {"browser use is shown as it stands", AIAutomationMethod::browserUse, script, script},
    };
    for (const auto& c : cases) EXPECT_EQ(proposal(c.method, c.instruction).confirmationDisplayText(), c.expected) << c.name;

    EXPECT_EQ(proposal(AIAutomationMethod::scriptAutomation, script).decodedScriptProposal(),
              (keelbase::AutomationScriptProposal{"List files", "ls -la", std::nullopt}));
    // The method decides, not the content: the same JSON is not decoded as a script under another
    // method.
    EXPECT_EQ(proposal(AIAutomationMethod::auto_, script).decodedScriptProposal(), std::nullopt);
}

TEST(SonatraAutomationProposalTest, JsonWritesPresentFieldsAndReadsWithDefaults) {
    auto full = proposal(AIAutomationMethod::scriptAutomation, "ls", 0.9, 0.4);
    full.taskTitle = "Title";
    full.promptDurationMilliseconds = 1200;
    const auto json = base::encode(full);
    // The key order is part of the expectation, and optional fields without a value, such as the
    // provider and model ids, are left out instead of written as null.
    EXPECT_EQ(base::writeJson(json),
              R"({"requestID":"0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0","method":"scriptAutomation","recognizedText":"heard",)"
              R"("cleanedText":"cleaned","proposedInstruction":"ls","taskTitle":"Title","promptDurationMilliseconds":1200,)"
              R"("transcriptionConfidence":0.9,"minimumTranscriptionConfidence":0.4,"requiresConfirmation":true})");
    EXPECT_EQ(base::decode<SonatraAutomationProposal>(json), full);
    // Equal proposals need equal hashes, or lookups in unordered containers would miss them.
    EXPECT_EQ(std::hash<SonatraAutomationProposal>{}(base::decode<SonatraAutomationProposal>(json)),
              std::hash<SonatraAutomationProposal>{}(full));

    const auto minimal = base::decode<SonatraAutomationProposal>(base::parseJson(
        R"({"requestID": "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", "recognizedText": "a", "cleanedText": "b", "proposedInstruction": "c"})"));
    // Four keys are enough to decode. The rest take defaults: computer use, a threshold of 0.55
    // and a required confirmation.
    EXPECT_EQ(minimal, (SonatraAutomationProposal{requestID, AIAutomationMethod::computerUse, "a", "b", "c", std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.55, true}));

    for (const std::string key : {"requestID", "recognizedText", "cleanedText", "proposedInstruction"}) {
        // A new copy for each key, so that exactly one key is missing and the exception can be
        // traced to it.
        auto document = base::encode(minimal);
        document.erase(key);
        EXPECT_THROW(base::decode<SonatraAutomationProposal>(document), base::DecodingError) << key;
    }
    // These keys may be absent, but a value of the wrong type is an error and does not fall back
    // to the default. An array fits none of them.
    for (const std::string key : {"method", "minimumTranscriptionConfidence", "requiresConfirmation", "taskTitle"}) {
        auto document = base::encode(minimal);
        document[key] = base::Json::array();
        EXPECT_THROW(base::decode<SonatraAutomationProposal>(document), base::DecodingError) << key;
    }
}

}  // namespace
}  // namespace sonatra
