/*
 * Runs real widgets and a real workspace object against private desktop services. Two tests use a
 * private session bus to check how a file is revealed, with and without a file manager on the bus.
 * The others build provider views on a private X server: a test makes a model, wraps it in its
 * widget, passes that to window(), which shows and owns it, asserts on sizes and texts, and calls
 * save() for a screenshot. Qt events are pumped by hand after each action, because a test body
 * runs no event loop and sizes, popups and bus calls depend on one.
 */
#include "SonatraSettingsStrings.h"

#include <sonatrasettings/providers/CloudProviderSecondarySettingsButton.h>
#include <sonatrasettings/providers/CredentialInputField.h>
#include <sonatrasettings/providers/TranscriptionModelConfigurationContent.h>
#include <sonatrasettings/providers/TranscriptionModelSettingsSheet.h>
#include <sonatrasettings/providers/TranscriptionProviderLogoImageStore.h>
#include <sonatrasettings/providers/TranscriptionProviderLogoView.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/providers/VerificationStatusViews.h>
#include <sonatrasettings/speechmodels/ASRLanguageSelectionControl.h>
#include <sonatrasettings/providers/TranscriptionProviderLanguagePicker.h>

#include "ProviderCatalogueFixture.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/testing/FakeModelHarness.h>

#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/FormwellStyle.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/ScopedWorkspace.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>

namespace sonatrasettings {
namespace {

namespace Fixture = testing::ProviderCatalogueFixture;
using platform::ui::ColorScheme;

using platform::testing::PrivateSessionBus;

// Qt keeps the first session bus the process reaches: each test with a bus of its own runs in a
// process of its own.
struct WorkspaceReveal : ::testing::Test {};

// org.freedesktop.FileManager1 as a file manager serves it: ShowItems(as uris, s startup id).
class FakeFileManager final : public QDBusVirtualObject {
public:
    // No introspection data is offered. Calls are matched by interface and member name in
    // handleMessage instead.
    QString introspect(const QString&) const override { return {}; }
    // Returning false leaves a message to Qt as unhandled, so the list holds nothing but ShowItems
    // calls.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.FileManager1" || message.member() != "ShowItems") return false;
        // Recorded before the reply is sent, so a caller that has its answer can rely on the call
        // being in the list.
        calls.push_back(message.arguments());
        // A virtual object has to answer for itself. Without this, a caller waiting for the reply
        // would wait until its timeout.
        connection.send(message.createReply());
        return true;
    }
    std::vector<QList<QVariant>> calls;
};

MIRELUNE_OWN_PROCESS_TEST_F(WorkspaceRevealIntegrationTest, WorkspaceReveal, TheFileManagerShowsTheFile) {
    platform::ui::testing::ensureWidgetApplication();
    PrivateSessionBus bus;
    // The fake manager gets a named connection of its own, so it is a separate peer on the bus, as
    // a file manager in another process would be.
    QDBusConnection service = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "file-manager");
    ASSERT_TRUE(service.isConnected());
    FakeFileManager fileManager;
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/FileManager1", &fileManager));
    // The name is claimed after the object is registered. In the other order a call could arrive
    // while there was still nothing at the path to handle it.
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));
    // Stands in for the fallback that opens a folder. It must stay unused in this test, which the
    // check on openedURLs confirms.
    platform::testing::ScriptedWorkspace opener;
    platform::ui::testing::ScopedWorkspace installed(opener);

    platform::ui::QtWorkspace workspace;
    // The space in the file name is deliberate test input: the file manager must receive it as %20
    // in a file URI.
    workspace.reveal({"/home/al/models/ggml small.bin"});
    // The call reaches the fake through Qt's event processing, so each round of the wait pumps
    // events before looking at the list.
    ASSERT_TRUE(platform::testing::eventually([&] {
        QApplication::processEvents();
        return !fileManager.calls.empty();
    }));
    // Asserted, not merely expected, because the lines below index the first call. It also rules
    // out a second request for the same file.
    ASSERT_EQ(fileManager.calls.size(), 1u);
    EXPECT_EQ(fileManager.calls[0].at(0).toStringList(), QStringList{"file:///home/al/models/ggml%20small.bin"});
    // The second argument is the startup id, which is sent empty.
    EXPECT_EQ(fileManager.calls[0].at(1).toString(), "");
    EXPECT_TRUE(opener.openedURLs.empty());
    // Qt keeps a named connection in its own registry until it is disconnected by name; letting
    // the local handle go out of scope would not close it.
    QDBusConnection::disconnectFromBus("file-manager");
}

MIRELUNE_OWN_PROCESS_TEST_F(WorkspaceRevealIntegrationTest, WorkspaceReveal, WithoutAFileManagerTheFolderOpens) {
    platform::ui::testing::ensureWidgetApplication();
    // No file manager is registered on this bus, so the request for ShowItems has nobody to answer
    // it.
    PrivateSessionBus bus;
    platform::testing::ScriptedWorkspace opener;
    platform::ui::testing::ScopedWorkspace installed(opener);
    platform::ui::QtWorkspace workspace;
    workspace.reveal({"/home/al/models/ggml-small.bin"});
    ASSERT_TRUE(platform::testing::eventually([&] {
        QApplication::processEvents();
        return !opener.openedURLs.empty();
    }));
    // The fallback opens the containing folder and not the file: ggml-small.bin is dropped and the
    // URL ends at models.
    EXPECT_EQ(opener.openedURLs, (std::vector<std::string>{"file:///home/al/models"}));
}

// The provider views in their main states, in both appearances, under a private X server.
class ProviderViewsOnXServer : public ::testing::Test {
public:
    // A screen of 1600 by 1000 pixels at 24 bits, wide enough for the widest window below, which
    // is 1300.
    static constexpr platform::testing::XServerSetup xServer{"1600x1000x24", false};

protected:
    ProviderViewsOnXServer() { platform::ui::testing::ensureWidgetApplication(); }

    // A window of the scheme holding `content`, shown and saved as <name>-<scheme>.
    QWidget& window(ColorScheme scheme, QWidget* content, int width) {
        // The frame is owned by the vector, and the content becomes the frame's child through the
        // layout. That is why tests create content with plain new and do not delete it. The
        // returned reference survives later additions, since growing the vector moves the pointers
        // and not the widgets.
        auto& frame = windows_.emplace_back(std::make_unique<QWidget>());
        platform::ui::FormwellStyle::applyColorScheme(*frame, scheme);
        auto* column = new QVBoxLayout(frame.get());
        column->setContentsMargins(16, 16, 16, 16);
        column->addWidget(content);
        frame->setFixedWidth(width);
        frame->show();
        // Lets the show and layout events run, so callers can rely on final widths as soon as this
        // returns.
        QApplication::processEvents();
        return *frame;
    }
    static std::string suffix(ColorScheme scheme) { return scheme == ColorScheme::light ? "-light" : "-dark"; }
    void save(QWidget& widget, const std::string& name) {
        // Changes made since the window was shown, such as typed text or an opened popup, are laid
        // out and painted before the picture is taken.
        QApplication::processEvents();
        const auto file = platform::ui::testing::saveScreenshot(widget, name);
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }

    // Windows stay open until the fixture is destroyed, so the light ones are still there while
    // the dark ones are drawn.
    std::vector<std::unique_ptr<QWidget>> windows_;
};

// Starts from a missing model and overrides the download fields. The flags are independent: bytes
// in partial with both flags false describe a download that was begun and is not running.
keelbase::LocalTranscriptionModelState stateOf(bool downloaded, bool downloading, std::optional<double> progress,
                                               std::optional<double> speed, std::int64_t partial) {
    auto state = keelbase::LocalTranscriptionModelState::missing("m", std::string("/home/al/models/m"));
    state.isDownloaded = downloaded;
    state.isDownloading = downloading;
    state.downloadProgress = progress;
    state.downloadSpeed = speed;
    state.partialSize = partial;
    return state;
}

MIRELUNE_X_SERVER_TEST_F(ProviderViewsScreenshotIntegrationTest, ProviderViewsOnXServer, RowsInEveryInstallState) {
    // One flag is bound to all the rows. Nothing is clicked in this test, so they share it without
    // affecting each other.
    bool settings = false;
    struct Case {
        const char* name;
        keelbase::TranscriptionProviderDescriptor provider;
        std::optional<keelbase::LocalTranscriptionModelState> state;
        bool active;
    };
    // The first row and the cloud row have no local state at all, which differs from a state that
    // says nothing is downloaded. The unsupported row is marked as downloaded, so it is the
    // model's format that sets it apart from the installed one.
    const Case cases[] = {
        {"not-installed", Fixture::whisperCppModel(), std::nullopt, false},
        {"downloading", Fixture::whisperCppModel(), stateOf(false, true, 0.13, 2'400'000, 60'000'000), false},
        {"partial", Fixture::whisperCppModel(), stateOf(false, false, std::nullopt, std::nullopt, 5'000'000), false},
        {"installed", Fixture::whisperCppModel(), stateOf(true, false, 1, std::nullopt, 0), false},
        {"active", Fixture::whisperCppModel(), stateOf(true, false, 1, std::nullopt, 0), true},
        {"unsupported", Fixture::unknownFormatModel(), stateOf(true, false, 1, std::nullopt, 0), false},
        {"cloud", Fixture::apiKeyCloudProvider(), std::nullopt, false},
    };
    // Two presentations in two schemes give four pictures, each holding the full table of seven
    // rows.
    for (const auto presentation : {TranscriptionProviderRowPresentation::full, TranscriptionProviderRowPresentation::summary})
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            auto* list = new QWidget;
            auto* column = new QVBoxLayout(list);
            column->setSpacing(8);
            for (const auto& c : cases) {
                TranscriptionProviderRowModel model;
                model.provider = c.provider;
                model.localState = c.state;
                model.isActive = c.active;
                model.presentation = presentation;
                model.showsSelectionHighlight = true;
                model.showsNavigationChevron = presentation == TranscriptionProviderRowPresentation::summary;
                model.isSettingsPresented = platform::ui::Binding<bool>::over(settings);
                model.onLoadToMemory = [] {};
                column->addWidget(new TranscriptionProviderRow(model, nullptr, [] { return new QWidget; }));
            }
            auto& frame = window(scheme, list, 720);
            const auto rows = list->findChildren<TranscriptionProviderRow*>();
            ASSERT_EQ(rows.size(), 7);
            // The window's fixed 720 pixels less its two margins of 16 leave 688 for the list, and
            // a row has to fill what the list's own margins leave of that. The left margin is
            // counted twice, for both sides.
            for (auto* row : rows) EXPECT_EQ(row->width(), list->width() - 2 * column->contentsMargins().left());
            save(frame, std::string(presentation == TranscriptionProviderRowPresentation::full ? "rows-full" : "rows-summary") + suffix(scheme));
        }
}

MIRELUNE_X_SERVER_TEST_F(ProviderViewsScreenshotIntegrationTest, ProviderViewsOnXServer, EveryLogoTile) {
    // The store is reached through static calls, so what it holds can outlast a test. Resetting it
    // keeps the tiles independent of what ran earlier in the process.
    TranscriptionProviderLogoImageStore::resetForTesting();
    const char* names[] = {"AssemblyAI", "Cartesia", "Chat", "Cohere", "Deepgram", "Doubao", "ElevenLabs", "FireRed", "Fireworks", "Groq",
                           "IBM Granite", "Mistral", "NVIDIA", "OpenAI", "Qwen", "SenseNova", "Soniox", "StepFun", "Z.ai"};
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        auto* grid = new QWidget;
        auto* rows = new QVBoxLayout(grid);
        for (const double size : {24.0, 48.0}) {
            auto* line = new QHBoxLayout;
            line->setSpacing(10);
            for (const char* name : names) {
                auto provider = Fixture::apiKeyCloudProvider();
                // Id and name are both replaced and the description is cleared, so nothing left
                // over from the fixture can influence which logo is chosen.
                provider.id = name;
                provider.name = name;
                provider.description = "";
                line->addWidget(new TranscriptionProviderLogoView({provider, size, true, 1}));
            }
            // Two further tiles cover names outside the list above: a made-up one and an empty
            // one, for which there is no text to work from.
            auto badge = Fixture::mlxModel();
            badge.name = "Acme Speech";
            line->addWidget(new TranscriptionProviderLogoView({badge, size, true, 1}));
            badge.name = "";
            line->addWidget(new TranscriptionProviderLogoView({badge, size, false, 1}));
            line->addStretch();
            rows->addLayout(line);
        }
        // A line holds 19 names and 2 extra tiles. At the larger size that is 21 * 48 = 1008
        // pixels plus 20 gaps of 10, so 1208, which fits inside this width.
        auto& frame = window(scheme, grid, 1300);
        // The tile takes its size rounded up to whole pixels, so a fractional size would not cut
        // the image.
        for (auto* tile : grid->findChildren<TranscriptionProviderLogoView*>())
            EXPECT_EQ(tile->width(), int(std::ceil(tile->model().size)));
        save(frame, "logos" + suffix(scheme));
    }
}

MIRELUNE_X_SERVER_TEST_F(ProviderViewsScreenshotIntegrationTest, ProviderViewsOnXServer, SheetWithTheHomeAbbreviated) {
    // Has to come before the path is built, because the path starts from this temporary home.
    platform::testing::ScopedHome home;
    auto state = keelbase::LocalTranscriptionModelState::missing("m", (home.path() / "models" / "ggml-small.bin").string());
    // The state merely claims the download. No file is created at the path, and the sheet needs
    // only the text of it.
    state.isDownloaded = true;
    testing::FakeModelHarness harness;
    // Created outside the loop, so the bindings handed to the content models refer to a container
    // that lives through both schemes.
    auto container = SonatraSettingsContainerState::make();
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        const auto provider = Fixture::whisperCppModel();
        auto content = std::make_unique<TranscriptionModelConfigurationContentModel>(
            provider, harness.model(), container->transcriptionProviderAPIKeysBinding(), container->transcriptionProviderStatusMessagesBinding(),
            container->transcriptionProviderAppIDsBinding(), container->transcriptionProviderAccessTokensBinding(), [] {}, [] {}, [] {},
            keelbase::AIProviderValidationState::notValidated(), false, false);
        auto* sheet = new TranscriptionModelSettingsSheet({provider, state, [] {}, [] {}},
                                                          new TranscriptionModelConfigurationContent(std::move(content), "en"));
        sheet->setMinimumHeight(520);
        auto& frame = window(scheme, sheet, 500);
        // The window leaves 500 - 2 * 16 = 468 pixels, so a width of 460 must come from the sheet
        // itself and not from the layout stretching it.
        EXPECT_EQ(sheet->width(), 460);
        // The home directory is shortened to "~" in the label while the state keeps the full path.
        EXPECT_EQ(sheet->findChild<QLabel*>("downloadPath")->text(), "~/models/ggml-small.bin");
        save(frame, "sheet" + suffix(scheme));
    }
}

MIRELUNE_X_SERVER_TEST_F(ProviderViewsScreenshotIntegrationTest, ProviderViewsOnXServer, ACredentialBeingSavedAndOneNotSaved) {
    testing::FakeModelHarness harness;
    auto container = SonatraSettingsContainerState::make();
    const auto provider = Fixture::apiKeyCloudProvider();
    // Used twice, inside the expected text and as the reason in the stored state, so both sides of
    // the comparison start from the same words.
    const std::string locked = "The keyring is locked: it was not unlocked.";
    // The first three rows leave the stored state at its default, which counts as known. The last
    // is unreadable, and the values set below follow from that difference.
    const struct {
        const char* name;
        std::string status;
        StoredCredentialState stored;
    } cases[] = {
        {"credential-saving", localized("Transcription.SavingCredentialStatus"), {}},
        {"credential-saved", localized("Transcription.CredentialSavedStatus"), {}},
        {"credential-not-saved", localizedFormat("Transcription.KeychainErrorFormat", {"The keyring's prompt was dismissed."}), {}},
        {"credential-unreadable", localizedFormat("Shared.KeychainUnreadableFormat", {locked}), StoredCredentialState::unreadable(locked)},
    };
    for (const auto& c : cases)
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            // Credentials, typed keys and messages are put in place before the content model is
            // built, so the view starts out in the state under test.
            harness.model().setCredentialsState(c.stored);
            container->setTranscriptionProviderAPIKeys({{provider.id, c.stored.isKnown() ? "sk-typed-key" : ""}});
            // For the unreadable credential no message is supplied. The line asserted below must
            // then be derived from the credential state, while in the other rows it comes from
            // this map.
            container->setTranscriptionProviderStatusMessages(c.stored.isKnown() ? std::map<std::string, std::string>{{provider.id, c.status}}
                                                                                 : std::map<std::string, std::string>{});
            auto model = std::make_unique<TranscriptionModelConfigurationContentModel>(
                provider, harness.model(), container->transcriptionProviderAPIKeysBinding(),
                container->transcriptionProviderStatusMessagesBinding(), container->transcriptionProviderAppIDsBinding(),
                container->transcriptionProviderAccessTokensBinding(), [] {}, [] {}, [] {},
                keelbase::AIProviderValidationState::notConfigured(), false, false);
            auto* content = new TranscriptionModelConfigurationContent(std::move(model), "en");
            auto& frame = window(scheme, content, 520);
            const auto* status = content->findChild<QLabel*>("inlineStatus");
            ASSERT_TRUE(status);
            EXPECT_EQ(status->text().toStdString(), c.status);
            // The typed key stays in the field even when saving failed, so it need not be entered
            // again. With an unreadable credential the field is empty.
            EXPECT_EQ(content->findChild<CredentialInputField*>("credential:api-key")->entry().text().toStdString(),
                      c.stored.isKnown() ? "sk-typed-key" : "");
            // The button to read again must exist for the unreadable credential and be absent
            // otherwise; comparing both sides as booleans checks the two directions at once.
            EXPECT_EQ(content->findChild<QAbstractButton*>("readAgainButton") != nullptr, !c.stored.isKnown());
            save(frame, c.name + suffix(scheme));
        }
}

MIRELUNE_X_SERVER_TEST_F(ProviderViewsScreenshotIntegrationTest, ProviderViewsOnXServer, ConfigurationContentWithTheLanguageChooserOpen) {
    testing::FakeModelHarness harness;
    auto container = SonatraSettingsContainerState::make();
    container->setTranscriptionProviderStatusMessages({{"stepfun-asr", "Saved in the keychain"}});
    // The cloud provider is given an interface that accepts several languages, so that one case
    // goes through the chooser button and its popover.
    auto multi = Fixture::twoFieldCloudProvider();
    auto cloudBackend = *multi.backend.cloudProvider();
    cloudBackend.batchAPI = keelbase::CloudTranscriptionProviderAPI::sonioxTranscriptions;  // several languages as hints
    multi.backend = keelbase::TranscriptionProviderBackend::cloud(cloudBackend);
    multi.supportsTranslation = true;
    struct Case {
        const char* name;
        keelbase::TranscriptionProviderDescriptor provider;
        keelbase::AIProviderValidationState state;
    };
    const Case cases[] = {
        {"content-local", Fixture::whisperCppModel(), keelbase::AIProviderValidationState::notValidated()},
        {"content-cloud", multi, keelbase::AIProviderValidationState::notValidated()},
        {"content-cloud-failed", Fixture::apiKeyCloudProvider(),
         keelbase::AIProviderValidationState::failed("401 Unauthorized: the key was refused. {\"error\":{\"code\":\"invalid_api_key\"}}")},
    };
    for (const auto& c : cases)
        for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
            auto settings = harness.model().sonatraSettings();
            // Two languages are stored for each provider before its content is built, including
            // those whose control offers a single choice.
            settings.updateConfiguration(c.provider.id, [](auto& configuration) {
                configuration.languageSelection = keelbase::ASRLanguageSelection({"de", "en"});
            });
            harness.model().setSonatraSettings(settings);
            auto model = std::make_unique<TranscriptionModelConfigurationContentModel>(
                c.provider, harness.model(), container->transcriptionProviderAPIKeysBinding(),
                container->transcriptionProviderStatusMessagesBinding(), container->transcriptionProviderAppIDsBinding(),
                container->transcriptionProviderAccessTokensBinding(), [] {}, [] {}, [] {}, c.state, false, false);
            auto* content = new TranscriptionModelConfigurationContent(std::move(model), "en");
            auto& frame = window(scheme, content, 520);
            save(frame, c.name + suffix(scheme));
            // A content with a banner is used for the error details and then left by continue, so
            // its language picker is not examined.
            if (auto* banner = content->banner()) {
                QTest::mouseClick(&banner->detailsButton(), Qt::LeftButton);
                QApplication::processEvents();
                // The details open in a popup window of their own, outside the frame. It is
                // therefore looked up through the application and saved as a separate picture.
                auto* popover = QApplication::activePopupWidget();
                ASSERT_TRUE(popover);
                EXPECT_EQ(popover->findChild<VerificationErrorDetailsPopover*>()->width(), VerificationErrorDetailsPopover::fixedWidth);
                save(*popover, "error-details" + suffix(scheme));
                // Closed before the next pass, because activePopupWidget would otherwise still
                // find this one.
                popover->close();
                continue;
            }
            auto* picker = content->findChild<TranscriptionProviderLanguagePicker*>();
            ASSERT_TRUE(picker && picker->control());
            // The control has two forms. With a chooser button the languages are in a popover that
            // must be opened first; without one there has to be a pop-up list, already visible in
            // the window.
            if (auto* chooser = picker->control()->chooserButton()) {
                chooser->click();
                QApplication::processEvents();
                auto* popover = QApplication::activePopupWidget();
                ASSERT_TRUE(popover);
                ASSERT_TRUE(picker->control()->popoverContent());
                // The popover content has a fixed size of 390 by 480, whatever the width of the
                // window behind it.
                EXPECT_EQ(picker->control()->popoverContent()->size(), QSize(390, 480));
                save(*popover, std::string(c.name) + "-languages" + suffix(scheme));
                popover->close();
            } else {
                ASSERT_TRUE(picker->control()->popUpList());
                save(frame, std::string(c.name) + "-single" + suffix(scheme));
            }
        }
}

MIRELUNE_X_SERVER_TEST_F(ProviderViewsScreenshotIntegrationTest, ProviderViewsOnXServer, SecondarySettingsWithTheRefusalLine) {
    // Both values live outside the loop, so the second scheme starts from what the first left
    // behind: an endpoint still empty and a closed popover.
    std::string endpoint;
    bool presented = false;
    const auto provider = Fixture::apiKeyCloudProvider();
    for (const auto scheme : {ColorScheme::light, ColorScheme::dark}) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        auto* gear = new CloudProviderSecondarySettingsButton({"deepgram", *provider.backend.cloudProvider(),
                                                               platform::ui::Binding<std::string>::over(endpoint),
                                                               platform::ui::Binding<bool>::over(presented)});
        row->addWidget(new QLabel("Deepgram"));
        row->addWidget(gear);
        row->addStretch();
        window(scheme, holder, 400);
        // The first click opens the popover, and its content is asserted to exist before anything
        // is typed into it.
        QTest::mouseClick(&gear->button(), Qt::LeftButton);
        QApplication::processEvents();
        auto* content = gear->popoverContent();
        ASSERT_TRUE(content && content->entry());
        EXPECT_EQ(content->width(), 320);
        // Typed key by key, as a user would. The plain http address brings up the refusal line,
        // and the bound endpoint stays empty, so refused text does not reach the setting.
        QTest::keyClicks(content->entry(), "http://api.example.com/v1");
        EXPECT_TRUE(content->refusalLine()->isVisible());
        EXPECT_EQ(endpoint, "");
        save(*QApplication::activePopupWidget(), "secondary-settings" + suffix(scheme));
        // A second click on the same button closes the popover, and the closing must be written
        // back through the binding for presented to be false.
        QTest::mouseClick(&gear->button(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(presented);
    }
}

}  // namespace
}  // namespace sonatrasettings
