/*
 * Runs the input stream: it starts and stops IO, reports the clock and copies 16-bit samples from
 * a shared ring into the host's buffer. StartIO sets the time anchor and opens the ring, each read
 * cycle moves gReadFrame towards the writer's position, and the last StopIO closes the ring. Frame
 * positions keep counting past the ring's end; only the slot is taken modulo ringCapacity.
 * gStateMutex guards the ring and the read state, while GetZeroTimeStamp works from atomics
 * without it.
 */
#include "DebugLog.h"
#include "DriverState.h"
#include "EntryPoints.h"
#include "SharedAudio.h"

#include <mireluneaudio/HostClock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace mireluneaudio {
namespace {

// The integer part of a non-negative double, held to the range of the result.
constexpr std::uint32_t firstIOLogLines = 20;

// Zero, negative values and NaN all fail the first test and give 0. The upper bound is 2^64,
// because converting a double that large to a 64-bit integer is undefined.
std::uint64_t wholeTicks(double value) {
    if (!(value > 0)) return 0;
    if (value >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(value);
}

// A reader ahead of the writer, or more than ringCapacity behind it, is moved to one request
// before the write position. With readFrame 1200 and frames 256, writeFrame 1000 gives 744;
// writeFrame 100 gives 100, which leaves nothing to read yet.
std::uint64_t resynchronisedReadFrame(std::uint64_t writeFrame, std::uint64_t readFrame, std::uint32_t frames) {
    if (writeFrame < readFrame || writeFrame - readFrame > ringCapacity)
        return writeFrame > frames ? writeFrame - frames : writeFrame;
    return readFrame;
}

// A short read ends in a ramp from the last copied sample down to 0, not in a click.
void fadeOut(std::int16_t* samples, std::uint32_t copied, std::uint32_t frames) {
    // Needs copied to be at least 1, which fillFromRing checks before the call.
    const double last = samples[copied - 1];
    const std::uint32_t rest = frames - copied;
    // With a last sample of 900 and 3 frames left, this writes 600, 300 and 0.
    for (std::uint32_t k = 0; k < rest; ++k)
        samples[copied + k] = std::int16_t(std::trunc(last * double(rest - 1 - k) / double(rest)));
}

// Frames from `first` on, in runs up to the end of the ring and on from its start.
void copyFromRing(std::int16_t* samples, std::uint64_t first, std::uint32_t count) {
    for (std::uint32_t k = 0; k < count;) {
        const auto slot = std::uint32_t((first + k) % ringCapacity);
        // If the slot is 10 frames before the ring's end and 256 are wanted, the first run copies
        // 10 and the second copies 246 from slot 0.
        const std::uint32_t run = std::min(count - k, ringCapacity - slot);
        std::memcpy(samples + k, gSharedSamples + slot, run * sizeof *samples);
        k += run;
    }
}

// The first lines after the ring opened, then only the cycles that change what the stream
// delivers, so a program that holds the microphone for hours does not fill the log.
bool logsIOLine(bool changesDelivery) {
    if (!changesDelivery && gIOLogCount.load() >= firstIOLogLines) return false;
    gIOLogCount.fetch_add(1);
    return true;
}

// One cycle over the mapped ring; gStateMutex is held.
void fillFromRing(std::int16_t* samples, std::uint32_t frames) {
    // The caller has already zeroed the buffer, so every early return here delivers silence.
    if (!OpenSharedAudio()) return;
    const std::uint64_t writeFrame = sharedWriteFrame();
    const std::uint64_t readFrame = resynchronisedReadFrame(writeFrame, gReadFrame, frames);
    const bool resynchronised = readFrame != gReadFrame;
    gReadFrame = readFrame;
    const std::uint64_t available = writeFrame - readFrame;
    const std::uint32_t capturing = sharedCapturing();
    // The writer has stopped and everything is read, so the stream ends here and the next one has
    // to prime again.
    if (capturing == 0 && available == 0) {
        gReadFrame = writeFrame;
        gInputIsPrimed = false;
        return;
    }
    const bool starts = !gInputIsPrimed;
    if (starts) {
        // Stays silent until primingFrames are queued. gReadFrame does not move meanwhile, so the
        // queued samples are delivered once the stream starts.
        if (available < primingFrames) return;
        gInputIsPrimed = true;
    }
    const auto copied = std::uint32_t(std::min<std::uint64_t>(frames, available));
    if (logsIOLine(starts || resynchronised || (copied > 0 && copied < frames)))
        DebugLog("FillInputBuffer request=%u writeFrame=%llu readFrame=%llu available=%u copied=%u capturing=%u",
                 frames, (unsigned long long)writeFrame, (unsigned long long)readFrame, std::uint32_t(available),
                 copied, capturing);
    copyFromRing(samples, readFrame, copied);
    gReadFrame = readFrame + copied;
    if (available >= frames) return;
    if (copied > 0) fadeOut(samples, copied, frames);
    // A short cycle ends the stream only if the writer has stopped capturing. During a gap in a
    // running capture the stream stays primed and goes on as soon as frames arrive.
    if (sharedCapturing() == 0) gInputIsPrimed = false;
}

}  // namespace

OSStatus MireluneAudio_StartIO(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID) {
    DebugLog("StartIO device=%u client=%u", deviceID, clientID);
    if (!isDriver(driver) || deviceID != object::device) {
        DebugLog("StartIO bad object device=%u", deviceID);
        return status::badObject;
    }
    std::lock_guard lock(gStateMutex);
    ++gIOIsRunning;
    SetHostTimingAnchor();
    // Closing first keeps a start from going on with a ring left open earlier.
    CloseSharedAudio();
    OpenSharedAudio();
    return status::ok;
}

OSStatus MireluneAudio_StopIO(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID) {
    DebugLog("StopIO device=%u client=%u", deviceID, clientID);
    if (!isDriver(driver) || deviceID != object::device) return status::badObject;
    std::lock_guard lock(gStateMutex);
    // Testing for 0 first keeps an unmatched stop from lowering the count below 0.
    if (gIOIsRunning == 0 || --gIOIsRunning == 0) CloseSharedAudio();
    return status::ok;
}

OSStatus MireluneAudio_GetZeroTimeStamp(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t,
                                        double* outSampleTime, std::uint64_t* outHostTime, std::uint64_t* outSeed) {
    if (!isDriver(driver) || deviceID != object::device || !outSampleTime || !outHostTime || !outSeed)
        return status::illegalOperation;
    const double period = gHostTicksPerFrame.load() * double(zeroTimeStampPeriod);
    const std::uint64_t anchor = gAnchorHostTime.load();
    // At 2.5 periods after the anchor, cycles is 2: the sample time is two zeroTimeStampPeriods
    // and the host time is the anchor plus two periods. Both are worked out from the anchor on
    // each call, so rounding does not add up over time.
    const std::uint64_t cycles = wholeTicks(double(hostTime() - anchor) / period);
    *outSampleTime = double(cycles) * double(zeroTimeStampPeriod);
    *outHostTime = anchor + wholeTicks(period * double(cycles));
    *outSeed = cycles + 1;
    return status::ok;
}

OSStatus MireluneAudio_WillDoIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                         std::uint32_t clientID, std::uint32_t operationID, bool* outWillDo,
                                         bool* outWillDoInPlace) {
    if (!isDriver(driver) || deviceID != object::device || !outWillDo || !outWillDoInPlace)
        return status::illegalOperation;
    *outWillDo = operationID == readInputOperation;
    *outWillDoInPlace = true;
    if (*outWillDo && logsIOLine(false)) DebugLog("WillDoIOOperation client=%u operation=%u", clientID, operationID);
    return status::ok;
}

OSStatus MireluneAudio_DoIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                     AudioObjectID streamID, std::uint32_t, std::uint32_t operationID,
                                     std::uint32_t ioBufferFrameSize, const void*, void* ioMainBuffer, void*) {
    if (!isDriver(driver) || deviceID != object::device || streamID != object::inputStream || !ioMainBuffer) {
        DebugLog("DoIOOperation bad object device=%u stream=%u operation=%u buffer=%p", deviceID, streamID,
                 operationID, ioMainBuffer);
        return status::badObject;
    }
    if (operationID != readInputOperation) return status::ok;
    auto* samples = static_cast<std::int16_t*>(ioMainBuffer);
    // Silence goes in first because fillFromRing may return early or not run at all.
    std::memset(samples, 0, std::size_t(ioBufferFrameSize) * sizeof(std::int16_t));
    // The IO thread never waits: while a start or stop holds the ring, this cycle stays silent.
    std::unique_lock lock(gStateMutex, std::try_to_lock);
    if (lock.owns_lock()) fillFromRing(samples, ioBufferFrameSize);
    return status::ok;
}

}  // namespace mireluneaudio
