/*
 * Checks which client the factory makes for each automation method, telling them apart by their
 * dynamic type.
 */
#include <sonatra/automation/clients/AIAgentAutomationClient.h>
#include <sonatra/automation/clients/AutomationClientError.h>
#include <sonatra/automation/clients/ProcessBrowserUseAutomationClient.h>
#include <sonatra/automation/clients/ProcessComputerUseAutomationClient.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using keelbase::AIAutomationMethod;

TEST(AIAgentAutomationClientTest, TheMethodPicksTheTool) {
    struct Case {
        AIAutomationMethod method;
        bool browserUse;
    };
    // The automatic method gets the computer-use client, not the browser one.
    const Case cases[] = {
        {AIAutomationMethod::auto_, false},
        {AIAutomationMethod::computerUse, false},
        {AIAutomationMethod::browserUse, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keelbase::id(c.method));
        const auto client = makeAIAgentAutomationClient(c.method);
        EXPECT_EQ(dynamic_cast<ProcessBrowserUseAutomationClient*>(client.get()) != nullptr, c.browserUse);
        // Both casts are checked, so a client of some third type would fail too.
        EXPECT_EQ(dynamic_cast<ProcessComputerUseAutomationClient*>(client.get()) != nullptr, !c.browserUse);
    }
    // Script automation has no agent client, so the factory throws instead of returning null.
    EXPECT_THROW(makeAIAgentAutomationClient(AIAutomationMethod::scriptAutomation), AutomationClientError);
}

}  // namespace
}  // namespace sonatra
