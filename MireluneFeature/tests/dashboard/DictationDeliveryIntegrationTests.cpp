// The whole delivery road on a real desktop: a replayed dictation from the remote (espeak-ng
// speech over the paced packet-logger tool, the speech fake answering) is delivered by the
// dashboard's own delivery through the desktop's system-input port into the receiving field and
// into a focused xterm, and the picture on the clipboard comes back afterwards; a translation
// prompt over one selected word of the field replaces only that word.
#include "DeliveryTestSupport.h"
#include "PeersInFront.h"
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>
#include "ReplayedVoiceCapture.h"
#include "VoiceRequestTestSupport.h"
#include "dashboard/DesktopSystemInput.h"

#include <pellucor/testing/ScriptedRemotePeripheral.h>

#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <sonatra/testing/BatchTranscriptionServiceFake.h>
#include <sonatra/testing/FakeHttpServer.h>

#include <base/JsonCoding.h>
#include <platform/Accessibility.h>
#include <platform/ModifierKeyState.h>
#include <platform/SyntheticInput.h>
#include <platform/testing/PrivateAccessibilityBus.h>
#include <platform/ui/QtWorkspace.h>
#include <platform/ui/testing/X11TestDisplay.h>

#include <QCoro/QCoroTask>
#include <QProcess>

#include <fstream>
#include <iostream>
#include <iterator>

namespace mirelunefeature {
namespace {

using keelbase::RemoteCommand;
using platform::ui::testing::X11TestDisplay;

// Used twice: it is the speech that is replayed and the answer that the speech fake gives, so the
// delivered text does not depend on real recognition.
constexpr const char* dictatedText = "hello from the remote";
const std::string dictationChatKey = "sk-fake-key-0123456789";
// The peripheral and its advertisement must carry the same id. The string is fixed and well
// formed, so the result of parsing can be dereferenced directly.
const base::UUID dictationRemoteID = *base::UUID::fromString("00000000-0000-0000-0000-AABBCCDDEE54");

// A file that does not exist yet reads as an empty string, so a wait can poll it before the peer
// has written anything.
std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs a command while serving the event loop, as the clipboard's owner must.
std::string outputServingClipboard(const std::string& command) {
    QProcess process;
    process.start("sh", {"-c", QString::fromStdString(command)});
    // The wait polls the process while events are handled. A blocking wait would hang if the
    // command asked this very process for the clipboard.
    X11TestDisplay::settles([&] { return process.state() == QProcess::NotRunning; }, platform::testing::hangGuard);
    // The conversion keeps zero bytes, which the comparison of PNG data needs.
    return process.readAllStandardOutput().toStdString();
}

// A private X server with openbox and the accessibility bus, a dashboard on the manual clock
// whose delivery is its own over the desktop's system-input port, the remote's microphone hold
// bound to dictation, and the small PNG on the clipboard.
class DictationDeliveryOnXServer : public ::testing::Test {
protected:
    // The body of the destructor runs before the members are destroyed, so the peers are stopped
    // while the display they draw on still exists.
    ~DictationDeliveryOnXServer() override {
        for (auto& peer : peers) platform::testing::stopProcess(*peer);
    }

    void SetUp() override {
        platform::ModifierKeyState::setCurrent(nullptr);
        // xclip stays in the background to serve the picture. Its output is sent to /dev/null so
        // that it does not hold the command's output open and keep the call from returning.
        platform::testing::runCommand("xclip -selection clipboard -t image/png -i " + platform::testing::fixturePath("orange-2x2.png").string() +
                                      " >/dev/null");
        testing::prepareReplayedCapture(harness, dictatedText, true);
        // The ports are put into the environment before dashboard() is called below, so that the
        // dashboard works with the desktop's real accessibility and input.
        DashboardEnvironment& environment = harness.environment();
        environment.accessibility = accessibility;
        environment.syntheticInput = input;
        useDashboardDelivery(environment);
        environment.makeSystemInput = [this](MireluneDashboardModel&) {
            return makeDesktopSystemInput(accessibility, workspace, input, harness.scheduler, platform::systemEventTapFactory());
        };
        harness.bindings->setAction(padquillsettings::RemoteAction::transcription(), RemoteCommand::microphoneHold, "global");
        harness.bluetooth.addPeripheral(pellucor_test::remotePeripheral(dictationRemoteID, "Siri Remote"));
        dashboard = &harness.dashboard();
        testing::selectFakeCloudProvider(*dashboard, speechServer);
        testing::useChatFake(*dashboard, chat, dictationChatKey);
        auto settings = dashboard->sonatraSettings();
        keelbase::TranscriptionPrompt translate;
        translate.id = "translate";
        translate.displayName = "Translate";
        translate.body = "Translate into German.";
        translate.mode = keelbase::TranscriptionPromptMode::translation;
        // The list is replaced, not extended, so "translate" is the only prompt there is.
        settings.prompts = {translate};
        dashboard->set_sonatraSettings(settings);
        harness.settle();
        harness.bluetooth.advertise(dictationRemoteID, {"Siri Remote", {"1812", "180F"}}, -61);
        harness.settle();
    }

    // Starts a peer in the test's folder and waits until its window is in front.
    void startInFront(const QString& program, const QStringList& arguments) {
        // The process is kept in `peers`, which owns it until the fixture ends.
        peers.push_back(testing::startInFront(workspace, folder.path(), program, arguments));
    }
    void startField(const std::string& text, int selectionStart, int selectionLength) {
        peers.push_back(testing::startReceivingFieldInFront(workspace, folder.path(), fieldFile(), text, selectionStart, selectionLength, true));
    }
    std::filesystem::path fieldFile() const { return folder / "field.txt"; }

    // Replays the remote's dictation and waits until the request it made has ended.
    void dictate() {
        dashboard->startPacketLoggerCapture();
        ASSERT_TRUE(X11TestDisplay::settles(
            [&] {
                harness.settle();
                // The harness's clock moves only when told to, so each poll pushes it on by 0.05
                // seconds. Without this, waits inside the dictation would not end.
                harness.scheduler.advance(platform::Duration{0.05});
                // All three conditions are needed. There is also no active request before the
                // dictation has made one, so the count must first rise above that of the last
                // dictation.
                return dashboard->packetLoggerStatus() == "PacketLogger capture ended" && speechServer.requests().size() > requestsBefore &&
                       !dashboard->activeSonatraRequestID();
            },
            std::chrono::seconds(30)))
            << dashboard->packetLoggerStatus();
        // The new count becomes the baseline for the next dictation, since the rows share one
        // speech server.
        requestsBefore = speechServer.requests().size();
    }
    // Waits until `path` holds `text`, moving the manual clock as the delivery's waits need.
    bool lands(const std::filesystem::path& path, const std::string& text) {
        // The whole content has to match, so text that is delivered twice or only in part does not
        // count as landed.
        return X11TestDisplay::settles(
            [&] {
                harness.settle();
                harness.scheduler.advance(platform::Duration{0.05});
                return contentsOf(path) == text;
            },
            platform::testing::hangGuard);
    }
    // Moves the clock past the latest restore of the clipboard.
    void letTheClipboardComeBack() {
        // Sixty steps of 0.1 move the manual clock by 6 seconds. The condition is never true, so
        // each step also spends 10 real milliseconds on events, which lets other processes react.
        for (int step = 0; step < 60; ++step) {
            harness.scheduler.advance(platform::Duration{0.1});
            X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(10));
        }
    }
    void expectThePictureBack() {
        // The first check asks which formats are offered, the second compares the picture byte for
        // byte. Both go through the helper because this process may be the clipboard's owner at
        // that point.
        EXPECT_NE(outputServingClipboard("xclip -selection clipboard -o -t TARGETS").find("image/png"), std::string::npos);
        EXPECT_EQ(outputServingClipboard("xclip -selection clipboard -o -t image/png"), platform::testing::fixture("orange-2x2.png"));
    }

    // The comma operator drops the call's result and stores true, which turns a plain call into a
    // member initialiser that runs ahead of the members below.
    bool accessibilityBus_ = (platform::testing::privateAccessibilityBus(), true);  // before any client of it
    // Members are built in the order they are declared, so the display is there before the
    // application, and both before the workspace, the accessibility and the input that use them.
    X11TestDisplay display;
    testing::WidgetApplicationFirst application;
    platform::testing::TemporaryDirectory folder;
    testing::DashboardHarness harness;
    platform::ui::QtWorkspace workspace;
    std::shared_ptr<platform::Accessibility> accessibility = platform::makeDesktopAccessibility();
    std::shared_ptr<platform::SyntheticInput> input = platform::makeX11SyntheticInput();
    sonatra::testing::FakeHttpServer speechServer;
    sonatra::testing::BatchTranscriptionServiceFake speech{speechServer, keelbase::CloudTranscriptionProviderAPI::openAICompatible, "sk-test",
                                                           dictatedText};
    sonatra::testing::FakeLanguageModelProvider chat{dictationChatKey};
    MireluneDashboardModel* dashboard = nullptr;
    std::size_t requestsBefore = 0;
    std::vector<std::unique_ptr<QProcess>> peers;
};

MIRELUNE_OWN_PROCESS_TEST_F(DictationDeliveryIntegrationTest, DictationDeliveryOnXServer, ADictationLandsInTheFieldInFrontAndThePictureComesBack) {
    struct Row {
        const char* name;
        std::function<void()> start;
        std::filesystem::path file;
        std::string expected;
        std::function<void()> afterPaste;
    };
    const Row rows[] = {
        {"the receiving field", [&] { startField("", 0, 0); }, fieldFile(), dictatedText, [] {}},
        {"an xterm running cat",
         [&] {
             // The override makes Ctrl+Shift+V insert the CLIPBOARD selection in xterm. Inside it,
             // cat writes what it is given to `out` in the test's folder.
             startInFront("xterm", {"-xrm", "XTerm*VT100.translations: #override Ctrl Shift <Key>V: insert-selection(CLIPBOARD)", "-e", "sh",
                                    "-c", "cat > out"});
         },
         folder / "out", std::string(dictatedText) + "\n",
         [] {
             // The pause gives the paste time to reach xterm. The terminal hands cat a line only
             // once Return is pressed, which is also why the expected text ends in a newline.
             X11TestDisplay::settles([] { return false; }, std::chrono::milliseconds(300));
             platform::testing::runCommand("xdotool key Return");
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The peer has to be in front before the dictation starts, because the text goes to
        // whatever window has the focus.
        row.start();
        dictate();
        row.afterPaste();
        EXPECT_TRUE(lands(row.file, row.expected)) << contentsOf(row.file);
        std::cout << "delivered into " << row.name << ": " << contentsOf(row.file) << std::endl;
        letTheClipboardComeBack();
        expectThePictureBack();
        // The peer is stopped before the next row starts its own, so the old window cannot take
        // the focus or the text.
        platform::testing::stopProcess(*peers.back());
    }
}

MIRELUNE_OWN_PROCESS_TEST_F(DictationDeliveryIntegrationTest, DictationDeliveryOnXServer, ATranslationPromptReplacesOnlyTheSelectedWord) {
    // Start 6 and length 5 select "world" in "hello world".
    startField("hello world", 6, 5);
    // The shortcut works on the selected text, so the test waits until the desktop reports the
    // focused field before it triggers the prompt.
    ASSERT_TRUE(X11TestDisplay::settles([&] { return dashboard->systemInput()->focusedTextTarget().has_value(); }, std::chrono::seconds(30)));
    chat.answer = "Welt";
    bool done = false;
    // The dashboard and the flag are passed as parameters instead of being captured. The lambda is
    // a temporary that is gone after this statement, while the coroutine may still be suspended;
    // captures would then dangle, but parameters refer to objects that outlive the wait below.
    [](MireluneDashboardModel& board, bool& done) -> QCoro::Task<void> {
        co_await board.handlePromptShortcut("translate");
        done = true;
    }(*dashboard, done);
    ASSERT_TRUE(X11TestDisplay::settles(
        [&] {
            harness.settle();
            return done && !dashboard->activeSelectedTextPromptRequestID();
        },
        platform::testing::hangGuard));
    // An ASSERT, because the next line reads the first request and there must be one.
    ASSERT_EQ(chat.requests().size(), 1u);
    const auto& request = chat.requests()[0];
    EXPECT_EQ(request.path(), "/v1/chat/completions");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + dictationChatKey);
    const auto body = base::Json::parse(request.bodyText());
    EXPECT_EQ(body["model"].get<std::string>(), "model-a");
    EXPECT_NE(body.dump().find("world"), std::string::npos) << "the selected word is what is translated";
    // The file must keep "hello " as it was. Had the whole field been replaced it would read
    // "Welt", and had the answer been inserted beside the selection, "world" would still be there.
    EXPECT_TRUE(lands(fieldFile(), "hello Welt")) << contentsOf(fieldFile());
    std::cout << "delivered by the translation prompt: " << contentsOf(fieldFile()) << std::endl;
}

}  // namespace
}  // namespace mirelunefeature
