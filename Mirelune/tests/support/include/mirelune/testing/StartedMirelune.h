#pragma once

#include <sondrift/testing/SimulatedSiriRemote.h>

#include <mirelunefeature/dashboard/VoiceRequestTimings.h>

#include <platform/testing/PrivateBluez.h>
#include <platform/testing/PrivateMutter.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/PrivatePromptingSecretService.h>
#include <platform/testing/PrivateSecretService.h>
#include <platform/testing/PrivateSessionBus.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <base/Json.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QProcess;

namespace platform {
class UserDefaults;
}

namespace mirelune::testing {

// The machine the program starts on: its screen, and whether the system runs a Bluetooth service
// yet (without, the system bus has no BlueZ until StartedMirelune::startBluetoothService()).
struct Machine {
    std::string screen = "1280x800x24";
    bool bluetoothService = true;
    // A GNOME Wayland desktop with no keyboard of its own instead of the X server and its window
    // manager (PrivateMutter running GNOME Shell, no keeper session, keys not repeating): the
    // program is an X11 client on its XWayland and finds the keyring on its session bus. Its
    // screen is the shell's.
    bool gnomeWayland = false;
    // A new user's session: a Secret Service without a keyring yet, whose first save asks for the
    // keyring's password and waits until StartedMirelune::newKeyring() answers; otherwise an
    // unlocked keyring. Not with GNOME Shell, whose own bus the keyring then joins.
    bool newKeyring = false;
};

// The built program `mirelune`, started as a person starts it, on a machine of its own: a
// temporary HOME with a defaults file of the test's making, a private X server with a window
// manager (or GNOME Shell, as the machine says), a private session bus with a keyring, a private PulseAudio, and a private system bus,
// on which BlueZ holds a simulated Siri Remote unless the machine has no Bluetooth service yet.
// `arecord -D mirelune` in that HOME records what the program writes for the virtual microphone.
// The program's output goes to a file, so nothing it prints waits for the test to read it. Make
// it before the test process's first D-Bus use (see PrivateBluez).
class StartedMirelune {
public:
    // `prepareDefaults` writes what the user has set into the program's defaults file.
    explicit StartedMirelune(const std::function<void(platform::UserDefaults&)>& prepareDefaults = returningUser, Machine machine = {});

    // A user who has been through the setup assistant and answered the analytics question, and
    // has configured nothing else: no cloud key, no speech model, the remote's buttons as they come
    // (the microphone button records for the virtual microphone).
    static void userPastSetup(platform::UserDefaults& defaults);
    // That user, with the remote's microphone button bound to dictation on the bindings page.
    static void returningUser(platform::UserDefaults& defaults);
    // Asks the program to quit (SIGTERM) and waits for it.
    ~StartedMirelune();
    StartedMirelune(const StartedMirelune&) = delete;
    StartedMirelune& operator=(const StartedMirelune&) = delete;

    // Starts the program; throws std::runtime_error when it does not start or, where BlueZ holds
    // the remote, does not connect the remote within `timeout`.
    void start(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // BlueZ with the simulated remote comes to the system bus, as when the Bluetooth service starts.
    void startBluetoothService();
    // Throws std::logic_error while there is no Bluetooth service.
    sondrift::testing::SimulatedSiriRemote& remote() const;
    platform::testing::PrivateBluez& bluez() const { return *bluez_; }
    bool isRunning() const;
    // Whether the program has begun taking other starts: a start before that runs as a program of
    // its own instead of bringing this one's settings window forward.
    bool takesOtherStarts() const;
    std::int64_t processID() const;
    // Everything the program printed so far, and a wait for a text to appear in it.
    std::string output() const;
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // The whole screen, saved as <build>/screenshots/<running test's suite>/<name>.png; its path.
    // GNOME Shell's screen cannot be taken (its screenshot service refuses other programs, and
    // XWayland has no picture of it): there nothing is saved and the path is empty.
    std::filesystem::path screenshot(const std::string& name) const;
    // The GNOME Wayland desktop, where the machine has one.
    const platform::testing::PrivateMutter* gnomeShell() const { return gnomeShell_.get(); }
    // How many of the program's windows are on screen now (its overlays, say).
    std::size_t visibleWindowCount() const;
    // The overlays' trace the program wrote so far, one line per decision.
    std::string overlayTrace() const;
    // The stage stamps of every voice request the program has delivered so far, oldest first.
    std::vector<mirelunefeature::VoiceRequestTimings> voiceRequestTimings() const;
    // Stops the program and returns its exit status (-1 when it did not exit normally).
    int stop();

    std::filesystem::path dataFolder() const { return home.path() / ".local/share/Mirelune"; }
    // The history's rows as the program stored them, oldest first, each an object of its text and
    // number columns (the kind, the texts, the durations, the automation's texts, the recording's
    // file name), read by the sqlite3 tool beside the running program; empty before the first entry.
    base::Json storedHistory() const;

private:
    // First: the home the desktop makes for itself gives way to the program's.
    std::unique_ptr<platform::testing::PrivateMutter> gnomeShell_;

public:
    platform::testing::ScopedHome home;

private:
    std::unique_ptr<platform::testing::PrivateBluez> bluez_;

public:
    std::unique_ptr<platform::testing::PrivateXServer> screen;  // unless the machine runs GNOME Shell
    // The session bus with its keyring (Machine::newKeyring).
    struct SessionKeyring {
        SessionKeyring(const Machine& machine, bool onGnomeShell);
        std::optional<platform::testing::PrivateSecretService> unlocked;
        std::optional<platform::testing::PrivateSessionBus> bus;
        std::optional<platform::testing::PrivatePromptingSecretService> prompting;
    };
    SessionKeyring sessionBus;
    // The new user's keyring, whose prompts the test answers; null on a machine with an unlocked one.
    const platform::testing::PrivatePromptingSecretService* newKeyring() const;
    platform::testing::PrivatePulseAudio pulseAudio;

private:
    std::unique_ptr<sondrift::testing::SimulatedSiriRemote> remote_;
    std::filesystem::path outputFile() const { return home.path() / "mirelune-output.txt"; }
    std::string display() const;

    std::unique_ptr<QProcess> program_;
};

// A text field in a program of its own (mirelune-receiving-field), started in front of the
// program with the focus; it writes what it holds to `file`. Throws when it does not start or
// never gets the focus.
std::unique_ptr<QProcess> openReceivingField(const std::filesystem::path& file);

}  // namespace mirelune::testing
