#include "DebugLog.h"
#include "DriverState.h"
#include "EntryPoints.h"

#include <mireluneaudio/HostClock.h>

namespace mireluneaudio {

AudioServerPlugInDriverInterface gDriverInterface = {
    nullptr,
    MireluneAudio_QueryInterface,
    MireluneAudio_AddRef,
    MireluneAudio_Release,
    MireluneAudio_Initialize,
    MireluneAudio_CreateDevice,
    MireluneAudio_DestroyDevice,
    MireluneAudio_AddDeviceClient,
    MireluneAudio_RemoveDeviceClient,
    MireluneAudio_PerformDeviceConfigurationChange,
    MireluneAudio_AbortDeviceConfigurationChange,
    MireluneAudio_HasProperty,
    MireluneAudio_IsPropertySettable,
    MireluneAudio_GetPropertyDataSize,
    MireluneAudio_GetPropertyData,
    MireluneAudio_SetPropertyData,
    MireluneAudio_StartIO,
    MireluneAudio_StopIO,
    MireluneAudio_GetZeroTimeStamp,
    MireluneAudio_WillDoIOOperation,
    MireluneAudio_BeginIOOperation,
    MireluneAudio_DoIOOperation,
    MireluneAudio_EndIOOperation,
};
AudioServerPlugInDriverInterface* gDriverInterfacePtr = &gDriverInterface;

std::uint32_t gRefCount = 0;
const AudioServerPlugInHost* gHost = nullptr;
std::mutex gStateMutex;
std::uint32_t gInputStreamIsActive = 1;
std::uint32_t gIOIsRunning = 0;
std::atomic<double> gHostTicksPerFrame{0.0};
std::atomic<std::uint64_t> gAnchorHostTime{0};

const AudioStreamBasicDescription gPCMFormat = {sampleRate, fourCC("lpcm"), 0x0C, 2, 1, 2, 1, 16, 0};
const AudioStreamRangedDescription gRangedPCMFormat = {gPCMFormat, {sampleRate, sampleRate}};
const AudioValueRange gSampleRateRange = {sampleRate, sampleRate};
const AudioValueRange gBufferFrameSizeRange = {128.0, 4096.0};
const AudioBufferList gInputStreamConfiguration = {1, {{1, 2, nullptr}}};

void SetHostTimingAnchor() {
    const HostTimebase timebase = hostTimebase();
    gHostTicksPerFrame.store(62500.0 / (double(timebase.numerator) / double(timebase.denominator)));
    gAnchorHostTime.store(hostTime());
}

namespace {

std::uint32_t addReference() {
    std::lock_guard lock(gStateMutex);
    return ++gRefCount;
}

}  // namespace

void* MireluneAudio_Create(const void*, PlugInUUID requestedTypeUUID) {
    if (!(requestedTypeUUID == audioServerPlugInTypeUUID)) return nullptr;
    addReference();
    return driverReference();
}

OSStatus MireluneAudio_QueryInterface(void* driver, PlugInUUID uuid, void** outInterface) {
    if (!isDriver(driver)) return status::badObject;
    if (!outInterface) return status::nullPointer;
    if (uuid == unknownInterfaceUUID || uuid == audioServerPlugInDriverInterfaceUUID) {
        *outInterface = driverReference();
        addReference();
        return status::ok;
    }
    *outInterface = nullptr;
    return status::noInterface;
}

std::uint32_t MireluneAudio_AddRef(void* driver) {
    if (!isDriver(driver)) return 0;
    return addReference();
}

std::uint32_t MireluneAudio_Release(void* driver) {
    if (!isDriver(driver)) return 0;
    std::lock_guard lock(gStateMutex);
    if (gRefCount > 0) --gRefCount;
    return gRefCount;
}

OSStatus MireluneAudio_Initialize(AudioServerPlugInDriverRef driver, const AudioServerPlugInHost* host) {
    DebugLog("Initialize driver=%p expected=%p host=%p", static_cast<void*>(driver),
             static_cast<void*>(driverReference()), static_cast<const void*>(host));
    if (!isDriver(driver)) {
        DebugLog("Initialize bad driver");
        return status::badObject;
    }
    gHost = host;
    SetHostTimingAnchor();
    return status::ok;
}

OSStatus MireluneAudio_CreateDevice(AudioServerPlugInDriverRef driver, const void*, const void*, AudioObjectID*) {
    return isDriver(driver) ? status::unsupportedOperation : status::badObject;
}

OSStatus MireluneAudio_DestroyDevice(AudioServerPlugInDriverRef driver, AudioObjectID) {
    return isDriver(driver) ? status::unsupportedOperation : status::badObject;
}

OSStatus MireluneAudio_AddDeviceClient(AudioServerPlugInDriverRef driver, AudioObjectID, const void*) {
    return isDriver(driver) ? status::ok : status::badObject;
}

OSStatus MireluneAudio_RemoveDeviceClient(AudioServerPlugInDriverRef driver, AudioObjectID, const void*) {
    return isDriver(driver) ? status::ok : status::badObject;
}

OSStatus MireluneAudio_PerformDeviceConfigurationChange(AudioServerPlugInDriverRef driver, AudioObjectID,
                                                        std::uint64_t, void*) {
    return isDriver(driver) ? status::ok : status::badObject;
}

OSStatus MireluneAudio_AbortDeviceConfigurationChange(AudioServerPlugInDriverRef driver, AudioObjectID,
                                                      std::uint64_t, void*) {
    return isDriver(driver) ? status::ok : status::badObject;
}

OSStatus MireluneAudio_BeginIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID, std::uint32_t,
                                        std::uint32_t, std::uint32_t, const void*) {
    return isDriver(driver) ? status::ok : status::badObject;
}

OSStatus MireluneAudio_EndIOOperation(AudioServerPlugInDriverRef driver, AudioObjectID, std::uint32_t,
                                      std::uint32_t, std::uint32_t, const void*) {
    return isDriver(driver) ? status::ok : status::badObject;
}

}  // namespace mireluneaudio
