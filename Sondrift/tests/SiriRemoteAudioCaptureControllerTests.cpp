/*
 * Drives the capture controller with simulated devices and checks its three outputs: published
 * snapshots, delivered audio blocks and the ring file. Remote audio enters as Opus packets or as
 * raw transport payloads; microphone audio enters through the selected route and must stay out of
 * the ring. The controller works through a queue, so a test makes its calls, lets the queue drain
 * and then compares. Most tests build a `Harness` and look through its helpers, which do the
 * draining. Because the clock is moved by hand, limits on how often snapshots appear can be tested
 * to the millisecond.
 */
#include <sondrift/ModernSiriRemotePCMFrameAssembler.h>
#include <sondrift/SharedAudioRingLayout.h>
#include <sondrift/SiriRemoteAudioCaptureController.h>
#include <sondrift/SystemMicrophoneCaptureError.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/SimulatedAudioHardware.h>
#include <platform/testing/SimulatedMicrophoneSource.h>
#include <platform/testing/Testing.h>

#include <base/Localizer.h>

#include <sondrift/testing/OpusTestSupport.h>
#include "RemoteAudioChunks.h"
#include <sondrift/testing/RingFileTestSupport.h>
#include <sondrift/testing/SondriftTexts.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>

namespace sondrift {
namespace {

using namespace std::chrono_literals;
using keelbase::AudioInputRouteKind;
using platform::MicrophoneDevice;
using Bytes = std::vector<std::uint8_t>;
using remote_audio_test::primaryChunk;
using remote_audio_test::secondaryChunk;

const std::string remoteUID(MireluneAudioIdentity::deviceUID);
const MicrophoneDevice builtin{"builtin", "Built-in Audio", true};
const MicrophoneDevice usb{"usb", "USB Microphone", false};

using testing::text;

// Carries no audio, but its arrival starts a remote capture and counts as a voice payload.
const Bytes metadata = {0xFF, 0x41, 0xB4, 0x00};
// Refused by the decoder as a corrupted stream, which gives the tests a decoding failure at will.
const Bytes corruptOpus = {0xBB, 0x00};

// A controller over the simulated microphone and hardware, a ring file in a temporary folder
// and the manual clock. Every look at its state drains the capture queue first.
struct Harness {
    // The defaults describe a working setup. A test names just the field it changes, as in
    // `{.pluginInstalled = false}`.
    struct Options {
        bool pluginInstalled = true;
        std::vector<MicrophoneDevice> devices = {builtin, usb};
        bool ringFolderMissing = false;
    };

    Harness() : Harness(Options{}) {}
    explicit Harness(Options options) {
        platform::testing::ensureApplication();
        clock.advance(10s);
        // The folder "missing" is not created, so opening the ring file fails with "no such file
        // or directory", the error the status cases expect.
        if (options.ringFolderMissing) ringPath = folder / "missing" / "MireluneAudio.shared";
        if (options.pluginInstalled) installPlugin();
        microphone->setDevices(std::move(options.devices));
        microphone->loadWav(platform::testing::fixture("tone-440hz.wav"));
        controller = std::make_unique<SiriRemoteAudioCaptureController>(ringPath, folder / "root", microphone, hardware);
        // The callbacks are in place before the first refresh, so `snapshots` has an entry before
        // any test looks. The two vectors have no lock: read them after a drain, when no callback
        // is running.
        controller->setOnSnapshotChanged([this](const AudioCaptureDebugSnapshot& snapshot) { snapshots.push_back(snapshot); });
        controller->setOnDecodedAudioFrame([this](const DecodedVoiceAudio& audio) { delivered.push_back(audio); });
        controller->refreshRoutes();
        controller->drain();
    }

    void installPlugin() {
        for (std::string_view installed : {MireluneAudioIdentity::installPath, MireluneAudioIdentity::modulePath}) {
            // `relative_path` strips the leading slash. Joining an absolute path would replace the
            // temporary folder and lead to the real system location.
            const auto path = folder / "root" / std::filesystem::path(installed).relative_path();
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "plug-in";
            std::filesystem::permissions(path, std::filesystem::perms(0644));
        }
    }

    // Returns a reference into the vector, which the next snapshot may invalidate by making it
    // grow. Copy the result to compare it across further calls, and do not hold the reference over
    // one.
    const AudioCaptureDebugSnapshot& last() {
        controller->drain();
        EXPECT_FALSE(snapshots.empty());
        return snapshots.back();
    }

    std::size_t snapshotCount() {
        controller->drain();
        return snapshots.size();
    }

    // Snapshots published by the payload.
    std::size_t publishedBy(const Bytes& payload) {
        // Counting drains the queue first, so snapshots from earlier work are not charged to this
        // payload.
        const std::size_t before = snapshotCount();
        controller->observeTransportPayload(payload);
        return snapshotCount() - before;
    }

    // Reads the counter from the file itself, as another process would see it; a file that is not
    // yet of full size counts as 0. This does not drain, so let the queue finish first, for
    // instance through `last()`.
    std::uint64_t ringWriteFrame() const {
        const auto file = ring_test::readFile(ringPath);
        return file.size() == ring::fileSize ? ring_test::word64(file, ring::writeFrameOffset) : 0;
    }

    std::vector<std::string> routeUIDs() {
        std::vector<std::string> uids;
        for (const auto& route : last().availableRoutes) uids.push_back(route.uid);
        return uids;
    }

    // The order of these members matters. The scope refers to the clock, and `ringPath` is built
    // from `folder`, so each comes after what it needs. The controller is last and so is destroyed
    // first, while the vectors, devices and scheduler it works with still exist.
    platform::testing::ManualScheduler clock;
    platform::testing::ScopedSharedScheduler scope{clock};
    platform::testing::TemporaryDirectory folder;
    std::filesystem::path ringPath = folder / "MireluneAudio.shared";
    std::shared_ptr<platform::testing::SimulatedMicrophoneSource> microphone = std::make_shared<platform::testing::SimulatedMicrophoneSource>();
    std::shared_ptr<platform::testing::SimulatedAudioHardware> hardware = std::make_shared<platform::testing::SimulatedAudioHardware>();
    std::vector<AudioCaptureDebugSnapshot> snapshots;
    std::vector<DecodedVoiceAudio> delivered;
    std::unique_ptr<SiriRemoteAudioCaptureController> controller;
};

TEST(CaptureControllerTest, RoutesPutTheRemoteFirstAndFallBackToIt) {
    // `before` is the device list the controller starts with and `after` the one it finds on the
    // next refresh, with `select` chosen in between. An empty `select` leaves the starting
    // selection, the remote.
    struct Case {
        const char* name;
        std::vector<MicrophoneDevice> before, after;
        std::string select;
        std::vector<std::string> routes;
        std::string selected, selectedName;
    };
    // Has the remote's own UID, as when the system lists the virtual microphone among its inputs.
    // The remote's route must then still appear once.
    const MicrophoneDevice virtualMicrophone{remoteUID, "Mirelune Microphone", false};
    const MicrophoneDevice renamed{"usb", "USB Headset", false};
    const Case cases[] = {
        {"the virtual microphone is not listed twice", {builtin, virtualMicrophone, usb}, {builtin, virtualMicrophone, usb}, "", {remoteUID, "builtin", "usb"}, remoteUID, "Mirelune Microphone"},
        {"a kept selection is refreshed", {builtin, usb}, {builtin, renamed}, "usb", {remoteUID, "builtin", "usb"}, "usb", "USB Headset"},
        {"a vanished microphone falls back to the remote", {builtin, usb}, {builtin}, "usb", {remoteUID, "builtin"}, remoteUID, "Mirelune Microphone"},
        {"no microphones at all", {}, {}, "", {remoteUID}, remoteUID, "Mirelune Microphone"},
    };
    for (const auto& c : cases) {
        Harness h({.devices = c.before});
        if (!c.select.empty()) h.controller->selectRoute(c.select);
        h.microphone->setDevices(c.after);
        h.controller->refreshRoutes();
        EXPECT_EQ(h.routeUIDs(), c.routes) << c.name;
        EXPECT_EQ(h.last().selectedRouteUID, c.selected) << c.name;
        EXPECT_EQ(h.last().selectedRouteName, c.selectedName) << c.name;
        // The front route is the remote in each case, and the preferred mark must stay on it even
        // when a microphone is selected.
        EXPECT_TRUE(h.last().availableRoutes.front().isPreferred) << c.name;
    }
}

TEST(CaptureControllerTest, SelectingAnUnknownRouteKeepsTheSelectionAndReportsIt) {
    Harness h;
    const std::size_t before = h.snapshotCount();
    h.controller->selectRoute("gone");
    // Exactly one snapshot, so the error is neither swallowed nor announced twice. The status
    // stays at ready, and the message is carried by `lastError` alone.
    EXPECT_EQ(h.snapshotCount(), before + 1) << "published";
    EXPECT_EQ(h.last().lastError, text("Sondrift.SelectedRouteUnavailableError"));
    EXPECT_EQ(h.last().selectedRouteUID, remoteUID);
    EXPECT_EQ(h.last().status, text("Sondrift.ReadyStatus"));
}

TEST(CaptureControllerTest, RemoteCaptureDropsTheFirstOpusPacketAndWritesTheRest) {
    Harness h;
    const auto packets = opus_test::encodeTone(440, 3);
    const std::size_t idleSnapshots = h.snapshotCount();
    // This is the packet sent again after the begin. If it were counted while idle, the real first
    // packet would be taken for the second and not be dropped.
    h.controller->processVoicePacket(packets[0]);
    EXPECT_EQ(h.snapshotCount(), idleSnapshots) << "a packet while idle changes nothing";

    h.controller->beginSiriRemoteMicrophoneCapture();
    EXPECT_TRUE(h.last().isCapturing);
    EXPECT_TRUE(h.controller->isCapturing());
    // Taken after the begin, so the checks below measure what the packets add and do not assume
    // that the counter starts at 0.
    const std::uint64_t start = h.ringWriteFrame();

    h.controller->processVoicePacket(packets[0]);
    // The first packet is decoded and counted, but it is neither delivered nor written. The frame
    // count therefore runs one ahead of the delivered blocks.
    EXPECT_EQ(h.last().decodedFrameCount, 1);
    EXPECT_TRUE(h.delivered.empty());
    EXPECT_EQ(h.ringWriteFrame(), start);

    h.controller->processVoicePacket(packets[1]);
    EXPECT_EQ(h.last().decodedFrameCount, 2);
    ASSERT_EQ(h.delivered.size(), 1u);
    EXPECT_EQ(h.ringWriteFrame(), start + static_cast<std::uint64_t>(h.delivered[0].sampleCount));
    // Two bytes a sample, so a block of 320 samples would show as 640 bytes. The dropped packet
    // adds nothing.
    EXPECT_EQ(h.last().queuedByteCount, h.delivered[0].sampleCount * 2);
    EXPECT_EQ(h.last().status, text("Sondrift.CapturingSiriRemoteMicrophoneStatus"));

    // Copied, because the second begin adds a snapshot and a reference could be left dangling.
    const AudioCaptureDebugSnapshot capturing = h.last();
    const std::size_t count = h.snapshotCount();
    h.controller->beginSiriRemoteMicrophoneCapture();
    EXPECT_EQ(h.snapshotCount(), count + 1) << "a second begin publishes";
    EXPECT_EQ(h.last(), capturing) << "and changes nothing";
}

TEST(CaptureControllerTest, BeginWithAMicrophoneSelectedSwitchesFromTheRemote) {
    Harness h;
    h.controller->beginSiriRemoteMicrophoneCapture();
    h.controller->selectRoute("usb");
    h.controller->processVoicePacket(opus_test::encodeTone(440, 1)[0]);
    // Selecting the route is enough to stop packets from being processed; the microphone itself
    // starts with the begin that follows.
    EXPECT_EQ(h.last().decodedFrameCount, 0) << "packets are not processed with a microphone selected";
    h.controller->beginCapture();
    EXPECT_TRUE(h.last().isCapturing);
    EXPECT_EQ(h.last().status, text("Sondrift.CapturingRouteFormat", "USB Microphone"));
    EXPECT_EQ(h.microphone->startedUIDs(), std::vector<std::string>{"usb"});
    EXPECT_EQ(ring_test::word32(ring_test::readFile(h.ringPath), ring::capturingOffset), 0u) << "the ring's capture ended";
}

TEST(CaptureControllerTest, SystemBlocksAreCountedAndDeliveredButNeverWrittenToTheRing) {
    Harness h;
    h.controller->selectRoute("builtin");
    h.controller->beginCapture();
    // The microphone starts on the controller's queue. Pumping before that has happened would find
    // nothing running to feed.
    h.controller->drain();
    int blocks = 0;
    while (h.microphone->pump(160)) ++blocks;
    h.controller->refreshRoutes();  // blocks publish throttled; a refresh publishes at once
    // Counted by the loop above, so the check holds whatever number of blocks the recording is cut
    // into. The 1600 samples on the next line are the whole recording.
    EXPECT_EQ(h.last().decodedFrameCount, blocks);
    EXPECT_EQ(h.last().decodedSampleCount, 1600);
    EXPECT_EQ(h.delivered.size(), static_cast<std::size_t>(blocks));
    EXPECT_NEAR(h.last().lastPeakLevel, 0.5, 0.01);
    // The file must not even exist: a microphone capture leaves the ring untouched and does not
    // create it.
    EXPECT_FALSE(std::filesystem::exists(h.ringPath));
    EXPECT_EQ(h.last().queuedByteCount, 0);

    h.controller->endCapture();
    EXPECT_EQ(h.last().status, text("Sondrift.SystemCaptureEndedStatus"));
    EXPECT_FALSE(h.microphone->isRunning());
    // Ending the capture resets the level, so a meter does not stay at the last block's height.
    EXPECT_EQ(h.last().lastPeakLevel, 0);
}

TEST(CaptureControllerTest, RawPCMPayloadsStartACaptureAndPairUp) {
    Harness h;
    h.controller->selectRoute("usb");
    // No begin is called. The payload alone starts the capture and moves the selection from the
    // microphone to the remote.
    h.controller->observeTransportPayload(metadata);
    EXPECT_TRUE(h.last().isCapturing);
    EXPECT_EQ(h.last().selectedRouteUID, remoteUID) << "a remote voice session takes over the selection";

    h.controller->observeTransportPayload(secondaryChunk());
    h.controller->drain();
    EXPECT_TRUE(h.delivered.empty()) << "a secondary chunk without a primary is ignored";

    const std::uint64_t start = h.ringWriteFrame();
    h.controller->observeTransportPayload(primaryChunk(0x11));
    // A second primary chunk replaces the one still waiting, so the block is expected from 0x22
    // and not from 0x11.
    h.controller->observeTransportPayload(primaryChunk(0x22));
    h.controller->observeTransportPayload(secondaryChunk());
    h.controller->drain();
    ASSERT_EQ(h.delivered.size(), 1u);
    // The expected block comes from the assembler itself. What is tested here is which chunks the
    // controller pairs, not how they are turned into samples.
    EXPECT_EQ(h.delivered[0], *ModernSiriRemotePCMFrameAssembler::assembleAudio(primaryChunk(0x22), secondaryChunk()));
    EXPECT_EQ(h.last().decodedFrameCount, 1);
    EXPECT_EQ(h.ringWriteFrame(), start + 4);
    // Every payload is counted, whether or not it led to audio: the metadata, the lone secondary
    // chunk, two primaries and the last secondary.
    EXPECT_EQ(h.last().observedPayloadCount, 5);
}

TEST(CaptureControllerTest, VoiceCandidatesAreCounted) {
    struct Case {
        Bytes payload;
        bool candidate;
    };
    const Case cases[] = {
        {{0x02, 0x20, 0x00}, true},  {{0x02, 0x30, 0x00}, false}, {{0x02, 0x10}, true},
        {{0x02, 0x00, 0x10}, true},  {{0x02}, false},             {metadata, true},
        {primaryChunk(0), true},     {secondaryChunk(), true},
    };
    Harness h;
    for (const auto& c : cases) {
        // One controller serves all cases, so each payload is judged by what it adds. The refresh
        // at the end of each round has published the count, so this value is current.
        const std::int64_t before = h.last().voicePayloadCandidateCount;
        h.controller->observeTransportPayload(c.payload);
        h.controller->refreshRoutes();  // publishes the count at once
        EXPECT_EQ(h.last().voicePayloadCandidateCount - before, c.candidate ? 1 : 0) << ::testing::PrintToString(c.payload);
    }
}

TEST(CaptureControllerTest, StatusesTellWhatHappened) {
    struct Case {
        const char* name;
        Harness::Options options;
        std::function<void(Harness&)> act;
        std::string status;
        // An empty value means the snapshot must hold no error at all, which is stricter than
        // leaving the error unchecked.
        std::optional<std::string> lastError;
    };
    const auto remoteCapture = [](Harness& t) { t.controller->beginSiriRemoteMicrophoneCapture(); };
    const Harness::Options installed, notInstalled{.pluginInstalled = false}, ringFolderMissing{.ringFolderMissing = true};
    // Built from the system's own text for the error, so the comparison does not depend on how the
    // platform words it.
    const std::string noSuchFolder = base::formatLocalized(text("Sondrift.SharedMemoryOpenFailedFormat"), {std::strerror(ENOENT)});
    // Each row gives a setup, the calls to make, and the status and error expected once the queue
    // has drained.
    const Case cases[] = {
        {"ready", installed, [](auto&) {}, text("Sondrift.ReadyStatus"), {}},
        {"not installed", notInstalled, [](auto&) {}, text("Sondrift.DriverNotInstalledStatus"), {}},
        {"not installed overrides a capture on refresh", notInstalled,
         [&](Harness& t) { remoteCapture(t); t.controller->refreshRoutes(); }, text("Sondrift.DriverNotInstalledStatus"), {}},
        {"installed keeps a capture's status on refresh", installed,
         [&](Harness& t) { remoteCapture(t); t.controller->refreshRoutes(); }, text("Sondrift.CapturingSiriRemoteMicrophoneStatus"), {}},
        {"remote capture", installed, remoteCapture, text("Sondrift.CapturingSiriRemoteMicrophoneStatus"), {}},
        {"remote capture without the plug-in", notInstalled, remoteCapture, text("Sondrift.CapturingWithoutDriverStatus"), {}},
        {"the ring cannot be mapped", ringFolderMissing, remoteCapture, text("Sondrift.VirtualMicrophoneWriteFailedStatus"), noSuchFolder},
        {"a corrupt packet", installed,
         [&](Harness& t) { remoteCapture(t); t.controller->processVoicePacket(corruptOpus); },
         text("Sondrift.CaptureDecodeFailedStatus"), text("Sondrift.DecodeFailedFormat", "corrupted stream (-4)")},
        {"raw audio cannot be written", ringFolderMissing,
         [](Harness& t) {
             // The metadata begins a capture, and the two chunks then complete a block. The
             // failure expected is that of writing the block, which has a status of its own and
             // replaces the one left by the failed begin.
             for (const auto& payload : {metadata, primaryChunk(1), secondaryChunk()}) t.controller->observeTransportPayload(payload);
         },
         text("Sondrift.CapturePCMWriteFailedStatus"), noSuchFolder},
        {"transport markers while idle", installed, [](Harness& t) { t.controller->observeTransportPayload({0x00, 0x1B, 0x3A}); },
         text("Sondrift.TransportObservedStatus"), {}},
        {"a route was selected", installed, [](Harness& t) { t.controller->selectRoute("usb"); },
         text("Sondrift.SelectedRouteFormat", "USB Microphone"), {}},
        {"system capture", installed, [](Harness& t) { t.controller->selectRoute("usb"); t.controller->beginCapture(); },
         text("Sondrift.CapturingRouteFormat", "USB Microphone"), {}},
        {"a microphone with no device left", installed,
         [](Harness& t) { t.controller->selectRoute("usb"); t.microphone->setDevices({}); t.controller->beginCapture(); },
         text("Sondrift.SystemMicrophoneCaptureFailedStatus"), text("Sondrift.SystemMicDeviceUnavailableError")},
        {"the microphone cannot be opened", installed,
         [](Harness& t) { t.controller->selectRoute("usb"); t.microphone->failStarts("Connection refused"); t.controller->beginCapture(); },
         text("Sondrift.SystemMicrophoneCaptureFailedStatus"), "Connection refused"},
        {"the microphone's stream failed", installed,
         [](Harness& t) {
             t.controller->selectRoute("usb");
             t.controller->beginCapture();
             // The stream must be running before it can fail, and the begin is still queued until
             // this drain.
             t.controller->drain();
             t.microphone->failStream("Connection terminated");
         },
         text("Sondrift.SystemMicrophoneCaptureFailedStatus"), "Connection terminated"},
        {"remote capture ended", installed,
         [&](Harness& t) {
             remoteCapture(t);
             // One packet is enough for the plain "ended" status although its audio is dropped,
             // because the decoded frame is counted. The next case ends with no packet and gets
             // the other text.
             t.controller->processVoicePacket(opus_test::encodeTone(440, 1)[0]);
             t.controller->endCapture();
         },
         text("Sondrift.CaptureEndedStatus"), {}},
        {"remote capture ended without frames", installed, [&](Harness& t) { remoteCapture(t); t.controller->endCapture(); },
         text("Sondrift.CaptureEndedWithoutFramesStatus"), {}},
        {"system capture ended without audio", installed,
         [](Harness& t) { t.controller->selectRoute("usb"); t.controller->beginCapture(); t.controller->endCapture(); },
         text("Sondrift.SystemCaptureEndedWithoutAudioStatus"), {}},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so that no selection, error or count carries over from the
        // one before.
        Harness h(c.options);
        c.act(h);
        EXPECT_EQ(h.last().status, c.status) << c.name;
        EXPECT_EQ(h.last().lastError, c.lastError) << c.name;
    }
}

TEST(CaptureControllerTest, EndingAfterDrainingProcessesEveryPacketHandedOverBefore) {
    Harness h;
    h.controller->beginSiriRemoteMicrophoneCapture();
    for (const auto& packet : opus_test::encodeTone(440, 30)) h.controller->processVoicePacket(packet);
    // Ends the capture behind the packets already queued, and returns once the task has finished.
    // The checks that follow read the vectors without a drain, because the finished task has to be
    // enough.
    platform::testing::run(h.controller->endCaptureAfterDrainingQueuedAudio());
    EXPECT_FALSE(h.controller->isCapturing());
    EXPECT_EQ(h.delivered.size(), 29u) << "every packet but the dropped first one, before the caller resumed";
    EXPECT_EQ(h.snapshots.back().status, text("Sondrift.CaptureEndedStatus"));
    // All 30 were decoded, against 29 delivered: the dropped first packet still counts here.
    EXPECT_EQ(h.snapshots.back().decodedFrameCount, 30);
}

// The drain reports the queue's work on the capture, and apart the packets it still found
// waiting: those whose work began once the drain was asked for. The queue is held on a snapshot
// until then, so exactly the second batch is the drain's.
TEST(CaptureControllerTest, TheDrainCountsTheCapturesPacketsAndThoseLeftForIt) {
    Harness h;
    h.controller->beginSiriRemoteMicrophoneCapture();
    const auto packets = opus_test::encodeTone(440, 30);
    // The first batch is finished before the drain is asked for, so it belongs to the capture's 30
    // frames but not to the drain's 20.
    for (std::size_t i = 0; i < 10; ++i) h.controller->processVoicePacket(packets[i]);
    h.controller->drain();
    h.clock.advance(1s);
    std::promise<void> drainAskedFor;
    // Replaces the harness's callback with one that waits before it records. The future is shared
    // because the callback waits on it at every snapshot; once the promise is fulfilled, those
    // waits return at once.
    h.controller->setOnSnapshotChanged([&h, asked = drainAskedFor.get_future().share()](const AudioCaptureDebugSnapshot& snapshot) {
        asked.wait();
        h.snapshots.push_back(snapshot);
    });
    // The snapshot this publishes holds the queue inside the callback, so the 20 packets handed
    // over next pile up behind it.
    h.controller->refreshRoutes();
    for (std::size_t i = 10; i < packets.size(); ++i) h.controller->processVoicePacket(packets[i]);
    QCoro::Task<sondrift::RemoteCaptureTimings> ending = h.controller->endCaptureAfterDrainingQueuedAudio();
    // Released only after the drain has been asked for. Any earlier, some of the waiting packets
    // could be handled first, and the drain's count would vary from run to run.
    drainAskedFor.set_value();
    const sondrift::RemoteCaptureTimings timings = platform::testing::run(std::move(ending));
    EXPECT_EQ(timings.decodedFrames, 30);
    EXPECT_EQ(timings.drainedFrames, 20) << "the packets handled before the drain was asked for are not the drain's";
    EXPECT_EQ(timings.decodingSeconds, 0.0) << "no time passed on the shared clock";

    h.controller->beginSiriRemoteMicrophoneCapture();
    // Nothing was sent in this second capture, so any count left over from the first would show as
    // a difference.
    EXPECT_EQ(platform::testing::run(h.controller->endCaptureAfterDrainingQueuedAudio()), sondrift::RemoteCaptureTimings{})
        << "a new capture starts from nothing";
}

TEST(CaptureControllerTest, PayloadSnapshotsComeAtMostEvery100Milliseconds) {
    Harness h;
    h.controller->beginSiriRemoteMicrophoneCapture();
    // Moves well past the interval since the begin's own snapshot, so the next payload may publish
    // at once.
    h.clock.advance(1s);
    EXPECT_EQ(h.publishedBy(metadata), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.publishedBy(metadata), 0u);
    h.clock.advance(99ms);
    EXPECT_EQ(h.publishedBy(metadata), 0u);
    // 99 ms are too few and the hundredth lets the next payload publish, so the limit itself
    // belongs to the allowed side.
    h.clock.advance(1ms);
    EXPECT_EQ(h.publishedBy(metadata), 1u);
    // This falls in the moment of the last snapshot and is held back. The secondary chunk
    // completes a block in the same moment, and that passes the limit.
    EXPECT_EQ(h.publishedBy(primaryChunk(1)), 0u);
    EXPECT_EQ(h.publishedBy(secondaryChunk()), 1u) << "a block publishes at once";
    h.controller->selectRoute("usb");
    EXPECT_EQ(h.last().status, text("Sondrift.SelectedRouteFormat", "USB Microphone")) << "state changes publish at once";
}

TEST(CaptureControllerTest, ADeviceChangeRefreshesTheRoutes) {
    Harness h({.devices = {builtin}});
    h.microphone->setDevices({builtin, usb});
    // Changing the simulated list alone tells the controller nothing; this sends the notice. It
    // returns whether anyone was listening, which is also how the last check sees that the
    // controller has let go.
    ASSERT_TRUE(h.hardware->fire());
    EXPECT_EQ(h.routeUIDs(), (std::vector<std::string>{remoteUID, "builtin", "usb"}));
    h.controller.reset();
    EXPECT_FALSE(h.hardware->fire()) << "a gone controller stops listening";
}

}  // namespace
}  // namespace sondrift
