/*
 * Takes audio from the remote, as Opus packets or raw PCM chunks, or from a system microphone, and
 * keeps the counters, status and routes that are published as snapshots. The public methods post
 * work to one serial queue, and the methods ending in OnQueue do that work there, so the state
 * they share needs no lock. Remote blocks go to the frame callback and then into the shared ring;
 * system microphone blocks go to the callback alone. A capture has to be begun before Opus packets
 * count, while raw PCM begins one by itself.
 */
#include <sondrift/SiriRemoteAudioCaptureController.h>

#include <sondrift/ModernSiriRemotePCMFrameAssembler.h>
#include <sondrift/OpusVoiceFrameDecoder.h>
#include <sondrift/SiriRemoteVirtualMicrophoneWriter.h>
#include <sondrift/SystemMicrophoneCapture.h>

#include <platform/Clock.h>
#include <platform/SerialQueue.h>

#include <base/Error.h>
#include <base/Localizer.h>
#include <base/Log.h>

#include "SondriftText.h"

#include <QFuture>
#include <QPromise>
#include <QCoroFuture>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <limits>
#include <optional>

namespace sondrift {
namespace {

using keelbase::AudioInputDevice;
using keelbase::AudioInputRouteKind;
using Assembler = ModernSiriRemotePCMFrameAssembler;

constexpr std::uint64_t payloadSnapshotInterval = 100'000'000;  // nanoseconds

// Called on the capture queue for each decoded packet, so whatever the message costs to build is
// paid between two packets.
void trace(std::string_view message) { base::writeToDebugLog("SiriRemoteAudioCaptureController: " + std::string(message)); }

std::string truth(bool value) { return value ? "true" : "false"; }

// A float as the debug trace shows it: the shortest text that reads back the same, with a
// fraction part ("1.0", "0.25").
std::string floatText(float value) {
    char buffer[32];
    // std::to_chars writes no terminating zero, so the text is built from the range up to the
    // returned end.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    // The letters keep exponents, "inf" and "nan" as they are: 1 becomes "1.0", while "1e+10"
    // already has its "e" and stays.
    if (text.find_first_of(".einf") == std::string::npos) text += ".0";
    return text;
}

std::string formatted(std::string_view key, const std::string& argument) {
    return base::formatLocalized(localized(key), {argument});
}

// Built from constants alone, so the remote can be offered as a route even when the driver is not
// installed and no hardware reports it.
AudioInputDevice remoteRoute() {
    const std::string uid(MireluneAudioIdentity::deviceUID);
    return {uid, std::string(MireluneAudioIdentity::deviceName), uid, 1, 0, 16000, true, AudioInputRouteKind::siriRemoteVirtualMicrophone};
}

bool isRawPCMPayload(std::span<const std::uint8_t> payload) {
    return Assembler::isMetadata(payload) || Assembler::isPrimaryChunk(payload) || Assembler::isSecondaryChunk(payload);
}

// Looks at bits 4 and 5 of the second and third bytes and accepts exactly one of them being set:
// 0x95 & 0x30 is 0x10 and passes, 0xB0 & 0x30 is 0x30 and does not. The result only feeds a
// counter; whether a payload is processed as audio depends on isRawPCMPayload().
bool isVoiceCandidate(std::span<const std::uint8_t> payload) {
    const auto voiceBits = [](std::uint8_t byte) { return (byte & 0x30) == 0x10 || (byte & 0x30) == 0x20; };
    return (payload.size() >= 2 && voiceBits(payload[1])) || (payload.size() >= 3 && voiceBits(payload[2])) ||
           isRawPCMPayload(payload);
}

// The remote's button and voice-session markers.
bool containsTransportMarker(std::span<const std::uint8_t> payload) {
    // A marker may stand anywhere in the payload. 0x1B counts only with one of three bytes after
    // it, so {0x01, 0x1B, 0x3A} matches at index 1 and a payload ending in 0x1B is not read past
    // its end.
    for (std::size_t i = 0; i < payload.size(); ++i) {
        if (payload[i] == 0xFB) return true;
        if (payload[i] == 0x1B && i + 1 < payload.size() &&
            (payload[i + 1] == 0x23 || payload[i + 1] == 0x3A || payload[i + 1] == 0x36))
            return true;
    }
    return false;
}

}  // namespace

// Counters, routes and status change on captureQueue alone once construction is over. The two
// atomics are the exceptions: isCapturing is read, and drainRequestedAt written, by callers'
// threads.
struct SiriRemoteAudioCaptureController::State {
    State(std::filesystem::path ringPath, std::filesystem::path root, std::shared_ptr<platform::MicrophoneSource> source,
          std::shared_ptr<platform::AudioHardware> hardware);

    bool isPluginInstalled() const { return MireluneAudioIdentity::isDriverInstalled(installRoot); }
    bool remoteRouteSelected() const { return selectedRoute && selectedRoute->isSiriRemoteVirtualMicrophone(); }
    void selectFirstRemoteRoute();
    void startNewCapture(AudioInputRouteKind kind);
    void fail(const base::Error& error, std::string_view statusKey);

    void refreshRoutesOnQueue();
    void selectRouteOnQueue(const std::string& uid);
    void beginCaptureOnQueue();
    void beginSystemMicrophoneCaptureOnQueue();
    void stopVirtualMicrophoneCaptureOnQueue();
    void endCaptureOnQueue();
    void processVoicePacketOnQueue(std::span<const std::uint8_t> packet);
    void observeTransportPayloadOnQueue(std::span<const std::uint8_t> payload);
    void processModernVoicePayloadOnQueue(std::span<const std::uint8_t> payload);
    void handleSystemMicrophoneAudioOnQueue(const DecodedVoiceAudio& block);
    void countBlock(const DecodedVoiceAudio& block);
    void publish();
    void publishThrottled();
    // Adds the decoding and ring-writing time of one block whose work began at `started`.
    void countTimes(double started, double decoding, double ringWriting);

    // Both callbacks run on the capture queue, so a slow one holds up the audio waiting behind it.
    std::function<void(const AudioCaptureDebugSnapshot&)> onSnapshotChanged;
    std::function<void(const DecodedVoiceAudio&)> onDecodedAudioFrame;
    std::filesystem::path installRoot;
    // Null when the decoder could not be created; the Opus path checks for that, while raw PCM and
    // the system microphone do not need it.
    std::unique_ptr<OpusVoiceFrameDecoder> decoder;
    SiriRemoteVirtualMicrophoneWriter virtualMicrophoneWriter;
    SystemMicrophoneCapture systemMicrophoneCapture;
    std::shared_ptr<platform::AudioHardware> audioHardware;
    std::vector<AudioInputDevice> availableRoutes;
    std::optional<AudioInputDevice> selectedRoute;
    std::atomic<bool> isCapturing = false;
    // The kind the running capture was started with. It can differ from selectedRoute, which may
    // change during a capture.
    std::optional<AudioInputRouteKind> capturingRouteKind;
    // This count and the next one run on across captures; startNewCapture() clears the decoded
    // counts but not these.
    std::int64_t observedPayloadCount = 0;
    std::int64_t voicePayloadCandidateCount = 0;
    std::int64_t decodedFrameCount = 0;
    std::int64_t decodedSampleCount = 0;
    std::int64_t decodeFailureCount = 0;
    std::int64_t decodedFramesToDiscard = 0;
    // The first half of a raw PCM frame, waiting for its secondary chunk.
    std::optional<std::vector<std::uint8_t>> pendingModernPCMPrimaryChunk;
    float lastPeakLevel = 0;
    // Stays set until startNewCapture() clears it, so after one error snapshots report isRouting
    // as false for the rest of the capture, even if later blocks succeed.
    std::optional<std::string> lastError;
    std::string status = localized("Sondrift.IdleStatus");
    std::uint64_t lastPayloadSnapshotUptimeNanoseconds = 0;
    RemoteCaptureTimings timings;
    // When the drain was asked for, on the shared clock; set by the caller's thread.
    std::atomic<double> drainRequestedAt = std::numeric_limits<double>::infinity();
    bool isDeviceListListenerInstalled = false;
    bool isDefaultInputListenerInstalled = false;
    // Last, so that it is destroyed first: the work still queued then runs while everything
    // above is alive, and what the microphone or the hardware posts afterwards is dropped.
    platform::SerialQueue captureQueue{"com.mirelune.Sondrift.Capture"};
};

SiriRemoteAudioCaptureController::State::State(std::filesystem::path ringPath, std::filesystem::path root,
                                               std::shared_ptr<platform::MicrophoneSource> source,
                                               std::shared_ptr<platform::AudioHardware> hardware)
    : installRoot(std::move(root)),
      virtualMicrophoneWriter(std::move(ringPath)),
      systemMicrophoneCapture(std::move(source)),
      audioHardware(std::move(hardware)) {
    // A missing decoder must not prevent construction, since the other two audio paths work
    // without it. The error is kept as text for the snapshots.
    try {
        decoder = std::make_unique<OpusVoiceFrameDecoder>();
    } catch (const base::Error& error) {
        lastError = error.what();
        status = localized("Sondrift.OpusDecoderUnavailableStatus");
    }
    // The source's thread only hands over to the capture queue.
    const platform::QueueHandle queue = captureQueue.handle();
    // The block is copied into the queued work because the reference belongs to the source's call,
    // which may be over before the queue gets to it. The error below is reduced to its text for
    // the same reason.
    systemMicrophoneCapture.onAudioFrame = [this, queue](const DecodedVoiceAudio& block) {
        queue.post([this, block] { handleSystemMicrophoneAudioOnQueue(block); });
    };
    systemMicrophoneCapture.onError = [this, queue](const base::Error& error) {
        queue.post([this, message = std::string(error.what())] {
            lastError = message;
            status = localized("Sondrift.SystemMicrophoneCaptureFailedStatus");
            publish();
        });
    };
    // One subscription stands for both the device-list and the default-input listener.
    const bool observing = audioHardware->observeInputDevices([this, queue] { queue.post([this] { refreshRoutesOnQueue(); }); });
    isDeviceListListenerInstalled = observing;
    isDefaultInputListenerInstalled = observing;
}

// Leaves the selection alone when no remote route is listed, as before the first refresh.
void SiriRemoteAudioCaptureController::State::selectFirstRemoteRoute() {
    const auto remote = std::find_if(availableRoutes.begin(), availableRoutes.end(),
                                     [](const auto& route) { return route.isSiriRemoteVirtualMicrophone(); });
    if (remote != availableRoutes.end()) selectedRoute = *remote;
}

// Resets what belongs to one capture and marks it as running before the decoder, ring or
// microphone has been started. A caller that cannot go on must undo the flags itself if the
// capture is not to count as running.
void SiriRemoteAudioCaptureController::State::startNewCapture(AudioInputRouteKind kind) {
    isCapturing = true;
    capturingRouteKind = kind;
    decodedFrameCount = 0;
    decodedSampleCount = 0;
    decodeFailureCount = 0;
    // Only the Opus path consumes this count; raw PCM blocks are heard from the first one on.
    decodedFramesToDiscard = kind == AudioInputRouteKind::siriRemoteVirtualMicrophone ? 1 : 0;
    pendingModernPCMPrimaryChunk.reset();
    lastPeakLevel = 0;
    lastError.reset();
    // A system capture leaves the timings of the last remote capture readable. Infinity means that
    // no drain was asked for, as no start time reaches it.
    if (kind == AudioInputRouteKind::siriRemoteVirtualMicrophone) {
        timings = {};
        drainRequestedAt = std::numeric_limits<double>::infinity();
    }
}

// Reports the error but leaves isCapturing as it is, so one bad packet does not end the capture.
void SiriRemoteAudioCaptureController::State::fail(const base::Error& error, std::string_view statusKey) {
    lastError = error.what();
    status = localized(statusKey);
    publish();
}

void SiriRemoteAudioCaptureController::State::refreshRoutesOnQueue() {
    // The remote's route goes in first and unconditionally. The list is therefore never empty, and
    // front() below is both valid and the default choice.
    std::vector<AudioInputDevice> routes{remoteRoute()};
    // The sound server's source over the plug-in is the remote's route too: recorded as a system
    // microphone, it would feed the ring its own output.
    for (auto& route : systemMicrophoneCapture.inputRoutes())
        if (route.uid != MireluneAudioIdentity::deviceUID && route.uid != MireluneAudioIdentity::sourceName) routes.push_back(std::move(route));
    availableRoutes = std::move(routes);

    // The selection is matched by uid and replaced with the new entry, so a changed name is picked
    // up. A route that has vanished, or no selection yet, falls back to the remote.
    const auto fresh = selectedRoute ? std::find_if(availableRoutes.begin(), availableRoutes.end(),
                                                    [this](const auto& route) { return route.uid == selectedRoute->uid; })
                                     : availableRoutes.end();
    selectedRoute = fresh != availableRoutes.end() ? *fresh : availableRoutes.front();

    // The checks run from the most to the least serious obstacle. During a capture with decoder
    // and driver present none applies, and the capture's own status stays.
    if (!decoder)
        status = localized("Sondrift.OpusDecoderUnavailableStatus");
    else if (!isPluginInstalled())
        status = localized("Sondrift.DriverNotInstalledStatus");
    else if (!isCapturing)
        status = localized("Sondrift.ReadyStatus");
    publish();
}

// An unknown uid keeps the old selection and only records an error. Selecting does not touch a
// running capture; the next beginCaptureOnQueue() acts on the choice.
void SiriRemoteAudioCaptureController::State::selectRouteOnQueue(const std::string& uid) {
    const auto route = std::find_if(availableRoutes.begin(), availableRoutes.end(), [&](const auto& r) { return r.uid == uid; });
    if (route != availableRoutes.end()) {
        selectedRoute = *route;
        status = formatted("Sondrift.SelectedRouteFormat", route->name);
    } else {
        lastError = localized("Sondrift.SelectedRouteUnavailableError");
    }
    publish();
}

// Starts whatever the selected route calls for. Only a remote capture gives way to another route
// here: with the system microphone selected it is stopped and the start goes on. In every other
// case a running capture is kept and merely published, so a system capture has to be ended before
// the remote can be started.
void SiriRemoteAudioCaptureController::State::beginCaptureOnQueue() {
    trace("beginCaptureOnQueue called, isCapturing: " + truth(isCapturing));
    const bool systemSelected = selectedRoute && selectedRoute->kind == AudioInputRouteKind::systemMicrophone;
    if (isCapturing && capturingRouteKind == AudioInputRouteKind::siriRemoteVirtualMicrophone && systemSelected)
        stopVirtualMicrophoneCaptureOnQueue();
    if (isCapturing) {
        publish();
        return;
    }
    if (systemSelected) {
        beginSystemMicrophoneCaptureOnQueue();
        return;
    }
    // From here on the capture counts as running, even if one of the steps below fails. Raw PCM
    // can then still be assembled, and append() maps the ring itself if beginCapture() did not.
    startNewCapture(AudioInputRouteKind::siriRemoteVirtualMicrophone);
    if (!decoder) {
        trace("decoder is nil");
        status = localized("Sondrift.OpusDecoderUnavailableStatus");
        publish();
        return;
    }
    // Opus carries state from one packet to the next, so what the previous capture left behind has
    // to go before the first new packet.
    try {
        decoder->reset();
    } catch (const base::Error& error) {
        trace("decoder reset failed: " + std::string(error.what()));
        fail(error, "Sondrift.OpusDecoderResetFailedStatus");
        return;
    }
    try {
        virtualMicrophoneWriter.beginCapture();
    } catch (const base::Error& error) {
        trace("virtualMicrophoneWriter beginCapture failed: " + std::string(error.what()));
        fail(error, "Sondrift.VirtualMicrophoneWriteFailedStatus");
        return;
    }
    status = localized(isPluginInstalled() ? "Sondrift.CapturingSiriRemoteMicrophoneStatus" : "Sondrift.CapturingWithoutDriverStatus");
    trace("capture started, status: " + status);
    publish();
}

void SiriRemoteAudioCaptureController::State::beginSystemMicrophoneCaptureOnQueue() {
    if (!selectedRoute || selectedRoute->kind != AudioInputRouteKind::systemMicrophone) {
        lastError = localized("Sondrift.SelectedMicrophoneUnavailableError");
        status = localized("Sondrift.SystemMicrophoneCaptureFailedStatus");
        publish();
        return;
    }
    startNewCapture(AudioInputRouteKind::systemMicrophone);
    try {
        systemMicrophoneCapture.start(selectedRoute->uid);
        status = formatted("Sondrift.CapturingRouteFormat", selectedRoute->name);
    } catch (const base::Error& error) {
        // Unlike the remote's path, a failed start takes the flags back, so that the next begin
        // tries again instead of finding a capture already running.
        isCapturing = false;
        capturingRouteKind.reset();
        lastError = error.what();
        status = localized("Sondrift.SystemMicrophoneCaptureFailedStatus");
    }
    publish();
}

// Ends the remote capture without a final status, because the system capture that follows sets its
// own. Clearing isCapturing is what lets beginCaptureOnQueue() go on after the call.
void SiriRemoteAudioCaptureController::State::stopVirtualMicrophoneCaptureOnQueue() {
    trace("releasing virtual-mic capture to switch to system mic");
    isCapturing = false;
    capturingRouteKind.reset();
    pendingModernPCMPrimaryChunk.reset();
    virtualMicrophoneWriter.endCapture();
    lastPeakLevel = 0;
    publish();
}

void SiriRemoteAudioCaptureController::State::endCaptureOnQueue() {
    trace("endCaptureOnQueue called, isCapturing: " + truth(isCapturing));
    if (!isCapturing) {
        publish();
        return;
    }
    // Copied because the reset two lines below would lose it, and the kind decides which source
    // has to be stopped.
    const auto kind = capturingRouteKind;
    isCapturing = false;
    capturingRouteKind.reset();
    // A primary chunk left over here would otherwise be joined to the first secondary chunk of the
    // next session.
    pendingModernPCMPrimaryChunk.reset();
    if (kind == AudioInputRouteKind::systemMicrophone) {
        systemMicrophoneCapture.stop();
        status = localized(decodedFrameCount > 0 ? "Sondrift.SystemCaptureEndedStatus" : "Sondrift.SystemCaptureEndedWithoutAudioStatus");
        lastPeakLevel = 0;
    } else {
        virtualMicrophoneWriter.endCapture();
        // The discarded first Opus packet is included in decodedFrameCount, so a capture of that
        // single packet ends with the ordinary status.
        status = localized(decodedFrameCount > 0 ? "Sondrift.CaptureEndedStatus" : "Sondrift.CaptureEndedWithoutFramesStatus");
        trace("ended, status: " + status);
    }
    publish();
}

void SiriRemoteAudioCaptureController::State::countBlock(const DecodedVoiceAudio& block) {
    decodedFrameCount += 1;
    decodedSampleCount += block.sampleCount;
    lastPeakLevel = block.peakLevel;
}

// The drained figures are a part of the totals, not an addition to them. With a drain asked for at
// 12.0 s, a block begun at 11.9 s enters only the totals and one begun at 12.1 s enters both.
void SiriRemoteAudioCaptureController::State::countTimes(double started, double decoding, double ringWriting) {
    timings.decodedFrames += 1;
    timings.decodingSeconds += decoding;
    timings.ringWritingSeconds += ringWriting;
    if (started < drainRequestedAt) return;
    timings.drainedFrames += 1;
    timings.drainDecodingSeconds += decoding;
    timings.drainRingWritingSeconds += ringWriting;
}

// Handles one Opus packet: decode, count, hand to the callback, write to the ring. Packets that
// arrive while another route is selected or no capture is running are dropped without being
// counted.
void SiriRemoteAudioCaptureController::State::processVoicePacketOnQueue(std::span<const std::uint8_t> packet) {
    if (!remoteRouteSelected()) return;
    if (!isCapturing) {
        trace("processVoicePacketOnQueue ignored, isCapturing is false");
        return;
    }
    if (!decoder) {
        trace("processVoicePacketOnQueue failed, decoder is nil");
        status = localized("Sondrift.OpusDecoderUnavailableStatus");
        publish();
        return;
    }
    try {
        const platform::Clock& clock = platform::Clock::shared();
        const double started = clock.uptime().count();
        const DecodedVoiceAudio block = decoder->decode(packet);
        const double decoded = clock.uptime().count();
        countBlock(block);
        trace("decoded packet #" + std::to_string(decodedFrameCount) + ", samples: " + std::to_string(block.sampleCount) +
              ", peak: " + floatText(block.peakLevel));
        // The first packet of every remote capture is counted but never heard.
        if (decodedFramesToDiscard >= 1) {
            decodedFramesToDiscard -= 1;
            countTimes(started, decoded - started, 0);
        } else {
            if (onDecodedAudioFrame) onDecodedAudioFrame(block);
            // Measured after the callback, so the time the callback takes is in neither the
            // decoding nor the ring-writing figure.
            const double handedOn = clock.uptime().count();
            virtualMicrophoneWriter.append(block);
            countTimes(started, decoded - started, clock.uptime().count() - handedOn);
        }
        status = localized("Sondrift.CapturingSiriRemoteMicrophoneStatus");
        publish();
    } catch (const base::Error& error) {
        trace("decode failed: " + std::string(error.what()));
        decodeFailureCount += 1;
        fail(error, "Sondrift.CaptureDecodeFailedStatus");
    }
}

// Counts each payload and passes raw PCM on. While a system capture runs with its own route
// selected, payloads are only counted and do not take over.
void SiriRemoteAudioCaptureController::State::observeTransportPayloadOnQueue(std::span<const std::uint8_t> payload) {
    observedPayloadCount += 1;
    if (isVoiceCandidate(payload)) voicePayloadCandidateCount += 1;
    if (isRawPCMPayload(payload)) {
        // A remote voice session starts the capture by itself.
        if (!isCapturing) {
            // The remote's route has to be selected first, because beginCaptureOnQueue() would
            // otherwise start the system microphone if that was selected.
            selectFirstRemoteRoute();
            beginCaptureOnQueue();
        }
        if (remoteRouteSelected()) processModernVoicePayloadOnQueue(payload);
    }
    if (isCapturing && remoteRouteSelected())
        status = localized("Sondrift.CapturingSiriRemoteMicrophoneStatus");
    else if (containsTransportMarker(payload))
        status = localized("Sondrift.TransportObservedStatus");
    publishThrottled();
}

// Joins two payloads into one block. A new primary chunk replaces one still waiting, a secondary
// chunk without a primary is dropped, and metadata between the two leaves the waiting chunk in
// place.
void SiriRemoteAudioCaptureController::State::processModernVoicePayloadOnQueue(std::span<const std::uint8_t> payload) {
    if (Assembler::isPrimaryChunk(payload)) {
        // Copied because the span points into the queued payload, which is gone once this work
        // item ends.
        pendingModernPCMPrimaryChunk.emplace(payload.begin(), payload.end());
        publishThrottled();
        return;
    }
    if (!Assembler::isSecondaryChunk(payload) || !pendingModernPCMPrimaryChunk) {
        publishThrottled();
        return;
    }
    const auto primary = std::move(*pendingModernPCMPrimaryChunk);
    // Moving the vector out leaves the optional engaged. Without the reset, another secondary
    // chunk would be paired with an emptied primary.
    pendingModernPCMPrimaryChunk.reset();
    const platform::Clock& clock = platform::Clock::shared();
    const double started = clock.uptime().count();
    const auto block = Assembler::assembleAudio(primary, payload);
    // A pair that cannot be assembled is dropped without entering the failure count or lastError.
    if (!block) {
        publishThrottled();
        return;
    }
    const double decoded = clock.uptime().count();
    countBlock(*block);
    if (onDecodedAudioFrame) onDecodedAudioFrame(*block);
    const double handedOn = clock.uptime().count();
    try {
        virtualMicrophoneWriter.append(*block);
        status = localized("Sondrift.CapturingSiriRemoteMicrophoneStatus");
    } catch (const base::Error& error) {
        // The block has been decoded and handed to the callback, so a failed write is reported but
        // not counted as a decoding failure, and its times are still added below.
        lastError = error.what();
        status = localized("Sondrift.CapturePCMWriteFailedStatus");
    }
    countTimes(started, decoded - started, clock.uptime().count() - handedOn);
    publish();
}

void SiriRemoteAudioCaptureController::State::handleSystemMicrophoneAudioOnQueue(const DecodedVoiceAudio& block) {
    // Blocks already queued when the capture stopped still arrive here, and this check drops them.
    // It asks for the capture's kind, not the selected route, which may have changed since.
    if (!isCapturing || capturingRouteKind != AudioInputRouteKind::systemMicrophone) return;
    countBlock(block);
    status = formatted("Sondrift.CapturingRouteFormat",
                       selectedRoute ? selectedRoute->name : localized("Sondrift.SystemMicrophoneFallbackName"));
    if (onDecodedAudioFrame) onDecodedAudioFrame(block);
    publishThrottled();
}

// Copies the present state into a snapshot and hands it over within this call. Without a callback
// nothing is kept for later, so one installed afterwards first hears of the next change.
void SiriRemoteAudioCaptureController::State::publish() {
    if (!onSnapshotChanged) return;
    AudioCaptureDebugSnapshot snapshot;
    snapshot.status = status;
    if (selectedRoute) {
        snapshot.selectedRouteName = selectedRoute->name;
        snapshot.selectedRouteUID = selectedRoute->uid;
    }
    snapshot.isCapturing = isCapturing;
    snapshot.isRouting = isCapturing && !lastError;
    snapshot.observedPayloadCount = observedPayloadCount;
    snapshot.voicePayloadCandidateCount = voicePayloadCandidateCount;
    snapshot.decodedFrameCount = decodedFrameCount;
    snapshot.decodedSampleCount = decodedSampleCount;
    snapshot.queuedByteCount = virtualMicrophoneWriter.queuedByteCount();
    snapshot.lastPeakLevel = lastPeakLevel;
    snapshot.decodeFailureCount = decodeFailureCount;
    snapshot.lastError = lastError;
    snapshot.availableRoutes = availableRoutes;
    onSnapshotChanged(snapshot);
}

// For paths that run once per payload. After a snapshot at 5.00 s, a call at 5.04 s does nothing
// and one at 5.12 s publishes. A skipped call is not made up for later, so changes that must be
// seen use publish().
void SiriRemoteAudioCaptureController::State::publishThrottled() {
    const auto now = static_cast<std::uint64_t>(platform::Clock::shared().uptime().count() * 1e9);
    if (now - lastPayloadSnapshotUptimeNanoseconds < payloadSnapshotInterval) return;
    lastPayloadSnapshotUptimeNanoseconds = now;
    publish();
}

SiriRemoteAudioCaptureController::SiriRemoteAudioCaptureController(std::filesystem::path ringPath, std::filesystem::path installRoot,
                                                                   std::shared_ptr<platform::MicrophoneSource> microphoneSource,
                                                                   std::shared_ptr<platform::AudioHardware> audioHardware)
    : state_(std::make_unique<State>(std::move(ringPath), std::move(installRoot), std::move(microphoneSource),
                                     std::move(audioHardware))) {
    refreshRoutes();
}

SiriRemoteAudioCaptureController::~SiriRemoteAudioCaptureController() {
    // The hardware subscription goes first, so that no more refreshes are asked for. Stopping the
    // microphone and the ring then runs on the queue, behind the work already waiting, and drain()
    // waits for it; the raw State pointers in queued work rely on that.
    state_->audioHardware->observeInputDevices(nullptr);
    State* state = state_.get();
    state->captureQueue.post([state] {
        state->isDeviceListListenerInstalled = false;
        state->isDefaultInputListenerInstalled = false;
        state->systemMicrophoneCapture.stop();
        state->virtualMicrophoneWriter.endCapture();
    });
    state->captureQueue.drain();
}

void SiriRemoteAudioCaptureController::setOnSnapshotChanged(std::function<void(const AudioCaptureDebugSnapshot&)> callback) {
    state_->captureQueue.post([state = state_.get(), callback = std::move(callback)]() mutable {
        state->onSnapshotChanged = std::move(callback);
    });
}

void SiriRemoteAudioCaptureController::setOnDecodedAudioFrame(std::function<void(const DecodedVoiceAudio&)> callback) {
    state_->captureQueue.post([state = state_.get(), callback = std::move(callback)]() mutable {
        state->onDecodedAudioFrame = std::move(callback);
    });
}

void SiriRemoteAudioCaptureController::refreshRoutes() {
    state_->captureQueue.post([state = state_.get()] { state->refreshRoutesOnQueue(); });
}

void SiriRemoteAudioCaptureController::selectRoute(std::string uid) {
    state_->captureQueue.post([state = state_.get(), uid = std::move(uid)] { state->selectRouteOnQueue(uid); });
}

void SiriRemoteAudioCaptureController::beginCapture() {
    state_->captureQueue.post([state = state_.get()] { state->beginCaptureOnQueue(); });
}

void SiriRemoteAudioCaptureController::beginSiriRemoteMicrophoneCapture() {
    // Both steps form one work item, so no other queued selection can come between them.
    state_->captureQueue.post([state = state_.get()] {
        state->selectFirstRemoteRoute();
        state->beginCaptureOnQueue();
    });
}

void SiriRemoteAudioCaptureController::endCapture() {
    state_->captureQueue.post([state = state_.get()] { state->endCaptureOnQueue(); });
}

// The queue runs in order, so packets posted before this call are processed before the capture
// ends. The result is copied on the queue, right after the end, before a later capture can reset
// the timings.
QCoro::Task<RemoteCaptureTimings> SiriRemoteAudioCaptureController::endCaptureAfterDrainingQueuedAudio() {
    QPromise<RemoteCaptureTimings> ended;
    QFuture<RemoteCaptureTimings> future = ended.future();
    ended.start();
    // Stamped before the post, so that the packets still waiting at this moment are counted as
    // drained.
    state_->drainRequestedAt = platform::Clock::shared().uptime().count();
    state_->captureQueue.post([state = state_.get(), ended = std::move(ended)]() mutable {
        state->endCaptureOnQueue();
        ended.addResult(state->timings);
        ended.finish();
    });
    const RemoteCaptureTimings timings = co_await future;
    co_return timings;
}

void SiriRemoteAudioCaptureController::observeTransportPayload(std::vector<std::uint8_t> payload) {
    state_->captureQueue.post([state = state_.get(), payload = std::move(payload)] { state->observeTransportPayloadOnQueue(payload); });
}

void SiriRemoteAudioCaptureController::processVoicePacket(std::vector<std::uint8_t> packet) {
    state_->captureQueue.post([state = state_.get(), packet = std::move(packet)] { state->processVoicePacketOnQueue(packet); });
}

// Reads the flag without waiting for the queue: right after beginCapture() it may still be false.
// Calling drain() first gives the settled value.
bool SiriRemoteAudioCaptureController::isCapturing() const { return state_->isCapturing.load(); }

void SiriRemoteAudioCaptureController::drain() { state_->captureQueue.drain(); }

}  // namespace sondrift
