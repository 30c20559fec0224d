// A new user's first hour with the built program on a laptop's desktop (1366x768, openbox), walked
// as a person walks it: xdotool clicks and keys on the program's real windows, from the setup
// assistant to the acknowledgements. Where to click is read off twins of the windows' contents in
// this process (WindowTwin). At each step the window must lie inside what the desktop's panel
// leaves free and the program must still run; each step saves a screenshot.
#include "ProgramTwins.h"

#include <mirelune/ShellViews.h>
#include <mirelune/testing/ProgramWindow.h>
#include <mirelune/testing/StartedMirelune.h>

#include <mirelunesettings/SettingsSection.h>
#include <mirelunesettings/SettingsView.h>
#include <mirelunestorage/StorageKeys.h>
#include <padquillsettings/ActionDropdownFieldWidget.h>
#include <padquillsettings/AddAppProfileDialog.h>
#include <padquillsettings/CommandBindingRowWidget.h>
#include <padquillsettings/PadquillSettingsPageWidget.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <prefalda/AnalyticsConsentView.h>
#include <prefalda/OnboardingWidget.h>
#include <sonatrasettings/aiproviders/AIProviderDetailHeader.h>
#include <sonatrasettings/aiproviders/AIProviderKeysSection.h>
#include <sonatrasettings/aiproviders/AIProviderSidebar.h>
#include <sonatrasettings/aiproviders/AIProvidersSettingsPage.h>
#include <sonatrasettings/debugger/DebuggerToolbar.h>
#include <sonatrasettings/debugger/SonatraDebuggerView.h>
#include <sonatrasettings/providers/CredentialInputField.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsButtonStyles.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsSettingsPage.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsTabSwitcher.h>

#include <platform/UserDefaults.h>
#include <platform/testing/PrivateBluez.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Appearance.h>
#include <platform/ui/testing/DesktopPeer.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <base/Localizer.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace mirelune {
namespace {

using namespace std::chrono_literals;
using platform::testing::eventually;
using testing::ProgramWindow;
using testing::WindowTwin;
namespace ui = platform::ui::testing;

// The desktop the program starts on: with an XEmbed tray or none (as GNOME without its extension
// shows none), with a compositing manager or without.
struct Desktop {
    const char* name;
    bool tray;
    bool compositor;
};

std::ostream& operator<<(std::ostream& out, const Desktop& desktop) { return out << desktop.name; }

void newUser(platform::UserDefaults&) {}

// The part of the notice a start without a tray gives that every desktop's wording shares.
const std::string noTrayNotice = "so Mirelune's status menu is in the settings window's toolbar";

// The secrets of the program's keychain service, as another client of the keyring reads them.
std::string storedSecrets() {
    return platform::testing::runCommand("secret-tool search --all --unlock service com.mirelune.sonatra 2>&1").output;
}

bool holdsSecret(const std::string& key) { return storedSecrets().find("secret = " + key + "\n") != std::string::npos; }

class FirstHourWalk : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override {
        ui::ensureWidgetApplication();
        // The twins' about page shows the application's name and version, as the program's does.
        QApplication::setApplicationName("Mirelune");
        QApplication::setApplicationVersion(MIRELUNE_VERSION);
        program_ = std::make_unique<testing::StartedMirelune>(newUser, testing::Machine{"1366x768x24", false});
        if (GetParam().tray) panel_ = ui::DesktopPeer::trayPanel();
        if (GetParam().compositor) compositor_ = ui::DesktopPeer::compositingManager();
        program_->start();
        twins_ = std::make_unique<testing::ProgramTwins>(*program_);
        ASSERT_TRUE(eventually([&] { return programDefaults()->contains(std::string(mirelunestorage::StorageKeys.transcriptionSelectedModel.name())); },
                               ProgramWindow::hangGuard))
            << program_->output();
        twins_->standOnTheProgramsDefaults();
    }

    std::unique_ptr<platform::UserDefaults> programDefaults() const { return twins_->programDefaults(); }

    void TearDown() override {
        twins_.reset();
        if (!program_) return;
        const bool running = program_->isRunning();
        const int status = program_->stop();
        const std::string output = program_->output();
        const std::string tail = output.substr(output.size() - std::min<std::size_t>(output.size(), 6000));
        EXPECT_TRUE(running) << tail;
        EXPECT_EQ(status, 0) << tail;
        compositor_.reset();
        panel_.reset();
    }

    std::unique_ptr<WindowTwin> twin(std::unique_ptr<QWidget> content, const ProgramWindow& window) {
        return twins_->twin(std::move(content), window);
    }

    std::optional<ProgramWindow> awaitWindow(const std::string& title) {
        std::optional<ProgramWindow> found;
        eventually([&] { return (found = ProgramWindow::titled(program_->processID(), title)).has_value(); }, ProgramWindow::hangGuard);
        return found;
    }

    // The window with that title, once it shows a settled picture.
    std::optional<ProgramWindow> awaitSettledWindow(const std::string& title) {
        const auto window = awaitWindow(title);
        return window && window->settles() ? window : std::nullopt;
    }

    // The program's first menu or popover to open.
    std::optional<ProgramWindow> awaitPopup() {
        std::vector<ProgramWindow> popups;
        eventually([&] { return !(popups = ProgramWindow::popups(program_->processID())).empty(); }, ProgramWindow::hangGuard);
        return popups.empty() ? std::nullopt : std::optional(popups.front());
    }

    bool popupsClose() {
        const bool closed = eventually([&] { return ProgramWindow::popups(program_->processID()).empty(); }, ProgramWindow::hangGuard);
        return closed;
    }

    bool closes(const std::string& title) {
        return eventually([&] { return !ProgramWindow::titled(program_->processID(), title); }, ProgramWindow::hangGuard);
    }

    // What the desktop's panel leaves free of the screen.
    QRect available() const {
        const QRect area = ui::workArea();
        return area.isEmpty() ? QRect(0, 0, 1366, 768) : area;
    }

    // One step of the road: the program runs, the window lies on the screen and inside what the
    // panel leaves free, and the screen is saved.
    void step(const std::string& name, const ProgramWindow& window) {
        ASSERT_TRUE(program_->isRunning()) << name << ": the program ended:\n" << program_->output();
        const QRect frame = window.frame();
        EXPECT_FALSE(frame.isEmpty()) << name;
        EXPECT_TRUE(available().contains(frame)) << name << ": the window's frame " << describe(frame) << " is not inside "
                                                 << describe(available());
        shot(name);
    }

    // The screen, saved as the road's next step.
    void shot(const std::string& name) {
        std::ostringstream numbered;
        numbered << GetParam().name << "-" << std::setw(2) << std::setfill('0') << ++steps_ << "-" << name;
        program_->screenshot(numbered.str());
    }

    static std::string describe(QRect rect) {
        return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "+" + std::to_string(rect.x()) + "+" +
               std::to_string(rect.y());
    }

    void walkTheSetupAssistant();
    void answerTheConsentQuestion();
    void openTheTrayMenuAndThePopover();
    std::optional<ProgramWindow> openTheSettingsWindow();
    void openTheStatusMenuInTheToolbar(WindowTwin& settings);
    void seeTheItemComeWithALaterTray();
    void visitEverySection(WindowTwin& settings);
    void typeCloudServiceKeys(WindowTwin& settings);
    void typeAIProviderKeys(WindowTwin& settings);
    void bindTheMicrophoneButton(WindowTwin& settings);
    void armAndCancelTheSpeechDebugger(WindowTwin& settings);
    void openTheModelDebugger(WindowTwin& settings);
    void openTheAcknowledgements(WindowTwin& settings);

    void close(const ProgramWindow& window, const std::string& title);
    mirelunesettings::SettingsView& settingsView(WindowTwin& settings) {
        return static_cast<mirelunesettings::SettingsView&>(settings.content());
    }
    void select(WindowTwin& settings, mirelunesettings::SettingsSection section) { testing::selectSection(settings, section); }
    // Types `key` into the entry of both windows and ends the editing with Return; whether the
    // keychain comes to hold the whole key.
    bool typesKey(WindowTwin& settings, QLineEdit& entry, const std::string& key);
    std::string nextKey() { return "sk-test-123456-" + std::to_string(++keys_); }

    std::unique_ptr<testing::StartedMirelune> program_;
    std::unique_ptr<ui::DesktopPeer> panel_;
    std::unique_ptr<ui::DesktopPeer> compositor_;
    std::unique_ptr<testing::ProgramTwins> twins_;
    int steps_ = 0;
    int keys_ = 0;
};

// Return goes on from the welcome step; the pairing step says why no remote can be found while
// the system has no Bluetooth service, and looks again once the service comes; Continue and
// Finish are clicked.
void FirstHourWalk::walkTheSetupAssistant() {
    const auto shown = awaitSettledWindow("Mirelune Setup Assistant");
    ASSERT_TRUE(shown) << program_->output();
    const ProgramWindow window = *shown;
    step("assistant-welcome", window);
    const auto assistant = twin(twins_->views().makeOnboardingView([](bool) {}, {}), window);
    auto& widget = assistant->find<prefalda::OnboardingWidget>();

    const auto welcome = window.picture();
    assistant->key("Return", Qt::Key_Return);
    EXPECT_TRUE(window.changesFrom(welcome)) << "Return does not press Continue";
    step("assistant-pairing-without-bluetooth", window);

    program_->startBluetoothService();
    const QString adapter = program_->remote().devicePath().section('/', 0, -2);
    const auto withoutBluetooth = window.picture();
    EXPECT_TRUE(eventually(
        [&] {
            const auto calls = program_->bluez().calls(adapter);
            return std::any_of(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("StartDiscovery"); });
        },
        ProgramWindow::hangGuard))
        << "the pairing step does not look for remotes once Bluetooth comes";
    EXPECT_TRUE(window.changesFrom(withoutBluetooth));
    step("assistant-pairing-with-bluetooth", window);

    assistant->click(*widget.continueButton());
    step("assistant-finished", window);
    assistant->click(*widget.finishButton());
    EXPECT_TRUE(closes("Mirelune Setup Assistant"));
}

void FirstHourWalk::answerTheConsentQuestion() {
    const auto shown = awaitSettledWindow("Help improve Mirelune");
    ASSERT_TRUE(shown) << program_->output();
    const ProgramWindow window = *shown;
    step("consent-question", window);
    const auto consent = twin(twins_->views().makeAnalyticsConsentView({}), window);
    consent->click(*consent->find<prefalda::AnalyticsConsentView>().allowButton());
    EXPECT_TRUE(closes("Help improve Mirelune"));
    // Past the consent question the runtime starts, and with it the remote's connection.
    EXPECT_TRUE(program_->remote().waitUntilSubscribed(ProgramWindow::hangGuard)) << program_->output();
}

// A left click on the tray item opens the status menu, a right click the popover; Escape closes
// each. Settings is the menu's first entry.
void FirstHourWalk::openTheTrayMenuAndThePopover() {
    std::optional<std::uint32_t> icon;
    ASSERT_TRUE(eventually([&] { return (icon = ui::trayIcon("Mirelune")).has_value(); }, ProgramWindow::hangGuard));
    const ProgramWindow item(*icon);
    const QPoint centre = QRect(QPoint(), item.client().size()).center();
    for (const bool menu : {true, false}) {
        menu ? item.click(centre) : item.rightClick(centre);
        const auto popup = awaitPopup();
        ASSERT_TRUE(popup);
        EXPECT_TRUE(popup->settles());
        step(menu ? "status-menu" : "status-popover", *popup);
        ProgramWindow::keys("Escape");
        EXPECT_TRUE(popupsClose());
    }
    item.click(centre);
    ASSERT_TRUE(awaitPopup());
    ProgramWindow::keys("Down Return");
}

// From the status menu with a tray; without one the settings window opens by itself, and the
// program has said once how to get the tray item.
std::optional<ProgramWindow> FirstHourWalk::openTheSettingsWindow() {
    if (GetParam().tray) openTheTrayMenuAndThePopover();
    const auto window = awaitWindow("Mirelune");
    EXPECT_TRUE(window) << "no settings window opened";
    if (!window) return std::nullopt;
    EXPECT_TRUE(window->settles());
    step("settings-general", *window);
    const std::string output = program_->output();
    std::size_t told = 0;
    for (auto at = output.find(noTrayNotice); at != std::string::npos; at = output.find(noTrayNotice, at + 1)) ++told;
    EXPECT_EQ(told, GetParam().tray ? 0u : 1u) << output;
    return window;
}

// Without a tray the settings window's toolbar offers the status menu. Only the program's button
// is clicked: the twin's would open its menu in a loop of its own.
void FirstHourWalk::openTheStatusMenuInTheToolbar(WindowTwin& settings) {
    QToolButton& button = *settingsView(settings).statusMenuButton();
    ASSERT_TRUE(button.isVisibleTo(&settings.content()));
    settings.window().click(button.mapTo(&settings.content(), button.rect().center()));
    const auto popup = awaitPopup();
    ASSERT_TRUE(popup) << "the toolbar's status menu does not open";
    EXPECT_TRUE(popup->settles());
    step("toolbar-status-menu", *popup);
    ProgramWindow::keys("Escape");
    EXPECT_TRUE(popupsClose());
}

// A tray that comes while the program runs gets its item. (The panel takes its strip of the screen
// under the open window: the window manager leaves windows where they are.)
void FirstHourWalk::seeTheItemComeWithALaterTray() {
    panel_ = ui::DesktopPeer::trayPanel();
    EXPECT_TRUE(eventually([&] { return ui::trayIcon("Mirelune").has_value(); }, ProgramWindow::hangGuard))
        << "no item in the tray that came later";
    shot("later-tray");
}

void FirstHourWalk::visitEverySection(WindowTwin& settings) {
    QListWidget& sidebar = *settingsView(settings).sidebar();
    bool shown = true;  // the first section is the one the window opens on
    for (int row = 0; row < sidebar.count(); ++row) {
        QListWidgetItem& item = *sidebar.item(row);
        if (!(item.flags() & Qt::ItemIsSelectable) || std::exchange(shown, false)) continue;
        const auto before = settings.window().picture();
        settings.click(*sidebar.viewport(), sidebar.visualItemRect(&item).center());
        EXPECT_TRUE(settings.window().changesFrom(before)) << item.text().toStdString();
        step("settings-" + item.text().toLower().replace(' ', '-').toStdString(), settings.window());
    }
}

bool FirstHourWalk::typesKey(WindowTwin& settings, QLineEdit& entry, const std::string& key) {
    settings.click(entry);
    settings.type(key);
    settings.key("Return", Qt::Key_Return);
    return eventually([&] { return holdsSecret(key); }, ProgramWindow::hangGuard);
}

// Each cloud service's row opens, takes a key in every secret field, and closes again.
void FirstHourWalk::typeCloudServiceKeys(WindowTwin& settings) {
    using namespace sonatrasettings;
    select(settings, mirelunesettings::SettingsSection::recognitionModels);
    settings.click(settings.find<RecognitionModelsSettingsPage>().installedModelsCard());
    auto& page = settings.find<TranscriptionModelsSettingsPage>();
    settings.click(*page.tabSwitcher()->segmentButton(TranscriptionModelsTab::cloud));
    step("cloud-services", settings.window());
    std::vector<std::string> providers;
    for (CloudModelRow* row : page.findChildren<CloudModelRow*>()) {
        if (row->isVisibleTo(&settings.content())) providers.push_back(row->rowSpec().identity);
    }
    ASSERT_FALSE(providers.empty());
    for (const std::string& provider : providers) {
        SCOPED_TRACE(provider);
        const auto rowOf = [&]() -> CloudModelRow& {
            for (CloudModelRow* row : page.findChildren<CloudModelRow*>()) {
                if (row->rowSpec().identity == provider) return *row;
            }
            throw std::runtime_error("no row for " + provider);
        };
        // The row's editor may be built again by what is typed, so its fields are looked up anew.
        const auto secretFields = [&] {
            std::vector<CredentialInputField*> fields;
            if (QWidget* editor = rowOf().editor()) {
                for (CredentialInputField* field : editor->findChildren<CredentialInputField*>()) {
                    if (field->model().isSecure && field->isVisibleTo(&settings.content())) fields.push_back(field);
                }
            }
            return fields;
        };
        settings.click(rowOf().chevron());
        ASSERT_FALSE(secretFields().empty());
        for (std::size_t index = 0; index < secretFields().size(); ++index) {
            CredentialInputField& field = *secretFields()[index];
            const std::string title = field.model().title;
            const std::string key = nextKey();
            EXPECT_TRUE(typesKey(settings, field.entry(), key)) << title << ": the keychain holds\n" << storedSecrets();
            if (index == 0) step("cloud-key-" + provider, settings.window());
        }
        settings.click(rowOf().chevron());
    }
}

// Each provider of the AI providers page takes a key where it asks for one.
void FirstHourWalk::typeAIProviderKeys(WindowTwin& settings) {
    using namespace sonatrasettings;
    select(settings, mirelunesettings::SettingsSection::aiProviders);
    auto& page = settings.find<AIProvidersSettingsPage>();
    step("ai-providers", settings.window());
    const int idRole = Qt::UserRole + 1;
    for (const std::string& id : page.sidebar()->rowIDs()) {
        SCOPED_TRACE(id);
        QListWidget& list = *page.sidebar()->list();
        QListWidgetItem* item = nullptr;
        for (int index = 0; index < list.count(); ++index) {
            if (list.item(index)->data(idRole).toString().toStdString() == id) item = list.item(index);
        }
        ASSERT_NE(item, nullptr);
        settings.click(*list.viewport(), list.visualItemRect(item).center());
        QLineEdit* entry = page.keysSection()->apiKeyField();
        if (!entry || !entry->isVisibleTo(&settings.content())) continue;
        const std::string key = nextKey();
        EXPECT_TRUE(typesKey(settings, *entry, key)) << "the keychain holds\n" << storedSecrets();
        step("ai-provider-key-" + id, settings.window());
    }
}

// The Remote page's microphone button row takes Transcription from its action menu, chosen with
// the keys; the defaults file comes to hold the binding.
void FirstHourWalk::bindTheMicrophoneButton(WindowTwin& settings) {
    using namespace padquillsettings;
    select(settings, mirelunesettings::SettingsSection::siriRemote);
    auto& page = settings.find<PadquillSettingsPageWidget>();
    ActionDropdownFieldWidget& field = *page.row(keelbase::RemoteCommand::microphoneHold)->field();
    settings.click(*field.menuButton());
    QMenu* menu = field.menu();
    ASSERT_NE(menu, nullptr);
    const auto popup = awaitPopup();
    ASSERT_TRUE(popup);
    popup->settles();
    step("remote-action-menu", *popup);
    // Down walks the menu's entries from the top; Right opens the Transcription submenu on its
    // first entry, transcription without a prompt.
    const QString transcription = QString::fromStdString(base::Localizer::string("PadquillSettings", "SiriRemote.TranscriptionTitle"));
    std::string sequence;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled()) continue;
        sequence += "Down ";
        if (action->text() == transcription) break;
    }
    menu->close();
    ProgramWindow::keys(sequence + "Right Return");
    EXPECT_TRUE(eventually(
        [&] {
            const auto defaults = programDefaults();
            platform::testing::ScriptedWorkspace workspace;
            const SiriRemoteKeyBindingManager bindings(*defaults, workspace);
            return bindings.storedAction(keelbase::RemoteCommand::microphoneHold, SiriRemoteKeyBindingManager::globalProfileID) ==
                   RemoteAction::transcription();
        },
        ProgramWindow::hangGuard));
    settings.window().settles();
    step("remote-microphone-bound", settings.window());
}

void FirstHourWalk::close(const ProgramWindow& window, const std::string& title) {
    platform::testing::runCommand("wmctrl -i -c " + std::to_string(window.id()));
    EXPECT_TRUE(closes(title));
}

// The speech debugger from the dictation page's toolbar button: a test armed and cancelled.
void FirstHourWalk::armAndCancelTheSpeechDebugger(WindowTwin& settings) {
    select(settings, mirelunesettings::SettingsSection::dictation);
    settings.click(*settingsView(settings).debuggerButton());
    const auto shown = awaitSettledWindow("Speech Recognition Debugger");
    ASSERT_TRUE(shown) << program_->output();
    const ProgramWindow window = *shown;
    step("speech-debugger", window);
    const auto debugger = twin(twins_->views().makeSonatraDebuggerView(), window);
    QPushButton& primary = *debugger->find<sonatrasettings::SonatraDebuggerView>().toolbar()->primaryButton();
    debugger->click(primary);
    step("speech-debugger-armed", window);
    debugger->click(primary);
    step("speech-debugger-cancelled", window);
    close(window, "Speech Recognition Debugger");
}

// The model debugger from a Shift-click of the AI providers page's refresh button, which window
// managers leave alone (they take Alt-clicks to move windows).
void FirstHourWalk::openTheModelDebugger(WindowTwin& settings) {
    select(settings, mirelunesettings::SettingsSection::aiProviders);
    auto& page = settings.find<sonatrasettings::AIProvidersSettingsPage>();
    settings.click(*page.detailHeader()->refreshButton(), std::nullopt, "shift");
    const auto window = awaitWindow("AI Provider Model Debugger");
    if (!window) step("model-debugger-not-opened", settings.window());
    ASSERT_TRUE(window) << "a Shift-click of the refresh button does not open the model debugger\n" << program_->output();
    EXPECT_TRUE(window->settles());
    step("model-debugger", *window);
    close(*window, "AI Provider Model Debugger");
}

// About's Acknowledgements button opens its window in front, with the focus.
void FirstHourWalk::openTheAcknowledgements(WindowTwin& settings) {
    select(settings, mirelunesettings::SettingsSection::about);
    step("about", settings.window());
    settings.click(settings.withText(QString::fromStdString(platform::ui::localized("Acknowledgments"))));
    const auto window = awaitWindow("Acknowledgments");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->settles());
    EXPECT_TRUE(eventually([&] { return ui::X11TestDisplay::activeWindow() == std::to_string(window->id()); }, ProgramWindow::hangGuard))
        << "the acknowledgements do not take the focus";
    step("acknowledgements", *window);
    close(*window, "Acknowledgments");
}

// The assistant and the consent question lead into the settings window; past it, each walk starts
// from the settings window, so one that fails leaves the others to run while the program does.
TEST_P(FirstHourWalk, DISABLED_ANewUserWalksFromTheSetupAssistantToTheAcknowledgements) {
    walkTheSetupAssistant();
    ASSERT_FALSE(HasFatalFailure());
    answerTheConsentQuestion();
    ASSERT_FALSE(HasFatalFailure());
    const auto window = openTheSettingsWindow();
    ASSERT_TRUE(window);
    twins_->standOnTheProgramsDefaults();
    auto content = twins_->views().makeSettingsView(keelbase::SettingsDeepLink::general, {});
    // Without a tray the program's window offers the status menu beside the product name.
    if (!GetParam().tray) static_cast<mirelunesettings::SettingsView&>(*content).setStatusMenu(new QMenu);
    const auto settings = twin(std::move(content), *window);
    std::vector<std::function<void()>> walks{
        [&] { visitEverySection(*settings); },          [&] { typeCloudServiceKeys(*settings); },
        [&] { typeAIProviderKeys(*settings); },         [&] { bindTheMicrophoneButton(*settings); },
        [&] { armAndCancelTheSpeechDebugger(*settings); }, [&] { openTheModelDebugger(*settings); },
        [&] { openTheAcknowledgements(*settings); }};
    if (!GetParam().tray) {
        walks.insert(walks.begin(), [&] { openTheStatusMenuInTheToolbar(*settings); });
        walks.push_back([&] { seeTheItemComeWithALaterTray(); });
    }
    for (const auto& walk : walks) {
        walk();
        ASSERT_TRUE(program_->isRunning()) << program_->output();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstHourWalk,
                         ::testing::Values(Desktop{"tray-compositor", true, true}, Desktop{"tray", true, false},
                                           Desktop{"no-tray", false, false}),
                         [](const auto& info) { return std::string(info.param.name) == "no-tray" ? "WithoutATray"
                                                       : info.param.compositor ? "WithATrayAndACompositor" : "WithATray"; });

// Each desktop's walk runs in a process of its own: the started program's buses must be the first
// this process reaches, and Qt keeps the first it reaches.
TEST(FirstHourIntegrationTest, ANewUserWalksFromTheSetupAssistantToTheAcknowledgementsWithATrayAndACompositor) {
    platform::testing::runTestInOwnProcess(
        "Desktops/FirstHourWalk.DISABLED_ANewUserWalksFromTheSetupAssistantToTheAcknowledgements/WithATrayAndACompositor");
}
TEST(FirstHourIntegrationTest, ANewUserWalksFromTheSetupAssistantToTheAcknowledgementsWithATray) {
    platform::testing::runTestInOwnProcess("Desktops/FirstHourWalk.DISABLED_ANewUserWalksFromTheSetupAssistantToTheAcknowledgements/WithATray");
}
TEST(FirstHourIntegrationTest, ANewUserWalksFromTheSetupAssistantToTheAcknowledgementsWithoutATray) {
    platform::testing::runTestInOwnProcess("Desktops/FirstHourWalk.DISABLED_ANewUserWalksFromTheSetupAssistantToTheAcknowledgements/WithoutATray");
}

}  // namespace
}  // namespace mirelune
