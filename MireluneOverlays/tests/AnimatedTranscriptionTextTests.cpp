#include <mireluneoverlays/AnimatedTranscriptionText.h>
#include <mireluneoverlays/AnimatedTranscriptionTextModel.h>
#include <mireluneoverlays/OverlayTranscriptionTextStyle.h>
#include <mireluneoverlays/TranscriptionDisplayTokenizer.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace {

using namespace mireluneoverlays;
using platform::Duration;
using Tokens = std::vector<std::string>;

TEST(TranscriptionDisplayTokenizerTest, SplitsWordsAndSingleCJKCharacters) {
    struct Case {
        const char* text;
        Tokens tokens;
        bool primarilyCJK;
    };
    const Case cases[] = {
        {"Hello world", {"Hello", "world"}, false},
        {"Hello,  world!\n", {"Hello,", "world!"}, false},
        {"你好世界", {"你", "好", "世", "界"}, true},
        {"你好world", {"你", "好", "world"}, false},  // 2 of 7
        {"你好。再见", {"你", "好", "。", "再", "见"}, true},  // the ideographic full stop is no CJK character
        {"你\xEF\xBC\x8Cok", {"你", "\xEF\xBC\x8C", "ok"}, true},  // a fullwidth comma is, 2 of 4
        {"a\xEF\xBC\x8C" "b", {"a", "\xEF\xBC\x8C", "b"}, false},
        {"great\xF0\x9F\x98\x80 job", {"great\xF0\x9F\x98\x80", "job"}, false},  // an emoji joins its word
        {" \t\n\xE3\x80\x80", {}, false},  // white space only, an ideographic space among it
        {"3.5% 안녕", {"3.5%", "안", "녕"}, false},  // 2 of 6
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranscriptionDisplayTokenizer::tokens(c.text), c.tokens) << c.text;
        EXPECT_EQ(TranscriptionDisplayTokenizer::isPrimarilyCJK(c.text), c.primarilyCJK) << c.text;
    }
}

std::vector<std::int64_t> ids(const AnimatedTranscriptionTextModel& model) {
    std::vector<std::int64_t> result;
    for (const auto& token : model.renderState().tokens) result.push_back(token.id);
    return result;
}

TEST(AnimatedTranscriptionTextModelTest, ReconcilingKeepsTheIdentitiesOfUnchangedTokens) {
    struct Case {
        const char* before;
        const char* after;
        std::vector<std::int64_t> ids;  // the first text's tokens are numbered from 0
    };
    const Case cases[] = {
        {"I like tea", "I like green tea", {0, 1, 3, 2}},
        {"I like tea", "I like", {0, 1}},
        {"a b c", "a c", {0, 2}},
        {"a b c", "a  b\nc", {0, 1, 2}},
        {"one two", "", {}},
    };
    for (const Case& c : cases) {
        AnimatedTranscriptionTextModel model;
        model.reconcileTokens(c.before);
        model.reconcileTokens(c.after);
        EXPECT_EQ(ids(model), c.ids) << c.before << " -> " << c.after;
    }
    EXPECT_EQ(commonSuffixTokenCount({"a", "b"}, {"a", "b", "b"}, 2), 0u);
    EXPECT_EQ(commonPrefixTokenCount({"a", "b"}, {"a", "c"}), 1u);
}

TEST(AnimatedTranscriptionTextModelTest, CoalescesArrivalsWhileTextShows) {
    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared(scheduler);
    std::vector<std::pair<double, std::string>> commits;
    AnimatedTranscriptionTextModel* self = nullptr;
    AnimatedTranscriptionTextModel model([&] { commits.emplace_back(scheduler.uptime().count(), self->displayedText()); });
    self = &model;

    model.appear("a");
    ASSERT_EQ(commits.size(), 1u);  // the first text at once
    std::string text = "a";
    for (int i = 1; i <= 20; ++i) {
        scheduler.advance(Duration(0.010));
        text += " w" + std::to_string(i);
        model.scheduleDisplayUpdate(text);
    }
    scheduler.advance(Duration(0.05));
    // 200 ms of arrivals every 10 ms: a commit about every 33 ms, each the newest text then.
    ASSERT_GE(commits.size(), 6u);
    ASSERT_LE(commits.size(), 8u);
    for (std::size_t i = 1; i < commits.size(); ++i) EXPECT_GE(commits[i].first - commits[i - 1].first, 1.0 / 30 - 1e-9);
    EXPECT_EQ(commits.back().second, text);

    const auto before = commits.size();
    model.scheduleDisplayUpdate("");
    EXPECT_EQ(commits.size(), before + 1);  // an empty text at once
    EXPECT_EQ(model.displayedText(), "");
    model.scheduleDisplayUpdate("again");
    EXPECT_EQ(commits.size(), before + 2);  // and the next first text at once

    model.scheduleDisplayUpdate("again and");
    model.disappear();
    scheduler.advance(Duration(0.1));
    EXPECT_EQ(model.displayedText(), "again");  // the waiting flush was dropped, the state kept
}

TEST(AnimatedTranscriptionTextModelTest, BulkModeFrom25TokensSticks) {
    AnimatedTranscriptionTextModel model;
    std::string text;
    for (int i = 0; i < 24; ++i) text += "w ";
    model.reconcileTokens(text);
    EXPECT_FALSE(model.prefersBulkRendering());
    EXPECT_EQ(model.renderState().tokens.size(), 24u);
    model.reconcileTokens(text + "last");
    EXPECT_TRUE(model.prefersBulkRendering());
    ASSERT_EQ(model.renderState().tokens.size(), 1u);
    EXPECT_EQ(model.renderState().tokens.front().text, text + "last");
    model.reconcileTokens("one two three");
    EXPECT_TRUE(model.prefersBulkRendering());
    EXPECT_FALSE(model.showsTokens());
    model.reconcileTokens("");
    EXPECT_TRUE(model.prefersBulkRendering());
    EXPECT_TRUE(model.renderState().tokens.empty());
    model.reconcileTokens("你好世界");
    EXPECT_TRUE(model.renderState().primarilyUsesCJKSpacing);
    EXPECT_EQ(model.slack(std::nullopt), 8);
    EXPECT_EQ(model.tokenSpacing(), 1.5);
    EXPECT_EQ(model.slack(0.0), 0);
}

TEST(OverlayTranscriptionTextStyleTest, CapsulesGetABackdrop) {
    using platform::ui::ColorScheme;
    namespace paint = platform::ui::Paint;
    struct Case {
        const char* style;
        bool backdrop;
    };
    for (const Case c : {Case{"top", true}, Case{"bottom", true}, Case{"siri", false}, Case{"dynamicIsland", false}, Case{"", false},
                         Case{"Top", false}}) {
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            const auto style = OverlayTranscriptionTextStyle::resolve(c.style, scheme);
            EXPECT_EQ(style.usesBackdrop, c.backdrop) << c.style;
            EXPECT_EQ(style.textColor, paint::white());
            EXPECT_EQ(style.backdropColor, c.backdrop ? paint::black(0.15) : paint::clear()) << c.style;
            EXPECT_EQ(style.shadowColor, c.backdrop ? paint::black(0.15) : paint::black(0.28)) << c.style;
        }
    }
    EXPECT_EQ(AnimatedTranscriptionTextModel::bulkCaretOpacity(true), 0.9);
    EXPECT_EQ(AnimatedTranscriptionTextModel::bulkCaretOpacity(false), 0.75);
}

TEST(AnimatedTranscriptionTextUiTest, DrawsTokensAndBulkText) {
    platform::ui::testing::ensureWidgetApplication();
    const auto style = OverlayTranscriptionTextStyle::resolve("siri", platform::ui::ColorScheme::dark);
    struct Case {
        const char* name;
        std::string text;
        bool tokens;
    };
    std::string many;
    for (int i = 0; i < 30; ++i) many += "word" + std::to_string(i) + " ";
    for (const Case& c : {Case{"live-text-tokens", "Send the quarterly report to Dana", true}, Case{"live-text-bulk", many, false},
                          Case{"live-text-chinese", "请把季度报告发给小王", true}}) {
        QWidget backdrop;
        backdrop.setStyleSheet("background: #202024");
        auto* text = new AnimatedTranscriptionText({c.text, 15, style, 300, TextAlignment::center, std::nullopt}, &backdrop);
        backdrop.show();
        text->resize(text->sizeHint());
        backdrop.resize(text->sizeHint() + QSize(20, 20));
        text->move(10, 10);
        EXPECT_EQ(text->model().showsTokens(), c.tokens) << c.name;
        EXPECT_LE(text->sizeHint().width(), 300 + 8) << c.name;
        EXPECT_GT(text->sizeHint().height(), 0) << c.name;
        platform::ui::testing::saveScreenshot(backdrop, c.name);
    }
}

}  // namespace
