#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/process/AutomationExecutionProgress.h>
#include <sonatra/automation/process/AutomationRequests.h>
#include <sonatra/automation/process/ProcessProgressHandler.h>
#include <sonatra/runtime/SecretRedactor.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::AIAutomationMethod;

const base::UUID recordRequestID = *base::UUID::fromString("6F1C2E9A-3B4D-4E5F-8A7B-1C2D3E4F5A6B");
const keelbase::AIModelReference model{"gpt-x", "GPT X", "provider-1", true, 128000};

TEST(AutomationClientErrorTest, DescriptionsAreThePayloadsInTheirSentences) {
    const std::pair<AutomationClientError, std::string> cases[] = {
        {AutomationClientError::timedOut(90), "Automation timed out after 90 seconds."},
        {AutomationClientError::executableMissing("open-computer-use"), "open-computer-use is not installed or is not executable."},
        {AutomationClientError::unsupportedProposal(""), ""},
        {AutomationClientError::unsupportedProposal("Computer Use execution requires JSON with a calls array."),
         "Computer Use execution requires JSON with a calls array."},
    };
    for (const auto& [error, description] : cases) EXPECT_EQ(error.message(), description);
}

TEST(AutomationClientErrorTest, EqualByCaseAndPayload) {
    EXPECT_EQ(AutomationClientError::timedOut(5), AutomationClientError::timedOut(5));
    EXPECT_FALSE(AutomationClientError::unsupportedProposal("a") == AutomationClientError::unsupportedProposal("b"));
    EXPECT_FALSE(AutomationClientError::timedOut(5) == AutomationClientError::timedOut(6));
    // The same text under two cases is still two errors.
    EXPECT_FALSE(AutomationClientError::unsupportedProposal(" is not installed or is not executable.") ==
                 AutomationClientError::executableMissing(""));
}

TEST(AutomationRequestsTest, RoundTripWithAndWithoutModel) {
    const BrowserUseAutomationRequest browser{recordRequestID, "open the news", "Be brief.", std::nullopt, false};
    const base::Json written = base::encode(browser);
    EXPECT_FALSE(written.contains("model"));
    EXPECT_EQ(base::writeJson(written),
              R"({"requestID":"6F1C2E9A-3B4D-4E5F-8A7B-1C2D3E4F5A6B","userRequest":"open the news","systemPrompt":"Be brief.","requiresConfirmation":false})");
    EXPECT_EQ(base::decode<BrowserUseAutomationRequest>(written), browser);

    const ComputerUseAutomationRequest computer{recordRequestID, "click OK", "", model, true};
    EXPECT_EQ(base::decode<ComputerUseAutomationRequest>(base::encode(computer)), computer);

    ScriptAutomationRequest script{recordRequestID, "ls -la", "Scripts.", model, {}, true};
    script.options.defaultTimeoutSeconds = 30;
    const base::Json scriptJson = base::encode(script);
    std::vector<std::string> keys;
    for (const auto& [key, value] : scriptJson.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"requestID", "userRequest", "systemPrompt", "model", "options", "requiresConfirmation"}));
    EXPECT_EQ(base::decode<ScriptAutomationRequest>(scriptJson), script);
}

TEST(AutomationRequestsTest, EqualityAndHashCoverEveryField) {
    const ComputerUseAutomationRequest base{recordRequestID, "click OK", "prompt", model, true};
    auto otherModel = base;
    otherModel.model->id = "other";
    auto noModel = base;
    noModel.model.reset();
    auto noConfirmation = base;
    noConfirmation.requiresConfirmation = false;
    const std::hash<ComputerUseAutomationRequest> hash;
    for (const auto& changed : {otherModel, noModel, noConfirmation}) {
        EXPECT_FALSE(changed == base);
        EXPECT_NE(hash(changed), hash(base));
    }
    EXPECT_EQ(hash(ComputerUseAutomationRequest(base)), hash(base));
}

TEST(AutomationRequestsTest, RequiredKeysAndTypesAreEnforced) {
    ScriptAutomationRequest script{recordRequestID, "ls", "", std::nullopt, {}, true};
    const base::Json complete = base::encode(script);
    struct Case {
        std::string name;
        base::Json json;
    };
    auto without = [&](const std::string& key) {
        base::Json json = complete;
        json.erase(key);
        return json;
    };
    auto with = [&](const std::string& key, base::Json value) {
        base::Json json = complete;
        json[key] = std::move(value);
        return json;
    };
    const Case cases[] = {
        {"no requiresConfirmation", without("requiresConfirmation")},
        {"no options", without("options")},
        {"no requestID", without("requestID")},
        {"requiresConfirmation as 1", with("requiresConfirmation", 1)},
        {"requestID not a UUID", with("requestID", "not-a-uuid")},
        {"model of the wrong type", with("model", "gpt")},
    };
    for (const auto& c : cases) EXPECT_THROW(base::decode<ScriptAutomationRequest>(c.json), base::DecodingError) << c.name;
    EXPECT_EQ(base::decode<ScriptAutomationRequest>(with("model", nullptr)), script);
}

TEST(ProcessProgressHandlerTest, ReportsBothTextsMaskedWithTheExecutionAndMethod) {
    std::vector<AutomationExecutionProgress> reports;
    const auto handler = processProgressHandler(recordRequestID, AIAutomationMethod::browserUse,
                                                [&](const AutomationExecutionProgress& progress) { reports.push_back(progress); });
    handler("Authorization: Bearer sk-secret-value", "plain");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (AutomationExecutionProgress{recordRequestID, AIAutomationMethod::browserUse,
                                                       SecretRedactor::redact("Authorization: Bearer sk-secret-value"), "plain"}));
    EXPECT_EQ(reports[0].stdout.find("sk-secret-value"), std::string::npos);
}

}  // namespace
}  // namespace sonatra
