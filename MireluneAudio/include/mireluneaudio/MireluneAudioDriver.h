/*
 * Lays down the binary contract between an audio host and the driver, in the style of COM. The
 * host asks the factory for a driver reference, obtains the interface through QueryInterface and
 * calls Initialize, and from then on names the things it means by object id. It learns about them
 * through the property entries, and records by StartIO, repeated time stamps and IO cycles, and
 * StopIO.
 */
#pragma once

// The virtual microphone's driver: a factory and a table of entry points in the order the
// audio-server plug-in interface publishes them. The host passes the driver reference the
// factory returned back into every entry point.
#include <mireluneaudio/PlugInTypes.h>

#include <cstdint>

namespace mireluneaudio {

// The reference points to a pointer to the table, so a call goes through two steps and passes the
// reference along: (*driver)->StartIO(driver, object::device, 1).
struct AudioServerPlugInDriverInterface;
using AudioServerPlugInDriverRef = AudioServerPlugInDriverInterface**;
// The host's own interface, handed to Initialize; the driver keeps it and never calls it.
struct AudioServerPlugInHost;

// 443ABAB8-E7B3-491A-B985-BEB9187030DB
constexpr PlugInUUID audioServerPlugInTypeUUID{
    {0x44, 0x3A, 0xBA, 0xB8, 0xE7, 0xB3, 0x49, 0x1A, 0xB9, 0x85, 0xBE, 0xB9, 0x18, 0x70, 0x30, 0xDB}};
// EEA5773D-CC43-49F1-8E00-8F96E7D23B17
constexpr PlugInUUID audioServerPlugInDriverInterfaceUUID{
    {0xEE, 0xA5, 0x77, 0x3D, 0xCC, 0x43, 0x49, 0xF1, 0x8E, 0x00, 0x8F, 0x96, 0xE7, 0xD2, 0x3B, 0x17}};
// 00000000-0000-0000-C000-000000000046
constexpr PlugInUUID unknownInterfaceUUID{{0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace object {
// The interface reserves 1 for the plug-in itself. The other ids are the driver's own and have to
// stay distinct, since the property entries tell objects apart by the id alone.
constexpr AudioObjectID plugIn = 1;
constexpr AudioObjectID device = 2;
constexpr AudioObjectID inputStream = 3;
constexpr AudioObjectID box = 4;
}  // namespace object

// Passed as operationID to the IO entries; with it, DoIOOperation puts the recorded frames into
// ioMainBuffer.
constexpr std::uint32_t readInputOperation = fourCC("read");

// The host finds each entry by its position, so reordering, inserting or removing one, or changing
// a signature, makes it call the wrong function without any compile error.
struct AudioServerPlugInDriverInterface {
    // Holds the first slot, as COM tables of this kind expect, so that QueryInterface comes
    // second.
    void* reserved;
    // These three entries take a plain pointer because they belong to COM's base interface, which
    // knows no audio types. An interface handed out counts as a reference that the caller gives
    // back with Release.
    OSStatus (*QueryInterface)(void* driver, PlugInUUID uuid, void** outInterface);
    std::uint32_t (*AddRef)(void* driver);
    std::uint32_t (*Release)(void* driver);
    OSStatus (*Initialize)(AudioServerPlugInDriverRef driver, const AudioServerPlugInHost* host);
    OSStatus (*CreateDevice)(AudioServerPlugInDriverRef driver, const void* description, const void* clientInfo,
                             AudioObjectID* outDeviceID);
    OSStatus (*DestroyDevice)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID);
    OSStatus (*AddDeviceClient)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, const void* clientInfo);
    OSStatus (*RemoveDeviceClient)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, const void* clientInfo);
    // The host makes this call, or the abort below, in answer to a change the driver requested
    // through the host interface.
    OSStatus (*PerformDeviceConfigurationChange)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                                 std::uint64_t changeAction, void* changeInfo);
    OSStatus (*AbortDeviceConfigurationChange)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                               std::uint64_t changeAction, void* changeInfo);
    // Answers directly with a bool, unlike its neighbours, which return a status and put the
    // answer into an out parameter.
    bool (*HasProperty)(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t clientPID,
                        const AudioObjectPropertyAddress* address);
    OSStatus (*IsPropertySettable)(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t clientPID,
                                   const AudioObjectPropertyAddress* address, bool* outIsSettable);
    // Asked before GetPropertyData so that the caller can provide the room: a property holding one
    // 32-bit value reports 4, and the caller then passes a buffer with a dataSize of at least 4.
    OSStatus (*GetPropertyDataSize)(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t clientPID,
                                    const AudioObjectPropertyAddress* address, std::uint32_t qualifierSize,
                                    const void* qualifier, std::uint32_t* outDataSize);
    // dataSize is the room in outData and outDataSize the number of bytes actually written.
    OSStatus (*GetPropertyData)(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t clientPID,
                                const AudioObjectPropertyAddress* address, std::uint32_t qualifierSize,
                                const void* qualifier, std::uint32_t dataSize, std::uint32_t* outDataSize,
                                void* outData);
    OSStatus (*SetPropertyData)(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t clientPID,
                                const AudioObjectPropertyAddress* address, std::uint32_t qualifierSize,
                                const void* qualifier, std::uint32_t dataSize, const void* data);
    // Starts and stops come in pairs per client, and the IO cycles of that client lie between
    // them.
    OSStatus (*StartIO)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID);
    OSStatus (*StopIO)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID);
    // Ties a sample time to a host time, from which the host works out the rate. At 16 kHz with
    // 62,500 ticks a frame, sample 16,000 lies 1,000,000,000 ticks after sample 0. A changed seed
    // tells the host that the timeline has started anew.
    OSStatus (*GetZeroTimeStamp)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID,
                                 double* outSampleTime, std::uint64_t* outHostTime, std::uint64_t* outSeed);
    // Asked ahead of the cycles, so the host calls the three entries below only for operations the
    // driver takes part in.
    OSStatus (*WillDoIOOperation)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID,
                                  std::uint32_t operationID, bool* outWillDo, bool* outWillDoInPlace);
    OSStatus (*BeginIOOperation)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID,
                                 std::uint32_t operationID, std::uint32_t ioBufferFrameSize, const void* ioCycleInfo);
    // Called between BeginIOOperation and EndIOOperation in each cycle, under a real-time
    // deadline: 512 frames at 16 kHz last 32 ms, so an implementation must not wait for anything
    // slow. It alone of the IO entries also names the stream.
    OSStatus (*DoIOOperation)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, AudioObjectID streamID,
                              std::uint32_t clientID, std::uint32_t operationID, std::uint32_t ioBufferFrameSize,
                              const void* ioCycleInfo, void* ioMainBuffer, void* ioSecondaryBuffer);
    OSStatus (*EndIOOperation)(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID,
                               std::uint32_t operationID, std::uint32_t ioBufferFrameSize, const void* ioCycleInfo);
};

// The factory: the driver reference for the plug-in type, null for any other type.
void* MireluneAudio_Create(const void* allocator, PlugInUUID requestedTypeUUID);

}  // namespace mireluneaudio
