/*
 * Tests the value models behind the console's cards, with no widget or display involved. A turn
 * model picks the blocks, preview and labels for one numbered turn, a section model does the same
 * for a single transcript section, and the summary model decides the rows and fonts of a script
 * proposal. The isExpanded flag is plain state that the tests set by hand, and the answers change
 * with it on the next call. The last tests cover how proposal text is cut to a line and how
 * invisible characters are made visible.
 */
#include <mireluneoverlays/ScriptProposalSummaryModel.h>
#include <mireluneoverlays/console/AutomationExecutionCardFonts.h>
#include <mireluneoverlays/console/AutomationExecutionSectionViewModel.h>
#include <mireluneoverlays/console/AutomationExecutionTurnViewModel.h>
#include <mireluneoverlays/console/AutomationVisibleText.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mireluneoverlays::AutomationExecutionCardFonts;
using mireluneoverlays::AutomationExecutionSectionViewModel;
using mireluneoverlays::AutomationExecutionTranscriptSection;
using mireluneoverlays::AutomationExecutionTurn;
using mireluneoverlays::AutomationExecutionTurnViewModel;
using mireluneoverlays::AutomationTranscriptBlock;
using mireluneoverlays::ScriptProposalSummaryModel;
using Section = AutomationExecutionTranscriptSection;

TEST(AutomationConsoleCardModelTest, CardFontsFollowThePanelFontSizeDownToTheirFloors) {
    struct Case {
        double f;
        std::vector<double> sizes;  // badge, tool, label, chevron, preview, block title, text, section title, emphasised
    };
    // At 8 the sizes no longer follow the font one to one: the badge goes from 9 to 8.5 while the
    // panel font drops by five points. The last number in each row comes from a second call with
    // the emphasis flag, which makes the section title half a point larger in both rows.
    for (const Case& c : {Case{13, {9, 11, 9.5, 9.5, 11, 9.5, 11, 11.5, 12}}, Case{8, {8.5, 9.5, 9, 9, 9.5, 9, 9.5, 10, 10.5}}}) {
        SCOPED_TRACE(c.f);
        const auto fonts = AutomationExecutionCardFonts::make(c.f);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        EXPECT_EQ((std::vector<double>{fonts.badge.size, fonts.toolName.size, fonts.detailsLabel.size, fonts.chevron.size, fonts.preview.size,
                                       fonts.blockTitle.size, fonts.text.size, fonts.sectionTitle.size,
                                       AutomationExecutionCardFonts::make(c.f, true).sectionTitle.size}),
                  c.sizes);
        EXPECT_TRUE(fonts.toolName.monospaced);
        EXPECT_EQ(fonts.badge.weight, platform::ui::semiboldWeight);
        EXPECT_EQ(fonts.chevron.weight, platform::ui::boldWeight);
    }
}

TEST(AutomationConsoleCardModelTest, OnlyATurnOfTwoOrMoreSectionsOffersDetails) {
    // A turn with one section has nothing more to reveal, so its whole body serves as the preview
    // and it offers neither a disclosure nor a label for one.
    AutomationExecutionTurn single{4, Section{0, "Provider prompt 4", "Open the file"}};
    AutomationExecutionTurnViewModel card{single, 13, false};
    EXPECT_FALSE(card.showsDisclosure());
    EXPECT_FALSE(card.accessibilityLabel());
    EXPECT_EQ(card.preview(), "Open the file");
    EXPECT_TRUE(card.blocks().empty());
    EXPECT_EQ(card.badgeText(), "Turn 4");
    // Another item of the same number was expanded: the body shows, the preview goes.
    card.isExpanded = true;
    EXPECT_FALSE(card.preview());
    // The block title comes without the turn number that the section title carries, since the
    // badge already shows it.
    EXPECT_EQ(card.blocks(), (std::vector<AutomationTranscriptBlock>{{"Provider Prompt", "Open the file", true}}));

    AutomationExecutionTurn two = single;
    // The first line of a tool call's body is the tool's name and the rest its arguments, which is
    // why toolName() gives "click" below.
    two.toolCall = Section{1, "MCP tool call 4", "click\n{\"x\": 1}"};
    AutomationExecutionTurnViewModel twoCard{two, 13, false};
    EXPECT_TRUE(twoCard.showsDisclosure());
    EXPECT_EQ(twoCard.detailsLabel(), "Details");
    EXPECT_EQ(twoCard.accessibilityLabel(), "Show turn 4 details");
    EXPECT_EQ(twoCard.toolName(), "click");
    twoCard.isExpanded = true;
    EXPECT_EQ(twoCard.detailsLabel(), "Hide Details");
    EXPECT_EQ(twoCard.accessibilityLabel(), "Hide turn 4 details");
}

TEST(AutomationConsoleCardModelTest, AnExpandedTurnChoosesItsBlocks) {
    const Section readableResponse{1, "LLM response 1", "{\"visible_reasoning\": \"Plan the click\"}"};
    const Section plainResponse{1, "LLM response 1", "I will click."};
    struct Case {
        const char* name;
        AutomationExecutionTurn turn;
        std::vector<AutomationTranscriptBlock> blocks;
    };
    // The sections of a turn are given in the order prompt, response, reasoning, tool call, tool
    // result. Reasoning and response compete for one block: a non-empty reasoning wins, then a
    // readable form of the response, then its raw text. The same kind of JSON is treated
    // differently by place: {"title": "Rename"} in a prompt becomes Rename, but in a tool result
    // it stays as it came.
    const std::vector<Case> cases = {
        {"an empty reasoning falls back to a readable response",
         {1, std::nullopt, readableResponse, Section{2, "Reasoning 1", ""}},
         {{"Reasoning", "Plan the click", false}}},
        {"a response without a readable form stays raw",
         {1, std::nullopt, plainResponse, Section{2, "Reasoning 1", ""}},
         {{"LLM Response", "I will click.", true}}},
        {"reasoning wins over the response", {1, std::nullopt, readableResponse, Section{2, "Reasoning 1", "Think first"}}, {{"Reasoning", "Think first", false}}},
        {"tool bodies stay verbatim, JSON included",
         {1, Section{0, "Provider prompt 1", "{\"title\": \"Rename\"}"}, std::nullopt, std::nullopt, Section{3, "MCP tool call 1", "rename\n{\"to\": \"b\"}"},
          Section{4, "MCP tool result 1", "{\"title\": \"Renamed\"}"}},
         {{"Provider Prompt", "Rename", true}, {"Request", "rename\n{\"to\": \"b\"}", true}, {"Result", "{\"title\": \"Renamed\"}", true}}},
        {"empty bodies drop their blocks",
         {1, Section{0, "Provider prompt 1", ""}, Section{1, "LLM response 1", ""}, std::nullopt, Section{3, "MCP tool call 1", ""}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((AutomationExecutionTurnViewModel{c.turn, 13, true}.blocks()), c.blocks);
    }
}

TEST(AutomationConsoleCardModelTest, LongSectionsCollapseToTheirPreview) {
    const std::string eighty(80, 'a');
    struct Case {
        const char* name;
        std::string body;
        bool isLong;
        std::optional<std::string> collapsedPreview;
    };
    // More than 80 characters or more than one line makes a section long. Empty lines are not
    // counted, but a line of spaces is, so the fifth case is long with only one line of visible
    // text. Its preview is missing because the first line is blank and the second is not used in
    // its place. The preview is not cut at 80 either: the 81 characters come back whole.
    const std::vector<Case> cases = {
        {"80 characters on one line", eighty, false, std::nullopt},
        {"81 characters", eighty + "é", true, eighty + "é"},
        {"two lines", "first\nsecond", true, "first"},
        {"blank lines do not count", "only\n\n\n", false, std::nullopt},
        {"long without a preview", "   \nsecond line", true, std::nullopt},
        {"empty", "", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutomationExecutionSectionViewModel card{{0, "MCP session", c.body}, 13, false, false};
        EXPECT_EQ(card.isLong(), c.isLong);
        EXPECT_EQ(card.showsDisclosure(), c.isLong);
        EXPECT_EQ(card.accessibilityLabel(), c.isLong ? std::optional<std::string>("Show MCP session details") : std::nullopt);
        EXPECT_EQ(card.preview(), c.collapsedPreview);
        // A short section shows its body even when collapsed, as it has no disclosure that could
        // open it. An empty one shows no body in either state.
        EXPECT_EQ(card.shouldShowBody(), !c.body.empty() && !c.isLong);
        card.isExpanded = true;
        EXPECT_FALSE(card.preview());
        EXPECT_EQ(card.shouldShowBody(), !c.body.empty());
        if (c.isLong) {
            EXPECT_EQ(card.accessibilityLabel(), "Hide MCP session details");
        }
    }
    const AutomationExecutionSectionViewModel readable{{0, "Final answer", "{\"final_answer\": \"Saved\"}"}, 13, false, true};
    EXPECT_EQ(readable.displayText(), "Saved");
    EXPECT_FALSE(readable.isTextMonospaced());
    EXPECT_EQ(readable.titleOpacity(), 0.92);
    // The last constructor argument turns the emphasis on, and 12 is the emphasised title size at
    // a panel font of 13, against 11.5 without it.
    EXPECT_EQ(readable.fonts().sectionTitle.size, 12);
}

TEST(AutomationConsoleCardModelTest, TheProposalSummaryShowsItsRowsAndFonts) {
    ScriptProposalSummaryModel none{std::nullopt, "Run the cleanup?", true, 13};
    EXPECT_EQ(none.fallbackMaxLines(), 3);
    none.isDynamicIsland = false;
    EXPECT_EQ(none.fallbackMaxLines(), 4);
    EXPECT_FALSE(none.showsScriptRow());
    // A missing script and an empty one must behave alike, otherwise an empty row would appear
    // under the command.
    for (const auto& script : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        const ScriptProposalSummaryModel noScript{keelbase::AutomationScriptProposal{"Clean", "rm -r build", script}, "", false, 13};
        EXPECT_FALSE(noScript.showsScriptRow());
    }
    EXPECT_TRUE((ScriptProposalSummaryModel{keelbase::AutomationScriptProposal{"Greet", "sh $SCRIPT", "echo hi"}, "", false, 13}.showsScriptRow()));

    struct ProposalFontCase {
        double p;
        bool island;
        double title, command, terminal, more, popover;
    };
    // The popover font ignores the island flag: 10.5 at 13 and 9.5 at 9 in both looks. The other
    // sizes are smaller or equal on the island. Going from 13 to 9 takes four points off the panel
    // font but only 1.5 off the panel title, from 12 to 10.5, because a floor holds it.
    for (const ProposalFontCase& c : {ProposalFontCase{13, false, 12, 10.5, 10, 10.5, 10.5}, ProposalFontCase{13, true, 11, 10, 9.5, 9.5, 10.5},
                              ProposalFontCase{9, true, 10, 9, 9, 9, 9.5}, ProposalFontCase{9, false, 10.5, 9.5, 9, 9.5, 9.5}}) {
        SCOPED_TRACE(::testing::Message() << c.p << (c.island ? " island" : " panel"));
        const ScriptProposalSummaryModel model{std::nullopt, "", c.island, c.p};
        EXPECT_EQ(model.titleFont().size, c.title);
        EXPECT_EQ(model.commandFont().size, c.command);
        EXPECT_EQ(model.scriptLineFont().size, c.command);
        EXPECT_EQ(model.terminalSymbolSize(), c.terminal);
        EXPECT_EQ(model.moreFont().size, c.more);
        EXPECT_EQ(model.popoverFont().size, c.popover);
        EXPECT_TRUE(model.commandFont().monospaced);
    }
}

TEST(AutomationConsoleCardModelTest, TheScriptRowShowsTheFirstNonEmptyLine) {
    struct Case {
        std::string script;
        std::string firstLine;
    };
    // Leading empty lines are skipped. A CR LF pair does not end a line here, so the third script
    // comes back whole, and a script of nothing but newlines is returned unchanged rather than as
    // an empty string.
    for (const Case& c : {Case{"echo one\necho two", "echo one"}, Case{"\n\nthird\nfourth", "third"},
                          Case{"line one\r\nline two", "line one\r\nline two"}, Case{"\n\n\n", "\n\n\n"}}) {
        EXPECT_EQ(ScriptProposalSummaryModel::firstLine(c.script), c.firstLine) << c.script;
    }
}

TEST(AutomationConsoleCardModelTest, CharactersThatHideWhatRunsAreShownAsEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // U+202E reverses the display order, so the first text would otherwise read as if it ended in
    // exe.txt. Escapes carry at least four uppercase hex digits, as in 0007 for the bell. Tab, LF
    // and CR stay because they lay out the text, and ordinary non-ASCII letters and emoji pass
    // through.
    const std::vector<Case> cases = {
        {"rm -rf ~/\u202Etxt.exe", "rm -rf ~/\\u{202E}txt.exe"},
        {"a\u200Bb\u200Cc\u200Dd\u2060e\uFEFFf", "a\\u{200B}b\\u{200C}c\\u{200D}d\\u{2060}e\\u{FEFF}f"},
        {"\u061C\u200E\u200F\u202A\u2066\u2069", "\\u{061C}\\u{200E}\\u{200F}\\u{202A}\\u{2066}\\u{2069}"},
        {"bell\x07 and next\u0085line", "bell\\u{0007} and next\\u{0085}line"},
        {"tab\tand\nlines\r\nstay", "tab\tand\nlines\r\nstay"},
        {"naïve 日本 😀", "naïve 日本 😀"},
    };
    for (const Case& c : cases) EXPECT_EQ(mireluneoverlays::visiblyEscaped(c.text), c.shown);

    const keelbase::AutomationScriptProposal original{"Rename\u202E", "mv a \u202Eb", "echo \u200Bx\nsecond"};
    const ScriptProposalSummaryModel model{original, "", false, 13};
    EXPECT_EQ(model.displayTitle(), "Rename\\u{202E}");
    EXPECT_EQ(model.displayCommand(), "mv a \\u{202E}b");
    EXPECT_EQ(model.displayScriptFirstLine(), "echo \\u{200B}x");
    EXPECT_EQ(model.displayScript(), "echo \\u{200B}x\nsecond");
    // Escaping applies only to the strings made for display. The stored proposal must keep its
    // exact characters, since an escaped command would be a different command.
    EXPECT_EQ(model.proposal, original);
}

}  // namespace
