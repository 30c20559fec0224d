// The simulated remote's report streams, read back by the remote's own report parser and voice
// decoder: first straight from the stream, then from a program's Bluetooth connection to the
// remote on a mocked BlueZ.
#include <sondrift/OpusVoiceFrameDecoder.h>

#include <sondrift/testing/RemoteReportStream.h>
#include <sondrift/testing/SimulatedSiriRemote.h>

#include <pellucor/BluetoothRemoteDiscoveryService.h>
#include <pellucor/SiriRemoteReportParser.h>

#include <platform/testing/PrivateBluez.h>
#include <platform/testing/PrivateXServer.h>
#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace sondrift {
namespace {

namespace Stream = testing::RemoteReportStream;
using keelbase::RemoteCommand;
using pellucor::PellucorEvent;
using pellucor::RemoteButtonPhase;

const std::filesystem::path goForward = "/usr/share/pocketsphinx/test/data/goforward.raw";
const std::filesystem::path librivoxSentence = "/usr/share/pocketsphinx/test/data/librivox/sense_and_sensibility_01_austen_64kb-0880.wav";

// The speech the voice frames among `events` decode to, and the frames' packets.
struct Heard {
    std::vector<std::int16_t> samples;
    std::vector<std::vector<std::uint8_t>> packets;
};

// One decoder takes the frames in order, because an Opus decoder carries state from packet to
// packet. A fresh decoder for each frame, or another order, would give different samples.
Heard decodeVoice(const std::vector<PellucorEvent>& events) {
    OpusVoiceFrameDecoder decoder;
    Heard heard;
    for (const PellucorEvent& event : events) {
        const auto* frame = event.as<pellucor::RemoteVoiceFrame>();
        if (!frame) continue;
        heard.packets.push_back(frame->packetBytes());
        const DecodedVoiceAudio audio = decoder.decode(frame->packetBytes());
        // Joins two bytes into a sample, low byte first: 0x34 0x12 becomes 0x1234, and 0xFF 0xFF
        // becomes -1. The shift binds tighter than the `|`. The `i + 1` bound keeps an odd last
        // byte from being read as half a sample.
        for (std::size_t i = 0; i + 1 < audio.pcm16LittleEndian.size(); i += 2)
            heard.samples.push_back(static_cast<std::int16_t>(audio.pcm16LittleEndian[i] | audio.pcm16LittleEndian[i + 1] << 8));
    }
    return heard;
}

// Everything but the voice frames, in order.
std::vector<PellucorEvent> withoutFrames(const std::vector<PellucorEvent>& events) {
    std::vector<PellucorEvent> rest;
    for (const PellucorEvent& event : events)
        if (!event.is<pellucor::RemoteVoiceFrame>()) rest.push_back(event);
    return rest;
}

// The order is part of the expectation: the session starts before the button is reported pressed,
// and ends before it is reported released. The release is last, so its arrival marks the end of a
// whole stream.
const std::vector<PellucorEvent> heldMicrophone = {
    PellucorEvent::voiceSessionStarted(), PellucorEvent::button(RemoteCommand::microphoneHold, RemoteButtonPhase::pressed),
    PellucorEvent::voiceSessionEnded(), PellucorEvent::button(RemoteCommand::microphoneHold, RemoteButtonPhase::released)};

TEST(RemoteReportStreamTest, ParsedAndDecodedTheStreamIsTheHeldButtonOverTheSameSpeech) {
    for (const auto& speech : {goForward, librivoxSentence}) {
        SCOPED_TRACE(speech.filename().string());
        const std::vector<std::int16_t> samples = Stream::readSpeechSamples(speech);
        // More than one second at 16 kHz, so the likeness checks below do not rest on a scrap of
        // sound.
        ASSERT_GT(samples.size(), 16000u);
        const std::vector<testing::RemoteReport> reports = Stream::fromSamples(samples);
        // A single parser takes the whole stream, as a packet may be spread over several payloads
        // and the parser must remember the earlier ones. One payload may yield no event, one or
        // several.
        pellucor::SiriRemoteReportParser parser;
        std::vector<PellucorEvent> events;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            if (i > 0) {
                // Reports may share a moment but must not go back in time.
                EXPECT_GE(reports[i].at, reports[i - 1].at);
            }
            for (PellucorEvent& event : parser.ingestPayload(reports[i].bytes)) events.push_back(std::move(event));
        }
        EXPECT_EQ(withoutFrames(events), heldMicrophone);
        const Heard heard = decodeVoice(events);
        // Opus encoding of the same samples with the same settings gives the same bytes, so the
        // packets are compared exactly. The decoded sound is only similar to the input, since the
        // codec is lossy, and is judged by correlation instead.
        EXPECT_EQ(heard.packets, Stream::encode(samples)) << "every packet whole, none lost, in order";
        // The last report falls one period after as many periods as there are packets: 50 packets
        // would put it at 51 periods.
        EXPECT_EQ(reports.back().at, Stream::framePeriod * static_cast<int>(heard.packets.size() + 1));
        EXPECT_GT(Stream::correlation(samples, heard.samples, 160), 0.85);
        EXPECT_GT(Stream::envelopeCorrelation(samples, heard.samples), 0.95);
    }
}

TEST(RemoteReportStreamTest, PacketsOfEveryLengthSplitIntoFragmentsThatCarryThemWhole) {
    // 1 and 255 are the shortest and the longest packet accepted, as the two refusals at the end
    // show from the other side.
    for (const std::size_t length : {1u, 19u, 20u, 46u, 47u, 80u, 255u}) {
        std::vector<std::uint8_t> packet(length, 0x5A);
        // The first byte differs from the filling, so a packet put together with its front lost or
        // moved does not compare equal.
        packet.front() = 0xB8;
        pellucor::SiriRemoteReportParser parser;
        std::vector<PellucorEvent> events;
        for (const auto& payload : Stream::voiceFramePayloads(packet))
            for (PellucorEvent& event : parser.ingestPayload(payload)) events.push_back(std::move(event));
        // The release closes the stream after the packet's last fragment. No press was fed, yet a
        // session start is expected ahead of the frame.
        for (PellucorEvent& event : parser.ingestPayload(Stream::microphoneRelease())) events.push_back(std::move(event));
        // Stops here when too few events came, as the lines below index the first two. The check
        // that the second is a frame is an assertion too, because its pointer is used right after.
        ASSERT_GE(events.size(), 2u) << length;
        EXPECT_EQ(events[0], PellucorEvent::voiceSessionStarted()) << length;
        ASSERT_TRUE(events[1].as<pellucor::RemoteVoiceFrame>()) << length;
        EXPECT_EQ(events[1].as<pellucor::RemoteVoiceFrame>()->packetBytes(), packet) << length;
    }
    EXPECT_THROW(Stream::voiceFramePayloads({}), std::invalid_argument);
    EXPECT_THROW(Stream::voiceFramePayloads(std::vector<std::uint8_t>(256, 0xB8)), std::invalid_argument);
}

// Builds the 44 bytes that precede the samples in a simple WAV file. `dataLength` is only what the
// header claims; the caller appends the data, or leaves it out to make a damaged file.
std::string wavHeader(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::uint32_t dataLength) {
    std::string bytes;
    // Writes the low `size` bytes of the value, lowest first: `put(16000, 2)` appends 0x80 and
    // 0x3E.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    bytes += "RIFF";
    // The RIFF length leaves out its own eight leading bytes, so it is 44 - 8 = 36 plus the data.
    put(36 + dataLength, 4);
    bytes += "WAVEfmt ";
    // The commas run from left to right, which keeps the fields in file order. For 16 kHz mono
    // 16-bit sound the two derived fields are 16000 * 1 * 16 / 8 = 32000 bytes a second and 2
    // bytes a frame.
    put(16, 4), put(encoding, 2), put(channels, 2), put(rate, 4), put(rate * channels * bits / 8, 4), put(channels * bits / 8, 2), put(bits, 2);
    bytes += "data";
    put(dataLength, 4);
    return bytes;
}

TEST(RemoteReportStreamTest, SpeechFilesOfAnotherFormatAreRefusedWithWhatTheyHold) {
    struct Case {
        std::string name, bytes, message;
    };
    // An empty message marks the file that must be read; the others must be refused with a text
    // holding the message. The samples of "plain.wav" need an explicit length of 4, or the string
    // would end at its first zero byte. "cut.wav" claims 400 bytes and has none. "headless.wav"
    // keeps 36 of 44 bytes, which ends it just before the data chunk.
    const std::vector<Case> cases = {
        {"plain.wav", wavHeader(1, 1, 16000, 16, 4) + std::string("\x01\x00\xFF\xFF", 4), ""},
        {"stereo.wav", wavHeader(1, 2, 16000, 16, 0), "needs 16 kHz mono 16-bit PCM, has encoding 1, 2 channels, 16000 Hz, 16 bits"},
        {"telephone.wav", wavHeader(1, 1, 8000, 16, 0), "has encoding 1, 1 channels, 8000 Hz, 16 bits"},
        {"float.wav", wavHeader(3, 1, 16000, 32, 0), "has encoding 3"},
        {"cut.wav", wavHeader(1, 1, 16000, 16, 400), "chunk \"data\" runs past the end of the file"},
        {"text.wav", "hello, this is no sound", "not a WAV file"},
        {"headless.wav", wavHeader(1, 1, 16000, 16, 0).substr(0, 36), "no data chunk"},
    };
    platform::testing::TemporaryDirectory folder;
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before the read below.
        std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
        if (c.message.empty()) {
            EXPECT_EQ(Stream::readSpeechSamples(folder / c.name), (std::vector<std::int16_t>{1, -1}));
            continue;
        }
        try {
            Stream::readSpeechSamples(folder / c.name);
            ADD_FAILURE() << c.name << " was read";
        } catch (const std::runtime_error& error) {
            // Looks for the message inside the whole text, so the path or other words around it
            // are free to change.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    EXPECT_THROW(Stream::readSpeechSamples(folder / "missing.wav"), std::runtime_error);
}

TEST(RemoteReportStreamTest, CorrelationTellsTheSameSpeechFromOtherSpeechAndFindsItInALongerRecording) {
    const auto speech = Stream::readSpeechSamples(goForward);
    const auto other = Stream::readSpeechSamples(librivoxSentence);
    std::vector<std::int16_t> longer(24000, 0);  // 1.5 s of silence first, then the speech, then silence
    longer.insert(longer.end(), speech.begin(), speech.end());
    longer.resize(longer.size() + 16000, 0);
    // A recording against itself sets the top of the scale. The limits for other speech, 0.3 and
    // 0.7, stay well below the 0.85 and 0.95 asked of decoded speech, so the checks in the other
    // tests can tell the two apart.
    EXPECT_NEAR(Stream::correlation(speech, speech, 10), 1.0, 1e-9);
    EXPECT_LT(Stream::correlation(speech, other, 160), 0.3);
    EXPECT_GT(Stream::envelopeCorrelation(speech, longer), 0.9);
    EXPECT_LT(Stream::envelopeCorrelation(speech, other), 0.7);
    // Silence has no energy to scale by. The answer must be a plain 0, as a NaN would fail every
    // comparison made with it.
    EXPECT_EQ(Stream::correlation(speech, std::vector<std::int16_t>(speech.size(), 0), 10), 0);
}

// What the remote's Bluetooth connection hands on, gathered from the service's queue.
struct ConnectionEvents {
    // Returns a copy made under the lock, so a caller can walk it while the service's callback
    // goes on appending.
    std::vector<PellucorEvent> all() {
        std::lock_guard lock(mutex);
        return events;
    }
    // Searches the whole history on each poll, so an event that came earlier satisfies it at once.
    // Wait for one that has not occurred yet. `all()` takes the lock each time, so do not call
    // this while holding `mutex`.
    bool holds(const PellucorEvent& wanted) {
        return platform::testing::eventually([&] { return std::ranges::count(all(), wanted) > 0; }, platform::testing::hangGuard);
    }
    std::mutex mutex;
    std::vector<PellucorEvent> events;
};

// A writer late under load leaves the microphone's fades and silence inside the speech, and a
// reader that fell behind skips a little; the recording ends in silence once the writer stopped.
TEST(RemoteReportStreamTest, TheMicrophonesFilledSilenceIsTakenOutAndTheSpeechFollowedWhereItDrifts) {
    const auto speech = Stream::readSpeechSamples(goForward);
    std::vector<std::int16_t> gapped;
    const std::size_t piece = speech.size() / 5;
    // Five pieces, and a short sixth when the length does not divide by five; the `min` below
    // keeps that one inside the speech. Each piece is followed by a fade and then by silence.
    for (std::size_t at = 0; at < speech.size(); at += piece) {
        gapped.insert(gapped.end(), speech.begin() + static_cast<std::ptrdiff_t>(at),
                      speech.begin() + static_cast<std::ptrdiff_t>(std::min(at + piece, speech.size())));
        const int last = gapped.back();
        // Runs in 120 even steps from just below the last sample down to 0: a last sample of 1200
        // gives 1190, 1180 and so on, ending in 0.
        for (int k = 0; k < 120; ++k) gapped.push_back(static_cast<std::int16_t>(last * (119 - k) / 120));  // the short read's fade
        gapped.resize(gapped.size() + 8000, 0);  // half a second of nothing written
    }
    const auto kept = Stream::withoutFilledSilence(gapped);
    // A fade starts from the last sample read, which looks like its first step.
    EXPECT_LE(speech.size() - kept.size(), 5u);
    EXPECT_GT(Stream::envelopeCorrelation(speech, kept), 0.99);
    EXPECT_LT(Stream::envelopeCorrelation(speech, gapped), 0.9);

    // Short runs of zeros belong to quiet sound and must stay. Three in a row are left alone here,
    // while a buffer of nothing but zeros comes back empty.
    const std::vector<std::int16_t> quiet{5, 0, 0, 0, -3, 2, 0, 1};
    EXPECT_EQ(Stream::withoutFilledSilence(quiet), quiet);
    EXPECT_TRUE(Stream::withoutFilledSilence(std::vector<std::int16_t>(160, 0)).empty());

    std::vector<std::int16_t> skipping = speech;  // 40 ms lost in two places
    // 640 samples are 40 ms at 16 kHz. The second position is counted in the already shortened
    // recording, so it falls 640 samples later in the original speech.
    for (const std::size_t at : {speech.size() / 3, 2 * speech.size() / 3})
        skipping.erase(skipping.begin() + static_cast<std::ptrdiff_t>(at), skipping.begin() + static_cast<std::ptrdiff_t>(at + 640));
    EXPECT_GT(Stream::envelopeCorrelation(speech, skipping), 0.95);

    // The recording ends in the 8000 zeros and the fade's last step, which is 0 too. That meets
    // 8000 and falls short of 9000.
    EXPECT_TRUE(Stream::endsInFilledSilence(gapped, 8000));
    EXPECT_FALSE(Stream::endsInFilledSilence(gapped, 9000));
    EXPECT_FALSE(Stream::endsInFilledSilence(std::vector<std::int16_t>(20000, 0), 8000));  // nothing was ever played
    EXPECT_FALSE(Stream::endsInFilledSilence(speech, 8000));
}

TEST(SimulatedSiriRemoteIntegrationTest, AProgramConnectsTheRemoteOverBluezAndHearsTheSpeech) {
    platform::testing::PrivateBluez bluez;
    testing::SimulatedSiriRemote remote(bluez);
    platform::testing::ensureApplication();
    // Declared before the service, so it is still alive while the service is being destroyed, as
    // the callback below refers to it.
    ConnectionEvents received;
    pellucor::BluetoothRemoteDiscoveryService service;
    service.onTransportEvents = [&](const std::vector<PellucorEvent>& events) {
        std::lock_guard lock(received.mutex);
        received.events.insert(received.events.end(), events.begin(), events.end());
    };
    service.startScanning();
    // Notifications reach a program only once it has subscribed, so playing before this would lose
    // the start of the stream.
    ASSERT_TRUE(remote.waitUntilSubscribed());

    const std::vector<std::int16_t> samples = Stream::readSpeechSamples(goForward);
    remote.play(Stream::fromSamples(samples));
    // The release is the stream's last event and events are appended in order, so once it is in,
    // the history can be compared as a whole.
    ASSERT_TRUE(received.holds(heldMicrophone.back()));
    EXPECT_EQ(withoutFrames(received.all()), heldMicrophone);
    const Heard heard = decodeVoice(received.all());
    EXPECT_EQ(heard.packets, Stream::encode(samples));
    EXPECT_GT(Stream::correlation(samples, heard.samples, 160), 0.85);

    // A press, half the speech, and the link drops: the remote comes back, connected again, and
    // its buttons reach the program once more.
    remote.play(Stream::fromSamples(samples), 100);
    remote.dropLink();
    // Waits for the subscription made on the new connection; a report sent before it would reach
    // nobody.
    ASSERT_TRUE(remote.waitUntilSubscribed());
    remote.notify(Stream::buttonReport(0x4000));
    // Uses a button not pressed before in this test. The microphone's events are already in the
    // history and would satisfy the wait without any new report.
    EXPECT_TRUE(received.holds(PellucorEvent::button(RemoteCommand::back, RemoteButtonPhase::pressed)));
    service.stopScanning();
    // Work still queued finishes here, while the objects the callback refers to exist.
    service.drain();
}

}  // namespace
}  // namespace sondrift
