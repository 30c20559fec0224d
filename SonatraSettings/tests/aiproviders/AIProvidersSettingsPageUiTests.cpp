/*
 * Drives the provider settings page as a user would, with clicks and key presses on real Qt
 * widgets, and checks both what the widgets show and what lands in the model. A test fills the
 * model through the fixture, builds the page with show(), acts on it, and lets the event loop run
 * before it looks. Changes travel both ways: input on the page ends in stored settings and
 * credentials, and changes made straight on the model must be redrawn. Storing before show()
 * matters where a test checks the page's first drawing. Pointers to parts of the page are mostly
 * fetched again after a selection change, because the panel then belongs to another provider.
 */
#include <sonatrasettings/aiproviders/AIProviderCustomHeaderRow.h>
#include <sonatrasettings/aiproviders/AIProviderDetailHeader.h>
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>
#include <sonatrasettings/aiproviders/AIProviderModelList.h>
#include <sonatrasettings/aiproviders/AIProviderSidebar.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>

#include "AIProvidersPageFixture.h"

#include <platform/testing/Testing.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace sonatrasettings {
namespace {

using namespace testing;

// Joins the gtest fixture with the shared page fixture, so a test body reaches the model, the
// stored configurations and the page's widgets without further setup.
class AIProvidersPageUiTest : public ::testing::Test, public AIProvidersPageFixture {
protected:
    // Builds a fresh page on the fixture's model, replacing an earlier one if a test calls this
    // twice. The size is fixed before showing so that the layout gives the widgets real geometry,
    // which the simulated clicks and the position checks depend on.
    AIProvidersSettingsPage& show() {
        widget = std::make_unique<AIProvidersSettingsPage>(model, state, *defaults);
        widget->resize(900, 640);
        widget->show();
        QApplication::processEvents();
        return *widget;
    }
    // Finds the row by the ID kept under Qt::UserRole + 1, not by its text. The click goes to the
    // list's viewport because visualItemRect() answers in viewport coordinates. FAIL() ends just
    // this helper, so the calling test records the failure and carries on.
    void clickRow(const std::string& id) {
        auto* list = widget->sidebar()->list();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole + 1).toString().toStdString() == id) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
                QApplication::processEvents();
                return;
            }
        FAIL() << "no row " << id;
    }
    // Asks the page for its section on every call instead of keeping a pointer, so a test that has
    // moved to another provider works on the current section.
    AIProviderKeysSection& keys() {
        EXPECT_NE(widget->keysSection(), nullptr);
        return *widget->keysSection();
    }
    // Runs pending events first, so an alert whose opening was still queued by the click is up
    // when the page is asked for it.
    static QMessageBox* alertOf(AIProvidersSettingsPage& page) {
        QApplication::processEvents();
        return page.deleteAlert();
    }
    // Matches a button by its visible text, so the wording of the alert's buttons is checked along
    // with their effect. It returns straight after the click and does not touch the alert again,
    // which may be closing by then.
    static void press(QMessageBox& alert, const char* text) {
        for (auto* button : alert.buttons())
            if (button->text() == text) {
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        FAIL() << "no button " << text;
    }
    // As a member of the derived class it is destroyed before the base classes, so the page goes
    // away while the model, state and defaults it was built on still exist.
    std::unique_ptr<AIProvidersSettingsPage> widget;
};

// The number in a title counts discovered models, not providers: C is the one custom provider, yet
// its section says 2 because it carries models a and b. Rows are grouped by section and keep the
// stored order inside it, so C, stored second, comes last while lm-studio stays ahead of ollama.
TEST_F(AIProvidersPageUiTest, SectionsAppearOnlyWithRowsAndKeepTheStoredOrder) {
    auto custom = configurationOf("C", "openai-compatible");
    custom.displayNameOverride = "Office";
    custom.discoveredModels = modelsNamed({"a", "b"});
    store({configurationOf("lm-studio", "lm-studio"), custom, configurationOf("openai", "openai"), configurationOf("ollama", "ollama")},
          "openai");
    show();
    EXPECT_EQ(widget->sidebar()->sectionTitles(),
              (std::vector<std::string>{"Local Models (0)", "Model Services (0)", "Custom Providers (2)"}));
    EXPECT_EQ(widget->sidebar()->rowIDs(), (std::vector<std::string>{"lm-studio", "ollama", "openai", "C"}));
    EXPECT_EQ(widget->sidebar()->width(), AIProviderSidebar::fixedWidth);

    // The page is already on screen here, so this also checks that sections whose last row went
    // away are dropped by a redraw, not just left out when the page is built.
    store({custom}, "C");
    QApplication::processEvents();
    EXPECT_EQ(widget->sidebar()->sectionTitles(), (std::vector<std::string>{"Custom Providers (2)"}));
    // The selection still names C although no configuration is left, so the page must cope with an
    // ID that matches nothing and show its empty state in place of the panel.
    store({}, "C");
    QApplication::processEvents();
    EXPECT_TRUE(widget->sidebar()->sectionTitles().empty());
    EXPECT_NE(widget->emptyState(), nullptr);
    EXPECT_EQ(widget->detailPanel(), nullptr);
}

// Selection lives in the model, so each step is checked there and not just in the list's
// highlight.
TEST_F(AIProvidersPageUiTest, AClickAndTheArrowKeysSelectAndTheChoiceStays) {
    store({configurationOf("ollama", "ollama"), configurationOf("openai", "openai"), configurationOf("groq", "groq")}, "ollama");
    show();
    EXPECT_EQ(widget->sidebar()->highlightedID(), "ollama");
    clickRow("groq");
    EXPECT_EQ(model.sonatraSettings().selectedAIProviderID, "groq");
    QTest::keyClick(widget->sidebar()->list(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(model.sonatraSettings().selectedAIProviderID, "openai");
    // Local and remote providers sit in different sections, so this step from openai to ollama
    // crosses a title row, which must not take the selection.
    QTest::keyClick(widget->sidebar()->list(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(model.sonatraSettings().selectedAIProviderID, "ollama") << "the section title is passed over";

    // A second page on the same model is never shown, which proves that the highlight is read from
    // the stored selection at construction.
    AIProvidersSettingsPage second(model, state, *defaults);
    EXPECT_EQ(second.sidebar()->highlightedID(), "ollama");

    // Unlike an empty list, this leaves three rows in the sidebar. An ID without a configuration
    // must still clear the highlight and bring up the empty state.
    select("gone");
    QApplication::processEvents();
    EXPECT_EQ(widget->sidebar()->highlightedID(), "");
    EXPECT_NE(widget->emptyState(), nullptr);
}

TEST_F(AIProvidersPageUiTest, TheDeleteButtonAndItsAlert) {
    store({configurationOf("openai", "openai"), configurationOf("C", "openai-compatible")}, "openai");
    show();
    EXPECT_TRUE(widget->deleteProviderButton()->isHidden()) << "a built-in provider";
    EXPECT_EQ(widget->addProviderButton()->text(), "Add Provider");
    QTest::mouseClick(widget->addProviderButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(widget->addProviderMenu()->isVisible());
    ASSERT_EQ(widget->addProviderMenu()->actions().size(), 2);
    // The action is triggered directly, without a click on the menu, so the open menu has to be
    // hidden by hand before the test goes on clicking elsewhere.
    widget->addProviderMenu()->actions().at(1)->trigger();
    widget->addProviderMenu()->hide();
    QApplication::processEvents();
    // Adding a provider also selects it, so the new ID can be read from the selection. It is
    // copied because the selection moves on below while the ID is still needed to show that the
    // deletion spared this provider.
    const std::string added = model.sonatraSettings().selectedAIProviderID;
    ASSERT_TRUE(stored(added));
    EXPECT_EQ(stored(added)->providerID, "anthropic-compatible");
    EXPECT_FALSE(widget->deleteProviderButton()->isHidden());

    clickRow("C");
    QTest::mouseClick(widget->deleteProviderButton(), Qt::LeftButton);
    auto* alert = alertOf(*widget);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "Are you sure you want to delete this custom provider? This action cannot be undone.");
    // Cancelling must do two things: keep the provider and clear the page model's confirmation
    // flag, so that the next click on the delete button can raise the alert again.
    press(*alert, "Cancel");
    EXPECT_TRUE(stored("C"));
    EXPECT_FALSE(widget->pageModel().view().isShowingDeleteConfirmation);

    QTest::mouseClick(widget->deleteProviderButton(), Qt::LeftButton);
    // The alert is fetched anew, since the pointer from the cancelled round must not be used for
    // this one.
    alert = alertOf(*widget);
    ASSERT_NE(alert, nullptr);
    press(*alert, "Delete");
    EXPECT_FALSE(stored("C"));
    EXPECT_TRUE(stored(added));
    // With C gone, openai and the added provider remain, and the selection lands on openai. As
    // that one is built in, the delete button hides again.
    EXPECT_EQ(model.sonatraSettings().selectedAIProviderID, "openai");
    EXPECT_TRUE(widget->deleteProviderButton()->isHidden());
}

// Follows a key through its whole life on the page: stored and masked, revealed, masked again,
// typed for another provider, saved and deleted.
TEST_F(AIProvidersPageUiTest, TheKeyFieldHidesUntilTheEyeAndSavesOnReturn) {
    store({configurationOf("openai", "openai"), configurationOf("groq", "groq")}, "openai");
    model.plantCredential(keyReference("openai"), "sk-stored");
    show();
    auto* field = keys().apiKeyField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    // The field holds the mask text and not the key, so the real key is not in the widget until
    // the eye button is pressed. Password echo alone would not show that difference.
    EXPECT_EQ(field->text().toStdString(), mask());
    EXPECT_FALSE(keys().deleteKeyButton()->isHidden());
    EXPECT_EQ(keys().visibilityButton()->toolTip(), "Show API Key");
    QTest::mouseClick(keys().visibilityButton(), Qt::LeftButton);
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(field->text(), "sk-stored");
    EXPECT_EQ(keys().visibilityButton()->toolTip(), "Hide API Key");

    // The same page object is hidden and shown without being rebuilt, so the key must be masked
    // again by the page's reaction to being shown or hidden.
    widget->hide();
    widget->show();
    QApplication::processEvents();
    EXPECT_FALSE(widget->pageModel().view().isAPIKeyVisible) << "the page's own values start again when it comes back";
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->text().toStdString(), mask());

    clickRow("groq");
    field = keys().apiKeyField();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(keys().deleteKeyButton()->isHidden()) << "no stored key";
    field->setFocus();
    QTest::keyClicks(field, "gsk-typed");
    // Typing alone fills the draft for groq; the credential itself is checked after Return, which
    // is what commits it.
    EXPECT_EQ(keyDraft("groq"), "gsk-typed");
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(model.credential(keyReference("groq")), "gsk-typed");
    EXPECT_EQ(field->text().toStdString(), mask());
    EXPECT_FALSE(keys().deleteKeyButton()->isHidden());
    // Saving a key also reports on the provider's models. None are found in this setup, hence the
    // count of 0.
    EXPECT_EQ(keys().statusLine()->text(), "Found 0 models");

    QTest::mouseClick(keys().deleteKeyButton(), Qt::LeftButton);
    QApplication::processEvents();
    // After the deletion the field must be empty. A mask left behind would claim that a key is
    // still stored.
    EXPECT_FALSE(model.credential(keyReference("groq")));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(keys().deleteKeyButton()->isHidden());
}

// The whole refusal shows, a long one (as the Secret Service gives when no keyring runs) on more lines.
TEST_F(AIProvidersPageUiTest, ARefusedSaveShowsItsWholeRedLineUnderTheKey) {
    // Runs once with a short refusal and once with a long one, because a line that fits in one row
    // proves nothing about wrapping.
    for (const char* refusal : {"The keychain is locked", longKeychainRefusal}) {
        SCOPED_TRACE(refusal);
        store({configurationOf("openai", "openai")}, "openai");
        // Makes the model's save fail with this text, so the page has to take its error path when
        // Return is pressed.
        model.scripts.saveAIProviderAPIKey = AsyncScript<NoValue>::failing(refusal);
        show();
        keys().apiKeyField()->setFocus();
        QTest::keyClicks(keys().apiKeyField(), "sk-new");
        QTest::keyClick(keys().apiKeyField(), Qt::Key_Return);
        platform::testing::processEvents();  // the line's new height reaches the section's layout a pass later
        auto* line = keys().statusLine();
        EXPECT_FALSE(line->isHidden());
        EXPECT_EQ(line->text().toStdString(), pageFormat("AIProviders.KeychainErrorFormat", {refusal}));
        EXPECT_TRUE(line->property("reportsFailure").toBool());
        // The refused key stays in the field, so the user can try again without typing it a second
        // time.
        EXPECT_EQ(keys().apiKeyField()->text(), "sk-new");
        EXPECT_GT(line->mapTo(&keys(), QPoint(0, 0)).y(), keys().apiKeyField()->mapTo(&keys(), QPoint(0, 0)).y()) << "under the key row";
        // Measures the height the text needs when wrapped at the line's actual width. The 10'000
        // is just a tall enough limit, so the result depends on the text and not on the rectangle.
        const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, line->width(), 10'000), Qt::TextWordWrap, line->text());
        EXPECT_LE(needed.height(), line->height()) << "the line is cut off";
        EXPECT_LE(line->mapTo(&keys(), QPoint(line->width(), 0)).x(), keys().width()) << "the line runs past the section";
    }
}

// A provider such as openai shows its base URL as plain text, even when a stored override replaces
// the usual one, while ollama gets an editable field with its default address as the placeholder.
TEST_F(AIProvidersPageUiTest, TheBaseURLRowFollowsTheTemplate) {
    auto proxy = configurationOf("openai", "openai", "https://proxy.example.com/v1");
    store({proxy, configurationOf("ollama", "ollama")}, "openai");
    show();
    EXPECT_EQ(keys().baseURLField(), nullptr);
    ASSERT_NE(keys().baseURLText(), nullptr);
    EXPECT_EQ(keys().baseURLText()->text(), "https://proxy.example.com/v1");

    clickRow("ollama");
    ASSERT_NE(keys().baseURLField(), nullptr);
    EXPECT_EQ(keys().baseURLField()->placeholderText(), "http://localhost:11434/v1");
    EXPECT_NE(keys().apiKeyNotRequiredText(), nullptr) << "ollama takes no key";
    EXPECT_EQ(keys().apiKeyField(), nullptr);
    keys().baseURLField()->setFocus();
    QTest::keyClicks(keys().baseURLField(), "http://10.1.1.1:11434/v1");
    // No Return is pressed, so the typed address must be stored as it is entered. Every such store
    // changes the model, and the focus check below shows that the resulting redraw does not
    // replace the field under the user's cursor.
    EXPECT_EQ(stored("ollama")->baseURL, urlOf("http://10.1.1.1:11434/v1"));
    EXPECT_TRUE(keys().baseURLField()->hasFocus()) << "typing keeps the field";
}

TEST_F(AIProvidersPageUiTest, TheTestButtonWaitsForAModelThenShowsTheCheckMark) {
    store({configurationOf("openai", "openai")}, "openai");
    show();
    auto* button = keys().testButton();
    EXPECT_FALSE(button->isEnabled());
    keys().modelIDField()->setFocus();
    // Blanks do not count as a model ID. They stay in the field, so the next step makes the text
    // three blanks followed by gpt-4o, and that is enough to enable the button.
    QTest::keyClicks(keys().modelIDField(), "   ");
    EXPECT_FALSE(button->isEnabled());
    QTest::keyClicks(keys().modelIDField(), "gpt-4o");
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(widget->pageModel().view().testStatus, TestStatus::success);
    EXPECT_EQ(button->toolTip(), "Test connection to selected model");
    // The success state is temporary: it must be there right after the click and have fallen back
    // to idle once this wait is over.
    wait(2);
    EXPECT_EQ(widget->pageModel().view().testStatus, TestStatus::idle);
}

TEST_F(AIProvidersPageUiTest, HeaderRowsSwapTheirFieldAndThePlusAddsOne) {
    store({configurationOf("ollama", "ollama")}, "ollama");
    show();
    // The advanced settings are opened first, as the button that adds a header is looked up in
    // that part of the panel.
    QTest::mouseClick(widget->detailHeader()->advancedSettingsButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(widget->addHeaderButton(), nullptr);
    EXPECT_TRUE(widget->headerRows().empty());
    QTest::mouseClick(widget->addHeaderButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(widget->headerRows().size(), 1u);
    auto* row = widget->headerRows().front();
    // A row carries both value fields and shows one of them. A new header starts as not secret, so
    // the plain field is the visible one.
    EXPECT_FALSE(row->valueField()->isHidden());
    EXPECT_TRUE(row->secretValueField()->isHidden());
    row->nameField()->setFocus();
    QTest::keyClicks(row->nameField(), "X-Team");
    EXPECT_EQ(stored("ollama")->customHeaders.front().name, "X-Team");

    QTest::mouseClick(row->secretSwitch(), Qt::LeftButton);
    QApplication::processEvents();
    // The row is fetched again because switching to secret changes the stored header, and the rows
    // may have been redrawn from it.
    row = widget->headerRows().front();
    EXPECT_TRUE(stored("ollama")->customHeaders.front().isSecret);
    EXPECT_TRUE(row->valueField()->isHidden());
    EXPECT_FALSE(row->secretValueField()->isHidden());
    EXPECT_EQ(row->secretValueField()->echoMode(), QLineEdit::Password);
    row->secretValueField()->setFocus();
    QTest::keyClicks(row->secretValueField(), "s3cret");
    QTest::keyClick(row->secretValueField(), Qt::Key_Return);
    QApplication::processEvents();
    // Copied before the header is removed, since the reference to its credential is built from
    // this ID and is needed again after the header itself is gone.
    const std::string id = stored("ollama")->customHeaders.front().id;
    EXPECT_EQ(model.credential(headerReference("ollama", id)), "s3cret");
    EXPECT_EQ(row->secretValueField()->text().toStdString(), mask());

    QTest::mouseClick(row->removeButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(stored("ollama")->customHeaders.empty());
    EXPECT_TRUE(widget->headerRows().empty());
    // Removing the header must also remove its secret, or a credential would remain that no header
    // refers to.
    EXPECT_FALSE(model.credential(headerReference("ollama", id)));
}

// With full privacy on, openai leaves the sidebar but stays the selected provider, so there is no
// highlight while its panel remains on show, disabled. Selecting ollama enables the panel again
// although privacy mode is still on.
TEST_F(AIProvidersPageUiTest, FullPrivacyShowsTheBannerAndGreysOutARemotePanel) {
    store({configurationOf("ollama", "ollama"), configurationOf("openai", "openai")}, "openai");
    show();
    EXPECT_TRUE(widget->banner()->isHidden());
    EXPECT_TRUE(widget->detailPanel()->isEnabled());
    setFullPrivacy(true);
    QApplication::processEvents();
    EXPECT_FALSE(widget->banner()->isHidden());
    ASSERT_NE(widget->detailPanel(), nullptr);
    EXPECT_FALSE(widget->detailPanel()->isEnabled());
    EXPECT_EQ(widget->sidebar()->rowIDs(), (std::vector<std::string>{"ollama"}));
    EXPECT_EQ(widget->sidebar()->highlightedID(), "");
    clickRow("ollama");
    EXPECT_TRUE(widget->detailPanel()->isEnabled());
}

// The page hears only the model's changes of what it shows (the model announces every capture
// snapshot of a dictation too): each of them is drawn, also one made while the page was not
// shown, once it is shown again.
TEST_F(AIProvidersPageUiTest, ThePageDrawsEachChangeOfWhatItShowsOfTheModel) {
    model.plantCredential(keyReference("openai"), "sk-stored");
    // The key is planted but its read is reported as still under way, so the first case below has
    // a visible change to wait for.
    model.setCredentialsState(StoredCredentialState::reading());
    store({configurationOf("openai", "openai"), configurationOf("groq", "groq")}, "openai");
    show();
    // Copies the settings, changes the one configuration and sets the whole copy back, so the
    // change goes through the model's setter like any other and the page can hear of it.
    const auto edit = [this](const std::string& id, const std::function<void(AIProviderConfiguration&)>& change) {
        auto settings = model.sonatraSettings();
        for (auto& configuration : settings.aiProviderConfigurations)
            if (configuration.id == id) change(configuration);
        model.setSonatraSettings(settings);
    };
    // Reads the list items themselves, so the check rests on what was drawn. Items without an ID
    // give empty strings, which do not disturb a count of one given ID.
    const auto sidebarIDs = [this] {
        std::vector<std::string> ids;
        auto* list = widget->sidebar()->list();
        for (int i = 0; i < list->count(); ++i) ids.push_back(list->item(i)->data(Qt::UserRole + 1).toString().toStdString());
        return ids;
    };
    // One change to the model, with a test for whether the page shows it. The test must be false
    // before the change and true after it.
    struct Case {
        const char* name;
        bool whileHidden;
        std::function<void()> change;
        std::function<bool()> shows;
    };
    // The cases share one page and build on each other, so their order matters. The read-again
    // button, for example, can only disappear in the third case because the second made it appear,
    // and openai must stay selected until the last one.
    const Case cases[] = {
        {"the stored key's read lands", false, [&] { model.setCredentialsState({}); },
         [&] { return keys().apiKeyField()->text().toStdString() == mask() && !keys().deleteKeyButton()->isHidden(); }},
        {"the keychain cannot be read, while hidden", true, [&] { model.setCredentialsState(StoredCredentialState::unreadable("The keyring is locked")); },
         [&] { return !keys().readAgainButton()->isHidden(); }},
        {"the keychain read again", false, [&] { model.setCredentialsState({}); }, [&] { return keys().readAgainButton()->isHidden(); }},
        {"models discovered", false, [&] { edit("openai", [](auto& configuration) { configuration.discoveredModels = modelsNamed({"gpt-a", "gpt-b"}); }); },
         [&] { return widget->detailHeader()->modelCountChip()->text() == "2 models" && !widget->modelList()->rows()->items().empty(); }},
        {"a failed check", false,
         [&] { edit("openai", [](auto& configuration) { configuration.lastValidation = keelbase::AIProviderValidationState::failed("Unauthorized"); }); },
         [&] { return !widget->detailHeader()->failureLine()->isHidden() && widget->detailHeader()->failureLine()->text().contains("Unauthorized"); }},
        {"a provider added, while hidden", true,
         [&] {
             auto settings = model.sonatraSettings();
             settings.aiProviderConfigurations.push_back(configurationOf("C", "openai-compatible"));
             model.setSonatraSettings(settings);
         },
         [&] { return std::ranges::count(sidebarIDs(), std::string("C")) == 1; }},
        {"another selection", false, [&] { select("groq"); },
         [&] {
             return widget->detailHeader()->nameButton()->text().toStdString() == AIProvidersSettingsPageModel::sidebarDisplayName(*stored("groq")) &&
                    keys().deleteKeyButton()->isHidden();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(widget->detailHeader(), nullptr);
        // Guards against a case that proves nothing because the page already looked that way
        // before the change.
        EXPECT_FALSE(c.shows()) << "before the change";
        // For these cases the change and its events are over before the page is shown again, so
        // the page has to catch up on what it missed while hidden.
        if (c.whileHidden) widget->hide();
        c.change();
        QApplication::processEvents();
        if (c.whileHidden) {
            widget->show();
            QApplication::processEvents();
        }
        // Checked again because the change may have replaced the panel, and several of the
        // conditions use the header without testing it for null.
        ASSERT_NE(widget->detailHeader(), nullptr);
        EXPECT_TRUE(c.shows());
    }
}

}  // namespace
}  // namespace sonatrasettings
