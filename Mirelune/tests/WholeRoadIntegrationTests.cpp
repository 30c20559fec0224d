// The started program over the whole road: a held remote button over real human speech, on a
// machine of its own with no cloud key, and what comes out of it: the text in the field in front,
// the overlay's stages on screen, the history entry with its recording, and the virtual
// microphone's sound. The recogniser alone on the same recordings is the anchor for the word
// error rate; both rates are printed.
#include <mirelune/AppDelegate.h>
#include <mirelune/testing/StartedMirelune.h>

#include <sondrift/testing/RemoteReportStream.h>

#include <mirelunestorage/SonatraSettingsPersistence.h>
#include <mirelunestorage/StorageKeys.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>
#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/testing/FakeLanguageModelProvider.h>
#include <sonatra/testing/RandomWhisperModel.h>

#include <platform/Accessibility.h>
#include <platform/SystemSpeechRecognizer.h>
#include <platform/UserDefaults.h>
#include <platform/testing/PeerLog.h>
#include <platform/testing/NativeWaylandProgram.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/ScriptedWorkspace.h>
#include <platform/testing/Testing.h>
#include <platform/ui/testing/DesktopPeer.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <QCoreApplication>
#include <QProcess>

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <thread>

namespace mirelune {
namespace {

namespace fs = std::filesystem;
namespace Stream = sondrift::testing::RemoteReportStream;
using namespace std::chrono_literals;

const fs::path recogniserTestData = "/usr/share/pocketsphinx/test/data";

// A recording of the recogniser's test data and what is said in it.
struct Recording {
    std::string name;
    fs::path file;
    std::string transcription;
};

// "go forward ten meters", and the five read sentences with their transcription file's text.
std::vector<Recording> recordings() {
    std::vector<Recording> found{{"goforward", recogniserTestData / "goforward.raw", "go forward ten meters"}};
    std::ifstream lines(recogniserTestData / "librivox" / "transcription");
    const std::regex line(R"(<s>\s*(.*?)\s*</s>\s*\((\S+)\))");
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_search(text, match, line))
            found.push_back({match[2], recogniserTestData / "librivox" / (match[2].str() + ".wav"), match[1]});
    }
    return found;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::string word;
    for (const char c : base::lowercased(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            word += c;
        } else if (!word.empty()) {
            found.push_back(std::exchange(word, {}));
        }
    }
    return found;
}

// Substitutions, insertions and deletions against the reference, per reference word.
double wordErrorRate(const std::string& reference, const std::string& hypothesis) {
    const auto r = words(reference), h = words(hypothesis);
    std::vector<std::size_t> row(h.size() + 1);
    for (std::size_t j = 0; j <= h.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= r.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= h.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (r[i - 1] == h[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return r.empty() ? 0 : static_cast<double>(row[h.size()]) / static_cast<double>(r.size());
}

// The recogniser alone on the recording (as a WAV file, as the program hands it over).
std::string recognisedAlone(const Recording& recording, const fs::path& folder) {
    const fs::path wav = folder / (recording.name + "-alone.wav");
    const auto converted = platform::testing::runCommand("sox -t raw -r 16000 -c 1 -b 16 -e signed-integer '" + recording.file.string() +
                                                         "' '" + wav.string() + "'");
    if (recording.file.extension() == ".raw" && converted.exitStatus != 0) throw std::runtime_error(converted.output);
    const fs::path input = recording.file.extension() == ".raw" ? wav : recording.file;
    const auto recogniser = platform::SystemSpeechRecognizer::make("en_US");
    if (!recogniser) throw std::runtime_error("no recogniser for en_US");
    std::optional<std::string> text;
    recogniser->recognitionTask(input, [&](const platform::SystemSpeechRecognizer::Callback& callback) {
        if (const auto* result = std::get_if<platform::SystemSpeechRecognizer::Result>(&callback); result && result->isFinal)
            text = result->formattedString;
        else if (std::holds_alternative<std::exception_ptr>(callback))
            text = "";
    });
    platform::testing::eventually(
        [&] {
            QCoreApplication::processEvents();
            return text.has_value();
        },
        60s);
    return text.value_or("");
}

const std::string chatKey = "sk-whole-road-0123456789";

// A user past setup with the chat-completions fake as their one language model ("model-a" of a
// compatible provider at `endpoint`), the system recogniser, `change` made to their settings, and
// the microphone button bound to `action`.
void userWithChatModel(platform::UserDefaults& defaults, const base::URL& endpoint, const padquillsettings::RemoteAction& action,
                       const std::function<void(keelbase::SonatraSettings&)>& change = {}) {
    testing::StartedMirelune::userPastSetup(defaults);
    keelbase::SonatraSettings settings = mirelunestorage::SonatraSettingsPersistence::load(defaults);
    settings.selectedTranscriptionProviderID = AppDelegate::firstRunSpeechModel;  // the whole record is written
    keelbase::AIProviderConfiguration local;
    local.id = "local-chat";
    local.providerID = "openai-compatible";
    local.baseURL = endpoint;
    settings.aiProviderConfigurations = {local};
    settings.defaultPromptModel = keelbase::AIModelReference{"model-a", "Model A", "local-chat"};
    if (change) change(settings);
    mirelunestorage::SonatraSettingsPersistence::save(settings, defaults);
    platform::testing::ScriptedWorkspace workspace;
    padquillsettings::SiriRemoteKeyBindingManager bindings(defaults, workspace);
    bindings.setAction(action, keelbase::RemoteCommand::microphoneHold, padquillsettings::SiriRemoteKeyBindingManager::globalProfileID);
}

// The prompt the polish rows bind to the held button.
void addTidyPrompt(keelbase::SonatraSettings& settings) {
    keelbase::TranscriptionPrompt tidy;
    tidy.id = "tidy";
    tidy.displayName = "Tidy";
    tidy.body = "Tidy the dictated text.";
    settings.prompts.push_back(tidy);
}

// The program's secrets are keychain items of this service, on the started program's session bus.
void storeChatKey() {
    sonatra::KeychainSonatraCredentialStore("com.mirelune.sonatra")
        .writeCredential(chatKey, sonatra::AIProviderRequestBuilder::credentialReference("local-chat", "api-key"));
}

// The lengths of the texts the overlays' trace says were typed into the field in front, in order:
// a result's line with its length, followed by the typing's success.
std::vector<std::size_t> deliveries(const std::string& trace) {
    static const std::regex result(R"(presentTranscriptionResultIfNeeded: text=\[(\d+) characters\] mode=transcription)");
    std::vector<std::size_t> typed;
    std::vector<std::size_t> presented;  // the last result's length, until it is typed
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, result)) {
            presented = {std::stoul(match[1])};
        } else if (!presented.empty() && line.find("injectTranscribedText SUCCEEDED") != std::string::npos) {
            typed.push_back(presented.front());
            presented.clear();
        }
    }
    return typed;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


class WholeRoadIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef MIRELUNE_SANITIZED_TREE
        GTEST_SKIP() << "arecord loads the virtual microphone's plug-in, which cannot be built with sanitizers, and the program "
                        "is built in the release tree: this suite runs there";
#endif
        platform::testing::ensureApplication();
    }

    // Starts the program for `user`, with the field in front.
    void start(const std::function<void(platform::UserDefaults&)>& user = testing::StartedMirelune::returningUser) {
        startWithout(user);
        openField();
        restingWindows = program->visibleWindowCount();
    }

    // Starts the program for `user` with nothing of the test's in front.
    void startWithout(const std::function<void(platform::UserDefaults&)>& user = testing::StartedMirelune::returningUser) {
        program = std::make_unique<testing::StartedMirelune>(user);
        // A desktop with a tray: without one the settings window would open and stay.
        panel = platform::ui::testing::DesktopPeer::trayPanel();
        program->start();
    }

    void TearDown() override {
        if (field) platform::testing::stopProcess(*field);
        panel.reset();
        if (program) {
            const int status = program->stop();
            const std::string output = program->output();
            EXPECT_EQ(status, 0) << output.substr(output.size() - std::min<std::size_t>(output.size(), 4000));
        }
    }

    // A text field in a program of its own, focused in front; it writes its text to a file.
    void openField() { field = testing::openReceivingField(fieldFile()); }

    fs::path fieldFile() const { return program->home.path() / "field.txt"; }
    std::string fieldText() const { return fileText(fieldFile()); }

    // What `arecord -D mirelune` recorded while the button was held, without the silence the
    // microphone filled in where the program wrote late.
    struct Hold {
        std::vector<std::int16_t> recorded;
        std::size_t windowsDuringCapture = 0;  // the program's windows on screen midway
    };

    // Holds the microphone button over the recording, in real time, while arecord records the
    // virtual microphone until a second of its silence follows the speech, then stops it with
    // SIGINT. A signal that comes during a read ends arecord with that read's error and no header
    // written, so it records headerless samples and only that one line may be on its error
    // output; with `reportCount`,
    // the remote sends only that many of its reports and `afterward` runs instead of the rest (the
    // link dropping, say). The screen is saved midway.
    Hold hold(const Recording& recording, const std::string& row, std::size_t reportCount = static_cast<std::size_t>(-1),
              const std::function<void()>& afterward = {}) {
        const std::vector<sondrift::testing::RemoteReport> reports = Stream::fromFile(recording.file);
        const fs::path recorded = program->home.path() / (row + "-arecord.raw");
        QProcess arecord;
        arecord.start("arecord", {"-q", "-D", "mirelune", "-t", "raw", "-f", "S16_LE", "-r", "16000", "-c", "1",
                                  QString::fromStdString(recorded.string())});
        EXPECT_TRUE(arecord.waitForStarted(platform::testing::hangGuardMilliseconds));
        Hold hold;
        std::atomic<bool> played = false;
        // The screen is saved once the overlay is up; a count taken before the last report went
        // out was taken during the capture.
        std::thread midway([&] {
            platform::testing::eventually([&] {
                const std::size_t windows = program->visibleWindowCount();
                if (played) return true;
                if (windows > restingWindows) hold.windowsDuringCapture = windows;
                return windows > restingWindows;
            });
            program->screenshot(row + "-capture");
        });
        program->remote().play(reports, reportCount);
        played = true;
        if (afterward) afterward();
        midway.join();
        EXPECT_TRUE(platform::testing::eventually([&] { return Stream::endsInFilledSilence(samplesSoFar(recorded), 16000); }))
            << "the microphone never fell silent after the speech";
        ::kill(static_cast<pid_t>(arecord.processId()), SIGINT);
        EXPECT_TRUE(arecord.waitForFinished(platform::testing::hangGuardMilliseconds)) << "arecord did not end";
        const std::string errors = arecord.readAllStandardError().toStdString();
        const bool interruptedRead = std::count(errors.begin(), errors.end(), '\n') == 1 && errors.ends_with("read error: Interrupted system call\n");
        EXPECT_TRUE(errors.empty() || interruptedRead) << errors;
        try {
            hold.recorded = Stream::withoutFilledSilence(Stream::readSpeechSamples(recorded));
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        return hold;
    }

    // The samples arecord has written so far.
    static std::vector<std::int16_t> samplesSoFar(const fs::path& recording) {
        const std::string bytes = fileText(recording);
        std::vector<std::int16_t> samples(bytes.size() / 2);
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // Waits until the history holds `count` entries.
    base::Json historyOnceItHolds(std::size_t count, std::chrono::milliseconds timeout = 60s) {
        base::Json entries = base::Json::array();
        answeringUntil(
            [&] {
                entries = program->storedHistory();
                return entries.size() >= count;
            },
            timeout);
        return entries;
    }

    // Waits for `done` while the in-process fakes answer on this thread.
    static bool answeringUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 30s) {
        return platform::testing::eventually(
            [&] {
                QCoreApplication::processEvents();
                return done();
            },
            timeout);
    }

    // Starts `command` (a shell command line) in the program's home and activates its window.
    void openInFront(const std::string& command) {
        field = std::make_unique<QProcess>();
        field->setWorkingDirectory(QString::fromStdString(program->home.path().string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("MIRELUNE_PEERS", QString::fromStdString((platform::testing::sourceRoot() / "Platform/testing/peers").string()));
        field->setProcessEnvironment(environment);
        platform::testing::logPeerErrors(*field, "receiving-program");
        field->start("sh", {"-c", QString::fromStdString("exec " + command)});
        ASSERT_TRUE(field->waitForStarted(10000));
        // A toolkit may show a window of its own beside the one the window manager frames.
        const std::string activate = "for window in $(xdotool search --onlyvisible --pid " + std::to_string(field->processId()) +
                                     "); do xdotool windowactivate --sync $window 2>/dev/null && exit 0; done; exit 1";
        ASSERT_TRUE(platform::testing::eventually([&] { return platform::testing::runCommand(activate).exitStatus == 0; }, 30s))
            << command << " (process " << field->processId() << ", " << (field->state() == QProcess::Running ? "running" : "ended")
            << "): " << platform::testing::runCommand("xdotool search --onlyvisible --name . getwindowpid %@ 2>&1").output;
    }

    std::unique_ptr<testing::StartedMirelune> program;
    std::unique_ptr<platform::ui::testing::DesktopPeer> panel;
    // What the program shows between requests: its tray item.
    std::size_t restingWindows = 0;
    std::unique_ptr<QProcess> field;
};

// The rows themselves run in a process of its own, each: the program's system bus is then the
// first the process reaches (Qt keeps that one), whatever ran before in a whole run. In the
// sanitizer tree the fixture skips them before a child is started.
class WholeRoad : public WholeRoadIntegrationTest {};

#define WHOLE_ROAD_TEST(Name)                                                                 \
    TEST_F(WholeRoadIntegrationTest, Name) { platform::testing::runTestInOwnProcess("WholeRoad.DISABLED_" #Name); } \
    TEST_F(WholeRoad, DISABLED_##Name)

// A program of another toolkit in front, and where it leaves what it received.
struct Target {
    const char* name;
    std::string command;  // run in the home folder, with the test peers' folder in $MIRELUNE_PEERS
    const char* received;  // a file in the home folder
};

const Target targets[] = {Target{"GtkEntry", "/usr/bin/python3 \"$MIRELUNE_PEERS/gtk-entry.py\" 3 entry.txt", "entry.txt"},
                          Target{"XTerm", "xterm -e sh -c 'stty -icanon; cat > out'", "out"},
                          Target{"VteTerminal", "lxterminal --no-remote -e \"sh -c 'stty -icanon; cat > out'\"", "out"},
                          Target{"GnomeTerminal", "\"$MIRELUNE_PEERS/gnome-terminal.sh\" sh -c 'stty -icanon; cat > out'", "out"}};

std::string targetName(const ::testing::TestParamInfo<Target>& info) { return info.param.name; }

// The row itself, run by the suite after it in a process of its own.
class WholeRoadTarget : public WholeRoadIntegrationTest, public ::testing::WithParamInterface<Target> {};

INSTANTIATE_TEST_SUITE_P(Targets, WholeRoadTarget, ::testing::ValuesIn(targets), targetName);

// Dictation reaches the target itself, read back from it: what was said, polished into text no
// keyboard layout types, once.
TEST_P(WholeRoadTarget, DISABLED_DictationReachesTheProgramInFront) {
    sonatra::testing::FakeLanguageModelProvider chat(chatKey);
    chat.answer = "Go forward, caf\xC3\xA9 \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87 ten metres.";
    startWithout([&](platform::UserDefaults& defaults) {
        userWithChatModel(defaults, chat.baseURL(), padquillsettings::RemoteAction::transcription("tidy"), addTidyPrompt);
    });
    storeChatKey();
    openInFront(GetParam().command);
    const Recording recording = recordings()[0];
    hold(recording, std::string("target-") + GetParam().name);
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u) << program->output();
    const std::string finalText = history.back().value("finalText", std::string());
    ASSERT_EQ(finalText, chat.answer);
    const fs::path received = program->home.path() / GetParam().received;
    EXPECT_TRUE(platform::testing::eventually([&] { return fileText(received) == finalText; }, 30s))
        << "received \"" << fileText(received) << "\", the history has \"" << finalText << "\"";
    program->screenshot(std::string("target-") + GetParam().name + "-received");
    EXPECT_TRUE(program->isRunning());
}

class WholeRoadTargetIntegrationTest : public WholeRoadIntegrationTest, public ::testing::WithParamInterface<Target> {};

INSTANTIATE_TEST_SUITE_P(Targets, WholeRoadTargetIntegrationTest, ::testing::ValuesIn(targets), targetName);

TEST_P(WholeRoadTargetIntegrationTest, DictationReachesTheProgramInFront) {
    platform::testing::runTestInOwnProcess("Targets/WholeRoadTarget.DISABLED_DictationReachesTheProgramInFront/" + std::string(GetParam().name));
}

// A native Wayland program in front on a GNOME Wayland desktop that has no keyboard but the
// program's session, and how the answer reaches it: typed (the on-screen keyboard shown and
// simulated typing on: what the layout has by its keys, the rest pasted) or pasted.
struct WaylandTarget {
    const char* name;
    platform::testing::NativeWaylandTarget (*target)();
    bool typedByKeys;
};

const WaylandTarget waylandTargets[] = {{"Gtk4Entry", platform::testing::gtk4Entry, true},
                                        {"VteTerminal", platform::testing::vteTerminal, false},
                                        {"GnomeTerminal", platform::testing::gnomeTerminal, false},
                                        {"GnomeTerminalTyped", platform::testing::gnomeTerminal, true},
                                        {"Foot", platform::testing::foot, false},
                                        {"Kitty", platform::testing::kitty, false}};

std::string waylandTargetName(const ::testing::TestParamInfo<WaylandTarget>& info) { return info.param.name; }

// The program started for a user whose held button polishes the dictation with the chat fake, on
// GNOME Wayland; typing `typedByKeys` with the on-screen keyboard, which play/pause shows.
std::unique_ptr<testing::StartedMirelune> startedOnGnomeWayland(const sonatra::testing::FakeLanguageModelProvider& chat, bool typedByKeys) {
    testing::Machine machine;
    machine.gnomeWayland = true;
    auto program = std::make_unique<testing::StartedMirelune>(
        [&](platform::UserDefaults& defaults) {
            userWithChatModel(defaults, chat.baseURL(), padquillsettings::RemoteAction::transcription("tidy"), addTidyPrompt);
            if (!typedByKeys) return;
            mirelunestorage::StorageKeys.simulateTyping.write(true, defaults);
            platform::testing::ScriptedWorkspace workspace;
            padquillsettings::SiriRemoteKeyBindingManager(defaults, workspace)
                .setAction(padquillsettings::RemoteAction::toggleTappelin(), keelbase::RemoteCommand::playPause,
                           padquillsettings::SiriRemoteKeyBindingManager::globalProfileID);
        },
        machine);
    program->start();
    storeChatKey();
    return program;
}

// The row itself, run by the suite below in a process of its own: this process's session and
// accessibility buses are then the shell's.
class WholeRoadWaylandTarget : public WholeRoadIntegrationTest, public ::testing::WithParamInterface<WaylandTarget> {};

INSTANTIATE_TEST_SUITE_P(WaylandTargets, WholeRoadWaylandTarget, ::testing::ValuesIn(waylandTargets), waylandTargetName);

// A polished answer with text no keyboard layout types, every character once and in order, from
// a seat whose keyboard the program's session brings (no first key lost).
TEST_P(WholeRoadWaylandTarget, DISABLED_DictationReachesTheNativeProgramInFront) {
    sonatra::testing::FakeLanguageModelProvider chat(chatKey);
    chat.answer = "Go forward, caf\xC3\xA9 \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 ten metres.";
    const bool typedByKeys = GetParam().typedByKeys;
    program = startedOnGnomeWayland(chat, typedByKeys);
    platform::testing::NativeWaylandProgram target(GetParam().target(), program->gnomeShell()->waylandSocket());
    const auto accessibility = platform::makeDesktopAccessibility();
    ASSERT_TRUE(target.waitUntilFocused(*accessibility));
    if (typedByKeys) {
        program->remote().notify(Stream::buttonReport(0x0001));  // play/pause
        program->remote().notify(Stream::buttonReport(0));
        ASSERT_TRUE(platform::testing::eventually([&] { return program->visibleWindowCount() > 0; }, platform::testing::hangGuard))
            << "no on-screen keyboard";
    }
    const Recording recording = recordings()[0];
    hold(recording, std::string("wayland-") + GetParam().name);
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u) << program->output();
    EXPECT_EQ(history.back().value("finalText", std::string()), chat.answer);
    EXPECT_EQ(target.received(chat.answer), chat.answer);
    // Typed, the answer is never pasted whole.
    EXPECT_EQ(deliveries(program->overlayTrace()).size(), typedByKeys ? 0u : 1u) << program->overlayTrace();
    EXPECT_TRUE(program->isRunning());
}

class WholeRoadWaylandTargetIntegrationTest : public WholeRoadIntegrationTest, public ::testing::WithParamInterface<WaylandTarget> {};

INSTANTIATE_TEST_SUITE_P(WaylandTargets, WholeRoadWaylandTargetIntegrationTest, ::testing::ValuesIn(waylandTargets), waylandTargetName);

TEST_P(WholeRoadWaylandTargetIntegrationTest, DictationReachesTheNativeProgramInFront) {
    platform::testing::runTestInOwnProcess("WaylandTargets/WholeRoadWaylandTarget.DISABLED_DictationReachesTheNativeProgramInFront/" +
                                           std::string(GetParam().name));
}

// A native window that takes no paste in front: nothing reads the text after the chord, so the
// dictation is not reported delivered and the result panel offers it, as on X11.
WHOLE_ROAD_TEST(OnWaylandAPasteNobodyTakesLeavesTheTextToTheResultPanel) {
    sonatra::testing::FakeLanguageModelProvider chat(chatKey);
    chat.answer = "Go forward, caf\xC3\xA9 \xC3\xBC \xE4\xB8\xAD\xE6\x96\x87 ten metres.";
    program = startedOnGnomeWayland(chat, false);
    platform::testing::NativeWaylandProgram target(platform::testing::gtk4Label(), program->gnomeShell()->waylandSocket());
    ASSERT_TRUE(target.waitUntilFocused(*platform::makeDesktopAccessibility()));
    hold(recordings()[0], "wayland-no-paste");
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u) << program->output();
    EXPECT_EQ(history.back().value("finalText", std::string()), chat.answer);
    const std::string shown = "isVisible=true contentSize=";
    EXPECT_TRUE(platform::testing::eventually([&] {
        const std::string trace = program->overlayTrace();
        return trace.find("injectTranscribedText FAILED") != std::string::npos && trace.find("syncTranscriptionResultOverlay: AFTER orderFront") != std::string::npos &&
               trace.find(shown) != std::string::npos;
    })) << program->overlayTrace();
    EXPECT_TRUE(deliveries(program->overlayTrace()).empty()) << program->overlayTrace();
    EXPECT_GT(program->visibleWindowCount(), 0u) << "no result panel on screen";
    EXPECT_TRUE(program->isRunning());
}

WHOLE_ROAD_TEST(TheHeldButtonPlaysTheSpeechIntoTheVirtualMicrophone) {
    start(testing::StartedMirelune::userPastSetup);
    for (const Recording& recording : {recordings()[0], recordings()[2]}) {
        SCOPED_TRACE(recording.name);
        const Hold held = hold(recording, "microphone-" + recording.name);
        EXPECT_GT(Stream::envelopeCorrelation(Stream::readSpeechSamples(recording.file), held.recorded), 0.7)
            << "arecord -D mirelune did not record the held speech";
    }
    EXPECT_TRUE(program->isRunning());
}

WHOLE_ROAD_TEST(TheRemoteDroppingMidCaptureLeavesTheProgramRunningAndConnectedAgain) {
    start(testing::StartedMirelune::userPastSetup);
    const Recording recording = recordings()[0];
    const std::size_t half = Stream::fromFile(recording.file).size() / 2;
    hold(recording, "disconnect-" + recording.name, half, [&] { program->remote().dropLink(); });
    program->screenshot("disconnect-" + recording.name + "-after");
    EXPECT_TRUE(program->isRunning());
    ASSERT_TRUE(program->remote().waitUntilSubscribed()) << "the program did not connect the remote again";
    EXPECT_EQ(fieldText(), "") << "something was typed";

    const Hold again = hold(recording, "disconnect-" + recording.name + "-again");
    EXPECT_GT(Stream::envelopeCorrelation(Stream::readSpeechSamples(recording.file), again.recorded), 0.7);
    EXPECT_TRUE(program->isRunning());
}

WHOLE_ROAD_TEST(DictationTypesWhatWasSaidIntoTheFieldInFront) {
    start();
    platform::testing::TemporaryDirectory scratch;
    std::size_t entries = 0;
    double roadErrors = 0, aloneErrors = 0, referenceWords = 0;
    for (const Recording& recording : recordings()) {
        SCOPED_TRACE(recording.name);
        const std::string alone = recognisedAlone(recording, scratch.path());
        const std::string before = fieldText();
        const Hold held = hold(recording, "dictation-" + recording.name);
        program->screenshot("dictation-" + recording.name + "-transcribing");
        const base::Json history = historyOnceItHolds(++entries);
        ASSERT_EQ(history.size(), entries);
        const base::Json& entry = history.back();
        program->screenshot("dictation-" + recording.name + "-done");

        const std::string finalText = entry.value("finalText", std::string());
        ASSERT_TRUE(platform::testing::eventually([&] { return fieldText().size() > before.size(); }, platform::testing::hangGuard))
            << "nothing typed; the history has \"" << finalText << "\"";
        const std::string typed = fieldText().substr(before.size());
        const double road = wordErrorRate(recording.transcription, typed);
        const double byItself = wordErrorRate(recording.transcription, alone);
        std::cout << "[ WER      ] " << recording.name << ": road " << road << " (\"" << typed << "\"), recogniser alone " << byItself
                  << " (\"" << alone << "\")" << std::endl;
        const double count = static_cast<double>(words(recording.transcription).size());
        roadErrors += road * count, aloneErrors += byItself * count, referenceWords += count;

        ASSERT_TRUE(entry.contains("audioRecordingFilename") && entry["audioRecordingFilename"].is_string()) << entry.dump();
        EXPECT_TRUE(fs::exists(program->dataFolder() / "Sonatra" / "History" / "Audio" / entry["audioRecordingFilename"].get<std::string>()))
            << entry.dump();
        EXPECT_GT(Stream::envelopeCorrelation(Stream::readSpeechSamples(recording.file), held.recorded), 0.7)
            << "the virtual microphone did not play the speech";

        // The overlay: on screen while capturing, the typed text's delivery in its trace, gone once typed.
        EXPECT_GE(held.windowsDuringCapture, 1u) << "no overlay while capturing";
        const std::vector<std::size_t> delivered = deliveries(program->overlayTrace());
        ASSERT_EQ(delivered.size(), entries) << program->overlayTrace();
        EXPECT_EQ(delivered.back(), base::graphemeCount(finalText)) << program->overlayTrace();
        EXPECT_TRUE(platform::testing::eventually([&] { return program->visibleWindowCount() <= restingWindows; }, platform::testing::hangGuard)) << "the overlay stays";
    }
    std::cout << "[ WER      ] all recordings: road " << roadErrors / referenceWords << ", recogniser alone " << aloneErrors / referenceWords
              << std::endl;
    EXPECT_LE(roadErrors, aloneErrors + 0.05 * referenceWords) << "the road recognises worse than the recogniser alone";
    EXPECT_TRUE(program->isRunning());
}

// Back cancels the recording mid-capture: the field keeps what it had, the history gains
// nothing, and the program runs on.
WHOLE_ROAD_TEST(DictationWithAWhisperModelTypesWhatWhisperCppAloneGives) {
    platform::testing::TemporaryDirectory scratch;
    program = std::make_unique<testing::StartedMirelune>([](platform::UserDefaults& defaults) {
        testing::StartedMirelune::returningUser(defaults);
        keelbase::SonatraSettings settings = mirelunestorage::SonatraSettingsPersistence::load(defaults);
        settings.selectedTranscriptionProviderID = "openai-whisper-tiny";
        mirelunestorage::SonatraSettingsPersistence::save(settings, defaults);
    });
    // The row's model as its download leaves it, with random weights.
    const fs::path model = sonatra::testing::writeRandomWhisperModelFolder(program->dataFolder() / "Sonatra" / "Models" / "openai_whisper-tiny");
    program->start();
    openField();
    const Recording recording = recordings()[0];
    const fs::path wav = scratch / "goforward.wav";
    ASSERT_EQ(platform::testing::runCommand("sox -t raw -r 16000 -c 1 -b 16 -e signed-integer '" + recording.file.string() + "' '" + wav.string() + "'")
                  .exitStatus,
              0);
    const std::string alone = sonatra::testing::shippedToolTranscript(model, wav);
    ASSERT_FALSE(alone.empty());

    hold(recording, "whisper-" + recording.name);
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u);
    program->screenshot("whisper-" + recording.name + "-done");
    EXPECT_EQ(history.back().value("finalText", std::string()), alone) << program->output();
    ASSERT_TRUE(platform::testing::eventually([&] { return !fieldText().empty(); }, platform::testing::hangGuard)) << "nothing typed";
    EXPECT_EQ(fieldText(), alone);
}

WHOLE_ROAD_TEST(ARequestCancelledMidCaptureTypesAndStoresNothing) {
    start();
    const Recording recording = recordings()[2];
    hold(recording, "cancel-" + recording.name, Stream::fromFile(recording.file).size() / 2, [&] {
        program->remote().notify(Stream::buttonReport(0x4000));
        program->remote().notify(Stream::buttonReport(0));
        program->remote().notify(Stream::microphoneRelease());
    });
    // The cancelled request takes its overlay down; one carried on would have shown it until
    // its text was typed, which the trace says before the overlay goes.
    EXPECT_TRUE(platform::testing::eventually([&] { return program->visibleWindowCount() <= restingWindows; }, platform::testing::hangGuard))
        << "the overlay stays";
    program->screenshot("cancel-" + recording.name + "-after");
    EXPECT_EQ(fieldText(), "");
    EXPECT_EQ(program->storedHistory().size(), 0u);
    EXPECT_TRUE(deliveries(program->overlayTrace()).empty()) << program->overlayTrace();
    EXPECT_TRUE(platform::testing::eventually([&] { return program->visibleWindowCount() <= restingWindows; }, platform::testing::hangGuard)) << "the overlay stays";
    EXPECT_TRUE(program->isRunning());
}

// The remote dropping mid-capture releases the held button for it: what was said until then is
// typed and stored, the program runs on and connects the remote again.
WHOLE_ROAD_TEST(ARemoteDroppingMidCaptureEndsTheRequestWithWhatWasSaid) {
    start();
    const Recording recording = recordings()[2];
    hold(recording, "cut-off-" + recording.name, Stream::fromFile(recording.file).size() / 2, [&] { program->remote().dropLink(); });
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u);
    program->screenshot("cut-off-" + recording.name + "-after");
    const std::string stored = history.back().value("finalText", std::string());
    EXPECT_FALSE(words(stored).empty());
    EXPECT_TRUE(platform::testing::eventually([&] { return words(fieldText()) == words(stored); }, platform::testing::hangGuard)) << fieldText();
    EXPECT_LT(words(stored).size(), words(recording.transcription).size());
    EXPECT_TRUE(program->isRunning());
    EXPECT_TRUE(program->remote().waitUntilSubscribed());
}

// A prompt bound to the held button sends what was heard to the language model the settings file
// names, and the model's answer is what is typed and stored.
WHOLE_ROAD_TEST(APolishPromptTypesTheModelsAnswer) {
    sonatra::testing::FakeLanguageModelProvider chat(chatKey);
    chat.answer = "Go forward ten metres.";
    start([&](platform::UserDefaults& defaults) {
        userWithChatModel(defaults, chat.baseURL(), padquillsettings::RemoteAction::transcription("tidy"), addTidyPrompt);
    });
    storeChatKey();
    const Recording recording = recordings()[0];
    hold(recording, "polish-" + recording.name);
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u) << program->output();
    program->screenshot("polish-" + recording.name + "-done");

    ASSERT_EQ(chat.requests().size(), 1u);
    const sonatra::testing::RecordedRequest& request = chat.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/v1/chat/completions");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + chatKey);
    const base::Json body = base::parseJson(request.bodyText());
    EXPECT_EQ(body["model"], "model-a");
    ASSERT_GE(body["messages"].size(), 2u) << body.dump();
    EXPECT_TRUE(body["messages"][0]["content"].get<std::string>().starts_with("Tidy the dictated text.")) << body.dump();
    const std::string heard = history[0].value("cleanedTranscript", std::string());
    EXPECT_FALSE(words(heard).empty());
    EXPECT_NE(body["messages"].back()["content"].get<std::string>().find(heard), std::string::npos) << body.dump();

    EXPECT_EQ(history[0].value("polishedText", std::string()), chat.answer);
    EXPECT_EQ(history[0].value("finalText", std::string()), chat.answer);
    EXPECT_EQ(history[0].value("promptName", std::string()), "Tidy");
    EXPECT_TRUE(platform::testing::eventually([&] { return fieldText() == chat.answer; }, platform::testing::hangGuard)) << fieldText();
    EXPECT_EQ(deliveries(program->overlayTrace()), std::vector<std::size_t>{chat.answer.size()}) << program->overlayTrace();
    EXPECT_TRUE(program->isRunning());
}

// A chat-completions answer whose message is `content`, as the service sends it.
sonatra::testing::FakeHttpReply chatAnswer(const std::string& content) {
    const base::Json message{{"role", "assistant"}, {"content", content}};
    return sonatra::testing::FakeHttpReply::json(
        200, base::writeJson(base::Json{{"id", "chatcmpl-whole-road"},
                                        {"object", "chat.completion"},
                                        {"created", 1700000000},
                                        {"model", "model-a"},
                                        {"choices", base::Json::array({{{"index", 0}, {"message", message}, {"finish_reason", "stop"}}})},
                                        {"usage", {{"prompt_tokens", 40}, {"completion_tokens", 30}, {"total_tokens", 70}}}}));
}

// A spoken script automation: the model's script waits on screen until the remote's select
// confirms it, and only then runs, in the program's embedded terminal.
WHOLE_ROAD_TEST(AnAutomationProposalRunsOnlyAfterTheConfirmation) {
    sonatra::testing::FakeLanguageModelProvider chat(chatKey);
    // The proposal is asked for with a schema of its own, whose answer the fake's default does not give.
    chat.server().enqueue(chatAnswer(base::writeJson(base::Json{{"title", "Note the move"},
                                                                {"command", "sh \"$SCRIPT\""},
                                                                {"script", "printf 'went forward\\n' > \"$HOME/automation-ran.txt\""}})));
    start([&](platform::UserDefaults& defaults) {
        userWithChatModel(defaults, chat.baseURL(), padquillsettings::RemoteAction::aiAutomation(keelbase::AIAutomationMethod::scriptAutomation),
                          [](keelbase::SonatraSettings& settings) {
                              settings.automationConfiguration.updateSection(keelbase::AIAutomationMethod::scriptAutomation,
                                                                             [](auto& section) { section.isEnabled = true; });
                          });
    });
    storeChatKey();
    const fs::path effect = program->home.path() / "automation-ran.txt";
    const Recording recording = recordings()[0];
    hold(recording, "automation-" + recording.name);
    ASSERT_TRUE(answeringUntil([&] { return !chat.requests().empty(); })) << program->output();

    const sonatra::testing::RecordedRequest& request = chat.requests()[0];
    EXPECT_EQ(request.path(), "/v1/chat/completions");
    EXPECT_EQ(request.header("Authorization"), "Bearer " + chatKey);
    const base::Json body = base::parseJson(request.bodyText());
    EXPECT_EQ(body["model"], "model-a");
    EXPECT_EQ(body["response_format"]["type"], "json_schema") << body.dump();
    EXPECT_NE(body["messages"].back()["content"].get<std::string>().find("forward"), std::string::npos) << body.dump();

    answeringUntil([] { return false; }, 3s);  // the proposal waits, however long
    program->screenshot("automation-" + recording.name + "-awaiting");
    EXPECT_FALSE(fs::exists(effect)) << "the script ran before it was confirmed";
    EXPECT_EQ(program->storedHistory().size(), 0u);

    program->remote().notify(Stream::buttonReport(0x0800));  // select
    program->remote().notify(Stream::buttonReport(0));
    ASSERT_TRUE(answeringUntil([&] { return fs::exists(effect) && fileText(effect) == "went forward\n"; })) << program->output();
    const base::Json history = historyOnceItHolds(1);
    ASSERT_EQ(history.size(), 1u);
    program->screenshot("automation-" + recording.name + "-ran");
    EXPECT_EQ(history[0].value("kindRawValue", std::string()), "aiAutomation");
    EXPECT_EQ(history[0].value("automationCommand", std::string()), "sh \"$SCRIPT\"");
    EXPECT_EQ(history[0].value("automationExitCode", -1), 0);
    EXPECT_EQ(chat.requests().size(), 1u);
    EXPECT_EQ(fieldText(), "") << "an automation types nothing";
    EXPECT_TRUE(program->isRunning());
}

}  // namespace
}  // namespace mirelune
