/*
 * Sets up a private machine, starts the built program on it as a child process and watches it from
 * outside. The constructor brings up the services and writes the settings; start() then launches
 * the program, whose two output streams go to one file in the temporary home. The queries read
 * that file, the overlay trace, the history database or the screen, so they see what the program
 * has written so far and may have to be repeated. stop(), or the destructor, ends the program
 * while the services it uses are still there.
 */
#include <mirelune/testing/StartedMirelune.h>
#include <mirelune/SingleInstance.h>
#include <platform/testing/Testing.h>

#include <sondrift/MireluneAudioIdentity.h>
#include <sondrift/testing/AlsaHome.h>


#include <mirelunefeature/dashboard/OverlayDebugLog.h>
#include <mirelunestorage/StorageKeys.h>
#include <padquillsettings/SiriRemoteKeyBindingManager.h>

#include <platform/UserDefaults.h>
#include <platform/testing/PeerGuard.h>
#include <platform/testing/ScriptedWorkspace.h>

#include <base/JsonCoding.h>

#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <csignal>

namespace mirelune::testing {
namespace {

namespace fs = std::filesystem;

// A file that doesn't exist yet reads as empty text, so output and traces can be asked for before
// the program has written any.
std::string startedFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Null stands for a machine with an X server; the constructor, display() and screenshot() choose
// by it, directly or through `screen`.
std::unique_ptr<platform::testing::PrivateMutter> gnomeShellFor(const Machine& machine) {
    if (!machine.gnomeWayland) return nullptr;
    auto shell = std::make_unique<platform::testing::PrivateMutter>(platform::testing::ensureApplication,
                                                                    platform::testing::PrivateMutter::Compositor::gnomeShell,
                                                                    platform::testing::PrivateMutter::Keeper::none);
    // With repeat off, a key that a test holds down stays a single press however long the hold
    // lasts.
    shell->turnKeyRepeatOff();
    return shell;
}

}  // namespace

void StartedMirelune::userPastSetup(platform::UserDefaults& defaults) {
    using mirelunestorage::StorageKeys;
    StorageKeys.onboardingCompleted.write(true, defaults);
    StorageKeys.analyticsConsentCompleted.write(true, defaults);
}

// The binding goes through the settings' own manager, so it is stored in the form the bindings
// page would store it. The scripted workspace is needed only while the manager lives.
void StartedMirelune::returningUser(platform::UserDefaults& defaults) {
    userPastSetup(defaults);
    platform::testing::ScriptedWorkspace workspace;
    padquillsettings::SiriRemoteKeyBindingManager bindings(defaults, workspace);
    bindings.setAction(padquillsettings::RemoteAction::transcription(), keelbase::RemoteCommand::microphoneHold,
                       padquillsettings::SiriRemoteKeyBindingManager::globalProfileID);
}

// Members are built in the order the class declares them, not in the order of this list: shell,
// home, Bluetooth, screen, keyring, sound. `screen` and `sessionBus` look at gnomeShell_, so it
// has to stay declared before them. Destruction runs the other way, with the process object going
// first.
StartedMirelune::StartedMirelune(const std::function<void(platform::UserDefaults&)>& prepareDefaults, Machine machine)
    : gnomeShell_(gnomeShellFor(machine)),
      bluez_(std::make_unique<platform::testing::PrivateBluez>(machine.bluetoothService)),
      screen(gnomeShell_ ? nullptr : std::make_unique<platform::testing::PrivateXServer>(machine.screen, true)),
      sessionBus(machine, gnomeShell_ != nullptr),
      program_(std::make_unique<QProcess>()) {
    platform::testing::guardPeer(*program_);
    if (machine.bluetoothService) remote_ = std::make_unique<sondrift::testing::SimulatedSiriRemote>(*bluez_);
    const fs::path config = home.path() / ".config";
    platform::testing::ensureApplication();
    {
        // The block lets go of the defaults before the program can open the same file, and the
        // checked flush makes a failed write stop the test here rather than show up later as a
        // program with no settings.
        const auto defaults = platform::UserDefaults::atFile(config / "Mirelune" / "defaults.json");
        prepareDefaults(*defaults);
        if (!defaults->flush()) throw std::runtime_error("cannot write the defaults file");
    }
    sondrift::testing::writeAlsaHome(config, sondrift::MireluneAudioIdentity::sharedMemoryFile());
}

// Either `unlocked` is set, or `bus` and `prompting` are, which is why newKeyring() can tell the
// machines apart by `prompting`. With GNOME Shell the unlocked keyring joins the bus already in
// use; otherwise it brings its own.
StartedMirelune::SessionKeyring::SessionKeyring(const Machine& machine, bool onGnomeShell) {
    if (!machine.newKeyring) {
        unlocked.emplace(onGnomeShell ? platform::testing::PrivateSecretService::Bus::current : platform::testing::PrivateSecretService::Bus::own);
        return;
    }
    // The bus comes before the prompting service and, as members are destroyed in reverse, also
    // outlasts it.
    bus.emplace();
    prompting.emplace();
}

const platform::testing::PrivatePromptingSecretService* StartedMirelune::newKeyring() const {
    return sessionBus.prompting ? &*sessionBus.prompting : nullptr;
}

// Runs before any member is destroyed, so the program can still reach its display, buses and sound
// while it quits.
StartedMirelune::~StartedMirelune() {
    if (isRunning()) stop();
}

void StartedMirelune::start(std::chrono::milliseconds timeout) {
    // Read here and not in the constructor, so the program inherits the test process's environment
    // as it stands at the launch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");  // the tests' own offscreen platform is not the user's
    program_->setProcessEnvironment(environment);
    // Errors join the standard output in one file, so output() and waitForOutput() cover both.
    program_->setProcessChannelMode(QProcess::MergedChannels);
    program_->setStandardOutputFile(QString::fromStdString(outputFile().string()));
    program_->setWorkingDirectory(QString::fromStdString(home.path().string()));
    const fs::path executable = platform::testing::executableDirectory() / "mirelune";
    program_->start(QString::fromStdString(executable.string()), {});
    if (!program_->waitForStarted(platform::testing::hangGuardMilliseconds))
        throw std::runtime_error("mirelune does not start: " + program_->errorString().toStdString());
    // A started process says nothing about how far the program has got; the remote's subscription
    // shows that it has reached Bluetooth. Without a remote, start() returns as soon as the
    // process exists, and the test has to wait for whatever it needs next.
    if (remote_ && !remote_->waitUntilSubscribed(timeout)) throw std::runtime_error("mirelune did not connect the remote:\n" + output());
}

void StartedMirelune::startBluetoothService() {
    // The remote refers to the Bluetooth service and goes first. The old service is dropped before
    // the new one is made, since assigning alone would have both alive for a moment. References
    // taken earlier from remote() or bluez() are invalid afterwards.
    remote_.reset();
    bluez_.reset();
    bluez_ = std::make_unique<platform::testing::PrivateBluez>();
    remote_ = std::make_unique<sondrift::testing::SimulatedSiriRemote>(*bluez_);
}

sondrift::testing::SimulatedSiriRemote& StartedMirelune::remote() const {
    if (!remote_) throw std::logic_error("the machine has no Bluetooth service yet");
    return *remote_;
}

bool StartedMirelune::isRunning() const {
    if (program_->state() != QProcess::Running) return false;
    // QProcess notices an exit only when it handles its events, so state() can still say Running
    // for a program that has ended. Waiting zero milliseconds lets it catch up without delay.
    return !program_->waitForFinished(0);
}

// Only tries to connect to the single-instance socket and sends nothing; the connection closes on
// return. A program not listening yet gives false after at most about 100 ms.
bool StartedMirelune::takesOtherStarts() const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(mirelune::SingleInstance::defaultSocketPath().string()));
    return socket.waitForConnected(100);
}

std::int64_t StartedMirelune::processID() const { return program_->processId(); }

std::string StartedMirelune::output() const { return startedFileText(outputFile()); }

// Each look reads the whole file again, so a text printed before the call also satisfies the wait.
bool StartedMirelune::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) const {
    return platform::testing::eventually([&] { return output().find(text) != std::string::npos; }, timeout);
}

fs::path StartedMirelune::screenshot(const std::string& name) const {
    if (!screen) return {};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no suite name, and the picture goes to the "misc" folder.
    // Taking the same name twice in one suite overwrites the first picture.
    const fs::path folder = platform::testing::executableDirectory().parent_path() / "screenshots" / (test ? test->test_suite_name() : "misc");
    fs::create_directories(folder);
    const fs::path path = folder / (name + ".png");
    const auto taken = platform::testing::runCommand("import -display '" + display() + "' -window root '" + path.string() + "'");
    if (taken.exitStatus != 0) throw std::runtime_error("cannot take the screenshot " + path.string() + ":\n" + taken.output);
    return path;
}

// xdotool prints one window id per line, so the newlines are the count; finding no window prints
// nothing and gives 0.
std::size_t StartedMirelune::visibleWindowCount() const {
    const auto found = platform::testing::runCommand("DISPLAY='" + display() + "' xdotool search --onlyvisible --pid " +
                                                     std::to_string(processID()) + " 2>/dev/null");
    return static_cast<std::size_t>(std::count(found.output.begin(), found.output.end(), '\n'));
}

std::string StartedMirelune::display() const { return screen ? screen->display() : gnomeShell_->display(); }

std::string StartedMirelune::overlayTrace() const { return startedFileText(mirelunefeature::overlayDebugLogPath()); }

// Lines without the debug prefix are skipped, and so are prefixed ones that the parser doesn't
// recognise as timings. The prefix is cut off first, as the parser takes the bare line.
std::vector<mirelunefeature::VoiceRequestTimings> StartedMirelune::voiceRequestTimings() const {
    static constexpr std::string_view debugPrefix = "MireluneDebug: ";
    std::vector<mirelunefeature::VoiceRequestTimings> found;
    std::istringstream lines(output());
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(debugPrefix)) continue;
        if (auto timings = mirelunefeature::parseVoiceRequestTimingsLine(line.substr(debugPrefix.size()))) found.push_back(*timings);
    }
    return found;
}

// An empty array can mean no store yet, no rows, or a database that couldn't be read just now, so
// a test expecting an entry should ask repeatedly. The tool opens the store read-only and leaves
// the running program's data alone.
base::Json StartedMirelune::storedHistory() const {
    const fs::path store = dataFolder() / "Sonatra" / "History" / "voice-operation-history.store";
    if (!fs::exists(store)) return base::Json::array();
    const auto rows = platform::testing::runCommand(
        "sqlite3 -readonly -json '" + store.string() +
        "' 'SELECT kindRawValue, originalTranscript, cleanedTranscript, polishedText, finalText, promptName, asrModelID, "
        "asrDurationMilliseconds, cleaningDurationMilliseconds, autocorrectDurationMilliseconds, promptDurationMilliseconds, "
        "operationDurationMilliseconds, speechDurationSeconds, automationTaskTitle, automationCommand, automationExitCode, "
        "audioRecordingFilename FROM voice_operation_history_record ORDER BY createdAt' 2>&1");
    if (rows.exitStatus != 0) return base::Json::array();  // the program holds the database for a moment
    // sqlite3 prints nothing at all for a result without rows, and blank text isn't a JSON
    // document, so it is turned into an empty array before parsing.
    return rows.output.find_first_not_of(" \n") == std::string::npos ? base::Json::array() : base::parseJsonDocument(rows.output);
}

int StartedMirelune::stop() {
    // Returns here for a program that has already ended, giving its own status. The signal must
    // not be sent then: processId() would be 0, and kill() with 0 signals the whole process group,
    // the test included.
    if (program_->state() == QProcess::NotRunning) return program_->exitStatus() == QProcess::NormalExit ? program_->exitCode() : -1;
    ::kill(static_cast<pid_t>(program_->processId()), SIGTERM);
    // A program that ignores SIGTERM for 15 seconds is killed and reported as -1, the same value
    // as for a crash.
    if (!program_->waitForFinished(15000)) {
        program_->kill();
        program_->waitForFinished(platform::testing::hangGuardMilliseconds);
        return -1;
    }
    return program_->exitStatus() == QProcess::NormalExit ? program_->exitCode() : -1;
}

// The caller keeps the field open by holding the returned process, since destroying a QProcess
// kills its child. That also cleans up when one of the later checks throws.
std::unique_ptr<QProcess> openReceivingField(const fs::path& file) {
    auto field = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    field->setProcessEnvironment(environment);
    field->start(QString::fromStdString((platform::testing::executableDirectory() / "mirelune-receiving-field").string()),
                 {QString::fromStdString(file.string()), ""});
    if (!field->waitForStarted(platform::testing::hangGuardMilliseconds)) throw std::runtime_error("the receiving field did not start");
    // The search is repeated because the window may not be there right after the process starts;
    // windowactivate --sync then waits until the window is active.
    if (!platform::testing::eventually(
            [] { return platform::testing::runCommand("xdotool search --name 'Receiving field' windowactivate --sync").exitStatus == 0; }))
        throw std::runtime_error("the receiving field never got the focus");
    return field;
}

}  // namespace mirelune::testing
