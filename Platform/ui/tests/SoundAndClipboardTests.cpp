/*
 * Tests the sound player and the clipboard against private servers, and a recording player on a
 * manual clock. Sounds are made with sox, played into a PulseAudio null sink and, where it matters
 * what was heard, recorded from that sink's monitor and measured. The clipboard is tested from
 * outside, by xclip and by separate X connections that act as other programs. Both need this
 * process's event loop to run while the test waits, since players are freed and other programs are
 * answered from it, so the waits go through one polling helper.
 */
#include <platform/ui/ClipboardPasteboard.h>
#include <platform/ui/SoundEffectPlayer.h>
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/PrivateXServerTest.h>
#include <platform/testing/Testing.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

#include <platform/testing/Xlib.h>

namespace {

using platform::testing::eventually;
using platform::testing::runCommand;

// Keeps the event loop turning between looks at the condition. A blocking wait would deadlock with
// a program that waits for this process to answer. Returns false when the time is up, which some
// tests use with a condition that never holds, simply to let time pass.
bool settlesWhileServing(const std::function<bool()>& condition, std::chrono::milliseconds timeout = platform::testing::hangGuard) {
    return eventually(
        [&] {
            QApplication::processEvents();
            return condition();
        },
        timeout);
}

TEST(SoundEffectPlayerTest, TheRecorderStandsInForTheSharedPlayerWhileItLives) {
    // Only the address is kept, to recognise the same player afterwards.
    platform::ui::SoundEffectPlayer* before = &platform::ui::SoundEffectPlayer::shared();
    {
        // The inner scope ends the recorder's life before the last check, which expects the
        // earlier player back. The files named here need not exist, as they are only noted down.
        platform::ui::testing::RecordingSoundEffectPlayer recorder;
        platform::ui::SoundEffectPlayer::shared().play("a.wav");
        platform::ui::SoundEffectPlayer::shared().play("b.wav");
        EXPECT_EQ(recorder.played(), (std::vector<std::filesystem::path>{"a.wav", "b.wav"}));
    }
    EXPECT_EQ(&platform::ui::SoundEffectPlayer::shared(), before);
}

// Qt's audio backend keeps the connection to the first server it reached for the life of the
// process: each test runs in a process of its own, with a server of its own for its suite.
struct SuiteSoundServer {
    // The members are built before this body runs, so the daemon already answers. A null sink
    // swallows sound without any hardware and offers a monitor to record from; as the default sink
    // it receives whatever the player sends.
    SuiteSoundServer() {
        EXPECT_EQ(pulse.pactl("load-module module-null-sink sink_name=speakers").exitStatus, 0);
        EXPECT_EQ(pulse.pactl("set-default-sink speakers").exitStatus, 0);
    }
    // Stays ahead of the daemon: members are built in order and destroyed in reverse, so the
    // daemon lives entirely within the private home.
    platform::testing::ScopedHome home;
    platform::testing::PrivatePulseAudio pulse;
};

class SoundEffectPlayerOnPrivateServer : public ::testing::Test {
protected:
    // The application has to come before the server here; the order of the two lines matters.
    static void SetUpTestSuite() {
        platform::ui::testing::ensureWidgetApplication();
        server = new SuiteSoundServer;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // Writes a mono 16-bit sine at 44100 Hz. Each call overwrites the same file, so a test that
    // needs two tones at once has to read the first into memory before it asks for the second.
    std::filesystem::path tone(double seconds) const {
        const auto file = folder / "tone.wav";
        EXPECT_EQ(runCommand("sox -n -r 44100 -c 1 -b 16 " + file.string() + " synth " + std::to_string(seconds) + " sine 660").exitStatus, 0);
        return file;
    }

    // The daemon's helper would make a plain application object first, hence SetUpTestSuite.
    static inline SuiteSoundServer* server = nullptr;
    // Declared before the player, so the player is destroyed first and the files outlast it.
    platform::testing::TemporaryDirectory folder;
    platform::ui::QtSoundEffectPlayer player;
};

MIRELUNE_OWN_PROCESS_TEST_F(SoundEffectPlayerIntegrationTest, SoundEffectPlayerOnPrivateServer, QuickCallsOverlapAndEachEffectIsFreedWhenItEnds) {
    const auto file = tone(0.3);
    player.play(file);
    player.play(file);
    // Counted before any event has run: the second call neither replaced the first sound nor
    // waited for it.
    EXPECT_EQ(player.livePlayerCount(), 2);
    EXPECT_TRUE(settlesWhileServing([&] { return player.livePlayerCount() == 0; }));
}

MIRELUNE_OWN_PROCESS_TEST_F(SoundEffectPlayerIntegrationTest, SoundEffectPlayerOnPrivateServer, AMissingFileOrOneThatIsNoWaveStaysSilent) {
    const auto notSound = folder / "text.wav";
    ASSERT_EQ(runCommand("echo hello > " + notSound.string()).exitStatus, 0);
    // A path that does not exist, a text file with a sound's name, and a directory. The count is
    // checked right after each call, so a player that is made and freed only later would be
    // caught.
    for (const auto& file : {folder / "missing.wav", notSound, folder.path()}) {
        player.play(file);
        EXPECT_EQ(player.livePlayerCount(), 0) << file;
    }
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

MIRELUNE_OWN_PROCESS_TEST_F(SoundEffectPlayerIntegrationTest, SoundEffectPlayerOnPrivateServer, WAVBytesPlayUntilTheirEndOrUntilStopped) {
    const auto bytes = fileBytes(tone(0.2));
    const auto ended = player.playWAVData(bytes);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(player.livePlayerCount(), 1);
    // The handle is still held here, so it is the end of the sound that frees the player and not
    // the loss of the handle.
    EXPECT_TRUE(settlesWhileServing([&] { return player.livePlayerCount() == 0; })) << "a sound that played to its end is freed";

    // Five seconds long, so that it is still playing when it is stopped.
    const auto stopped = player.playWAVData(fileBytes(tone(5)));
    ASSERT_NE(stopped, nullptr);
    stopped->stop();
    EXPECT_TRUE(settlesWhileServing([&] { return player.livePlayerCount() == 0; }));
    stopped->stop();  // a second stop finds nothing left to stop
}

MIRELUNE_OWN_PROCESS_TEST_F(SoundEffectPlayerIntegrationTest, SoundEffectPlayerOnPrivateServer, BytesThatAreNoSixteenBitPCMMakeNoSound) {
    const auto eightBit = folder / "eight.wav";
    ASSERT_EQ(runCommand("sox -n -r 8000 -c 1 -b 8 " + eightBit.string() + " synth 0.1 sine 440").exitStatus, 0);
    auto truncated = fileBytes(tone(0.1));
    // 30 bytes hold the 12-byte RIFF header, the 8-byte chunk header and 10 of the 16 bytes that
    // describe the format.
    truncated.resize(30);  // the format chunk is cut off
    const std::string text = "hello, not a sound";
    // Text, a valid WAV file with 8-bit samples, a header that breaks off, and no bytes at all:
    // each is refused with a null sound and not with one that stays silent.
    for (const auto& bytes : {std::vector<std::uint8_t>(text.begin(), text.end()), fileBytes(eightBit), truncated, std::vector<std::uint8_t>{}}) {
        EXPECT_EQ(player.playWAVData(bytes), nullptr) << bytes.size() << " bytes";
    }
    EXPECT_EQ(player.livePlayerCount(), 0);
}

MIRELUNE_OWN_PROCESS_TEST_F(SoundEffectPlayerIntegrationTest, SoundEffectPlayerOnPrivateServer, ASoundFromAFileKnowsItsLengthAndRefusesWhatItCannotPlay) {
    const auto eightBit = folder / "eight.wav";
    ASSERT_EQ(runCommand("sox -n -r 8000 -c 1 -b 8 " + eightBit.string() + " synth 0.5 sine 440").exitStatus, 0);
    const auto sound = player.makeSound(tone(0.25));
    ASSERT_NE(sound, nullptr);
    // The length is known from the file, before anything is played.
    EXPECT_NEAR(sound->duration(), 0.25, 0.001);
    EXPECT_FALSE(sound->isPlaying());

    const auto refused = player.makeSound(eightBit);
    ASSERT_NE(refused, nullptr) << "a WAV file of another format still has a length";
    EXPECT_NEAR(refused->duration(), 0.5, 0.001);
    // The refusal comes from play() and not from the making: for this format makeSound() gives an
    // object with a length, 0.5 seconds here, whereas playWAVData() gives null for the same kind
    // of data.
    EXPECT_FALSE(refused->play());
    EXPECT_FALSE(refused->isPlaying());
    // Null is kept for files from which no length can be read.
    for (const auto& file : {folder / "missing.wav", folder.path()}) EXPECT_EQ(player.makeSound(file), nullptr) << file;
}

// What the null sink played while a sound played: its monitor recorded and measured.
class SoundPlaybackOnPrivateServer : public SoundEffectPlayerOnPrivateServer {
protected:
    // Has to be called before the sound is started. It returns only once the server lists a
    // recording stream, because a started process alone may not be listening yet and would miss
    // the beginning.
    void startListening() {
        listener.start("parecord", {"--device=speakers.monitor", "--file-format=wav", "--rate=44100", "--channels=1",
                                    QString::fromStdString(heard().string())});
        ASSERT_TRUE(listener.waitForStarted());
        ASSERT_TRUE(settlesWhileServing([&] { return !server->pulse.pactl("list short source-outputs").output.empty(); }));
    }
    // Seconds between the first and the last sound above 1 % of full scale, and the loudest sample.
    std::pair<double, double> stopListening() {
        // Asks the recorder to end instead of killing it, and waits, so that the file is complete
        // before sox reads it.
        listener.terminate();
        EXPECT_TRUE(listener.waitForFinished());
        // Cuts the silence off the front, turns the sound round, cuts the front again, which is
        // now the end, and turns it back. Pauses inside the sound stay in. The statistics are
        // written to the error stream, hence the redirection.
        const auto stat = runCommand("sox " + heard().string() + " -n silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1");
        std::cout << "sox stat of what the sink played:\n" << stat.output;
        return {number(stat.output, "Length (seconds):"), number(stat.output, "Maximum amplitude:")};
    }
    // Reads the number that follows the label; atof skips the blanks between them. A label that is
    // not found gives 0, which fails the lower bounds the tests set.
    static double number(const std::string& text, const std::string& label) {
        const auto at = text.find(label);
        return at == std::string::npos ? 0 : std::atof(text.c_str() + at + label.size());
    }
    std::filesystem::path heard() const { return folder / "heard.wav"; }

    QProcess listener;
};

MIRELUNE_OWN_PROCESS_TEST_F(SoundPlaybackIntegrationTest, SoundPlaybackOnPrivateServer, APlayedToneIsHeardForItsLengthAndThenEnds) {
    startListening();
    // Long enough that a starved machine's late start of the recording still leaves most of it.
    const auto sound = player.makeSound(tone(3));
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->play());
    EXPECT_TRUE(sound->isPlaying());
    // Refused while the first run goes on, so the caller cannot cause an overlap through one sound
    // object.
    EXPECT_FALSE(sound->play()) << "a sound that plays is not started twice";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(settlesWhileServing([&] { return !sound->isPlaying(); }));
    // The clock was read after play() had returned, so slightly less than three seconds may be
    // measured; half a second is allowed for that.
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
    EXPECT_TRUE(settlesWhileServing([&] { return player.livePlayerCount() == 0; })) << "and the sink that played it is freed";
    // Lets the last buffers pass through the sink into the recording before it is closed.
    settlesWhileServing([] { return false; }, std::chrono::milliseconds(300));
    const auto [length, loudest] = stopListening();
    // Wide below, because the recording may start late, and narrow above: a tone played twice in a
    // row would be about 6 seconds long.
    EXPECT_GT(length, 1.5);
    EXPECT_LT(length, 3.35);
    // Tells a real tone from a recording of nothing but faint noise.
    EXPECT_GT(loudest, 0.3);
}

MIRELUNE_OWN_PROCESS_TEST_F(SoundPlaybackIntegrationTest, SoundPlaybackOnPrivateServer, StopEndsALongToneEarly) {
    startListening();
    // Long enough that a starved machine still finds it playing after three seconds.
    const auto sound = player.makeSound(tone(30));
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->play());
    // Nothing is awaited here; the sound just plays for three seconds with the event loop running.
    settlesWhileServing([] { return false; }, std::chrono::milliseconds(3000));
    EXPECT_TRUE(sound->isPlaying());
    sound->stop();
    // Holds as soon as stop() returns, without an event being processed in between.
    EXPECT_FALSE(sound->isPlaying());
    settlesWhileServing([] { return false; }, std::chrono::milliseconds(500));
    const auto [length, loudest] = stopListening();
    EXPECT_GT(loudest, 0.3) << "the start was heard";
    // About three seconds were played. The bound is generous for a slow machine and still well
    // short of the whole tone.
    EXPECT_LT(length, 20) << "of a thirty-second tone";
}

TEST(SimulatedSoundTest, EndsAfterItsLengthOnTheManualClockOrRefuses) {
    platform::testing::ManualScheduler clock;
    // Makes the manual clock the shared scheduler for this scope, so the simulated sound ends when
    // the test advances it and no real time passes.
    const platform::testing::ScopedSharedScheduler shared(clock);
    platform::ui::testing::RecordingSoundEffectPlayer player;
    // A 44-byte header and 8000 bytes: half a second of 8 kHz mono.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0x64, 0x1F, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                     0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0, 'd', 'a', 't', 'a', 0x40, 0x1F, 0, 0};
    // Appends zeros, that is silence: 8000 bytes are 4000 samples of two bytes, and 4000 / 8000 Hz
    // = 0.5 seconds.
    wav.resize(wav.size() + 8000);
    const auto sound = player.makeSound(wav);
    ASSERT_NE(sound, nullptr);
    EXPECT_DOUBLE_EQ(sound->duration(), 0.5);
    ASSERT_TRUE(sound->play());
    // Just short of the end, then exactly at it: 0.49 + 0.01 = 0.5. A sound counts as over at its
    // length and not only after it.
    clock.advance(platform::Duration(0.49));
    EXPECT_TRUE(sound->isPlaying());
    clock.advance(platform::Duration(0.01));
    EXPECT_FALSE(sound->isPlaying());

    // Plays the part of a device that fails: sounds can still be made, but play() says no.
    player.makesSounds = false;
    const auto refused = player.makeSound(wav);
    EXPECT_FALSE(refused->play());
    EXPECT_FALSE(refused->isPlaying());
    // Four bytes are no complete header, so here the making itself fails.
    EXPECT_EQ(player.makeSound(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}), nullptr);
}

// The clipboard is the application's, which is made on the display it finds.
struct ClipboardOnXServer : ::testing::Test {
    static constexpr platform::testing::XServerSetup xServer{"1920x1080x24", false};
};

MIRELUNE_X_SERVER_TEST_F(ClipboardPasteboardIntegrationTest, ClipboardOnXServer, TakesTheClipboardSelectionThatOtherProgramsRead) {
    platform::ui::testing::ensureWidgetApplication();
    platform::ui::ClipboardPasteboard pasteboard;

    pasteboard.clearContents();
    // The leading blanks and the final newline are there to be lost: the text must arrive
    // untrimmed.
    ASSERT_TRUE(pasteboard.setString("  echo done\n"));

    // xclip asks this process for the selection, so the event loop must run while it reads.
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", "clipboard"});
    // QProcess leaves this state as soon as start() is called, so it does not hold too early. If
    // the program could not be started, the missing output fails the next check.
    ASSERT_TRUE(settlesWhileServing([&] { return xclip.state() == QProcess::NotRunning; }));
    EXPECT_EQ(xclip.readAllStandardOutput().toStdString(), "  echo done\n");
    EXPECT_EQ(xclip.exitCode(), 0);
}

// Another client, as a clipboard manager does, watches who owns the clipboard. A clear and the
// write after it reach that client as one change of owner, never without one: in such an instant
// a manager fills the clipboard from its history over the new text. A clear alone leaves the
// clipboard this program's, with nothing in it, once the event loop has run.
MIRELUNE_X_SERVER_TEST_F(ClipboardPasteboardIntegrationTest, ClipboardOnXServer, AClearBeforeAWriteNeverLeavesTheClipboardWithoutAnOwner) {
    platform::ui::testing::ensureWidgetApplication();
    platform::ui::ClipboardPasteboard pasteboard;
    // Qt's own connection, needed later to make sure that its requests have reached the server.
    xcb_connection_t* const own = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    // A round trip: the server answers requests in order, so once the reply is here, everything
    // sent earlier on that connection has been handled. The answer itself is of no interest and is
    // freed.
    const auto sync = [](xcb_connection_t* connection) { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); };

    // A connection of its own makes the watcher a separate client in the server's eyes, though it
    // lives in this process.
    xcb_connection_t* const watcher = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(watcher), 0);
    // The XFixes extension requires a client to agree on a version before it makes any other
    // request.
    std::free(xcb_xfixes_query_version_reply(watcher, xcb_xfixes_query_version(watcher, 5, 0), nullptr));
    const xcb_atom_t clipboard = [&] {
        // The 0 creates the atom if it does not exist yet, and 9 is the length of the name.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(watcher, xcb_intern_atom(watcher, 0, 9, "CLIPBOARD"), nullptr);
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }();
    const xcb_window_t window = xcb_generate_id(watcher);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(watcher)).data;
    // Never shown; it exists only as the window that the notifications are addressed to.
    xcb_create_window(watcher, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                      nullptr);
    xcb_xfixes_select_selection_input(watcher, window, clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    // The subscription must be in force before the first write, or that change would be missed.
    sync(watcher);
    // The server assigns an extension's event numbers at run time, so the number is the
    // extension's first event plus the offset of this one.
    const std::uint8_t ownerChanged = xcb_get_extension_data(watcher, &xcb_xfixes_id)->first_event + XCB_XFIXES_SELECTION_NOTIFY;

    for (const char* text : {"first", "second"}) {
        pasteboard.clearContents();
        ASSERT_TRUE(pasteboard.setString(text));
    }
    // No write follows this clear, so it has to take effect by itself once events run.
    pasteboard.clearContents();
    // The clear is visible to this program at once, although the server may not have heard of it
    // yet.
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    EXPECT_TRUE(pasteboard.items().empty());
    QApplication::processEvents();
    EXPECT_EQ(pasteboard.string(), std::nullopt);
    // The order matters: first the server handles all that Qt sent, which produces the
    // notifications, then the watcher's round trip brings them in ahead of its reply. After that,
    // polling without waiting finds them all.
    sync(own);
    sync(watcher);

    std::vector<xcb_window_t> owners;
    while (xcb_generic_event_t* event = xcb_poll_for_event(watcher)) {
        // The mask removes the top bit, which marks events sent by a client, and leaves the type.
        if ((event->response_type & 0x7f) == ownerChanged)
            owners.push_back(reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event)->owner);
        // Each polled event is allocated by xcb and belongs to the caller.
        std::free(event);
    }
    xcb_disconnect(watcher);
    // Clears that reached the server on their own before the two writes would raise the count to
    // five.
    EXPECT_EQ(owners.size(), 3u) << "one change for each write, one for the clear alone";
    for (const xcb_window_t owner : owners) EXPECT_NE(owner, static_cast<xcb_window_t>(XCB_NONE)) << "an instant without an owner";
}

// Another X client's request for the clipboard's text is told once Qt has answered it. Its
// question for the formats is not, nor are this program's own reads, nor a request the server
// made before the last write reached it (one still waiting in the queue when the contents
// changed).
MIRELUNE_X_SERVER_TEST_F(ClipboardPasteboardIntegrationTest, ClipboardOnXServer, TellsOfTheRequestsForTheContentsWrittenLast) {
    platform::ui::testing::ensureWidgetApplication();
    platform::ui::ClipboardPasteboard pasteboard;
    int requests = 0;
    // Captures the counter by reference; every check below looks at how far it has moved.
    pasteboard.setContentsRequestedHandler([&] { ++requests; });

    ASSERT_TRUE(pasteboard.setString("first"));
    EXPECT_EQ(pasteboard.string(), "first");
    EXPECT_FALSE(pasteboard.items().empty());
    QApplication::processEvents();
    // Reading the text and listing the items here is answered inside the process and must not
    // count as another program's paste.
    EXPECT_EQ(requests, 0) << "this program's own reads";

    // Formats, then the text, then formats again: the last row shows that having been asked for
    // the text once does not make later questions for the formats count.
    const struct {
        QStringList target;
        bool told;
    } reads[] = {{{"-t", "TARGETS"}, false}, {{}, true}, {{"-t", "TARGETS"}, false}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.target.join(' ').toStdString());
        const int before = requests;
        QProcess xclip;
        xclip.start("xclip", QStringList{"-o", "-selection", "clipboard"} + read.target);
        ASSERT_TRUE(settlesWhileServing([&] { return xclip.state() == QProcess::NotRunning; }));
        EXPECT_EQ(xclip.exitCode(), 0);
        QApplication::processEvents();  // what the answer told
        // Compared as more than before and not as exactly one more, since a program may ask for
        // the text several times in one paste.
        EXPECT_EQ(requests > before, read.told);
    }

    // Another client's request for the formats, handled by the server (synced) before or after
    // the next write but dispatched here only after it.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    const Atom clipboard = XInternAtom(other, "CLIPBOARD", platform::testing::xlib::falseValue);
    // The request is built by hand and sent straight to the owner's window, so the test decides at
    // which moment it lands in this program's queue. xclip could not be timed like that.
    XSelectionRequestEvent asked{};
    asked.type = SelectionRequest;
    // The window that holds the selection now, after the first write; both requests below are sent
    // to it.
    asked.owner = XGetSelectionOwner(other, clipboard);
    asked.requestor = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    asked.selection = clipboard;
    asked.target = XInternAtom(other, "UTF8_STRING", platform::testing::xlib::falseValue);
    asked.property = XInternAtom(other, "MIRELUNE_TEXT", platform::testing::xlib::falseValue);
    asked.time = CurrentTime;
    const auto ask = [&] {
        XSendEvent(other, asked.owner, platform::testing::xlib::falseValue, NoEventMask, reinterpret_cast<XEvent*>(&asked));
        // Returns only when the server has handled the sent event. It then waits for this program,
        // which has not dispatched it, because no event loop runs inside this function.
        XSync(other, platform::testing::xlib::falseValue);
    };
    // Empties the queue, so that nothing left over from xclip is counted from here on.
    QApplication::processEvents();
    const int beforeWrite = requests;
    ask();
    // The request is already waiting when the contents change, so it is dispatched with the new
    // text in place though it was made for the old one.
    ASSERT_TRUE(pasteboard.setString("second"));
    // Half a second with the event loop running gives the old request time to be dispatched; the
    // count must not move.
    EXPECT_FALSE(settlesWhileServing([&] { return requests > beforeWrite; }, std::chrono::milliseconds(500)))
        << "a request made before the write";
    ask();
    // The counterpart that gives the check above its meaning: an identical event is counted, so
    // what made the difference was its place before the write.
    EXPECT_TRUE(settlesWhileServing([&] { return requests > beforeWrite; })) << "the same request after the write";
    XCloseDisplay(other);
}

}  // namespace
