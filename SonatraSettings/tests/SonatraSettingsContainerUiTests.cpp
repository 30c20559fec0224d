/*
 * Checks how a settings container swaps its pages while one shared state object outlives them.
 * Each test builds a container on the model of a fake harness, switches sections with setSection,
 * and reads the results back through state() or page(). The drafts and status messages live in
 * that state, so they survive a page change, and a pending task that holds the state can still
 * write to it once the container is gone. The last two tests check which page class a section
 * gives, and the polish one also how the page fills the container.
 */
#include "WidgetApplicationFirst.h"

#include <sonatrasettings/SonatraSettingsContainer.h>
#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/automation/AIAutomationSettingsPageWidget.h>
#include <sonatrasettings/polish/PolishSettingsPage.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <base/Error.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace sonatrasettings {
namespace {

using Section = SonatraSettingsNavigation::Section;
using StringMap = SonatraSettingsContainerState::StringMap;

// The catalogue's first cloud provider that keeps one API key.
std::string keyedProviderID() {
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        // A row without a cloud backend gives a null pointer, and the && stops before it is
        // followed. An empty credentialFields list is what marks a provider with a single key, the
        // kind that the planted "provider.<id>.api-key" entries fit.
        if (const auto* cloud = row.backend.cloudProvider(); cloud && cloud->credentialFields.empty()) return row.id;
    }
    return {};
}

// What a page's fire-and-forget task does: it holds the state, not the page.
QCoro::Task<void> validateAndReport(SonatraSettingsModelProtocol& model, std::shared_ptr<SonatraSettingsContainerState> state,
                                    std::string providerID) {
    // Success is the default text, and a base::Error replaces it. An exception of another type
    // would leave the coroutine before a message is written.
    std::string message = "Verified";
    try {
        co_await model.validateTranscriptionProvider(providerID);
    } catch (const base::Error& error) {
        message = error.message();
    }
    // The map is read after the await, not before it, so messages that others stored while this
    // task was suspended are kept. The copy is changed for one provider and written back whole.
    auto messages = state->transcriptionProviderStatusMessages();
    messages[providerID] = message;
    state->setTranscriptionProviderStatusMessages(messages);
}

// The containers are locals of the test bodies, so they are destroyed before the harness whose
// model they use.
class SonatraSettingsContainerUiTest : public ::testing::Test {
protected:
    testing::WidgetApplicationFirst application;
    testing::FakeModelHarness harness;
    const std::string provider = keyedProviderID();
};

TEST_F(SonatraSettingsContainerUiTest, LoadsTheDraftsOnceWhenTheRecognitionPageFirstShows) {
    harness.plantCredential("provider." + provider + ".api-key", "sk-first");
    SonatraSettingsContainer container(harness.model(), Section::dictation);
    EXPECT_FALSE(container.state()->hasLoadedTranscriptionProviderDrafts());
    EXPECT_TRUE(container.state()->transcriptionProviderAPIKeys().empty()) << "another section loads nothing";

    // Entering the section is what triggers the load, so the key planted before the container was
    // built shows up now.
    container.setSection(Section::recognitionModels);
    EXPECT_TRUE(container.state()->hasLoadedTranscriptionProviderDrafts());
    EXPECT_EQ(container.state()->transcriptionProviderAPIKeys().at(provider), "sk-first");

    // The stored key changes behind the state's back. Leaving and coming back must still give
    // "sk-first", because a second load would overwrite what the user had typed meanwhile.
    harness.plantCredential("provider." + provider + ".api-key", "sk-second");
    container.setSection(Section::history);
    container.setSection(Section::recognitionModels);
    EXPECT_EQ(container.state()->transcriptionProviderAPIKeys().at(provider), "sk-first") << "loaded once per state";

    // This container starts directly on the recognition page, so the load happens without a call
    // to setSection, and its own fresh state picks up the second key.
    SonatraSettingsContainer next(harness.model(), Section::recognitionModels);
    EXPECT_EQ(next.state()->transcriptionProviderAPIKeys().at(provider), "sk-second") << "a new container starts again";
}

TEST_F(SonatraSettingsContainerUiTest, MovingAwayAndBackKeepsTypedDraftsAndMessages) {
    SonatraSettingsContainer container(harness.model(), Section::recognitionModels);
    auto state = container.state();
    state->transcriptionProviderAPIKeysBinding().set({{provider, "typed"}});
    state->transcriptionProviderStatusMessagesBinding().set({{provider, "Saved"}});
    state->aiProviderAPIKeysBinding().set({{"config", "sk-typed"}});

    // The round trip ends on the section it began with, where a repeated load would replace the
    // "typed" draft.
    for (Section section : {Section::aiProviders, Section::overlay, Section::recognitionModels}) container.setSection(section);

    EXPECT_EQ(container.state(), state);
    EXPECT_EQ(state->transcriptionProviderAPIKeys(), (StringMap{{provider, "typed"}}));
    EXPECT_EQ(state->transcriptionProviderStatusMessages(), (StringMap{{provider, "Saved"}}));
    EXPECT_EQ(state->aiProviderAPIKeys(), (StringMap{{"config", "sk-typed"}}));
}

TEST_F(SonatraSettingsContainerUiTest, APageTaskEndingAfterTheSectionChangedStillLandsItsMessage) {
    // Held by a unique_ptr so that the test can destroy the container while the validation is
    // still waiting.
    auto container = std::make_unique<SonatraSettingsContainer>(harness.model(), Section::recognitionModels);
    harness.model().scripts.validateTranscriptionProvider = testing::AsyncScript<testing::NoValue>::failing("Invalid key").held();
    // A QCoro task starts at once, so it runs up to the held validation call and suspends there.
    // It has its own shared pointer to the state and its own copy of the id.
    auto task = validateAndReport(harness.model(), container->state(), provider);
    auto state = container->state();

    container->setSection(Section::stats);
    // The container goes before the release below, so the failure arrives when the state is kept
    // alive by the task and this test alone.
    container.reset();
    QApplication::processEvents();
    ASSERT_TRUE(harness.model().held().release("validateTranscriptionProvider"));

    EXPECT_EQ(state->transcriptionProviderStatusMessages(), (StringMap{{provider, "Invalid key"}}));
}

TEST_F(SonatraSettingsContainerUiTest, ThePolishSectionShowsThePolishPageFillingTheContainer) {
    SonatraSettingsContainer container(harness.model(), Section::polish);
    container.resize(600, 400);
    container.show();
    QApplication::processEvents();
    EXPECT_NE(dynamic_cast<PolishSettingsPage*>(container.page()), nullptr);
    EXPECT_EQ(container.page()->parentWidget(), &container);
    // A child's geometry is relative to its parent and rect() starts at 0,0, so the two are equal
    // when the page covers the container with no margin.
    EXPECT_EQ(container.page()->geometry(), container.rect());
    // Kept for comparing addresses; it is not followed after the switch, when the old page may be
    // gone.
    QWidget* previous = container.page();
    container.setSection(Section::dictation);
    EXPECT_NE(container.page(), previous);
}

TEST_F(SonatraSettingsContainerUiTest, TheAutomationSectionShowsTheAutomationPage) {
    SonatraSettingsContainer container(harness.model(), Section::aiAutomation);
    EXPECT_NE(dynamic_cast<AIAutomationSettingsPageWidget*>(container.page()), nullptr);
}

}  // namespace
}  // namespace sonatrasettings
