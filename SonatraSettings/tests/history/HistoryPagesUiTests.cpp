/*
 * Drives the real history page and its rows over a fake model, a hand-moved clock and a pasteboard
 * in memory. A test plants entries in the harness, shows the page, then clicks or updates the
 * model, and reads the outcome from the page, its rows, the pasteboard or the calls the model
 * recorded. Page and model meet through the event loop, so settle() mostly stands between an
 * action and its check. Row pointers may die when the history changes, so tests look rows up again
 * by entry id.
 */
#include "../WidgetApplicationFirst.h"
#include "HistoryTestClock.h"

#include <sonatrasettings/history/HistoryCopyButton.h>
#include <sonatrasettings/history/HistoryEntryRow.h>
#include <sonatrasettings/history/HistorySettingsPage.h>
#include <sonatrasettings/testing/FakeModelHarness.h>
#include <sonatrasettings/testing/GeneratedHistory.h>

#include <platform/testing/InMemoryPasteboard.h>
#include <platform/testing/ManualScheduler.h>

#include <platform/ui/FormwellStyle.h>
#include <platform/ui/Icons.h>
#include <platform/ui/testing/SymbolPixels.h>
#include <platform/ui/testing/TextContrast.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace sonatrasettings {
namespace {

using historytests::calendarOf;
using historytests::wallClock;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::VoiceOperationHistoryKind;
using Button = HistoryEntryRowContent::Button;

// The page's calendar and the scheduler's start time both use this zone, so days begin at the same
// moment for both.
const std::string historyPageZone = "Europe/Berlin";

class HistoryPagesUiTest : public ::testing::Test {
protected:
    testing::FakeSonatraSettingsModel& model() { return harness_.model(); }
    std::size_t calls(const char* name) { return model().callsNamed(name).size(); }
    // The size matters: it decides how many rows are near the view and whether the end of the list
    // is in sight, which is what triggers loading. Callers keep the page in a local, so it is
    // destroyed before the fixture's model, pasteboard and scheduler.
    std::unique_ptr<HistorySettingsPage> shownPage() {
        auto page = std::make_unique<HistorySettingsPage>(model(), pasteboard_, calendarOf(historyPageZone));
        page->resize(900, 700);
        page->show();
        settle();
        return page;
    }
    // One round may not be enough, since handling an event can post another, for example a layout
    // that moves the list and so calls for more rows.
    static void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The maximum is read at the time of the call. Once a page has loaded, the list is longer and
    // the bar is no longer at its end, so another call is needed to ask for the next page.
    static void scrollToEnd(HistorySettingsPage& page) {
        auto* bar = page.scrollArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        settle();
    }
    // Finds built rows only. An entry far from the view gives nullptr, and the callers dereference
    // the result unchecked, so they plant few enough entries for all rows to be built.
    HistoryEntryRow* rowOf(HistorySettingsPage& page, const base::UUID& id) {
        for (auto* row : page.builtRows())
            if (row->entry().id == id) return row;
        return nullptr;
    }

    // Members are constructed in this order and destroyed in reverse. The application comes first
    // because no widget may exist without it, and the scheduler must precede the scoped object
    // that refers to it.
    testing::WidgetApplicationFirst application_;
    // Time stands still at this moment until a test advances it, so ages and timers don't depend
    // on how long a test runs.
    platform::testing::ManualScheduler scheduler_{wallClock(historyPageZone, "2026-06-10 10:00")};
    platform::testing::ScopedSharedScheduler sharedScheduler_{scheduler_};
    platform::testing::InMemoryPasteboard pasteboard_;
    testing::FakeModelHarness harness_;
};

// With 250 entries and pages of 100 the model holds 100, then 200, then 250 entries, so the whole
// history takes two further loads.
TEST_F(HistoryPagesUiTest, ScrollingToTheEndLoadsPageAfterPage) {
    harness_.plantHistoryEntries(testing::generatedHistoryEntries(250, scheduler_.now(), 60));
    const auto page = shownPage();
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 100u);
    EXPECT_TRUE(page->hasPagingSentinel());
    EXPECT_LT(page->builtRows().size(), 40u);  // only near the view
    for (const std::size_t loaded : {200u, 250u}) {
        scrollToEnd(*page);
        EXPECT_EQ(model().voiceOperationHistoryEntries().size(), loaded);
    }
    // With everything loaded the sentinel is gone, so the extra scroll below adds no third call.
    EXPECT_FALSE(page->hasPagingSentinel());
    scrollToEnd(*page);
    EXPECT_EQ(calls("loadMoreVoiceOperationHistoryEntries"), 2u);

    // The last row has no divider; the others have.
    const auto rows = page->builtRows();
    // Without this stop, back() and front() on an empty list would be undefined behaviour.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()->entry().id, page->filteredEntries().back().id);
    EXPECT_FALSE(page->hasDividerBelow(rows.back()));
    EXPECT_TRUE(page->hasDividerBelow(rows.front()));

    // A filter change falls back to the newest 100, the list from its top.
    QTest::mouseClick(page->filterButton(HistoryFilter::rawRecognition), Qt::LeftButton);
    settle();
    EXPECT_EQ(page->filter(), HistoryFilter::rawRecognition);
    // The model drops back from 250 entries to the first page, so a long scroll under one filter
    // is not carried into the next.
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 100u);
    EXPECT_EQ(page->scrollArea()->verticalScrollBar()->value(), 0);
}

TEST_F(HistoryPagesUiTest, FiltersAdmitTheirKinds) {
    // The minutes give each entry its own age. They rise with the index, so the planted order is
    // also newest first, and the test can compare ids in order.
    const auto at = [&](VoiceOperationHistoryKind kind, std::optional<VoiceOperationHistoryFailureStatus> failure, int minutes) {
        auto entry = historytests::entryAt(scheduler_.now().addingSeconds(-60.0 * minutes));
        entry.kind = kind;
        entry.failureStatus = std::move(failure);
        return entry;
    };
    using enum VoiceOperationHistoryKind;
    const std::vector<VoiceOperationHistoryEntry> entries = {
        at(rawRecognition, std::nullopt, 1),
        at(rawRecognition, VoiceOperationHistoryFailureStatus::asrFailure("x"), 2),
        at(polishedRecognition, VoiceOperationHistoryFailureStatus::llmFailure("y"), 3),
        at(polishedRecognition, VoiceOperationHistoryFailureStatus::noSpeechDetected(""), 4),
        at(aiAutomation, std::nullopt, 5),
    };
    harness_.plantHistoryEntries(entries);
    const auto page = shownPage();
    struct Case {
        HistoryFilter filter;
        std::vector<std::size_t> shown;
    };
    // The kind filters admit failed entries too: index 1 is an ASR failure and shows under raw
    // recognition. The failed filter takes ASR and LLM failures but not index 3, where no speech
    // was detected. The filter for all comes last, so its click is a real change from the one
    // before.
    for (const auto& c : {Case{HistoryFilter::rawRecognition, {0, 1}}, {HistoryFilter::polishedRecognition, {2, 3}}, {HistoryFilter::aiAutomation, {4}},
                          {HistoryFilter::failed, {1, 2}}, {HistoryFilter::all, {0, 1, 2, 3, 4}}}) {
        SCOPED_TRACE(label(c.filter));
        QTest::mouseClick(page->filterButton(c.filter), Qt::LeftButton);
        settle();
        std::vector<base::UUID> expected, shown;
        for (const auto index : c.shown) expected.push_back(entries[index].id);
        for (const auto& entry : page->filteredEntries()) shown.push_back(entry.id);
        EXPECT_EQ(shown, expected);
    }
}

// Without a loaded match the page goes on loading; the empty state tells an empty history
// from a filter without matches.
TEST_F(HistoryPagesUiTest, AFilterWithoutLoadedMatchesLoadsUntilOneShows) {
    auto entries = testing::generatedHistoryEntries(250, scheduler_.now(), 60);
    // Index 150 lies in the second page and 240 in the third, so the first page holds no match and
    // each further load brings one more.
    for (const std::size_t index : {150u, 240u}) entries[index].failureStatus = VoiceOperationHistoryFailureStatus::llmFailure("quota");
    harness_.plantHistoryEntries(entries);
    const auto page = shownPage();
    // No settle() follows: the second page has to be loaded by the time setFilter() returns.
    // Loading stops there because one match is enough to end the search.
    page->setFilter(HistoryFilter::failed);
    EXPECT_TRUE(page->filterButton(HistoryFilter::failed)->isChecked());
    EXPECT_FALSE(page->filterButton(HistoryFilter::all)->isChecked());
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 200u);
    ASSERT_EQ(page->filteredEntries().size(), 1u);
    EXPECT_EQ(page->filteredEntries()[0].id, entries[150].id);
    EXPECT_FALSE(page->showsEmptyState());
    // The one row leaves the end of the list in view, which asks for the rest.
    settle();
    EXPECT_EQ(page->filteredEntries().size(), 2u);

    // None of the generated entries is an automation, so the search runs through all 250 before
    // the page may say that nothing matches.
    page->setFilter(HistoryFilter::aiAutomation);
    settle();
    EXPECT_EQ(model().voiceOperationHistoryEntries().size(), 250u);
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->emptyStateTitle(), "No matching entries");
    EXPECT_FALSE(page->hasPagingSentinel());

    // The automation filter is still chosen, yet the title changes: an empty history outranks a
    // filter without matches.
    model().clearAllVoiceOperationHistory();
    settle();
    EXPECT_EQ(page->emptyStateTitle(), "No history yet");
}

TEST_F(HistoryPagesUiTest, RetriesGoToTheirRouteAndRunSideBySide) {
    auto asr = historytests::entryAt(scheduler_.now().addingSeconds(-120));
    asr.failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("timeout");
    asr.audioRecordingFilename = "a.wav";
    auto llm = historytests::entryAt(scheduler_.now().addingSeconds(-240));
    llm.kind = VoiceOperationHistoryKind::polishedRecognition;
    llm.failureStatus = VoiceOperationHistoryFailureStatus::llmFailure("quota");
    harness_.plantHistoryEntries({asr, llm});
    // The held scripts keep both retries open until release() is called below, which is what lets
    // the test look at two of them running at once.
    model().scripts.retryVoiceOperationHistoryEntry = model().scripts.retryVoiceOperationHistoryEntry.held();
    model().scripts.retryVoiceOperationHistoryLLM = model().scripts.retryVoiceOperationHistoryLLM.held();
    const auto page = shownPage();

    QTest::mouseClick(rowOf(*page, asr.id)->button(Button::retry), Qt::LeftButton);
    settle();
    // The second click comes while the first retry is still open, so a lock shared by all retries
    // would make the checks below fail.
    QTest::mouseClick(rowOf(*page, llm.id)->button(Button::retry), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().held().count("retryVoiceOperationHistoryEntry"), 1u);
    EXPECT_EQ(model().held().count("retryVoiceOperationHistoryLLM"), 1u);
    EXPECT_EQ(model().retryingVoiceOperationHistoryEntryIDs(), (std::unordered_set<base::UUID>{asr.id, llm.id}));
    // The button stays in the row while its retry runs but is disabled, so a second click cannot
    // start the same retry again.
    EXPECT_FALSE(rowOf(*page, asr.id)->button(Button::retry)->isEnabled());

    // The page that started them may go; the retries end all the same.
    page->close();
    // The releases come in the reverse order of the clicks, so neither retry can depend on the
    // other having ended first.
    model().held().release("retryVoiceOperationHistoryLLM");
    model().held().release("retryVoiceOperationHistoryEntry");
    settle();
    EXPECT_TRUE(model().retryingVoiceOperationHistoryEntryIDs().empty());
}

TEST_F(HistoryPagesUiTest, TheFailingSavesAndAnUnavailableRetryAreShown) {
    auto retryable = historytests::entryAt(scheduler_.now().addingSeconds(-120));
    retryable.failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("timeout");
    retryable.audioRecordingFilename = "a.wav";
    auto unretryable = historytests::entryAt(scheduler_.now().addingSeconds(-240));
    unretryable.failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("timeout");
    unretryable.audioRecordingFilename = "gone.wav";
    harness_.plantHistoryEntries({retryable, unretryable});
    // The two entries have the same failure and both name a recording, so the reason stored under
    // the second id is all that can take away its retry button. It is set before the page is
    // shown, so the rows have it from their first build.
    model().update([&](auto& live) { live.historyRetryUnavailableReasons = {{unretryable.id, "Unavailable: the recording is missing."}}; });
    const auto page = shownPage();
    EXPECT_FALSE(page->saveFailureNotice()->isVisibleTo(page.get()));
    EXPECT_TRUE(rowOf(*page, retryable.id)->button(Button::retry));
    // button() gives a null pointer for a button the row does not have, so this checks absence
    // rather than a disabled state.
    EXPECT_FALSE(rowOf(*page, unretryable.id)->button(Button::retry));
    EXPECT_EQ(rowOf(*page, unretryable.id)->content().secondaryLines,
              (std::vector<HistoryEntryRowContent::SecondaryLine>{{"Retry", "Unavailable: the recording is missing."}}));

    // The same notice serves failing saves and a failing open, with different wording. Each
    // failure is reset before the next is set, so the test shows one at a time and sees the notice
    // vanish in between.
    model().update([](auto& live) { live.historySaveFailure = "database or disk is full"; });
    settle();
    EXPECT_TRUE(page->saveFailureNotice()->isVisibleTo(page.get()));
    EXPECT_EQ(page->saveFailureNotice()->text(),
              "The history cannot be saved: database or disk is full. New entries are not kept until a save succeeds.");
    model().update([](auto& live) { live.historySaveFailure.reset(); });
    settle();
    EXPECT_FALSE(page->saveFailureNotice()->isVisibleTo(page.get()));

    model().update([](auto& live) { live.historyOpenFailure = "the disk is full"; });
    settle();
    EXPECT_TRUE(page->saveFailureNotice()->isVisibleTo(page.get()));
    EXPECT_EQ(page->saveFailureNotice()->text(), "The history cannot be opened: the disk is full");
    model().update([](auto& live) { live.historyOpenFailure.reset(); });
    settle();
    EXPECT_FALSE(page->saveFailureNotice()->isVisibleTo(page.get()));
}

// A dictation changes the model about 170 times (capture snapshots, the stage, the partial text,
// the debug record) and the history once: the rows are built again only for that one.
TEST_F(HistoryPagesUiTest, ADictationsOtherChangesKeepTheRows) {
    harness_.plantHistoryEntries(testing::generatedHistoryEntries(20, scheduler_.now(), 60));
    const auto page = shownPage();
    const auto builtBefore = page->builtRows();
    ASSERT_FALSE(builtBefore.empty());
    // QPointer turns null when its widget is deleted. The raw pointers in builtBefore can't show
    // that alone, since a new row may be allocated at the address of a deleted one.
    std::vector<QPointer<HistoryEntryRow>> rows(builtBefore.begin(), builtBefore.end());
    const auto id = base::UUID::random();
    const keelbase::VoiceCapturePurpose purpose{keelbase::VoiceCapturePurpose::Transcription{}};
    // Changes 0 to 149 are recording, 150 to 164 transcribing and 165 to 169 idle. The partial
    // text moves on every 25 changes, from "word 0" to "word 6", while duration and debug value
    // differ at every step, so each update is a real change of the model.
    for (int change = 0; change < 170; ++change) {
        model().update([&](auto& live) {
            live.isAudioCapturing = change < 150;
            live.latestCapturedAudioDuration = change * 0.02;
            live.executionState.stage = change < 150   ? keelbase::VoiceCaptureStage::recording(id, purpose)
                                        : change < 165 ? keelbase::VoiceCaptureStage::transcribing(id, purpose)
                                                       : keelbase::VoiceCaptureStage::idle();
            live.executionState.partialText = "word " + std::to_string(change / 25);
            live.latestDebugInfo.asrDurationMs = change;
        });
        settle();
    }
    // processEvents() leaves objects passed to deleteLater() alive, so their deletion is forced
    // here. Without it a replaced row could still look alive and the check on the QPointers would
    // pass wrongly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(page->builtRows(), builtBefore);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const auto& row) { return !row.isNull(); })) << "no row was built again";

    auto entries = testing::generatedHistoryEntries(20, scheduler_.now(), 60);
    entries.insert(entries.begin(), historytests::entryAt(scheduler_.now(), "the new dictation"));
    // The new entry goes in front and the whole history is planted again. The old rows must all be
    // gone after that, and the first built row must show the new text.
    harness_.plantHistoryEntries(entries);
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(page->builtRows().empty());
    EXPECT_EQ(page->builtRows().front()->entry().finalText, "the new dictation");
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.isNull(); })) << "the history's change builds them again";
}

// A history that cannot be opened is not an empty one: the notice says why, and nothing below
// it says there is no history yet or that its recordings take no room.
TEST_F(HistoryPagesUiTest, AHistoryThatCannotBeOpenedIsNotShownAsEmpty) {
    // Nothing is planted, so the page starts with the empty state and the test can watch the
    // failure suppress it.
    const auto page = shownPage();
    EXPECT_TRUE(page->showsEmptyState());
    model().update([](auto& live) { live.historyOpenFailure = "the disk is full"; });
    settle();
    EXPECT_TRUE(page->saveFailureNotice()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->showsEmptyState());
    EXPECT_EQ(page->removeAllButton()->text(), "Remove All");
    // Once the failure is reset, the empty state and the size on the button return, so both follow
    // the model's current state and are not latched by the failure.
    model().update([](auto& live) { live.historyOpenFailure.reset(); });
    settle();
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->emptyStateTitle(), "No history yet");
    EXPECT_EQ(page->removeAllButton()->text(), "Remove All (Zero KB)");
}

TEST_F(HistoryPagesUiTest, RowActionsReachTheModelAndThePasteboard) {
    auto script = historytests::entryAt(scheduler_.now().addingSeconds(-60));
    script.kind = VoiceOperationHistoryKind::aiAutomation;
    script.automationMethod = keelbase::AIAutomationMethod::scriptAutomation;
    script.automationCommand = "  ls ~/Documents \n";
    script.automationResultSummary = "  3 files  ";
    script.audioRecordingFilename = "s.wav";
    auto blank = historytests::entryAt(scheduler_.now().addingSeconds(-120), " \n ");
    harness_.plantHistoryEntries({script, blank});
    const auto page = shownPage();

    // For a script automation the copy button takes the result summary, not the transcript, and
    // trims it: "  3 files  " arrives as "3 files".
    QTest::mouseClick(rowOf(*page, script.id)->button(Button::copyFinalText), Qt::LeftButton);
    EXPECT_EQ(pasteboard_.string(), "3 files");
    QTest::mouseClick(rowOf(*page, script.id)->copyCommandButton(), Qt::LeftButton);
    EXPECT_EQ(pasteboard_.string(), "ls ~/Documents");
    // The change count catches any write, even one that would put the same text back. The blank
    // entry trims to nothing, so the pasteboard must be left alone and keep the command.
    const auto changes = pasteboard_.changeCount();
    QTest::mouseClick(rowOf(*page, blank.id)->button(Button::copyFinalText), Qt::LeftButton);
    EXPECT_EQ(pasteboard_.changeCount(), changes);
    EXPECT_EQ(pasteboard_.string(), "ls ~/Documents");

    QTest::mouseClick(rowOf(*page, script.id)->button(Button::play), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().playingVoiceOperationHistoryEntryID(), script.id);
    QTest::mouseClick(rowOf(*page, blank.id)->button(Button::remove), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().callsNamed("deleteVoiceOperationHistoryEntry").size(), 1u);
    EXPECT_EQ(page->filteredEntries().size(), 1u);

    page->retentionPicker()->setCurrentIndex(2);
    // In Qt, setCurrentIndex() does not emit activated(), which stands for a choice by the user,
    // so the test emits it by hand. Index 2 must stay the entry for one week.
    Q_EMIT page->retentionPicker()->activated(2);
    EXPECT_EQ(model().voiceOperationHistoryRetention(), keelbase::VoiceOperationHistoryRetention::oneWeek);

    // The dialog has to open without blocking: mouseClick() must return before the lines below can
    // press a button in it.
    QTest::mouseClick(page->removeAllButton(), Qt::LeftButton);
    ASSERT_TRUE(page->removeAllDialog());
    EXPECT_EQ(page->removeAllDialog()->text(), "Remove all history?");
    for (auto* button : page->removeAllDialog()->buttons()) {
        // The button is found by its label, so the test doesn't depend on the order in which the
        // dialog lists its buttons.
        if (button->text() == "Remove All") QTest::mouseClick(button, Qt::LeftButton);
    }
    settle();
    EXPECT_EQ(calls("clearAllVoiceOperationHistory"), 1u);
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_EQ(page->emptyStateTitle(), "No history yet");
}

TEST_F(HistoryPagesUiTest, TheCheckmarkStaysASecondAfterTheLastPress) {
    int copies = 0;
    // The fixture's scheduler is passed in, so advance() below moves the button's timer without
    // any real waiting.
    HistoryCopyButton button("doc.on.doc", HistoryCopyButton::Size::regular, "Copy final text", "Copy final text", [&] { ++copies; }, scheduler_);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    scheduler_.advance(platform::Duration{0.5});
    QTest::mouseClick(&button, Qt::LeftButton);
    // This is 1.4 s after the first press but 0.9 s after the second. The end of the first second
    // must not clear the checkmark, so a new press has to restart the wait. The next 0.11 s bring
    // it to 1.01 s after the last press, and it goes.
    scheduler_.advance(platform::Duration{0.9});  // 1.4 s
    EXPECT_TRUE(button.isCopied());
    scheduler_.advance(platform::Duration{0.11});
    EXPECT_FALSE(button.isCopied());
    // A press while the checkmark still shows copies again; it is not swallowed.
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(button.sizeHint(), QSize(28, 28));
}

TEST_F(HistoryPagesUiTest, EverySymbolOfTheRowsDraws) {
    for (const char* name : {"clock.arrow.circlepath", "trash", "play.circle", "stop.circle.fill", "arrow.clockwise", "timer", "waveform.slash",
                             "sparkles", "desktopcomputer", "globe", "terminal", "doc.on.doc", "checkmark.circle.fill"}) {
        EXPECT_TRUE(platform::ui::Icons::has(name)) << name;
        // A known name alone doesn't prove that anything appears, so the painted pixels are
        // counted too.
        EXPECT_GT(platform::ui::testing::paintedSymbolPixels(name), 20) << name;
    }
}

TEST_F(HistoryPagesUiTest, TimeColumnsShareTheWidestWidth) {
    // One entry is 40 days old and the other brand new, so their time columns have different
    // content to measure.
    auto failed = historytests::entryAt(wallClock(historyPageZone, "2026-05-01 10:00"));
    failed.failureStatus = VoiceOperationHistoryFailureStatus::asrFailure("x");
    harness_.plantHistoryEntries({historytests::entryAt(scheduler_.now()), failed});
    const auto page = shownPage();
    // The search starts at 60, so this is also the least width expected when every row reports
    // less. The exact comparison holds because the page must return one of these very numbers, not
    // a rounded one.
    double widest = 60;
    for (auto* row : page->builtRows()) widest = std::max(widest, row->timeColumnReportedWidth());
    EXPECT_EQ(page->maxTimeColumnWidth(), widest);
}

// The entry type picker in both appearances: the chosen filter stands out 3:1 from the others, and
// every title keeps 10 px to the edges of its segment.
TEST_F(HistoryPagesUiTest, TheChosenFilterStandsOutAndEveryTitleHasRoom) {
    using platform::ui::ColorScheme;
    // Each scheme gets a page of its own, so no colour or selection from the light round can leak
    // into the dark one.
    for (const auto& [scheme, name] : {std::pair{ColorScheme::light, "light"}, std::pair{ColorScheme::dark, "dark"}}) {
        SCOPED_TRACE(name);
        auto page = shownPage();
        platform::ui::FormwellStyle::applyColorScheme(*page, scheme);
        QAbstractButton* polished = nullptr;
        for (auto* button : page->findChildren<QAbstractButton*>())
            if (button->text() == "Polished Voice") polished = button;
        ASSERT_NE(polished, nullptr);
        // Taking the direct children of the button's parent gives the segments of this picker and
        // leaves out the page's other buttons. The count of five below matches the five filters,
        // so a new filter must be added there too.
        const auto segments = polished->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(segments.size(), 5);
        polished->click();
        // The click must have been handled and laid out before the picture is taken and measured,
        // or the figures would describe the previous selection.
        settle();
        platform::ui::testing::saveScreenshot(*page, std::string("history-filters-") + name);
        const auto measured = platform::ui::testing::measureSegments(*page, {segments.begin(), segments.end()}, *polished);
        EXPECT_GE(measured.chosen, 3);
        EXPECT_GE(measured.spacing, 10);
    }
}

}  // namespace
}  // namespace sonatrasettings
