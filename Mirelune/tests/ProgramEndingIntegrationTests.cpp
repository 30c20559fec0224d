// How the started program ends: by a logout's SIGTERM or the menu's Quit, in each state a person
// leaves it in, with its exit status 0 and nothing from the sanitizers, with the clipboard it
// holds handed to the desktop's clipboard manager, so that what the user copied outlives it, and
// with nothing it started for an automation left running.
#include "ProgramTwins.h"

#include <mirelune/testing/ProgramWindow.h>
#include <mirelune/testing/StartedMirelune.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunesettings/SettingsView.h>
#include <mirelunestorage/StorageKeys.h>
#include <sonatrasettings/providers/CredentialInputField.h>
#include <sonatrasettings/providers/TranscriptionProviderRow.h>
#include <sonatrasettings/speechmodels/RecognitionModelsSettingsPage.h>

#include <sondrift/testing/RemoteReportStream.h>

#include <platform/testing/EscapingProcesses.h>
#include <platform/testing/PeerLog.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/DesktopPeer.h>
#include <platform/ui/testing/WidgetApplication.h>
#include <platform/Keychain.h>

#include <QLineEdit>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include <csignal>

namespace mirelune {
namespace {

namespace fs = std::filesystem;
namespace Stream = sondrift::testing::RemoteReportStream;
namespace ui = platform::ui::testing;
using platform::testing::eventually;
using testing::ProgramWindow;

// "go forward ten meters", from the recogniser's test data.
const fs::path spokenCommand = "/usr/share/pocketsphinx/test/data/goforward.raw";
const std::string copiedByTheUser = "copied by the user before the dictation";

void firstStart(platform::UserDefaults&) {}

// The first cloud speech service of the catalogue that takes only an API key.
std::string firstKeyedCloudService() {
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders())
        if (const auto* cloud = row.backend.cloudProvider(); cloud && cloud->credentialFields.empty()) return row.id;
    throw std::logic_error("no cloud service takes only an API key");
}

// A returning user who dictates through that service, so the recognition page shows its key field.
void userOfACloudService(platform::UserDefaults& defaults) {
    testing::StartedMirelune::returningUser(defaults);
    mirelunestorage::StorageKeys.transcriptionSelectedModel.write(firstKeyedCloudService(), defaults);
}


std::string endingFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What another program pastes from the clipboard now; empty when nobody holds it.
std::string clipboardText() { return platform::testing::runCommand("(timeout 10 xclip -o -selection clipboard 2>/dev/null)").output; }

// Where the first report of AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer begins
// in `output`; npos when there is none.
std::size_t sanitizerReport(const std::string& output) {
    std::size_t first = std::string::npos;
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        first = std::min(first, output.find(mark));
    return first;
}

std::string tail(const std::string& output) { return output.substr(output.size() - std::min<std::size_t>(output.size(), 6000)); }

enum class Ending { sigterm, menuQuit };

const char* endingName(Ending ending) { return ending == Ending::sigterm ? "SIGTERM" : "the menu's Quit"; }

// Each test runs in a process of its own: the program's machine brings a system bus with BlueZ,
// which must be the first this process reaches. The cases' steps reach the fixture from outside
// it, so it is open.
class ProgramEnding : public ::testing::Test {
public:
    void TearDown() override { finish(); }

    // The program for `user` on a desktop with a tray, and with a clipboard manager where asked.
    void start(const std::function<void(platform::UserDefaults&)>& user, bool withRemote, bool withClipboardManager = false) {
        program_ = std::make_unique<testing::StartedMirelune>(user, testing::Machine{"1280x800x24", withRemote});
        panel_ = ui::DesktopPeer::trayPanel();
        if (withClipboardManager) manager_ = ui::DesktopPeer::clipboardManager();
        program_->start();
    }

    // Everything of one start goes, the X server last.
    void finish() {
        for (auto* process : {field_.get(), second_.get()})
            if (process) platform::testing::stopProcess(*process);
        field_.reset();
        second_.reset();
        manager_.reset();
        panel_.reset();
        program_.reset();
    }

    // The tray item's menu, open; false when it did not open.
    bool openTrayMenu() {
        std::optional<std::uint32_t> icon;
        EXPECT_TRUE(eventually([&] { return (icon = ui::trayIcon("Mirelune")).has_value(); }, ProgramWindow::hangGuard));
        if (!icon) return false;
        const ProgramWindow item(*icon);
        item.click(QPoint(item.client().width() / 2, item.client().height() / 2));
        const bool opened = eventually([&] { return !ProgramWindow::popups(program_->processID()).empty(); }, ProgramWindow::hangGuard);
        EXPECT_TRUE(opened);
        return opened;
    }

    // Ends the program as `ending` says and waits for it: its exit status, -1 when it did not exit.
    // With `menuOpen`, the tray's menu is open already.
    int end(Ending ending, bool menuOpen = false) {
        if (ending == Ending::menuQuit) {
            if (!menuOpen && !openTrayMenu()) return -1;
            ProgramWindow::keys("Up Return");  // Quit is the menu's last entry
            EXPECT_TRUE(eventually([&] { return !program_->isRunning(); }, ProgramWindow::hangGuard)) << "Quit did not end the program";
        } else if (menuOpen) {
            ProgramWindow::keys("Escape");
        }
        return program_->stop();
    }

    // The program ended cleanly: status 0, and the sanitizers, which print at the end, said nothing.
    void expectCleanEnd(int status) {
        const std::string output = program_->output();
        const std::size_t report = sanitizerReport(output);
        EXPECT_EQ(report, std::string::npos) << output.substr(std::min(report, output.size()));
        EXPECT_EQ(status, 0) << tail(output);
    }

    // A text field of another program in front, which writes what it receives to a file.
    void openField() { field_ = testing::openReceivingField(fieldFile()); }

    fs::path fieldFile() const { return program_->home.path() / "field.txt"; }

    // The user's text on the clipboard, held by xclip until another program takes the clipboard.
    void copyAsTheUser(const std::string& text) {
        const auto copied = platform::testing::runCommand("printf %s '" + text + "' | xclip -selection clipboard -i >/dev/null 2>&1");
        ASSERT_EQ(copied.exitStatus, 0) << copied.output;
        ASSERT_TRUE(eventually([&] { return clipboardText() == text; }));
    }

    // A held microphone button over the spoken command: the dictation pastes it into the field,
    // then puts the user's clipboard back, which leaves this program holding it.
    void dictateIntoTheField() {
        program_->remote().play(Stream::fromFile(spokenCommand));
        ASSERT_TRUE(eventually([&] { return !endingFileText(fieldFile()).empty(); }))
            << "nothing was pasted:\n" << program_->overlayTrace() << program_->output();
        ASSERT_TRUE(eventually([&] { return clipboardText() == copiedByTheUser; })) << "the clipboard was not put back";
    }

    // A second start of the program, which brings the settings window forward in the first.
    void openSettingsBySecondStart() {
        ASSERT_TRUE(eventually([&] { return program_->takesOtherStarts(); })) << "the program takes no other starts:\n" << program_->output();
        second_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "xcb");
        second_->setProcessEnvironment(environment);
        platform::testing::logPeerOutput(*second_, "second-mirelune");
        second_->start(QString::fromStdString((platform::testing::executableDirectory() / "mirelune").string()), {});
        ASSERT_TRUE(second_->waitForFinished(platform::testing::hangGuardMilliseconds));
        ASSERT_TRUE(eventually([&] { return ProgramWindow::titled(program_->processID(), "Mirelune").has_value(); }, ProgramWindow::hangGuard));
    }

    std::unique_ptr<testing::StartedMirelune> program_;
    std::unique_ptr<ui::DesktopPeer> panel_;
    std::unique_ptr<ui::DesktopPeer> manager_;
    std::unique_ptr<QProcess> field_;
    std::unique_ptr<QProcess> second_;
};

// After a dictation's paste, the program holds the user's clipboard. As it ends, it hands the
// clipboard to the clipboard manager where one runs, which then serves it; without a manager the
// text goes with the program, as with every X program.
MIRELUNE_OWN_PROCESS_TEST_F(ProgramEndingIntegrationTest, ProgramEnding, TheUsersClipboardOutlivesTheProgramWhereAClipboardManagerRuns) {
    struct Case {
        Ending ending;
        bool manager;
    };
    for (const Case c : {Case{Ending::sigterm, true}, Case{Ending::menuQuit, true}, Case{Ending::sigterm, false}}) {
        SCOPED_TRACE(std::string(endingName(c.ending)) + (c.manager ? ", with a clipboard manager" : ", without a clipboard manager"));
        start(testing::StartedMirelune::returningUser, true, c.manager);
        copyAsTheUser(copiedByTheUser);
        openField();
        dictateIntoTheField();
        expectCleanEnd(end(c.ending));
        EXPECT_EQ(clipboardText(), c.manager ? copiedByTheUser : "");
        finish();
    }
}

// Each state the program can be left in ends cleanly by SIGTERM.
MIRELUNE_OWN_PROCESS_TEST_F(ProgramEndingIntegrationTest, ProgramEnding, EachStateEndsWithStatusZeroAndNoSanitizerReport) {
    struct Case {
        const char* state;
        const char* screenshot;
        std::function<void(platform::UserDefaults&)> user;
        bool remote;
        std::function<void(ProgramEnding&)> reach;
    };
    const Case cases[] = {
        {"the setup assistant of a first start", "setup-assistant", firstStart, false,
         [](ProgramEnding& t) {
             ASSERT_TRUE(eventually([&] { return ProgramWindow::titled(t.program_->processID(), "Mirelune Setup Assistant").has_value(); },
                                    ProgramWindow::hangGuard));
         }},
        {"the settings window", "settings-window", testing::StartedMirelune::returningUser, true, [](ProgramEnding& t) { t.openSettingsBySecondStart(); }},
        {"the capture overlay while the button is held", "capture-overlay", testing::StartedMirelune::returningUser, true,
         [](ProgramEnding& t) {
             const auto reports = Stream::fromFile(spokenCommand);
             t.program_->remote().play(reports, reports.size() / 2);
             ASSERT_TRUE(eventually([&] { return t.program_->visibleWindowCount() >= 1; })) << "no overlay while capturing";
         }},
        {"while the dictation is transcribed", "transcribing", testing::StartedMirelune::returningUser, true,
         [](ProgramEnding& t) {
             t.program_->remote().play(Stream::fromFile(spokenCommand));
             ASSERT_TRUE(eventually([&] { return t.program_->visibleWindowCount() >= 1; })) << "no overlay after the release";
         }},
        {"after a dictation's paste", "after-paste", testing::StartedMirelune::returningUser, true,
         [](ProgramEnding& t) {
             t.copyAsTheUser(copiedByTheUser);
             t.openField();
             t.dictateIntoTheField();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        start(c.user, c.remote);
        c.reach(*this);
        program_->screenshot(std::string("before-ending-") + c.screenshot);
        expectCleanEnd(end(Ending::sigterm));
        finish();
    }
}

// A new user types a cloud service's key into the recognition page's field and, the entry still
// holding the focus, logs out (SIGTERM): the editing ends before the program waits for the
// keychain's work, so the key's save, which asks for the new keyring's password, is waited for and
// the key is stored.
MIRELUNE_OWN_PROCESS_TEST_F(ProgramEndingIntegrationTest, ProgramEnding, AKeyStillBeingTypedWhenTheProgramEndsIsStored) {
    ui::ensureWidgetApplication();
    const std::string key = "sk-typed-at-the-end";
    program_ = std::make_unique<testing::StartedMirelune>(userOfACloudService, testing::Machine{.bluetoothService = false, .newKeyring = true});
    panel_ = ui::DesktopPeer::trayPanel();
    program_->start();
    openSettingsBySecondStart();
    const auto window = ProgramWindow::titled(program_->processID(), "Mirelune");
    ASSERT_TRUE(window);
    {
        testing::ProgramTwins twins(*program_);
        twins.standOnTheProgramsDefaults();
        const auto settings = twins.twin(twins.views().makeSettingsView(keelbase::SettingsDeepLink::general, {}), *window);
        testing::selectSection(*settings, mirelunesettings::SettingsSection::recognitionModels);
        ASSERT_FALSE(HasFatalFailure());
        auto& page = settings->find<sonatrasettings::RecognitionModelsSettingsPage>();
        ASSERT_NE(page.asrRow(), nullptr);
        auto* field = page.asrRow()->findChild<sonatrasettings::CredentialInputField*>("credential:api-key");
        ASSERT_NE(field, nullptr);
        settings->click(field->entry());
        settings->type(key);
        settings->window().settles();
    }
    program_->screenshot("before-ending-key-typed");
    const auto& keyring = *program_->newKeyring();
    EXPECT_EQ(keyring.pendingPrompts(), 0u) << "saved before its editing ended";

    ::kill(static_cast<pid_t>(program_->processID()), SIGTERM);
    EXPECT_TRUE(eventually([&] { return keyring.pendingPrompts() == 1 || !program_->isRunning(); }, ProgramWindow::hangGuard));
    EXPECT_TRUE(program_->isRunning()) << "the program did not wait for the key's save";
    keyring.answerPrompts(false);
    EXPECT_TRUE(eventually([&] { return !program_->isRunning(); }, ProgramWindow::hangGuard));
    expectCleanEnd(program_->stop());
    const std::string account = "provider." + firstKeyedCloudService() + ".api-key";
    EXPECT_EQ(platform::Keychain::current().read("com.mirelune.sonatra", account), base::Bytes(key.begin(), key.end()));
}

// The tray's menu asks the computer-use tool whether it is ready, through the process runner. A
// tool that does not answer, with what it started outside its process group and session (one of
// them ignoring SIGTERM), ends with the program however the program ends.
MIRELUNE_OWN_PROCESS_TEST_F(ProgramEndingIntegrationTest, ProgramEnding, WhatAnAutomationToolStartedEndsWithTheProgram) {
    for (const Ending ending : {Ending::menuQuit, Ending::sigterm}) {
        SCOPED_TRACE(endingName(ending));
        start(testing::StartedMirelune::returningUser, false);
        const platform::testing::EscapingProcesses escaping(program_->home.path());
        // Its help answers; its health check, the second question, hangs.
        platform::testing::writeFile(program_->home.path() / ".local/bin/open-computer-use",
                                     "#!/bin/sh\nif [ \"$1\" = doctor ]; then " + escaping.command() + "; fi\n");
        fs::permissions(program_->home.path() / ".local/bin/open-computer-use", fs::perms::owner_all);
        ASSERT_TRUE(openTrayMenu());
        ASSERT_TRUE(eventually([&] { return !escaping.pids().empty(); })) << tail(program_->output());
        const std::vector<int> pids = escaping.pids();
        expectCleanEnd(end(ending, true));
        EXPECT_EQ(escaping.survivors(pids), std::vector<int>{}) << "ran on after the program's end";
        EXPECT_FALSE(escaping.acted());
        finish();
    }
}

}  // namespace
}  // namespace mirelune
