#include "DeliveryTestSupport.h"

#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <keelbase/presentation/RewriteChoice.h>

namespace mirelunefeature {
namespace {

using keelbase::RewriteChoice;
using Mode = mireluneoverlays::TranscriptionResultPresentation::Mode;
using Strings = std::vector<std::string>;

class DashboardResultDeliveryTest : public testing::DeliveryDashboardTest {
protected:
    Strings deliveryCalls() const {
        Strings calls;
        for (const auto& call : harness.ports->calls())
            if (!call.starts_with("focusedTextTarget")) calls.push_back(call);
        return calls;
    }
};

TEST_F(DashboardResultDeliveryTest, TheDecisionTypesPastesWritesBackOrShowsTheResult) {
    const TextInputInjection::TextTarget field{platform::AccessibilityElement{7, nullptr}};
    struct Case {
        const char* name;
        Mode mode;
        int choices = 0;
        bool options = false;
        bool confirmRewrite = false;
        bool typing = false;
        bool trusted = true;
        bool ownFrontmost = false;
        bool pasteSucceeds = true;
        bool shown;
        Strings calls;
    };
    const Case cases[] = {
        {"typed when the keyboard shows and typing is on, even with a target", Mode::transcription, 0, false, false, true, true, false, true,
         false, {"type h", "type i"}},
        {"pasted into the target", Mode::transcription, 0, false, false, false, true, false, true, false,
         {"restoreTargetApplicationIfNeeded 42", "pasteTextReplacingSelection \"hi\""}},
        {"options always show", Mode::translation, 0, true, false, false, true, false, true, true, {}},
        {"one choice with confirmation off is written at once", Mode::rewrite, 1, false, false, false, true, false, true, false,
         {"setFocusedFieldText \"Xi\""}},
        {"two choices show", Mode::rewrite, 2, false, false, false, true, false, true, true, {}},
        {"confirmation on shows one choice", Mode::rewrite, 1, false, true, false, true, false, true, true, {}},
        {"no accessibility trust: the clipboard and the overlay", Mode::transcription, 0, false, false, false, false, false, true, true,
         {"copyToPasteboard \"hi\""}},
        {"our own program in front after the restore", Mode::transcription, 0, false, false, false, true, true, true, true,
         {"restoreTargetApplicationIfNeeded 42", "copyToPasteboard \"hi\""}},
        {"refused key events", Mode::transcription, 0, false, false, false, true, false, false, true,
         {"restoreTargetApplicationIfNeeded 42", "pasteTextReplacingSelection \"hi\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.dismissTranscriptionResultOverlay();
        auto settings = dashboard.sonatraSettings();
        settings.confirmRewriteReplacement = c.confirmRewrite;
        dashboard.set_sonatraSettings(settings);
        dashboard.setTappelinActive(c.typing);
        dashboard.set_isSimulateTypingEnabled(c.typing);
        setTrusted(c.trusted);
        harness.ports->ownApplicationFrontmost = c.ownFrontmost;
        harness.ports->pasteSucceeds = c.pasteSucceeds;
        dashboard.setVoiceCaptureTextInjectionTarget(TextInputInjection::TargetApplication{42, "org.example.Editor"});
        dashboard.setTextTargetBeforeRewrite(field);
        std::optional<std::vector<RewriteChoice>> choices;
        if (c.choices) choices = std::vector<RewriteChoice>(std::size_t(c.choices), RewriteChoice{"X", 0, 1});
        const auto options = c.options ? std::optional(Strings{"a", "b"}) : std::nullopt;
        harness.ports->clear();
        dashboard.presentTranscriptionResultIfNeeded("  hi \n", choices, std::string("hi"), options, c.mode, false);
        harness.scheduler.advance(platform::Duration{1});
        harness.settle();
        EXPECT_EQ(dashboard.transcriptionResultPresentation().has_value(), c.shown);
        EXPECT_EQ(deliveryCalls(), c.calls);
        if (c.shown) {
            EXPECT_EQ(dashboard.transcriptionResultPresentation()->text, "hi");
        }
        // A delivered result forgets its target; a shown one keeps it for the confirmation.
        EXPECT_EQ(dashboard.voiceCaptureTextInjectionTarget().has_value(), c.shown);
    }
}

TEST_F(DashboardResultDeliveryTest, WhitespaceOnlyResetsTheChoiceAndEightyOneLinesKeepTheNewest) {
    dashboard.presentTranscriptionResultIfNeeded("x", std::vector<RewriteChoice>{{"a", 0, 1}, {"b", 0, 1}}, std::string("x"), std::nullopt,
                                                 Mode::rewrite, true);
    dashboard.setSelectedOptionIndex(1);
    const auto shown = dashboard.transcriptionResultPresentation();
    const auto log = dashboard.liveEventLog();
    harness.ports->clear();
    dashboard.presentTranscriptionResultIfNeeded(" \n\t", std::nullopt, std::nullopt, std::nullopt, Mode::transcription, false);
    EXPECT_EQ(dashboard.selectedOptionIndex(), 0);
    EXPECT_EQ(dashboard.transcriptionResultPresentation(), shown);
    EXPECT_EQ(dashboard.liveEventLog(), log);
    EXPECT_TRUE(deliveryCalls().empty());

    for (int line = 0; line < 81; ++line) dashboard.copyTranscriptionResultToPasteboard("line " + std::to_string(line));
    ASSERT_EQ(dashboard.liveEventLog().size(), 80u);
    EXPECT_EQ(dashboard.liveEventLog().front(), "Transcription copied to clipboard");
    EXPECT_EQ(harness.ports->callsStartingWith("copyToPasteboard").back(), "copyToPasteboard \"line 80\"");
}

TEST_F(DashboardResultDeliveryTest, ARewriteChoiceReplacesItsRangeClampedToTheSource) {
    const TextInputInjection::TextTarget field{platform::AccessibilityElement{7, nullptr}};
    struct Case {
        const char* name;
        std::string source;
        std::int64_t start, end;
        std::string written;
    };
    const Case cases[] = {
        {"inside", "hello world", 6, 11, "hello [X]"},
        {"past the end", "hello", 3, 99, "hel[X]"},
        {"a negative start", "hello", -4, 2, "[X]llo"},
        {"an end before the start inserts", "hello", 3, 1, "hel[X]lo"},
        {"a combining accent is one character", "cafe\u0301 noir", 4, 5, "cafe\u0301[X]noir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dashboard.setTextTargetBeforeRewrite(field);
        dashboard.set_rewriteSourceText(c.source);
        harness.ports->clear();
        dashboard.applyRewriteChoice(RewriteChoice{"[X]", c.start, c.end}, c.source, false);
        EXPECT_EQ(deliveryCalls(), Strings{"setFocusedFieldText \"" + c.written + "\""});
        EXPECT_FALSE(dashboard.textTargetBeforeRewrite());
        EXPECT_FALSE(dashboard.rewriteSourceText());
    }
}

TEST_F(DashboardResultDeliveryTest, ConfirmingFallsBackToTheWholeTextAndInjectsTranslations) {
    struct Case {
        const char* name;
        Mode mode;
        std::optional<std::vector<RewriteChoice>> choices;
        std::optional<std::string> source;
        Strings calls;
    };
    const Case cases[] = {
        {"a rewrite with choices but no source", Mode::rewrite, std::vector<RewriteChoice>{{"one", 0, 1}, {"two", 0, 1}}, std::nullopt,
         {"setSelectedText \"shown\""}},
        {"a rewrite with empty choices", Mode::rewrite, std::vector<RewriteChoice>{}, std::string("src"), {"setSelectedText \"shown\""}},
        {"a rewrite choice with its source", Mode::rewrite, std::vector<RewriteChoice>{{"one", 0, 1}, {"two", 0, 1}}, std::string("src"),
         {"setSelectedText \"one\""}},
        {"a translation is injected", Mode::translation, std::nullopt, std::nullopt,
         {"restoreTargetApplicationIfNeeded none", "pasteTextReplacingSelection \"shown\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.ports->focusedTarget = TextInputInjection::TextTarget{platform::AccessibilityElement{7, nullptr}};
        const mireluneoverlays::TranscriptionResultPresentation shown("shown", c.choices, c.source, std::nullopt, c.mode, true);
        dashboard.setTranscriptionResultPresentation(shown);
        harness.ports->clear();
        overlay().confirmTranscriptionResult()("shown", shown);
        EXPECT_EQ(deliveryCalls(), c.calls);
        EXPECT_FALSE(dashboard.transcriptionResultPresentation());
    }
}

TEST_F(DashboardResultDeliveryTest, ConfirmingWithoutAResultLeavesTheConfirmationTime) {
    dashboard.confirmCurrentTranscriptionResult();
    EXPECT_FALSE(dashboard.lastTranscriptionConfirmationTime());
    dashboard.setTranscriptionResultPresentation(
        mireluneoverlays::TranscriptionResultPresentation("said", std::nullopt, std::nullopt, Strings{"first", "second"}, Mode::transcription, false));
    dashboard.setSelectedOptionIndex(1);
    dashboard.confirmCurrentTranscriptionResult();
    EXPECT_TRUE(dashboard.lastTranscriptionConfirmationTime());
    EXPECT_EQ(harness.ports->callsStartingWith("pasteTextReplacingSelection"), Strings{"pasteTextReplacingSelection \"second\""});
    EXPECT_EQ(dashboard.selectedOptionIndex(), 0);
}

}  // namespace
}  // namespace mirelunefeature
