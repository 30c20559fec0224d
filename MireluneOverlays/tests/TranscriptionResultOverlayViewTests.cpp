/*
 * Covers what the overlay shows and how it reacts, from plain content rules up to live widgets.
 * The content object turns a result, a selected index and a style into the text to use, titles,
 * background and list height. The root view builds a card from the model; clicks on the card
 * change the model's selection or call its callbacks, and the selection decides which text is
 * copied or confirmed. Animations and the delayed close run on a manual scheduler, so a test must
 * advance it to see them progress. Some tests also save screenshots.
 */
#include "ResultOverlayTestValues.h"

#include <mireluneoverlays/OverlayButton.h>
#include <mireluneoverlays/TranscriptionResultCopyButton.h>
#include <mireluneoverlays/TranscriptionResultOptionRow.h>
#include <mireluneoverlays/TranscriptionResultOverlayContent.h>
#include <mireluneoverlays/TranscriptionResultOverlayRootView.h>
#include <mireluneoverlays/TranscriptionResultOverlayView.h>
#include <mireluneoverlays/VoiceCaptureOverlayModel.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/ui/Paint.h>
#include <platform/ui/testing/FakeTextMeasurer.h>
#include <platform/ui/testing/TextContrast.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace mireluneoverlays;
using namespace mireluneoverlays::testing;
namespace paint = platform::ui::Paint;
using platform::Duration;
using Background = TranscriptionResultOverlayContent::Background;

TranscriptionResultOverlayContent contentOf(TranscriptionResultPresentation presentation, std::int64_t index = 0,
                                            VoiceOverlayVisualStyle style = VoiceOverlayVisualStyle::siri) {
    // The final true switches the liquid gradient on, which is where the background checks start
    // from.
    return {std::move(presentation), plainScreen(), style, TranscriptionResultOverlayStrings::empty(), index, 13, true};
}

TEST(TranscriptionResultOverlayContentTest, TheResolvedTextIsTheSelectedOptionWhenOneIsNamed) {
    const auto three = optionsResult({"one", "two", "three"}, "the text");
    struct Case {
        const char* name;
        TranscriptionResultPresentation presentation;
        std::int64_t index;
        std::string expected;
    };
    // An index outside the list, on either side, falls back to the result's own text instead of
    // being clamped to the nearest option. With three options, 7 and −1 both give "the text". An
    // empty list behaves like no list.
    const Case cases[] = {
        {"index 1 of three", three, 1, "two"},
        {"index 7 of three", three, 7, "the text"},
        {"a negative index", three, -1, "the text"},
        {"an empty list of choices", optionsResult({}, "the text"), 0, "the text"},
        {"no choices", textResult("the text"), 0, "the text"},
    };
    for (const Case& c : cases) EXPECT_EQ(contentOf(c.presentation, c.index).resolvedText(), c.expected) << c.name;
}

TEST(TranscriptionResultOverlayContentTest, TitlesBackgroundsAndNotch) {
    using Mode = TranscriptionResultPresentation::Mode;
    EXPECT_EQ(contentOf(textResult("x", Mode::rewrite)).confirmTitle(), "Apply");
    EXPECT_EQ(contentOf(textResult("x", Mode::translation)).confirmTitle(), "Add");
    EXPECT_EQ(contentOf(textResult("x", Mode::transcription)).confirmTitle(), "Add");

    auto content = contentOf(textResult("x"));
    EXPECT_EQ(content.overlayBackground(), Background::liquidGradient);
    content.overlayLiquidGradientEnabled = false;
    EXPECT_EQ(content.overlayBackground(), Background::glass);
    // The island style overrides the gradient setting, so the background is the same with the flag
    // off and on.
    content.resolvedStyle = VoiceOverlayVisualStyle::dynamicIsland;
    EXPECT_EQ(content.overlayBackground(), Background::dynamicIsland);
    content.overlayLiquidGradientEnabled = true;
    EXPECT_EQ(content.overlayBackground(), Background::dynamicIsland);

    // Without a notch the closed island falls back to 150 wide.
    EXPECT_EQ(content.closedIslandSize(), (platform::Size{150, 32}));
    // With a notch the closed width is what the two side areas leave free: 1512 − 662 − 662 = 188.
    // The height is the notch's 32.
    content.targetScreen = {{{0, 0}, {1512, 982}}, {{0, 0}, {1512, 950}}, 32, 662, 662, 2};
    EXPECT_EQ(content.closedIslandSize(), (platform::Size{188, 32}));
    EXPECT_EQ(TranscriptionResultOverlayContent::indexedOptions({"a", "b"}),
              (std::vector<IndexedTranscriptionResultOption>{{0, "a"}, {1, "b"}}));
}

TEST(TranscriptionResultOverlayContentTest, TheListScrollsWithIndicatorsOnlyBeyondItsMaximum) {
    platform::ui::testing::FakeTextMeasurer measurer{7, 1};
    struct Case {
        const char* name;
        std::size_t rows;
        double expectedHeight;
        bool indicators;
    };
    // Rows of 32 with 6 between them and 4 of padding; the maximum is 875 − 340.
    const Case cases[] = {
        {"three rows", 3, 3 * 32 + 2 * 6 + 4, false},
        {"fourteen rows fit", 14, 14 * 32 + 13 * 6 + 4, false},
        {"forty rows scroll", 40, 535, true},
    };
    for (const Case& c : cases) {
        const auto content = contentOf(optionsResult(std::vector<std::string>(c.rows, "row")));
        EXPECT_EQ(content.optionListHeight(), c.expectedHeight) << c.name;
        EXPECT_EQ(content.showsOptionScrollIndicators(), c.indicators) << c.name;
    }
}

TEST(OverlayButtonStyleTest, ProminentAndPlainFillsScaleAndHeight) {
    const OverlayButtonStyle prominent{true, 13}, plain{false, 16};
    EXPECT_EQ(prominent.fill(false), paint::blue(0.9));
    EXPECT_EQ(prominent.fill(true), paint::blue(0.7));
    EXPECT_EQ(plain.fill(false), paint::white(0.15));
    EXPECT_EQ(plain.fill(true), paint::white(0.08));
    EXPECT_EQ(prominent.scale(true), 0.96);
    EXPECT_EQ(prominent.scale(false), 1);
    EXPECT_EQ(prominent.minimumHeight(), 34);
    // The height grows 1.2 per point above 13: 34 + 3 × 1.2 = 37.6. It stays fractional here; the
    // button widget's size hint turns it into 38.
    EXPECT_DOUBLE_EQ(plain.minimumHeight(), 37.6);
    EXPECT_DOUBLE_EQ(plain.horizontalPadding(), 18.4);
}

class TranscriptionResultOverlayUiTest : public ::testing::Test {
protected:
    TranscriptionResultOverlayUiTest() {
        // Qt needs an application object before the first widget is constructed, so this comes
        // ahead of anything a test builds.
        platform::ui::testing::ensureWidgetApplication();
        model.set_transcriptionResultStrings({"Choose a version", "Copy", "Copied"});
        // The callbacks capture this and write to the members below, so the counts and lists
        // belong to one test alone.
        model.set_dismissTranscriptionResultOverlay([this] { ++dismissals; });
        model.set_copyTranscriptionResult([this](const std::string& text) { copies.push_back(text); });
        model.set_confirmTranscriptionResult(
            [this](const std::string& text, const TranscriptionResultPresentation& presentation) { confirmations.emplace_back(text, presentation); });
    }
    void advance(double seconds) { scheduler.advance(Duration(seconds)); }
    // The view works on the fixture's model and is owned by the test, so it is gone before the
    // model is. It is shown at once, so layout and animation start before it is returned.
    std::unique_ptr<TranscriptionResultOverlayRootView> root(platform::Size size) {
        auto view = std::make_unique<TranscriptionResultOverlayRootView>(model, plainScreen());
        view->resize(int(size.width), int(size.height));
        view->show();
        return view;
    }

    platform::testing::ManualScheduler scheduler;
    platform::testing::ScopedSharedScheduler shared{scheduler};
    VoiceCaptureOverlayModel model;
    int dismissals = 0;
    std::vector<std::string> copies;
    std::vector<std::pair<std::string, TranscriptionResultPresentation>> confirmations;
};

TEST_F(TranscriptionResultOverlayUiTest, RowClicksSelectWithoutConfirmingAndTheActionsUseTheSelection) {
    const auto result = optionsResult({"one", "two", "three"});
    model.set_transcriptionResultPresentation(result);
    auto view = root({528, 300});
    TranscriptionResultOverlayView* card = view->card();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->rows().size(), 3u);
    EXPECT_TRUE(card->rows()[0]->isSelected());
    int changes = 0;
    // Connected after the card is built, so only changes caused by the clicks below are counted.
    QObject::connect(&model, &VoiceCaptureOverlayModel::selectedOptionIndexChanged, [&] { ++changes; });
    QTest::mouseClick(card->rows()[1], Qt::LeftButton);
    EXPECT_EQ(model.selectedOptionIndex(), 1);
    EXPECT_EQ(changes, 1);
    // A click on the row already selected must not signal again, or listeners would rescroll and
    // redraw for nothing.
    QTest::mouseClick(card->rows()[1], Qt::LeftButton);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(card->rows()[1]->isSelected());
    EXPECT_FALSE(card->rows()[0]->isSelected());
    EXPECT_TRUE(confirmations.empty());

    QTest::mouseClick(card->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].first, "two");
    // The confirmation carries the chosen text and also the whole result, so the receiver can
    // still see the mode and the other options.
    EXPECT_EQ(confirmations[0].second, result);
    EXPECT_EQ(card->confirmButton()->text().toStdString(), "Apply");
    card->copyButton()->activate();
    EXPECT_EQ(copies, std::vector<std::string>{"two"});
    // The clock has not moved since the copy, so no delayed close can have run, and the single
    // dismissal comes from this button.
    QTest::mouseClick(card->dismissButton(), Qt::LeftButton);
    EXPECT_EQ(dismissals, 1);
    // Every row keeps the dot's column, so the texts line up.
    EXPECT_EQ(card->rows()[0]->textRect().left(), 10 + 18 + 8);
    EXPECT_EQ(card->rows()[1]->textRect().left(), 10 + 18 + 8);
}

TEST_F(TranscriptionResultOverlayUiTest, ANewSelectionIsScrolledToTheMiddleOfTheList) {
    std::vector<std::string> options;
    for (int i = 0; i < 40; ++i) options.push_back("Option " + std::to_string(i + 1));
    model.set_transcriptionResultPresentation(optionsResult(options));
    auto view = root({528, 560});
    TranscriptionResultOverlayView* card = view->card();
    QScrollBar* bar = card->optionsList()->verticalScrollBar();
    EXPECT_EQ(card->optionsList()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(bar->value(), 0);

    model.set_selectedOptionIndex(20);
    // Partway through the scroll the bar has left 0; after 0.155 seconds in total the row has to
    // be at rest in the middle.
    advance(0.075);
    EXPECT_GT(bar->value(), 0);
    advance(0.08);
    const QWidget* row = card->rows()[20];
    const int rowCentre = row->mapTo(card->optionsList()->viewport(), row->rect().center()).y();
    // One pixel of tolerance absorbs the rounding of integer centres and of half the viewport
    // height.
    EXPECT_NEAR(rowCentre, card->optionsList()->viewport()->height() / 2, 1);

    // The last row has nothing below it to bring it to the middle, so the scroll stops at the
    // bar's maximum.
    model.set_selectedOptionIndex(39);
    advance(0.16);
    EXPECT_EQ(bar->value(), bar->maximum());
    platform::ui::testing::saveScreenshot(*view, "regular-forty-options-last-selected");
}

TEST_F(TranscriptionResultOverlayUiTest, TheIslandCardSpringsOpenFromTheNotch) {
    model.set_overlayStyle("dynamicIsland");
    model.set_transcriptionResultPresentation(textResult("Meet at the station at nine, then take the tram to the museum."));
    auto view = root({420, 220});
    // No time has passed, so the island is still at its closed size for a screen without a notch.
    EXPECT_EQ(view->card()->drawnIslandSize(), QSizeF(150, 32));
    advance(0.1);
    EXPECT_GT(view->card()->drawnIslandSize().width(), 150);
    advance(1);
    EXPECT_EQ(view->card()->drawnIslandSize(), QSizeF(420, 220));
    QWidget backdrop;
    backdrop.setAutoFillBackground(true);
    backdrop.setPalette(QPalette(QColor("#5a6a7a")));
    backdrop.resize(460, 260);
    // The backdrop becomes the owner and deletes its children, so the unique pointer has to let go
    // or the view would be deleted twice.
    view.release()->setParent(&backdrop);
    // Kept at the backdrop's top edge, with 20 on each side, because the island hangs from the top
    // of the screen.
    backdrop.findChild<TranscriptionResultOverlayRootView*>()->move(20, 0);
    backdrop.show();
    platform::ui::testing::saveScreenshot(backdrop, "island-text");
}

TEST_F(TranscriptionResultOverlayUiTest, ANewResultRebuildsTheCardAndNoResultShowsNothing) {
    model.set_transcriptionResultPresentation(textResult("first"));
    auto view = root({528, 188});
    const auto* first = view->card();
    model.set_transcriptionResultStrings({"Title", "Copy it", "Done"});
    // New strings are applied to the existing card; an equal pointer shows that it was not
    // rebuilt.
    EXPECT_EQ(view->card(), first);
    model.set_transcriptionResultPresentation(textResult("second"));
    // Only presence is checked: a newly built card could get the same address as the first, so
    // comparing pointers would prove nothing.
    EXPECT_NE(view->card(), nullptr);
    model.set_transcriptionResultPresentation(std::nullopt);
    EXPECT_EQ(view->card(), nullptr);
}

TEST_F(TranscriptionResultOverlayUiTest, CopyCopiesOnceAndClosesOnceUnlessTheButtonWentAway) {
    int closes = 0;
    std::vector<std::string> copied;
    auto button = std::make_unique<TranscriptionResultCopyButton>(
        "Copy", "Copied", 13, "text", [&](const std::string& text) { copied.push_back(text); }, [&] { ++closes; });
    button->show();
    EXPECT_EQ(button->sizeHint().height(), 34);
    button->activate();
    advance(0.5);
    // Half a second after the first activation, a click and a direct activation are both ignored:
    // the text is copied once and the button is disabled.
    QTest::mouseClick(button.get(), Qt::LeftButton);
    button->activate();
    EXPECT_EQ(copied, std::vector<std::string>{"text"});
    EXPECT_TRUE(button->didCopy());
    EXPECT_FALSE(button->isEnabled());
    // This reaches 1.49 seconds after the first activation, still before the close; the next step
    // passes 1.5 and closes once.
    advance(0.99);
    EXPECT_EQ(closes, 0);
    advance(0.02);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(button->drawnIconScale(), 1);
    advance(3);
    EXPECT_EQ(closes, 1);

    auto removed = std::make_unique<TranscriptionResultCopyButton>("Copy", "Copied", 16, "text", [](const std::string&) {}, [&] { ++closes; });
    EXPECT_EQ(removed->sizeHint().height(), 38);
    removed->activate();
    advance(1);
    // Destroying the button one second in must cancel its pending close. The count stays at 1 from
    // the first button, though the clock goes past the moment the close was due.
    removed.reset();
    advance(1);
    EXPECT_EQ(closes, 1);
}

TEST_F(TranscriptionResultOverlayUiTest, APressedButtonShrinksAndDarkens) {
    OverlayButton button("Apply", {true, 13});
    button.resize(button.sizeHint());
    button.show();
    QTest::mousePress(&button, Qt::LeftButton);
    // The fill changes at the press itself, while the scale needs time to reach 0.96. The release
    // works the same way in reverse.
    EXPECT_EQ(button.drawnFill(), paint::blue(0.7));
    advance(0.11);
    EXPECT_DOUBLE_EQ(button.drawnScale(), 0.96);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(button.drawnFill(), paint::blue(0.9));
    advance(0.11);
    EXPECT_EQ(button.drawnScale(), 1);
}

// The island is translucent: its texts are measured where they show, over the lightest and the
// darkest desktop, each against what lies right behind it.
TEST_F(TranscriptionResultOverlayUiTest, EveryTextOfTheIslandCardReadsOverAWhiteOrABlackDesktop) {
    model.set_overlayStyle("dynamicIsland");
    model.set_selectedOptionIndex(0);
    const auto result = optionsResult({"Book a table for two at eight.", "Reserve a table for two, 8 pm.", "A table for two at 8, please."});
    model.set_transcriptionResultPresentation(result);
    // The notch height of 32 matches the closed island's height on this screen, so the view gets
    // the size the real panel would have.
    const auto size = TranscriptionResultOverlayLayout::dynamicIslandPanelSize(result, 13, plainScreen(), 32);
    for (const char* desktop : {"#ffffff", "#000000"}) {
        SCOPED_TRACE(desktop);
        QWidget backdrop;
        backdrop.setAutoFillBackground(true);
        backdrop.setPalette(QPalette(QColor(desktop)));
        backdrop.resize(int(size.width), int(size.height));
        // Parented to the backdrop, which deletes it at the end of the pass, so each desktop
        // colour gets a fresh card.
        auto* view = new TranscriptionResultOverlayRootView(model, plainScreen(), &backdrop);
        view->setGeometry(0, 0, int(size.width), int(size.height));
        backdrop.show();
        // Lets the opening spring finish; before that the texts would be measured on a partly
        // opened card.
        advance(1);
        const QImage shown = backdrop.grab().toImage();
        const double scale = shown.devicePixelRatio();
        // The grab is in device pixels while widget geometry is in logical ones, so the rectangle
        // is scaled by the pixel ratio: at a ratio of 2, a row at y = 50 is read from 100. The
        // intersection keeps rounding from reaching outside the image.
        auto contrastOf = [&](QWidget& widget) {
            const QRect local(widget.mapTo(&backdrop, QPoint(0, 0)), widget.size());
            return platform::ui::testing::drawnContrast(
                shown, QRect((local.topLeft() * scale), local.size() * scale).intersected(shown.rect()));
        };
        ASSERT_EQ(view->card()->rows().size(), 3u);
        for (TranscriptionResultOptionRow* row : view->card()->rows()) EXPECT_GE(contrastOf(*row), 4.5) << row->text().toStdString();
        // Apply lies on its own blue fill, whatever the desktop; Copy on the card's.
        EXPECT_GE(contrastOf(*view->card()->copyButton()), 4.5);
        // Hidden or empty labels draw no text, so there would be no contrast to measure.
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty()) {
                EXPECT_GE(contrastOf(*label), 4.5) << label->text().toStdString();
            }
        platform::ui::testing::saveScreenshot(backdrop, std::string("island-options-over-") + (desktop[1] == 'f' ? "white" : "black"));
    }
}

TEST_F(TranscriptionResultOverlayUiTest, ScreenshotsOfBothLooks) {
    struct Case {
        const char* name;
        std::string style;
        bool liquid;
        TranscriptionResultPresentation result;
    };
    const Case cases[] = {
        {"regular-text-glass", "siri", false,
         textResult("Dear Anna, thanks for the notes from Tuesday. I will send the revised budget by Friday.")},
        {"regular-options-liquid", "bottom", true,
         optionsResult({"I'll send the revised budget by Friday.", "The revised budget will reach you by Friday.",
                        "Expect the new budget on Friday."})},
        {"island-options", "dynamicIsland", true, optionsResult({"Book a table for two at eight.", "Reserve a table for two, 8 pm."})},
    };
    for (const Case& c : cases) {
        model.set_overlayStyle(c.style);
        model.set_overlayLiquidGradientEnabled(c.liquid);
        // This has no effect on the text-only case, where the result's own text is used whatever
        // the index.
        model.set_selectedOptionIndex(1);
        model.set_transcriptionResultPresentation(c.result);
        // The two looks have separate size rules, so the view is sized by the one that matches the
        // style; any other style name takes the regular path.
        const auto size = c.style == "dynamicIsland" ? TranscriptionResultOverlayLayout::dynamicIslandPanelSize(c.result, 13, plainScreen(), 32)
                                                     : TranscriptionResultOverlayLayout::regularPanelSize(c.result, 13, plainScreen());
        QWidget backdrop;
        // A palette, not a style sheet: a style sheet would paint every widget of the card too.
        backdrop.setAutoFillBackground(true);
        backdrop.setPalette(QPalette(QColor("#5a6a7a")));
        // Leaves 20 of backdrop visible on each side of the view.
        backdrop.resize(int(size.width) + 40, int(size.height) + 40);
        auto* view = new TranscriptionResultOverlayRootView(model, plainScreen(), &backdrop);
        view->setGeometry(20, 20, int(size.width), int(size.height));
        backdrop.show();
        // The entrance animation has to be over, or the picture would show a half-open card.
        advance(1);
        platform::ui::testing::saveScreenshot(backdrop, c.name);
    }
}

}  // namespace
