// The voice AI pages over the dashboard while its keychain has not answered yet: the key fields
// neither show a stored key as missing nor save what they hold meanwhile, and the stored key is
// there once the keychain answers.
#include "DashboardTestSupport.h"

#include <mirelunefeature/dashboard/DashboardSettingsModel.h>
#include <sonatrasettings/SonatraSettingsContainer.h>
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPageModel.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <base/Localizer.h>
#include <platform/AsyncKeychain.h>
#include <platform/Keychain.h>
#include <platform/testing/InMemoryKeychain.h>
#include <platform/testing/PrivatePromptingSecretService.h>
#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/Testing.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace mirelunefeature {
namespace {

using Section = sonatrasettings::SonatraSettingsNavigation::Section;
using KeychainOperation = platform::testing::InMemoryKeychain::Operation;

constexpr const char* sonatraService = "com.mirelune.sonatra";
const std::string readingText = "Reading the keychain…";

// The first cloud speech provider of the catalogue that takes only an API key.
std::string firstKeyedCloudProvider() {
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders())
        if (const auto* cloud = row.backend.cloudProvider(); cloud && cloud->credentialFields.empty()) return row.id;
    throw std::logic_error("no cloud provider takes only an API key");
}

std::vector<std::string> visibleLabelTexts(const QWidget& widget) {
    std::vector<std::string> texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget)) texts.push_back(label->text().toStdString());
    return texts;
}

bool showsText(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

class DashboardCredentialReadsUiTest : public ::testing::Test {
protected:
    DashboardCredentialReadsUiTest() {
        auto settings = dashboard.sonatraSettings();
        settings.selectedTranscriptionProviderID = provider;
        dashboard.set_sonatraSettings(settings);
    }
    void settle() {
        harness.settle();
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    }
    // Opens the provider's settings on the recognition page's catalogue.
    void openProvider(sonatrasettings::SonatraSettingsContainer& container) {
        auto* page = dynamic_cast<sonatrasettings::RecognitionModelsSettingsPage*>(container.page());
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(&page->installedModelsCard(), Qt::LeftButton);
        settle();
        catalogue = page->catalogue();
        ASSERT_NE(row(), nullptr);
        row()->rowSpec().toggleExpansion();
        settle();
    }
    sonatrasettings::CloudModelRow* row() const { return catalogue ? catalogue->cloudRow(provider) : nullptr; }
    // The key field as drawn now (a landing read draws it again).
    QLineEdit* keyField() const {
        QWidget* field = row() ? row()->findChild<QWidget*>("credential:api-key") : nullptr;
        return field ? field->findChild<QLineEdit*>() : nullptr;
    }
    // An AI provider configuration "c1", of OpenAI.
    void configureAIProvider() {
        dashboard.modify_sonatraSettings([](keelbase::SonatraSettings& settings) {
            keelbase::AIProviderConfiguration configuration;
            configuration.id = "c1";
            configuration.providerID = "openai";
            settings.aiProviderConfigurations = {configuration};
        });
    }
    // The AI providers page of the container with "c1" selected; none when another page shows.
    sonatrasettings::AIProvidersSettingsPage* aiProvidersPage(sonatrasettings::SonatraSettingsContainer& container) {
        auto* page = dynamic_cast<sonatrasettings::AIProvidersSettingsPage*>(container.page());
        if (!page) return nullptr;
        page->pageModel().select("c1");
        settle();
        return page;
    }
    static QLineEdit* aiKeyField(sonatrasettings::AIProvidersSettingsPage& page) {
        return page.keysSection() ? page.keysSection()->apiKeyField() : nullptr;
    }
    // Every way the page may be made to save its field: in and out of it, Return, typing.
    void useTheField(QLineEdit& entry) {
        entry.setFocus();
        settle();
        QTest::keyClicks(&entry, "x");
        QTest::keyClick(&entry, Qt::Key_Return);
        entry.clearFocus();
        settle();
    }

    testing::WidgetApplicationFirst application;
    testing::DashboardHarness harness;
    MireluneDashboardModel& dashboard = harness.dashboard();
    DashboardSettingsModel model{dashboard};
    const std::string provider = firstKeyedCloudProvider();
    const std::string reference = "provider." + provider + ".api-key";
    QPointer<sonatrasettings::TranscriptionModelsSettingsPage> catalogue;
};

// The keychain's read waits (as on a keyring that prompts to unlock): the field says it is
// reading and takes nothing, the status claims no missing key, using the page saves nothing;
// once the read lands the field holds the stored key, which was never touched.
TEST_F(DashboardCredentialReadsUiTest, WhileTheKeychainIsReadTheKeyFieldSavesNothingAndTheStoredKeySurvives) {
    harness.keychain->write(sonatraService, reference, {'s', 'k', '-', '1'});
    harness.keychain->hold(KeychainOperation::read);
    const keelbase::SonatraSettings before = dashboard.sonatraSettings();
    sonatrasettings::SonatraSettingsContainer container(model, Section::recognitionModels);
    container.resize(900, 900);
    container.show();
    settle();
    openProvider(container);
    QLineEdit* entry = keyField();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(platform::testing::eventually([&] { return harness.keychain->heldCount(KeychainOperation::read) == 1; },
                                              [&] { settle(); }));
    EXPECT_FALSE(entry->isEnabled());
    EXPECT_EQ(entry->placeholderText().toStdString(), readingText);
    const auto texts = visibleLabelTexts(*row());
    EXPECT_TRUE(showsText(texts, readingText));
    EXPECT_FALSE(showsText(texts, "Not configured"));

    useTheField(*keyField());
    EXPECT_EQ(harness.keychain->heldCount(KeychainOperation::read), 1u) << "nothing read or written behind the read";
    EXPECT_EQ(harness.keychain->heldCount(KeychainOperation::write), 0u);

    harness.keychain->release(KeychainOperation::read);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyField() && keyField()->isEnabled(); }, [&] { settle(); }));
    entry = keyField();
    EXPECT_EQ(entry->text().toStdString(), "sk-1");
    EXPECT_EQ(harness.keychain->read(sonatraService, reference), (base::Bytes{'s', 'k', '-', '1'}));
    EXPECT_EQ(dashboard.sonatraSettings(), before) << "no state written from a key not known";
}

// The AI providers page over the dashboard, its configuration "c1" with a stored key, while the
// keychain's read waits: the key field says it is reading and takes nothing, using it saves
// nothing; once the read lands the field shows the stored key's mask, the key never touched.
TEST_F(DashboardCredentialReadsUiTest, WhileTheKeychainIsReadTheAIProviderKeyFieldSavesNothingAndTheStoredKeySurvives) {
    const std::string aiReference = "provider.c1.api-key";
    configureAIProvider();
    harness.keychain->write(sonatraService, aiReference, {'s', 'k', '-', '2'});
    harness.keychain->hold(KeychainOperation::read);
    sonatrasettings::SonatraSettingsContainer container(model, Section::aiProviders);
    container.resize(900, 900);
    container.show();
    settle();
    auto* page = aiProvidersPage(container);
    ASSERT_NE(page, nullptr);
    const auto field = [&] { return aiKeyField(*page); };
    ASSERT_NE(field(), nullptr);
    ASSERT_TRUE(platform::testing::eventually([&] { return harness.keychain->heldCount(KeychainOperation::read) == 1; },
                                              [&] { settle(); }));
    EXPECT_FALSE(field()->isEnabled());
    EXPECT_EQ(field()->placeholderText().toStdString(), readingText);

    const keelbase::SonatraSettings before = dashboard.sonatraSettings();
    useTheField(*field());
    EXPECT_EQ(harness.keychain->heldCount(KeychainOperation::read), 1u) << "nothing read or written behind the read";
    EXPECT_EQ(harness.keychain->heldCount(KeychainOperation::write), 0u);
    EXPECT_EQ(dashboard.sonatraSettings(), before) << "no state written from a key not known";

    harness.keychain->release(KeychainOperation::read);
    ASSERT_TRUE(platform::testing::eventually([&] { return field() && field()->isEnabled(); }, [&] { settle(); }));
    EXPECT_EQ(field()->text().toStdString(), sonatrasettings::AIProvidersSettingsPageModel::apiKeyMaskString);
    EXPECT_EQ(harness.keychain->read(sonatraService, aiReference), (base::Bytes{'s', 'k', '-', '2'}));
}

QCoro::Task<void> readInto(const platform::AsyncKeychain& keychain, std::string account, std::optional<std::optional<base::Bytes>>& read) {
    auto reading = keychain.run<std::optional<base::Bytes>>([account] { return platform::Keychain::current().read(sonatraService, account); });
    read = co_await std::move(reading);
}

// The same page over a real Secret Service whose keyring is locked: the page's read asks to
// unlock it, and the prompt waits while the window goes on painting and taking input.
class DashboardLockedKeyringIntegrationTest : public DashboardCredentialReadsUiTest {
protected:
    DashboardLockedKeyringIntegrationTest() {
        platform::Keychain::setCurrent(nullptr);
        keyring.addLockedItem(sonatraService, reference, "sk-locked");
    }
    // Opens the page and waits for its read's prompt, checking that the window paints and takes
    // typing meanwhile.
    void openWhileThePromptWaits(sonatrasettings::SonatraSettingsContainer& container) {
        container.resize(900, 900);
        container.show();
        settle();
        openProvider(container);
        ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
        EXPECT_FALSE(container.grab().isNull());
        QTest::keyClicks(&catalogue->searchField(), "zz");
        settle();
        EXPECT_EQ(catalogue->searchField().text(), "zz");
        catalogue->searchField().clear();
        settle();
        ASSERT_NE(keyField(), nullptr);
        EXPECT_FALSE(keyField()->isEnabled());
        EXPECT_EQ(keyField()->placeholderText().toStdString(), readingText);
    }

    platform::testing::PrivateSessionBus bus;
    platform::testing::PrivatePromptingSecretService keyring;
};

TEST_F(DashboardLockedKeyringIntegrationTest, OnceTheKeyringIsUnlockedThePageShowsTheStoredKey) {
    sonatrasettings::SonatraSettingsContainer container(model, Section::recognitionModels);
    openWhileThePromptWaits(container);
    keyring.answerPrompts(false);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyField() && keyField()->isEnabled(); }, [&] { settle(); }));
    EXPECT_EQ(keyField()->text().toStdString(), "sk-locked");
}

// A dismissed unlock leaves the page saying the keychain could not be read; the field takes
// nothing and removes nothing, and no new prompt comes by itself.
TEST_F(DashboardLockedKeyringIntegrationTest, ADismissedUnlockLeavesThePageSayingTheKeychainCouldNotBeRead) {
    const keelbase::SonatraSettings before = dashboard.sonatraSettings();
    sonatrasettings::SonatraSettingsContainer container(model, Section::recognitionModels);
    openWhileThePromptWaits(container);
    keyring.answerPrompts(true);
    ASSERT_TRUE(platform::testing::eventually(
        [&] { return keyField() && keyField()->placeholderText().toStdString().starts_with("The keychain could not be read"); },
        [&] { settle(); }));
    EXPECT_FALSE(keyField()->isEnabled());
    EXPECT_TRUE(std::ranges::any_of(visibleLabelTexts(*row()), [](const std::string& text) {
        return text.starts_with("The keychain could not be read");
    }));
    useTheField(*keyField());
    EXPECT_EQ(keyring.pendingPrompts(), 0u);
    EXPECT_EQ(dashboard.sonatraSettings(), before);
    EXPECT_EQ(dashboard.transcriptionProviderCredentialState(provider, "api-key").kind,
              sonatrasettings::StoredCredentialState::Kind::unreadable);

    // The item is still there: unlocked now, the keychain gives it.
    platform::AsyncKeychain keychain;
    std::optional<std::optional<base::Bytes>> read;
    auto reading = readInto(keychain, reference, read);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
    keyring.answerPrompts(false);
    ASSERT_TRUE(platform::testing::eventually([&] { return read.has_value(); }, [&] { settle(); }));
    EXPECT_EQ(*read, (base::Bytes{'s', 'k', '-', 'l', 'o', 'c', 'k', 'e', 'd'}));
}

// A dismissed unlock, asked again from the row, prompts once more; unlocked this time, the field
// holds the stored key.
TEST_F(DashboardLockedKeyringIntegrationTest, ARowWhoseReadFailedReadsAgainWhenAsked) {
    sonatrasettings::SonatraSettingsContainer container(model, Section::recognitionModels);
    openWhileThePromptWaits(container);
    keyring.answerPrompts(true);
    const auto again = [&]() -> QAbstractButton* { return row() ? row()->findChild<QAbstractButton*>("readAgainButton") : nullptr; };
    ASSERT_TRUE(platform::testing::eventually([&] { return again() != nullptr; }, [&] { settle(); }));
    EXPECT_EQ(keyField()->placeholderText().toStdString(),
              "The keychain could not be read: " + platform::KeychainError::locked().message());
    QTest::mouseClick(again(), Qt::LeftButton);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
    keyring.answerPrompts(false);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyField() && keyField()->isEnabled(); }, [&] { settle(); }));
    EXPECT_EQ(keyField()->text().toStdString(), "sk-locked");
    EXPECT_EQ(again(), nullptr);
}

// The catalogue's cloud rows, left closed, over a keyring whose unlock is dismissed: they stand
// apart from the available ones, each saying its key could not be read, with Try Again; asked
// again and unlocked, the provider whose key is stored heads the configured group, the page left
// open.
TEST_F(DashboardLockedKeyringIntegrationTest, TheCatalogueRegroupsItsCloudRowsAsTheKeychainAnswers) {
    const auto title = [](const char* key) { return base::Localizer::string("SonatraSettings", key); };
    sonatrasettings::SonatraSettingsContainer container(model, Section::recognitionModels);
    container.resize(900, 900);
    container.show();
    settle();
    auto* page = dynamic_cast<sonatrasettings::RecognitionModelsSettingsPage*>(container.page());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(&page->installedModelsCard(), Qt::LeftButton);
    settle();
    catalogue = page->catalogue();
    ASSERT_NE(row(), nullptr);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
    EXPECT_EQ(catalogue->sectionTitles(), std::vector<std::string>{title(sonatrasettings::TranscriptionModelsCatalogue::availableSectionTitleKey)});

    keyring.answerPrompts(true);
    const std::vector<std::string> notRead{title(sonatrasettings::TranscriptionModelsCatalogue::unreadableSectionTitleKey)};
    ASSERT_TRUE(platform::testing::eventually([&] { return catalogue->sectionTitles() == notRead; }, [&] { settle(); }));
    EXPECT_TRUE(row()->unreadableLine()->isVisibleTo(row()));
    EXPECT_EQ(row()->unreadableLine()->text().toStdString(), "The keychain could not be read: " + platform::KeychainError::locked().message());

    QTest::mouseClick(row()->readAgainButton(), Qt::LeftButton);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
    EXPECT_EQ(catalogue->sectionTitles(), notRead) << "a row being read again stays where it was";
    keyring.answerPrompts(false);
    const std::string configured = title(sonatrasettings::TranscriptionModelsCatalogue::configuredSectionTitleKey);
    ASSERT_TRUE(platform::testing::eventually(
        [&] { return !catalogue->sectionTitles().empty() && catalogue->sectionTitles().front() == configured; }, [&] { settle(); }));
    EXPECT_EQ(catalogue->cloudRows().front()->rowSpec().provider.id, provider);
    EXPECT_FALSE(row()->unreadableLine()->isVisibleTo(row()));
}

// A new user's desktop: a Secret Service with no keyring yet, so the first key saved asks for the
// keyring's password. The open row says the key is being saved while the prompt waits, then what
// its answer did, at once, on each page that takes a key; a dismissed prompt leaves the key in its
// field beside the reason, and the next save asks again.
class DashboardNewKeyringIntegrationTest : public DashboardCredentialReadsUiTest {
protected:
    DashboardNewKeyringIntegrationTest() { platform::Keychain::setCurrent(nullptr); }

    std::string keyringText(bool dismissed) const { return dismissed ? platform::KeychainError::dismissed().message() : std::string(); }

    // Types `key` into the field `open` finds on a settings window of its own over a settings
    // model of its own, and ends the editing with Return; once the save waits on the keyring's
    // prompt the window and the model go, then a password is chosen. The key lands in the keyring.
    void saveOutlivingTheSettingsModel(Section section, const std::function<QLineEdit*(sonatrasettings::SonatraSettingsContainer&)>& open,
                                       const std::string& account, const std::string& key) {
        auto settingsModel = std::make_unique<DashboardSettingsModel>(dashboard);
        auto container = std::make_unique<sonatrasettings::SonatraSettingsContainer>(*settingsModel, section);
        container->resize(900, 900);
        container->show();
        settle();
        QLineEdit* entry = open(*container);
        ASSERT_TRUE(entry);
        entry->setFocus();
        QTest::keyClicks(entry, QString::fromStdString(key));
        QTest::keyClick(entry, Qt::Key_Return);
        ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
        container.reset();
        settingsModel.reset();
        keyring.answerPrompts(false);
        platform::AsyncKeychain::waitForWorkInFlight();
        settle();
        platform::AsyncKeychain keychain;
        std::optional<std::optional<base::Bytes>> read;
        auto reading = readInto(keychain, account, read);
        ASSERT_TRUE(platform::testing::eventually([&] { return read.has_value(); }, [&] { settle(); }));
        EXPECT_EQ(*read, base::Bytes(key.begin(), key.end()));
    }

    platform::testing::PrivateSessionBus bus;
    platform::testing::PrivatePromptingSecretService keyring;
};

TEST_F(DashboardNewKeyringIntegrationTest, TheSpeechProviderRowShowsItsSavesOutcomeAsTheKeyringAnswers) {
    sonatrasettings::SonatraSettingsContainer container(model, Section::recognitionModels);
    container.resize(900, 900);
    container.show();
    settle();
    openProvider(container);
    ASSERT_TRUE(platform::testing::eventually([&] { return keyField() && keyField()->isEnabled(); }, [&] { settle(); }));
    const auto statusLine = [&] {
        const QLabel* line = row() ? row()->findChild<QLabel*>("inlineStatus") : nullptr;
        return line && line->isVisibleTo(row()) ? line->text().toStdString() : std::string();
    };
    for (const bool dismissed : {true, false}) {
        SCOPED_TRACE(dismissed ? "the prompt dismissed" : "a password chosen");
        QLineEdit* entry = keyField();
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, "sk-new-key");
        QTest::keyClick(entry, Qt::Key_Return);
        ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
        EXPECT_EQ(statusLine(), "Saving the credential…");
        keyring.answerPrompts(dismissed);
        const std::string outcome = dismissed ? "The credential could not be saved: " + keyringText(true) : "The credential is saved in the keyring.";
        ASSERT_TRUE(platform::testing::eventually([&] { return statusLine() == outcome; }, [&] { settle(); })) << statusLine();
        EXPECT_EQ(keyField()->text().toStdString(), "sk-new-key");
    }
    keyField()->clearFocus();
    settle();
    platform::AsyncKeychain::waitForWorkInFlight();
    platform::AsyncKeychain keychain;
    std::optional<std::optional<base::Bytes>> read;
    auto reading = readInto(keychain, reference, read);
    ASSERT_TRUE(platform::testing::eventually([&] { return read.has_value(); }, [&] { settle(); }));
    EXPECT_EQ(*read, (base::Bytes{'s', 'k', '-', 'n', 'e', 'w', '-', 'k', 'e', 'y'}));
}

TEST_F(DashboardNewKeyringIntegrationTest, TheAIProviderKeyRowShowsItsSavesOutcomeAsTheKeyringAnswers) {
    configureAIProvider();
    sonatrasettings::SonatraSettingsContainer container(model, Section::aiProviders);
    container.resize(900, 900);
    container.show();
    settle();
    auto* page = aiProvidersPage(container);
    ASSERT_NE(page, nullptr);
    const auto field = [&] { return aiKeyField(*page); };
    const auto statusLine = [&] { return page->keysSection() ? page->keysSection()->statusLine()->text().toStdString() : std::string(); };
    ASSERT_TRUE(platform::testing::eventually([&] { return field() && field()->isEnabled(); }, [&] { settle(); }));
    for (const bool dismissed : {true, false}) {
        SCOPED_TRACE(dismissed ? "the prompt dismissed" : "a password chosen");
        field()->setFocus();
        field()->selectAll();
        QTest::keyClicks(field(), "sk-ai-key");
        QTest::keyClick(field(), Qt::Key_Return);
        ASSERT_TRUE(platform::testing::eventually([&] { return keyring.pendingPrompts() == 1; }, [&] { settle(); }));
        EXPECT_EQ(statusLine(), "Saving API key…");
        keyring.answerPrompts(dismissed);
        if (dismissed) {
            const std::string outcome = "Could not store the API key: " + keyringText(true);
            ASSERT_TRUE(platform::testing::eventually([&] { return statusLine() == outcome; }, [&] { settle(); })) << statusLine();
            EXPECT_EQ(field()->text().toStdString(), "sk-ai-key");
        } else {
            // Saved, the key row goes on to list the models, which this machine cannot reach.
            ASSERT_TRUE(platform::testing::eventually([&] { return statusLine() != "Saving API key…"; }, [&] { settle(); }));
            EXPECT_FALSE(statusLine().starts_with("Could not store")) << statusLine();
            EXPECT_EQ(field()->text().toStdString(), sonatrasettings::AIProvidersSettingsPageModel::apiKeyMaskString);
        }
    }
    field()->clearFocus();
    settle();
    platform::AsyncKeychain::waitForWorkInFlight();
}

// A save still waiting on the keyring when its window and the settings model have gone (the window
// closed, the program ending) stores the key and touches nothing of them, on each page that takes
// a key.
TEST_F(DashboardNewKeyringIntegrationTest, ASpeechProviderKeySavedAfterTheSettingsModelHasGoneIsStored) {
    saveOutlivingTheSettingsModel(
        Section::recognitionModels,
        [&](sonatrasettings::SonatraSettingsContainer& container) -> QLineEdit* {
            openProvider(container);
            platform::testing::eventually([&] { return keyField() && keyField()->isEnabled(); }, [&] { settle(); });
            return keyField();
        },
        reference, "sk-outliving");
}

TEST_F(DashboardNewKeyringIntegrationTest, AnAIProviderKeySavedAfterTheSettingsModelHasGoneIsStored) {
    configureAIProvider();
    saveOutlivingTheSettingsModel(
        Section::aiProviders,
        [&](sonatrasettings::SonatraSettingsContainer& container) -> QLineEdit* {
            auto* page = aiProvidersPage(container);
            if (!page) return nullptr;
            const auto field = [&] { return aiKeyField(*page); };
            platform::testing::eventually([&] { return field() && field()->isEnabled(); }, [&] { settle(); });
            return field();
        },
        "provider.c1.api-key", "sk-ai-outliving");
}

}  // namespace
}  // namespace mirelunefeature
