#include "ShortcutTestSupport.h"

#include <functional>

namespace mirelunefeature::shortcuttest {
namespace {

using Action = ShortcutEventAction;
using Calls = std::vector<std::string>;

class ShortcutActionsTest : public ShortcutManagerFixture {
public:
    struct Pending {
        std::optional<std::string> prompt;
        std::optional<AIAutomationMethod> automation;
        bool rawOutput = false;
        friend bool operator==(const Pending&, const Pending&) = default;
    };
    Pending pending() {
        return {manager().pendingPromptFinishID(), manager().pendingAutomationFinishMethod(), manager().hasPendingRawOutputFinish()};
    }
    void advance(double seconds) {
        harness.scheduler.advance(platform::Duration(seconds));
        harness.settle();
    }
    void perform(const Action& action) {
        manager().perform(action);
        harness.settle();
    }
    Calls takeCalls() { return std::exchange(script->calls, {}); }
};

TEST_F(ShortcutActionsTest, EachActionCallsTheDashboard) {
    struct Case {
        Action action;
        std::optional<std::string> activePrompt;
        std::optional<AIAutomationMethod> activeMethod;
        Calls expected;
        Pending left;  // of the three finishes pending before the action
    };
    const Pending all{"p1", AIAutomationMethod::computerUse, true};
    const std::vector<Case> cases = {
        {Action::prompt("p2"), std::nullopt, std::nullopt, {"handlePromptShortcut p2"}, {std::nullopt, std::nullopt, true}},
        {Action::finishPrompt("p1"), "p1", std::nullopt, {"finishSonatraAudioCollectionIfNeeded"}, {std::nullopt, AIAutomationMethod::computerUse, true}},
        {Action::finishPrompt("p1"), "p2", std::nullopt, {}, {std::nullopt, AIAutomationMethod::computerUse, true}},
        {Action::finishPromptSoon("p1"), "p1", std::nullopt, {}, all},
        {Action::aiAutomation(AIAutomationMethod::browserUse), std::nullopt, std::nullopt, {"handleAIAutomationShortcut browserUse"},
         {std::nullopt, std::nullopt, true}},
        {Action::finishAIAutomation(AIAutomationMethod::browserUse), std::nullopt, AIAutomationMethod::browserUse,
         {"finishSonatraAudioCollectionIfNeeded"}, {"p1", std::nullopt, true}},
        {Action::finishAIAutomation(AIAutomationMethod::browserUse), std::nullopt, AIAutomationMethod::computerUse, {}, {"p1", std::nullopt, true}},
        {Action::finishAIAutomationSoon(AIAutomationMethod::computerUse), std::nullopt, std::nullopt, {}, all},
        {Action::handled(), std::nullopt, std::nullopt, {}, all},
        {Action::toggleKeyboard(), std::nullopt, std::nullopt, {"toggleTappelin"}, all},
        {Action::confirmAIAutomation(), std::nullopt, std::nullopt, {"confirmCurrentAIAutomationIfPossible"}, all},
        {Action::cancelAIAutomation(), std::nullopt, std::nullopt, {"cancelCurrentAIAutomationIfPossible"}, all},
        {Action::rawOutput(), std::nullopt, std::nullopt, {"handleRawOutputShortcut"}, {}},
        {Action::finishRawOutput(), std::nullopt, std::nullopt, {"finishActiveRawOutputVoiceCaptureIfPossible"},
         {"p1", AIAutomationMethod::computerUse, false}},
        {Action::finishRawOutputSoon(), std::nullopt, std::nullopt, {}, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.action));
        resetManager();
        script->activePromptID = std::nullopt;
        script->activeAutomationMethod = std::nullopt;
        manager().schedulePromptFinish("p1");
        manager().scheduleAutomationFinish(AIAutomationMethod::computerUse);
        manager().scheduleRawOutputFinish();
        script->activePromptID = c.activePrompt;
        script->activeAutomationMethod = c.activeMethod;
        perform(c.action);
        EXPECT_EQ(takeCalls(), c.expected);
        EXPECT_EQ(pending(), c.left);
    }
    resetManager();
}

TEST_F(ShortcutActionsTest, DelayedFinishes) {
    struct Step {
        double after;  // seconds on the clock before the step
        std::function<void(ShortcutActionsTest&)> step;
        Calls expected;  // what the dashboard was asked since the last step
    };
    const auto soon = [](const std::string& id) { return [id](ShortcutActionsTest& t) { t.perform(Action::finishPromptSoon(id)); }; };
    const auto active = [](std::optional<std::string> id) { return [id](ShortcutActionsTest& t) { t.script->activePromptID = id; }; };
    const auto nothing = [](ShortcutActionsTest&) {};
    const std::string finish = "finishSonatraAudioCollectionIfNeeded";
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Row> rows = {
        {"Command, then the rest of the chord 0.1 s later: one finish, the scheduled one never fires",
         {{0, soon("p1"), {}}, {0.1, [](ShortcutActionsTest& t) { t.perform(Action::finishPrompt("p1")); }, {finish}}, {0.5, nothing, {}}}},
        {"Command pressed and released alone: the finish follows 0.18 s after the press",
         {{0, soon("p1"), {}}, {0.17, nothing, {}}, {0.01, nothing, {finish}}, {0.5, nothing, {}}}},
        {"a second finishPromptSoon for the same prompt keeps its time",
         {{0, soon("p1"), {}}, {0.1, soon("p1"), {}}, {0.08, nothing, {finish}}}},
        {"one for another prompt replaces it",
         {{0, soon("p1"), {}}, {0.1, soon("p2"), {}}, {0.1, nothing, {}}, {0.1, [](ShortcutActionsTest& t) { EXPECT_EQ(t.pending(), Pending{}); }, {}}}},
        {"a fired finish whose capture changed only clears its fields",
         {{0, soon("p1"), {}}, {0.1, active("p2"), {}}, {0.1, [](ShortcutActionsTest& t) { EXPECT_EQ(t.pending(), Pending{}); }, {}}}},
        {"a second finishRawOutputSoon is ignored",
         {{0, [](ShortcutActionsTest& t) { t.perform(Action::finishRawOutputSoon()); }, {}},
          {0.1, [](ShortcutActionsTest& t) { t.perform(Action::finishRawOutputSoon()); }, {}},
          {0.08, nothing, {"finishActiveRawOutputVoiceCaptureIfPossible"}},
          {0.5, nothing, {}}}},
        {"the automation finish: the same method keeps its time",
         {{0, [](ShortcutActionsTest& t) { t.perform(Action::finishAIAutomationSoon(AIAutomationMethod::computerUse)); }, {}}, {0.1, [](ShortcutActionsTest& t) { t.perform(Action::finishAIAutomationSoon(AIAutomationMethod::computerUse)); }, {}}, {0.08, nothing, {finish}}}},
        {"another method replaces it",
         {{0, [](ShortcutActionsTest& t) { t.perform(Action::finishAIAutomationSoon(AIAutomationMethod::computerUse)); }, {}}, {0.1, [](ShortcutActionsTest& t) { t.perform(Action::finishAIAutomationSoon(AIAutomationMethod::browserUse)); }, {}}, {0.1, nothing, {}}, {0.1, [](ShortcutActionsTest& t) { EXPECT_EQ(t.pending(), Pending{}); }, {}}}},
        {"an automation start cancels it",
         {{0, [](ShortcutActionsTest& t) { t.perform(Action::finishAIAutomationSoon(AIAutomationMethod::computerUse)); }, {}},
          {0.1, [](ShortcutActionsTest& t) { t.perform(Action::aiAutomation(AIAutomationMethod::scriptAutomation)); },
           {"handleAIAutomationShortcut scriptAutomation"}},
          {0.5, nothing, {}}}},
        {"starting a capture cancels the pending prompt and automation finishes",
         {{0, soon("p1"), {}},
          {0, [](ShortcutActionsTest& t) { t.perform(Action::finishAIAutomationSoon(AIAutomationMethod::computerUse)); }, {}},
          {0.05, [](ShortcutActionsTest& t) { t.perform(Action::rawOutput()); }, {"handleRawOutputShortcut"}},
          {0.5, nothing, {}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetManager();
        script->activePromptID = "p1";
        script->activeAutomationMethod = AIAutomationMethod::computerUse;
        for (std::size_t index = 0; index < row.steps.size(); ++index) {
            const Step& step = row.steps[index];
            if (step.after > 0) advance(step.after);
            step.step(*this);
            EXPECT_EQ(takeCalls(), step.expected) << "step " << index;
        }
    }
    resetManager();
}

}  // namespace
}  // namespace mirelunefeature::shortcuttest
