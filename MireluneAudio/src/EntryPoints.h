/*
 * Declares the calls a host makes into the driver: reference counting and set-up, device and
 * client handling, property access, and the IO cycle. A property read usually takes two steps, the
 * size from GetPropertyDataSize and then the value from GetPropertyData. Input runs between
 * StartIO and StopIO: GetZeroTimeStamp supplies the clock and DoIOOperation fills the host's
 * buffer. Most calls report failure through an OSStatus, while HasProperty can only say false.
 */
#pragma once

// The driver's entry points, in table order; the host reaches them through gDriverInterface.
#include <mireluneaudio/MireluneAudioDriver.h>

namespace mireluneaudio {

OSStatus MireluneAudio_QueryInterface(void* driver, PlugInUUID uuid, void** outInterface);
std::uint32_t MireluneAudio_AddRef(void* driver);
std::uint32_t MireluneAudio_Release(void* driver);
OSStatus MireluneAudio_Initialize(AudioServerPlugInDriverRef driver, const AudioServerPlugInHost* host);
OSStatus MireluneAudio_CreateDevice(AudioServerPlugInDriverRef driver, const void* description,
                                    const void* clientInfo, AudioObjectID* outDeviceID);
OSStatus MireluneAudio_DestroyDevice(AudioServerPlugInDriverRef driver, AudioObjectID deviceID);
OSStatus MireluneAudio_AddDeviceClient(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                       const void* clientInfo);
OSStatus MireluneAudio_RemoveDeviceClient(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                          const void* clientInfo);
OSStatus MireluneAudio_PerformDeviceConfigurationChange(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                                        std::uint64_t changeAction, void* changeInfo);
OSStatus MireluneAudio_AbortDeviceConfigurationChange(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                                      std::uint64_t changeAction, void* changeInfo);
// Looks the selector up in the object's property table. The scope plays no part, and a null
// address gives false.
bool MireluneAudio_HasProperty(AudioServerPlugInDriverRef driver, AudioObjectID objectID, std::int32_t clientPID,
                               const AudioObjectPropertyAddress* address);
OSStatus MireluneAudio_IsPropertySettable(AudioServerPlugInDriverRef driver, AudioObjectID objectID,
                                          std::int32_t clientPID, const AudioObjectPropertyAddress* address,
                                          bool* outIsSettable);
// The size can depend on the scope: the device's stream list takes 4 bytes in the global or input
// scope and 0 elsewhere. Ask with the same address and qualifier as the read that follows.
OSStatus MireluneAudio_GetPropertyDataSize(AudioServerPlugInDriverRef driver, AudioObjectID objectID,
                                           std::int32_t clientPID, const AudioObjectPropertyAddress* address,
                                           std::uint32_t qualifierSize, const void* qualifier,
                                           std::uint32_t* outDataSize);
// Identifier lists are cut to the entries that fit, while any other value fails with
// badPropertySize when dataSize is too small. A text value arrives as a new PlugInString whose one
// reference belongs to the caller.
OSStatus MireluneAudio_GetPropertyData(AudioServerPlugInDriverRef driver, AudioObjectID objectID,
                                       std::int32_t clientPID, const AudioObjectPropertyAddress* address,
                                       std::uint32_t qualifierSize, const void* qualifier, std::uint32_t dataSize,
                                       std::uint32_t* outDataSize, void* outData);
// The stream's "sact" is the one value this call stores; the box accepts "bxon" without keeping
// it.
OSStatus MireluneAudio_SetPropertyData(AudioServerPlugInDriverRef driver, AudioObjectID objectID,
                                       std::int32_t clientPID, const AudioObjectPropertyAddress* address,
                                       std::uint32_t qualifierSize, const void* qualifier, std::uint32_t dataSize,
                                       const void* data);
// Starts are counted, so each one needs its own StopIO before the ring closes.
OSStatus MireluneAudio_StartIO(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID);
OSStatus MireluneAudio_StopIO(AudioServerPlugInDriverRef driver, AudioObjectID deviceID, std::uint32_t clientID);
// The three outputs must be non-null, else the call returns illegalOperation and writes none of
// them.
OSStatus MireluneAudio_GetZeroTimeStamp(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                        std::uint32_t clientID, double* outSampleTime, std::uint64_t* outHostTime,
                                        std::uint64_t* outSeed);
// Answers yes for readInputOperation alone.
OSStatus MireluneAudio_WillDoIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                         std::uint32_t clientID, std::uint32_t operationID, bool* outWillDo,
                                         bool* outWillDoInPlace);
OSStatus MireluneAudio_BeginIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                        std::uint32_t clientID, std::uint32_t operationID,
                                        std::uint32_t ioBufferFrameSize, const void* ioCycleInfo);
// ioMainBuffer must hold ioBufferFrameSize 16-bit samples, one per frame. The secondary buffer and
// the cycle info are ignored.
OSStatus MireluneAudio_DoIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                     AudioObjectID streamID, std::uint32_t clientID, std::uint32_t operationID,
                                     std::uint32_t ioBufferFrameSize, const void* ioCycleInfo, void* ioMainBuffer,
                                     void* ioSecondaryBuffer);
OSStatus MireluneAudio_EndIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID deviceID,
                                      std::uint32_t clientID, std::uint32_t operationID,
                                      std::uint32_t ioBufferFrameSize, const void* ioCycleInfo);

}  // namespace mireluneaudio
