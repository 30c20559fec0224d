/*
 * Checks the JSON form of the voice capture, debug, post-processing and automation records. Tables
 * of JSON texts state which inputs decode and which error kind the others give, and round trips
 * cover filled and sparse values. Optional fields are left out when empty and may be missing or
 * null on input, while unknown keys are ignored. Further checks cover equality, where list order
 * and the difference between absent and zero count.
 */
#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/automation/AutomationExecutionResult.h>
#include <keelbase/automation/AutomationProposal.h>
#include <keelbase/presentation/PromptPostProcessResult.h>
#include <keelbase/settings/SonatraDebugInfo.h>
#include <keelbase/settings/SonatraExecutionState.h>

#include "RecordsTestSupport.h"

#include <gtest/gtest.h>

// Coding tables of the records that carry a voice request, its debug information and the
// automation proposal and result.
namespace {

using namespace keelbase;
using records_test::decodeText;
using K = base::DecodingError::Kind;
using Stage = VoiceCaptureStage;
using Purpose = VoiceCapturePurpose;

// Both literals are dereferenced without a check, so they must stay valid UUIDs. They differ only
// in the last digit, which makes them a close pair for the inequality checks.
const base::UUID requestA = *base::UUID::fromString("00000000-0000-4000-8000-00000000000A");
const base::UUID requestB = *base::UUID::fromString("00000000-0000-4000-8000-00000000000B");

using records_test::ErrorCase;
using records_test::expectDecoding;

TEST(VoiceCaptureStateCodingTest, StagesAndPurposes) {
    // Quoted once here so that it can be spliced into the raw JSON rows below.
    const std::string a = "\"" + requestA.uuidString() + "\"";
    // A stage is an object with exactly one known key, whose value holds the payload. Unknown keys
    // beside it do not count, so "bogus" is harmless, while no known key or two of them is a type
    // mismatch with a fixed description. The same rule applies to the nested purpose. A malformed
    // UUID is corrupted data, not a type mismatch, and a failed stage needs its message but
    // accepts a null requestID.
    expectDecoding<Stage>({
        {R"({"idle":{}})", std::nullopt},
        {R"({"idle":{},"bogus":1})", std::nullopt},
        {R"({})", K::typeMismatch, records_test::invalidNumberOfKeys},
        {R"({"idle":{},"recording":{}})", K::typeMismatch, records_test::invalidNumberOfKeys},
        {R"({"recording":{"requestID":)" + a + "}}", K::keyNotFound},
        {R"({"recording":{},"other":{}})", K::keyNotFound},
        {R"({"recording":{"requestID":"nope","purpose":{"transcription":{}}}})", K::dataCorrupted},
        {R"({"recording":{"requestID":)" + a + R"(,"purpose":{"transcription":{},"aiAutomation":{}}}})", K::typeMismatch,
         records_test::invalidNumberOfKeys},
        {R"({"failed":{"message":"x","requestID":null}})", std::nullopt},
        {R"({"failed":{}})", K::keyNotFound},
        {R"({"automationRunning":[]})", K::typeMismatch},
    });
    // promptID may be missing but not of another type, so 7 is rejected.
    expectDecoding<Purpose>({
        {R"({"promptPostProcessing":{}})", std::nullopt},
        {R"({"promptPostProcessing":{"promptID":7}})", K::typeMismatch},
        {R"({"transcriptionTest":{"extra":1}})", std::nullopt},
    });

    EXPECT_EQ(decodeText<Purpose>(R"({"promptPostProcessing":{"promptID":null}})").value, Purpose::promptPostProcessing());
    // A missing prompt id is a value of its own and does not match a given one.
    EXPECT_NE(Purpose::promptPostProcessing(), Purpose::promptPostProcessing("p"));
    EXPECT_EQ(base::writeJson(base::encode(Purpose::promptPostProcessing())), R"({"promptPostProcessing":{}})");
    // The absent requestID leaves no key behind, not even a null.
    EXPECT_EQ(base::writeJson(base::encode(Stage::failed(std::nullopt, "m"))), R"({"failed":{"message":"m"}})");
    EXPECT_EQ(Stage::failed(std::nullopt, "m"), Stage::failed(std::nullopt, "m"));
    EXPECT_NE(Stage::failed(requestA, "m"), Stage::failed(requestB, "m"));
    // Both stages carry the same id, so the hashes can differ only if the kind of stage is mixed
    // in. Unequal values may share a hash in general, so this holds for the hash as implemented
    // and is not a guarantee of std::hash.
    EXPECT_NE(std::hash<Stage>{}(Stage::automationRunning(requestA)), std::hash<Stage>{}(Stage::automationCompleted(requestA)));

    // Covers the failed stage with and without an id, and with an empty message, which must still
    // be written because the key is required.
    for (const auto& stage : {Stage::idle(), Stage::recording(requestA, Purpose::transcription()),
                              Stage::transcribing(requestA, Purpose::promptPostProcessing("p")), Stage::processing(requestB, Purpose::aiAutomation()),
                              Stage::awaitingAutomationConfirmation(requestA), Stage::automationRunning(requestA),
                              Stage::automationCompleted(requestB), Stage::failed(requestA, "boom"), Stage::failed(std::nullopt, "")})
        records_test::expectRoundTrip(stage);
}

TEST(VoiceCaptureStateCodingTest, ExecutionState) {
    // Setting only the stage equals idle(), so the remaining fields must default to the values
    // idle() has.
    EXPECT_EQ(SonatraExecutionState::idle(), SonatraExecutionState{Stage::idle()});
    EXPECT_EQ(base::writeJson(base::encode(SonatraExecutionState::idle())), R"({"stage":{"idle":{}}})");
    // Only the stage is required. A field of the wrong type is an error even when it is optional,
    // as the false in lastError shows.
    expectDecoding<SonatraExecutionState>({
        {R"({"recognizedText":"x"})", K::keyNotFound},
        {R"({"stage":{"idle":{}}})", std::nullopt},
        {R"({"stage":{"idle":{}},"partialText":null,"x":1})", std::nullopt},
        {R"({"stage":{"idle":{}},"lastError":false})", K::typeMismatch},
    });
    // The values are given by position, so adding or reordering fields of the record shifts what
    // each string here fills.
    SonatraExecutionState full{Stage::failed(requestA, "e"), "r", "c", "p", "partial", "openai", "gpt", "e"};
    records_test::expectRoundTrip(full);
    records_test::expectRoundTrip(SonatraExecutionState::idle());
}

TEST(DebugRecordCodingTest, DebugInfoExchangesAndResults) {
    // hasAudio is the only required key: the second row has several valid fields and still fails
    // without it. A fraction in a whole-number duration is corrupted data, whereas a string in
    // place of a boolean is a type mismatch.
    expectDecoding<SonatraDebugInfo>({
        {R"({"hasAudio":false})", std::nullopt},
        {R"({"promptModelID":"m","asrDurationMs":3,"promptRequest":"{}"})", K::keyNotFound},
        {R"({"hasAudio":"no"})", K::typeMismatch},
        {R"({"hasAudio":true,"asrDurationMs":1.5})", K::dataCorrupted},
    });
    const SonatraDebugInfo onlyAudio{};
    EXPECT_EQ(base::writeJson(base::encode(onlyAudio)), R"({"hasAudio":false})");
    SonatraDebugInfo zero = onlyAudio;
    // A measured duration of 0 must stay distinct from one that was not measured.
    zero.vadGatingDurationMs = 0;
    EXPECT_NE(zero, onlyAudio);
    SonatraDebugInfo full{"m", "a", 1, 2, 3, 4, "req", "resp", "diag", true, "err", 5, 6};
    records_test::expectRoundTrip(full);

    expectDecoding<AIProviderDebugHTTPExchange>({
        {R"({"requestHeaders":""})", std::nullopt},
        {R"({"requestBody":"b"})", K::keyNotFound},
    });
    // models and exchange are both required, even when a discovery failed: the first row carries
    // an empty list together with its errorMessage.
    expectDecoding<AIProviderModelDiscoveryDebugResult>({
        {R"({"models":[],"exchange":{"requestHeaders":"GET /models"},"errorMessage":"401"})", std::nullopt},
        {R"({"exchange":{"requestHeaders":""}})", K::keyNotFound},
        {R"({"models":[]})", K::keyNotFound},
    });
    const AIModelReference m1{"a", "A", "p", false, std::nullopt}, m2{"b", "B", "p", true, 8};
    const AIProviderModelDiscoveryDebugResult ordered{{m1, m2}, {"h", "body", "200 OK", "{}"}, std::nullopt};
    AIProviderModelDiscoveryDebugResult reversed = ordered;
    // The same two models in another order make a different result.
    std::swap(reversed.models[0], reversed.models[1]);
    EXPECT_NE(ordered, reversed);
    records_test::expectRoundTrip(ordered);
}

TEST(PromptPostProcessResultCodingTest, WritesRequiredKeysAndComparesAllFields) {
    const PromptPostProcessResult bare{"Hello.", "openai", "gpt", "default_correct", 420};
    // Collected into a vector so that the comparison checks the order of the keys as well as their
    // presence. The optional fields are unset in this value and must add no keys.
    std::vector<std::string> keys;
    const base::Json json = base::encode(bare);
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"text", "providerID", "modelID", "promptID", "elapsedMilliseconds"}));
    records_test::expectRoundTrip(bare);
    PromptPostProcessResult full{"t", "p", "m", "id", 1, 10, 20, 33.5, "req", "resp"};
    records_test::expectRoundTrip(full);
    PromptPostProcessResult other = full;
    // Changes one optional debug field only, to show that equality reaches beyond the required
    // fields.
    other.rawResponseDebug = "different";
    EXPECT_NE(full, other);
    // elapsedMilliseconds is the one required key missing here.
    EXPECT_FALSE(decodeText<PromptPostProcessResult>(R"({"text":"t","providerID":"p","modelID":"m","promptID":"i"})").value);
}

TEST(AutomationRecordCodingTest, ProposalsAndResults) {
    // Left without its closing brace so that each row can append further keys. It lacks
    // expectedEffects, which is why closing it at once gives keyNotFound.
    const std::string proposalHead = R"({"id":"00000000-0000-4000-8000-00000000000A","method":"scriptAutomation","userRequest":"u",)"
                                     R"("proposedInstruction":"p","requiredPermissions":[],"riskLevel":"low","requiresConfirmation":true)";
    // Unknown names for the risk level or the interpreter are corrupted data, not a type mismatch.
    // In the "extreme" row riskLevel appears twice, because the head already holds "low".
    expectDecoding<AutomationProposal>({
        {proposalHead + "}", K::keyNotFound},
        {proposalHead + R"(,"expectedEffects":["a"]})", std::nullopt},
        {proposalHead + R"(,"expectedEffects":["a"],"interpreter":null})", std::nullopt},
        {proposalHead + R"(,"expectedEffects":["a"],"riskLevel":"extreme"})", K::dataCorrupted},
        {proposalHead + R"(,"expectedEffects":["a"],"interpreter":"zsh"})", K::dataCorrupted},
    });
    AutomationProposal proposal{requestA, AIAutomationMethod::scriptAutomation, "list", "ls", {"a", "b"}, {"files"},
                                AutomationRiskLevel::medium, ScriptAutomationInterpreter::python, "print(1)", "/tmp", true};
    records_test::expectRoundTrip(proposal);
    AutomationProposal reordered = proposal;
    // The order of the expected effects is part of equality.
    reordered.expectedEffects = {"b", "a"};
    EXPECT_NE(proposal, reordered);

    const std::string resultHead = R"({"executionID":"00000000-0000-4000-8000-00000000000B","method":"computerUse","stdout":"","stderr":"")";
    // The exit code must fit a signed 32-bit integer: 2147483647 is the largest accepted value,
    // and the next two rows lie one step outside either end. terminalWindow is optional as a
    // whole, but once present it needs a bundleIdentifier, while its title may be null.
    expectDecoding<AutomationExecutionResult>({
        {resultHead + R"(,"exitCode":2147483647})", std::nullopt},
        {resultHead + R"(,"exitCode":2147483648})", K::dataCorrupted},
        {resultHead + R"(,"exitCode":-2147483649})", K::dataCorrupted},
        {resultHead + R"(,"exitCode":0,"terminalWindow":{"pid":12}})", K::keyNotFound},
        {resultHead + R"(,"exitCode":0,"terminalWindow":{"pid":12,"bundleIdentifier":"org.gnome.Terminal","title":null}})", std::nullopt},
    });
    AutomationExecutionResult result{requestB, AIAutomationMethod::scriptAutomation, 3, "out", "err", 1500, "List",
                                     AutomationExecutionResult::TerminalWindowRef{4242, "com.mitchellh.ghostty", "zsh"}};
    records_test::expectRoundTrip(result);
    // The sparse counterpart of the value above: exit code 0, empty output strings and the last
    // three fields absent.
    records_test::expectRoundTrip(AutomationExecutionResult{requestB, AIAutomationMethod::browserUse, 0, "", "", std::nullopt, std::nullopt,
                                                            std::nullopt});
    EXPECT_EQ(displayName(ScriptAutomationInterpreter::appleScript), "AppleScript");
}

}  // namespace
