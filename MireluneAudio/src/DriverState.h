#pragma once

// The driver's state: one copy per process, as plain statics, like the objects it publishes.
#include <mireluneaudio/MireluneAudioDriver.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace mireluneaudio {

extern AudioServerPlugInDriverInterface gDriverInterface;
extern AudioServerPlugInDriverInterface* gDriverInterfacePtr;
// The reference the host receives and passes back: the address of gDriverInterfacePtr.
inline AudioServerPlugInDriverRef driverReference() { return &gDriverInterfacePtr; }
inline bool isDriver(const void* driver) { return driver == driverReference(); }

extern std::uint32_t gRefCount;
extern const AudioServerPlugInHost* gHost;
// Guards the reference count, the stream's active flag, the running count and every open,
// mapping, unmapping and close of the ring file (and the reader state that goes with it).
extern std::mutex gStateMutex;
extern std::uint32_t gInputStreamIsActive;
extern std::uint32_t gIOIsRunning;

// The clock anchor. Atomics, so a time stamp taken while IO starts never reads half a pair.
extern std::atomic<double> gHostTicksPerFrame;
extern std::atomic<std::uint64_t> gAnchorHostTime;
void SetHostTimingAnchor();

// The reader of the ring file; touched only under gStateMutex.
extern int gSharedFD;
extern const std::uint8_t* gSharedHeader;
extern const std::int16_t* gSharedSamples;
extern std::uint64_t gReadFrame;
extern bool gInputIsPrimed;
// Read by WillDoIOOperation outside the lock.
extern std::atomic<std::uint32_t> gIOLogCount;

constexpr double sampleRate = 16000.0;
constexpr std::uint32_t framesPerSecond = 16000;
constexpr std::uint32_t zeroTimeStampPeriod = 16000;
constexpr std::uint32_t ringCapacity = 320000;
constexpr std::uint32_t primingFrames = 3200;
constexpr std::uint32_t ringHeaderSize = 40;
constexpr std::size_t ringFileSize = ringHeaderSize + std::size_t(ringCapacity) * 2;
constexpr std::uint32_t ringMagic = 0x4D524C41;  // 'MRLA'
constexpr std::uint32_t ringVersion = 1;

extern const AudioStreamBasicDescription gPCMFormat;
extern const AudioStreamRangedDescription gRangedPCMFormat;
extern const AudioValueRange gSampleRateRange;
extern const AudioValueRange gBufferFrameSizeRange;
extern const AudioBufferList gInputStreamConfiguration;

}  // namespace mireluneaudio
