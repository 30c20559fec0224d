/*
 * Drives the recognition page and the models catalogue with clicks and keystrokes, then checks the
 * drawn widgets against the fake model and the container state. A test builds a page over those
 * two, changes the model or presses something, and calls settle() so that queued events run before
 * it looks. Some tables build a new page for each case, while others are successive steps on one
 * open page, where the order matters. Parameterised fixtures repeat the credential tests over the
 * ways an editing ends and the places a credential row appears. Saves can be held open, so the
 * state in between can be checked too.
 */
#include "SpeechModelPageFixture.h"

#include "SonatraSettingsStrings.h"

#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningAlert.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>

#include <platform/testing/Testing.h>

#include <base/Text.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sonatrasettings {
namespace {

namespace SpeechFixture = testing::SpeechModelCatalogueFixture;
using Tab = TranscriptionModelsTab;

// Base of the tests here. The pages it builds work on the fixture's model and container state, so
// a page has to be gone before the fixture is: tests keep it in a local variable, or in a derived
// fixture's member, and both are destroyed first.
class SpeechModelPagesUiTest : public ::testing::Test, protected testing::SpeechModelPageFixture {
protected:
    SpeechModelPagesUiTest() { base::setCollationLocale("en"); }
    // The collation locale is set by a free function and outlives this object, so it is set again
    // here rather than leaving "en" behind for the next test.
    ~SpeechModelPagesUiTest() override { base::setCollationLocale(""); }

    std::unique_ptr<RecognitionModelsSettingsPage> recognitionPage() {
        auto page = std::make_unique<RecognitionModelsSettingsPage>(
            std::make_unique<RecognitionModelsSettingsPageModel>(model(), state(), SpeechFixture::shared()), "en", &defaults());
        page->resize(720, 900);
        // The page has to be shown: Qt reports a child as visible, or as having the focus, only
        // inside a shown window.
        page->show();
        return page;
    }
    std::unique_ptr<TranscriptionModelsSettingsPage> cataloguePage(Tab tab) {
        auto page = std::make_unique<TranscriptionModelsSettingsPage>(
            std::make_unique<TranscriptionModelsSettingsPageModel>(model(), state(), tab, "en", SpeechFixture::shared(), &defaults()));
        page->resize(720, 900);
        page->show();
        return page;
    }
    // Runs queued events for three turns, as handling one event can queue another. It does not
    // touch the manual scheduler; a test waiting on scheduled work advances scheduler_ itself.
    static void settle() {
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    }
    // Local rows come first, then cloud rows, in the order the page gives them. Comparing the
    // result with a whole list therefore checks the order as well, and that the other tab's rows
    // are absent.
    static std::vector<std::string> listedIDs(const TranscriptionModelsSettingsPage& page) {
        std::vector<std::string> ids;
        for (auto* row : page.localRows()) ids.push_back(row->model().provider.id);
        for (auto* row : page.cloudRows()) ids.push_back(row->rowSpec().provider.id);
        return ids;
    }
    // Searches all descendants by object name and gives null when there is none. A hidden button
    // is still found, so a null result means the button does not exist in the row.
    static QAbstractButton* button(QWidget& row, const char* name) { return row.findChild<QAbstractButton*>(name); }

    // These are provider ids, as select() and the row lookups take them. Download states are keyed
    // by model id instead, which is why setState() is given SpeechFixture::modelID(...).
    const std::string whisper_ = SpeechFixture::row(SpeechFixture::whisperCpp).id;
    const std::string system_ = SpeechFixture::row(SpeechFixture::systemRecognizer).id;
    const std::string keyed_ = SpeechFixture::row(SpeechFixture::apiKeyCloud).id;
    const std::string paired_ = SpeechFixture::row(SpeechFixture::twoFieldCloud).id;
};

// Walks the whole round trip for a local and a cloud selection: card, catalogue, back, and card
// again.
TEST_F(SpeechModelPagesUiTest, TheCardPushesTheCatalogueOnTheSelectionsTabAndBackReturns) {
    struct Case {
        const char* label;
        std::string selection;
        Tab tab;
    };
    const Case cases[] = {{"a local selection", whisper_, Tab::local}, {"a cloud selection", keyed_, Tab::cloud}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Selected before the page is built and the card clicked, as the selection decides the
        // tab: whisper_ must open the local tab and keyed_ the cloud one.
        select(c.selection);
        auto page = recognitionPage();
        EXPECT_EQ(page->stack().currentIndex(), 0);
        // The catalogue is made on demand, so there is none until the card is clicked.
        EXPECT_EQ(page->catalogue(), nullptr);
        QTest::mouseClick(&page->installedModelsCard(), Qt::LeftButton);
        ASSERT_NE(page->catalogue(), nullptr);
        // A set catalogue() pointer alone would not show that the catalogue is on screen, so it is
        // also looked up inside the stack's current widget.
        EXPECT_EQ(page->stack().currentWidget()->findChild<TranscriptionModelsSettingsPage*>(), page->catalogue());
        EXPECT_EQ(page->catalogue()->model().selectedTab, c.tab);
        EXPECT_EQ(page->model().navigationPath.size(), 1u);
        ASSERT_NE(page->backButton(), nullptr);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        EXPECT_EQ(page->stack().currentIndex(), 0);
        EXPECT_TRUE(page->model().navigationPath.empty());
        // Opened again in the same turn: a fresh catalogue, not the one going away.
        QTest::mouseClick(&page->installedModelsCard(), Qt::LeftButton);
        // Events run only after the second click. Whatever cleanup the first catalogue left queued
        // then happens with its successor already in place, and must not take the successor or the
        // pointer to it away.
        settle();
        ASSERT_NE(page->catalogue(), nullptr);
        EXPECT_EQ(page->stack().currentWidget()->findChild<TranscriptionModelsSettingsPage*>(), page->catalogue());
    }
}

TEST_F(SpeechModelPagesUiTest, TypingInTheSearchFieldNarrowsTheListedRows) {
    struct Case {
        const char* label;
        Tab tab;
        const char* typed;
        std::vector<std::string> listed;
        bool noMatchLine;
    };
    // An empty text types nothing and so gives the unfiltered list. In the third case "recog" has
    // to leave system_ and drop whisper_, while "zzz" drops both and brings up the line saying
    // nothing matched.
    const Case cases[] = {{"local, nothing typed", Tab::local, "", {system_, whisper_}, false},  // the system recogniser's section comes first
                          {"local, a name part", Tab::local, "WHISP", {whisper_}, false},
                          {"local, the system recogniser", Tab::local, "recog", {system_}, false},
                          {"local, nothing matches", Tab::local, "zzz", {}, true},
                          {"cloud, nothing typed", Tab::cloud, "", {keyed_, paired_}, false},
                          {"cloud, a name part", Tab::cloud, "paired", {paired_}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new page for each case, so that the search starts empty and the text of the case
        // before is not added to.
        auto page = cataloguePage(c.tab);
        settle();
        QTest::keyClicks(&page->searchField(), c.typed);
        settle();
        // The model keeps the text exactly as typed: "WHISP" stays in capitals, whatever the
        // matching makes of it.
        EXPECT_EQ(page->model().searchText, c.typed);
        EXPECT_EQ(listedIDs(*page), c.listed);
        // The line may be absent or merely hidden, and both count as not shown. The null check has
        // to come first.
        EXPECT_EQ(page->noMatchLine() != nullptr && page->noMatchLine()->isVisible(), c.noMatchLine);
    }
}

// How a credential's editing ends, in which field.
enum class EditingEnd { focusLeaves, returnKey, verify };
// One run of the typing test. The label becomes part of the test's name, so it has to be unique
// and made of letters and digits; field is the object name of the widget around the line edit.
struct TypedKeyCase {
    const char* label;
    bool pairedProvider;
    const char* field;
    EditingEnd end;
};

class SpeechModelPagesTypingUiTest : public SpeechModelPagesUiTest, public ::testing::WithParamInterface<TypedKeyCase> {};

// A key typed one keystroke at a time, the page redrawing between keystrokes, stays whole in
// the same entry, and its row stays where it was under the pointer; the row moves into its group
// once the editing ends: the focus leaves, Return, or Verify.
TEST_P(SpeechModelPagesTypingUiTest, AKeyBeingTypedStaysInItsEntryAndItsRowMovesWhenTheEditingEnds) {
    const auto& c = GetParam();
    const std::string provider = c.pairedProvider ? paired_ : keyed_;
    const std::string typed = "sk-test-123456";
    auto page = cataloguePage(Tab::cloud);
    QApplication::setActiveWindow(page.get());
    // Qt gives the keyboard focus to a widget only in the active window, so the focus checks below
    // mean nothing until the window is active. The wait is bounded, and the test stops here if it
    // runs out.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get(), platform::testing::hangGuardMilliseconds));
    settle();
    // The row is kept as a plain pointer on purpose: comparing it later with a new lookup shows
    // whether the page kept the same widget or built another.
    CloudModelRow* row = page->cloudRow(provider);
    ASSERT_NE(row, nullptr);
    row->rowSpec().toggleExpansion();
    settle();
    QWidget* field = row->findChild<QWidget*>(c.field);
    ASSERT_NE(field, nullptr);
    // A QPointer turns null when its widget is deleted, so an entry replaced during a redraw is
    // noticed instead of being used after it is gone.
    QPointer<QLineEdit> entry = field->findChild<QLineEdit*>();
    entry->setFocus();
    // The row's top left corner in page coordinates, taken after the row has opened, so that only
    // movement caused by typing counts.
    const QPoint placed = row->mapTo(page.get(), QPoint());
    for (const char key : typed) {
        QTest::keyClick(entry, key);
        settle();
        // An advance of zero adds no time to the manual clock, so the typing does not rely on a
        // delay passing. The first settle lets the keystroke's events run before it, and the
        // second draws what the scheduled work changed.
        scheduler_.advance(platform::Duration(0));
        settle();
    }
    ASSERT_FALSE(entry.isNull()) << "the entry typed into is still there";
    EXPECT_EQ(entry->text().toStdString(), typed);
    EXPECT_TRUE(entry->hasFocus());
    EXPECT_EQ(page->cloudRow(provider), row);
    EXPECT_EQ(row->mapTo(page.get(), QPoint()), placed) << "the row stays under the pointer";
    // After all 14 characters there is still a single group, the available one: a provider with a
    // half-typed key must not move to the configured group.
    EXPECT_EQ(page->sectionTitles(), std::vector<std::string>{localized(TranscriptionModelsCatalogue::availableSectionTitleKey)});

    switch (c.end) {
    case EditingEnd::focusLeaves: entry->clearFocus(); break;
    case EditingEnd::returnKey: QTest::keyClick(entry, Qt::Key_Return); break;
    case EditingEnd::verify: QTest::mouseClick(row->findChild<QAbstractButton*>("verifyButton"), Qt::LeftButton); break;
    }
    settle();
    scheduler_.advance(platform::Duration(0));
    settle();
    // Stops the test on an empty list, as front() on an empty vector is undefined.
    ASSERT_FALSE(page->sectionTitles().empty());
    EXPECT_EQ(page->sectionTitles().front(), localized(TranscriptionModelsCatalogue::configuredSectionTitleKey));
    // For keyed_, first in the list already, the title above is the telling check. For paired_ the
    // place changes too: the list was keyed_, paired_ and now starts with paired_, although only
    // one of its two fields was filled in.
    EXPECT_EQ(listedIDs(*page).front(), provider) << "the row now heads the configured group";
}

// The first three cases vary how the editing ends on the provider with one field; the fourth keeps
// the first ending and uses the provider with two.
INSTANTIATE_TEST_SUITE_P(EveryWayTheEditingEnds, SpeechModelPagesTypingUiTest,
                         ::testing::Values(TypedKeyCase{"FocusLeaves", false, "credential:api-key", EditingEnd::focusLeaves},
                                           TypedKeyCase{"Return", false, "credential:api-key", EditingEnd::returnKey},
                                           TypedKeyCase{"Verify", false, "credential:api-key", EditingEnd::verify},
                                           TypedKeyCase{"FirstOfTwoFields", true, "credential:app-key", EditingEnd::focusLeaves}),
                         [](const auto& info) { return std::string(info.param.label); });

// Where a cloud provider's credentials are edited: its open row in the catalogue, and the
// selected provider's row on the recognition page.
enum class CredentialRow { catalogue, recognitionPage };

// Runs the same test in either place. One of the two page members is set at a time, and row()
// relies on that. Being members of the derived class, the pages are destroyed before the model and
// state they use.
class CredentialRowOutcomesUiTest : public SpeechModelPagesUiTest, public ::testing::WithParamInterface<CredentialRow> {
protected:
    // Opens the provider's editor where the case says.
    void openEditor(const std::string& provider) {
        provider_ = provider;
        if (GetParam() == CredentialRow::catalogue) {
            catalogue_ = cataloguePage(Tab::cloud);
            settle();
            // A missing row is passed over here without a failure; the tests assert on row()
            // straight after opening, which reports it.
            if (CloudModelRow* row = catalogue_->cloudRow(provider)) row->rowSpec().toggleExpansion();
            settle();
            return;
        }
        // The recognition page shows the row of the selected provider, so the selection is made
        // before the page is built.
        select(provider);
        recognition_ = recognitionPage();
        settle();
    }
    // The row holding the editor as drawn now.
    QWidget* row() const {
        // Looked up on every call, because a redraw may replace the row. A pointer taken before
        // settle() is not to be used after it, which is why the tests call row() again at each
        // stage.
        if (catalogue_) return catalogue_->cloudRow(provider_);
        return recognition_ ? recognition_->asrRow() : nullptr;
    }
    // Null when either the field or its line edit is missing, so one assertion at the call covers
    // both.
    static QLineEdit* keyEntry(QWidget& row) {
        QWidget* field = row.findChild<QWidget*>("credential:api-key");
        return field ? field->findChild<QLineEdit*>() : nullptr;
    }
    // The editor's status line in the catalogue; the row's own on the recognition page, where
    // the editor below does not repeat it.
    static std::optional<std::string> statusLine(QWidget& row) {
        // The first of the two labels that is visible wins. Visibility is judged relative to the
        // row, so a hidden window around it would not matter, but a label hidden within the row is
        // passed over.
        for (const char* name : {"inlineStatus", "statusMessage"})
            if (const auto* line = row.findChild<QLabel*>(name); line && line->isVisibleTo(&row)) return line->text().toStdString();
        return std::nullopt;
    }

    std::string provider_;
    std::unique_ptr<TranscriptionModelsSettingsPage> catalogue_;
    std::unique_ptr<RecognitionModelsSettingsPage> recognition_;
};

// A key typed and its editing ended: the open row says it is being saved while the keychain waits
// on the person, then what became of it, without being closed and opened again. A key not saved
// stays in its entry beside the reason, so it can be saved again.
TEST_P(CredentialRowOutcomesUiTest, TheOpenRowShowsTheOutcomeOfItsSaveAsItLands) {
    // Both scripts are held: the save starts but does not finish until the test releases it, which
    // leaves time to check the saving status. The second one then fails with a reason that must
    // appear in the row.
    const struct {
        const char* label;
        testing::AsyncScript<testing::NoValue> script;
        std::string outcome;
    } cases[] = {
        {"saved", testing::AsyncScript<testing::NoValue>{}.held(), localized("Transcription.CredentialSavedStatus")},
        {"the prompt dismissed", testing::AsyncScript<testing::NoValue>::failing("The keyring's prompt was dismissed.").held(),
         localizedFormat("Transcription.KeychainErrorFormat", {"The keyring's prompt was dismissed."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Scripted before the editor opens, so the script is in place when Return starts the save.
        model().scripts.saveTranscriptionProviderAPIKey = c.script;
        openEditor(keyed_);
        ASSERT_NE(row(), nullptr);
        QLineEdit* entry = keyEntry(*row());
        ASSERT_NE(entry, nullptr);
        entry->setFocus();
        QTest::keyClicks(entry, "sk-typed");
        QTest::keyClick(entry, Qt::Key_Return);
        settle();
        ASSERT_NE(row(), nullptr);
        EXPECT_EQ(statusLine(*row()), localized("Transcription.SavingCredentialStatus"));
        // The release must report that it let a call go, so this also proves that ending the
        // editing did start a save.
        ASSERT_TRUE(model().held().release("saveTranscriptionProviderAPIKey"));
        settle();
        ASSERT_NE(row(), nullptr);
        EXPECT_EQ(statusLine(*row()), c.outcome);
        ASSERT_NE(keyEntry(*row()), nullptr);
        // Checked for both outcomes: the typed key stays in the entry whether the save succeeded
        // or failed.
        EXPECT_EQ(keyEntry(*row())->text().toStdString(), "sk-typed");
        // The pages go first, then any save still held is let through until none is left, so that
        // no pending call reaches the next case. Both pointers are cleared because row() prefers
        // the catalogue whenever it is set.
        catalogue_.reset();
        recognition_.reset();
        while (model().held().release("saveTranscriptionProviderAPIKey")) settle();
        // The container state lasts for the whole test, so the first case's status and typed key
        // would otherwise still be there when the second case opens its editor.
        state()->setTranscriptionProviderStatusMessages({});
        state()->setTranscriptionProviderAPIKeys({});
    }
}

// A key whose read failed (an unlock dismissed) says so in its row with a way to ask again; asked,
// the row reads until the keychain answers, and then takes the key again.
TEST_P(CredentialRowOutcomesUiTest, AFailedReadOffersToReadAgain) {
    // A key is stored, yet its state says it cannot be read. The row has to report that rather
    // than look like a provider without a key.
    model().plantCredential(testing::FakeSonatraSettingsModel::credentialReference(keyed_, "api-key"), "sk-stored");
    model().setCredentialsState(StoredCredentialState::unreadable("The keyring is locked: it was not unlocked."));
    openEditor(keyed_);
    ASSERT_NE(row(), nullptr);
    const std::string unreadable = localizedFormat("Shared.KeychainUnreadableFormat", {"The keyring is locked: it was not unlocked."});
    ASSERT_NE(keyEntry(*row()), nullptr);
    // The reason is shown as the entry's placeholder, not as its text, so it cannot be taken for a
    // key.
    EXPECT_EQ(keyEntry(*row())->placeholderText().toStdString(), unreadable);
    auto* again = row()->findChild<QAbstractButton*>("readAgainButton");
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(again, Qt::LeftButton);
    settle();
    // One click makes exactly one request to read again.
    EXPECT_EQ(callCount("readStoredCredentialsAgain"), 1u);
    ASSERT_NE(row(), nullptr);
    ASSERT_NE(keyEntry(*row()), nullptr);
    EXPECT_EQ(keyEntry(*row())->placeholderText().toStdString(), localized("Shared.KeychainReadingStatus"));
    // The button is gone while the read is under way, so a second request cannot be made from this
    // row in the meantime.
    EXPECT_EQ(row()->findChild<QAbstractButton*>("readAgainButton"), nullptr);
    // The default state stands for a finished read, after which the entry must accept typing
    // again.
    model().setCredentialsState({});
    settle();
    ASSERT_NE(row(), nullptr);
    ASSERT_NE(keyEntry(*row()), nullptr);
    EXPECT_TRUE(keyEntry(*row())->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(EachCredentialRow, CredentialRowOutcomesUiTest, ::testing::Values(CredentialRow::catalogue, CredentialRow::recognitionPage),
                         [](const auto& info) { return info.param == CredentialRow::catalogue ? "Catalogue" : "RecognitionPage"; });

// The catalogue's cloud groups follow the keychain's answers as they land, the page left open: a
// provider whose key could not be read is neither configured nor available, and its closed row
// says so with a way to ask again; a row being read again stays where it was until the answer.
TEST_F(SpeechModelPagesUiTest, TheCloudGroupsFollowTheKeychainsAnswersAsTheyLand) {
    model().plantCredential(testing::FakeSonatraSettingsModel::credentialReference(keyed_, "api-key"), "sk-stored");
    // Set before the page is built, so the first step checks the page as it opens and has nothing
    // to do itself.
    model().setCredentialsState(StoredCredentialState::reading());
    auto page = cataloguePage(Tab::cloud);
    settle();
    const std::string locked = "The keyring is locked: it was not unlocked.";
    const std::string configured = localized(TranscriptionModelsCatalogue::configuredSectionTitleKey);
    const std::string available = localized(TranscriptionModelsCatalogue::availableSectionTitleKey);
    const std::string notRead = localized(TranscriptionModelsCatalogue::unreadableSectionTitleKey);
    // What each closed row says of its key, and whether it offers to read it again.
    const auto closedRowHints = [&] {
        std::vector<std::string> hints;
        for (CloudModelRow* row : page->cloudRows()) {
            const auto* line = row->findChild<QLabel*>("credentialsUnreadable");
            const auto* again = row->findChild<QAbstractButton*>("rowReadAgainButton");
            // Each row gives one string: the visible hint, then a mark if its button is visible. A
            // row with neither gives an empty string, so the list stays in step with the rows.
            hints.push_back((line && line->isVisibleTo(row) ? line->text().toStdString() : "") +
                            (again && again->isVisibleTo(row) ? " [Try Again]" : ""));
        }
        return hints;
    };
    const std::string unreadableHint = localizedFormat("Shared.KeychainUnreadableFormat", {locked}) + " [Try Again]";
    // Unlike a table of separate cases, each step starts from what the one before left on the same
    // page, so the steps cannot be reordered.
    struct Step {
        const char* label;
        std::function<void()> act;
        std::vector<std::string> titles;
        std::vector<std::string> listed;
        std::vector<std::string> hints;
    };
    // keyed_ has a stored key and paired_ has none. Both are listed as available while the
    // keychain is read, both move to the unreadable group when it refuses, and the answer
    // separates them: keyed_ becomes configured and paired_ available.
    const Step steps[] = {
        {"while the keychain is read", [] {}, {available}, {keyed_, paired_}, {"", ""}},
        {"the read refused",
         [&] { model().setCredentialsState(StoredCredentialState::unreadable(locked)); },
         {notRead},
         {keyed_, paired_},
         {unreadableHint, unreadableHint}},
        {"asked again, while it is read",
         [&] {
             // Only the row of keyed_ is clicked, yet the hints of both rows are expected to go:
             // the read covers the stored credentials as a whole, not one provider.
             QTest::mouseClick(page->cloudRow(keyed_)->findChild<QAbstractButton*>("rowReadAgainButton"), Qt::LeftButton);
             EXPECT_EQ(callCount("readStoredCredentialsAgain"), 1u);
         },
         {notRead},
         {keyed_, paired_},
         {"", ""}},
        {"the keychain answered", [&] { model().setCredentialsState({}); }, {configured, available}, {keyed_, paired_}, {"", ""}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.act();
        settle();
        EXPECT_EQ(page->sectionTitles(), step.titles);
        EXPECT_EQ(listedIDs(*page), step.listed);
        EXPECT_EQ(closedRowHints(), step.hints);
    }
}

// Tries the three ways of answering the warning. Cancel and Escape have to leave the selection
// alone, and Continue has to carry it out.
TEST_F(SpeechModelPagesUiTest, SelectingAModelTooLargeForMemoryAsksFirst) {
    struct Case {
        const char* label;
        bool pressContinue;
        bool escape;
    };
    const Case cases[] = {{"Cancel", false, false}, {"Escape", false, true}, {"Continue", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Selected anew for each case, with a provider other than the one clicked, so that a kept
        // and a changed selection can be told apart.
        select(keyed_);
        // Marked as downloaded, so that the row offers its select button; the scripted assessment
        // then decides whether the click raises the warning.
        setState(SpeechFixture::modelID(SpeechFixture::whisperCpp), true);
        assessTooLittle();
        auto page = cataloguePage(Tab::local);
        settle();
        TranscriptionProviderRow* row = nullptr;
        for (auto* listed : page->localRows())
            if (listed->model().provider.id == whisper_) row = listed;
        ASSERT_NE(row, nullptr);
        auto* selectButton = button(*row, "selectButton");
        ASSERT_NE(selectButton, nullptr);
        QTest::mouseClick(selectButton, Qt::LeftButton);
        settle();
        ASSERT_NE(page->memoryWarningAlert(), nullptr);
        auto* box = page->memoryWarningAlert()->messageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->text().contains(QString::fromStdString(SpeechFixture::row(SpeechFixture::whisperCpp).name)));
        EXPECT_EQ(selected(), keyed_);  // nothing changes while the alert is up
        // Escape goes to the message box itself, which checks the keyboard's way out apart from
        // the cancel button.
        if (c.escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            QTest::mouseClick(c.pressContinue ? page->memoryWarningAlert()->continueButton() : page->memoryWarningAlert()->cancelButton(),
                              Qt::LeftButton);
        settle();
        // With Continue the selection goes from keyed_ to whisper_; with the other two it is still
        // keyed_.
        EXPECT_EQ(selected(), c.pressContinue ? whisper_ : keyed_);
        // The warning must be cleared after any of the answers, or the coordinator would still
        // hold a question already settled.
        EXPECT_FALSE(page->model().memoryWarningCoordinator()->warning());
    }
}

TEST_F(SpeechModelPagesUiTest, ASelectedModelThisBuildCannotRunShowsOnlyTheNote) {
    // A managed MLX model, which this build cannot run, installed or not.
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        select(SpeechFixture::row(SpeechFixture::mlx).id);
        // Being installed must make no difference, so the same checks run with the download flag
        // off and on.
        setState(SpeechFixture::modelID(SpeechFixture::mlx), installed);
        auto page = recognitionPage();
        settle();
        ASSERT_NE(page->asrRow(), nullptr);
        auto* note = page->asrRow()->findChild<QLabel*>("unsupportedNote");
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text().toStdString(), localized("Shared.UnsupportedStatus"));
        // The visible note is the short status, and the tooltip carries the model's own longer
        // message. This relies on the fixture's row having both a local model and such a message.
        EXPECT_EQ(note->toolTip().toStdString(), *SpeechFixture::row(SpeechFixture::mlx).backend.localModel()->unsupportedInCurrentBuildMessage());
        // The lookups would find a hidden button as well, so these lines demand that the buttons
        // are not created at all.
        EXPECT_EQ(button(*page->asrRow(), "downloadButton"), nullptr);
        EXPECT_EQ(button(*page->asrRow(), "selectButton"), nullptr);
        EXPECT_EQ(button(*page->asrRow(), "loadToMemoryButton"), nullptr);
    }
}

TEST_F(SpeechModelPagesUiTest, VoiceFocusWithoutItsEngineShowsUnavailableAndKeepsTheStoredChoice) {
    // The rest depends on the stored choice being on: only then does an unchecked switch show that
    // availability, not the choice, turned it off.
    ASSERT_TRUE(model().sonatraSettings().voiceFocusEnabled) << "on by default";
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "available" : "unavailable");
        model().update([&](auto& live) { live.isVoiceFocusAvailable = available; });
        auto page = recognitionPage();
        settle();
        QCheckBox* toggle = page->voiceFocusSwitch();
        ASSERT_NE(toggle, nullptr);
        // With the choice stored as on, the switch follows availability alone: unchecked and
        // disabled without the engine, checked and enabled with it.
        EXPECT_EQ(toggle->isChecked(), available);
        EXPECT_EQ(toggle->isEnabled(), available);
        // Taken from a second page model over the same model and state. The optional is
        // dereferenced only while voice focus is unavailable, when a reason is expected.
        const std::string reason = available ? "" : *RecognitionModelsSettingsPageModel(model(), state(), SpeechFixture::shared()).voiceFocusUnavailableReason();
        EXPECT_EQ(toggle->toolTip().toStdString(), reason);
        // Searching for an empty text succeeds in any string, so an empty reason is ruled out
        // first; otherwise the available case would count every label as a match.
        bool subtitleGivesTheReason = false;
        for (const QLabel* label : toggle->parentWidget()->findChildren<QLabel*>())
            subtitleGivesTheReason |= !reason.empty() && label->text().toStdString().find(reason) != std::string::npos;
        EXPECT_EQ(subtitleGivesTheReason, !available);
        // Drawing the switch as unchecked must not write that back: no settings were assigned in
        // either round, so the choice returns as soon as the engine does.
        EXPECT_EQ(model().settingsAssignmentCount(), 0);
    }
}

// The page hears only the model's changes of what it shows: each of them is drawn, also one made
// while the page was not shown, once it is shown again.
TEST_F(SpeechModelPagesUiTest, TheRecognitionPageDrawsEachChangeOfWhatItShows) {
    using Page = RecognitionModelsSettingsPage;
    const std::string whisperModel = SpeechFixture::modelID(SpeechFixture::whisperCpp);
    const auto editSettings = [this](const std::function<void(keelbase::SonatraSettings&)>& edit) {
        auto settings = model().sonatraSettings();
        edit(settings);
        model().setSonatraSettings(settings);
    };
    // Read from the settings instead of assumed, so the last case flips the value whichever way it
    // starts.
    const bool gating = model().sonatraSettings().voiceActivityDetectionGatingEnabled;
    const auto labelled = [](const QWidget& parent, const std::string& text) {
        for (const QLabel* label : parent.findChildren<QLabel*>())
            if (label->text().toStdString() == text) return true;
        return false;
    };
    // shows is asked before the change, when it must be false, and after it, when it must be true,
    // so a check that would hold anyway is caught.
    struct Case {
        const char* name;
        bool whileHidden;
        std::function<void()> change;
        std::function<bool(const Page&)> shows;
    };
    // The cases build on each other and run on one page. The download begun in the first ends in
    // the second, so installing another model makes the count 2, and the loading begun in the
    // fourth ends in the fifth.
    const Case cases[] = {
        {"a download's progress", false,
         [&] {
             model().update([&](auto& live) {
                 // Edits the existing entry in place, where setState() would replace it and lose
                 // the progress.
                 auto& state = live.localModelStates[whisperModel];
                 state.isDownloading = true;
                 state.downloadProgress = 0.4;
             });
         },
         [](const Page& page) { return page.asrRow()->model().localState->downloadProgress == 0.4; }},
        {"the download's end, while hidden", true, [&] { setState(whisperModel, true); },
         [](const Page& page) { return page.asrRow()->model().localState->isDownloaded; }},
        {"another model installed", false, [&] { setState(SpeechFixture::modelID(SpeechFixture::mlx), true); },
         [](const Page& page) { return page.installedModelsTitle().toStdString() == localizedFormat("Transcription.LocalModelsInstalledFormat", {"2"}); }},
        {"the model being loaded", false, [&] { model().update([](auto& live) { live.isLocalModelInitializing = true; }); },
         [](const Page& page) { return page.asrRow()->model().isLoadingModelIntoMemory; }},
        {"the model in memory", false,
         [&] {
             model().update([&](auto& live) {
                 // Ends the loading that the case before began, and fills in the loaded ids and
                 // the memory figures in the same update, so the page is not shown a half-changed
                 // state.
                 live.isLocalModelInitializing = false;
                 live.loadedLocalModelIDs = {whisperModel};
                 live.loadedLocalModelsMemoryMB = 640;
                 live.loadedLocalModelsMemoryFormatted = "640 MB";
             });
         },
         [&](const Page& page) { return page.asrRow()->model().isModelLoadedInMemory && labelled(*page.localModelMemorySection(), "640 MB"); }},
        {"voice focus available, while hidden", true, [&] { model().update([](auto& live) { live.isVoiceFocusAvailable = true; }); },
         [](const Page& page) { return page.voiceFocusSwitch()->isEnabled(); }},
        {"a setting", false, [&] { editSettings([&](auto& settings) { settings.voiceActivityDetectionGatingEnabled = !gating; }); },
         [&](const Page& page) { return page.vadSwitch()->isChecked() == !gating; }},
    };
    select(whisper_);
    // Gives the model an entry that is not downloaded, which the first two cases need in order to
    // be false before their change.
    setState(whisperModel, false);
    auto page = recognitionPage();
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(page->asrRow(), nullptr);
        EXPECT_FALSE(c.shows(*page)) << "before the change";
        // Hidden before the change, so the page has to catch up when shown again. Nothing is
        // checked while it is hidden.
        if (c.whileHidden) page->hide();
        c.change();
        settle();
        if (c.whileHidden) {
            page->show();
            settle();
        }
        // Asserted again because the change may have replaced the row, and most of the checks read
        // through it.
        ASSERT_NE(page->asrRow(), nullptr);
        EXPECT_TRUE(c.shows(*page));
    }
}

}  // namespace
}  // namespace sonatrasettings
