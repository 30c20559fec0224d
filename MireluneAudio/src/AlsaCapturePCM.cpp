// The ALSA face of the driver: an ioplug capture PCM that plays the audio server's part. Each
// handle is one device client; ALSA calls `transfer` on the recording program's thread, which
// is the driver's IO thread.
#include "DriverState.h"
#include "PlugInPaths.h"

#include <mireluneaudio/HostClock.h>
#include <mireluneaudio/Identity.h>

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <new>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace mireluneaudio {
namespace {

constexpr std::uint64_t nanosecondsPerFrame = 1'000'000'000ull / framesPerSecond;

// The driver, created by the first open in the process and kept for the process's life.
AudioServerPlugInDriverRef sharedDriver(const char* ring, const char* log) {
    static std::once_flag created;
    static AudioServerPlugInDriverRef driver = nullptr;
    std::call_once(created, [&] {
        setRingPath(ring);
        setLogPath(log);
        void* factoryResult = MireluneAudio_Create(nullptr, audioServerPlugInTypeUUID);
        if (!factoryResult) return;
        auto* table = *static_cast<AudioServerPlugInDriverInterface**>(factoryResult);
        void* interface = nullptr;
        if (table->QueryInterface(factoryResult, audioServerPlugInDriverInterfaceUUID, &interface) != status::ok)
            return;
        auto* candidate = static_cast<AudioServerPlugInDriverRef>(interface);
        if ((*candidate)->Initialize(candidate, nullptr) == status::ok) driver = candidate;
    });
    return driver;
}

struct CaptureHandle {
    snd_pcm_ioplug_t io{};
    AudioServerPlugInDriverRef driver = nullptr;
    std::uint32_t clientID = 0;
    int timerFD = -1;
    bool running = false;
    std::uint64_t startTime = 0;
    snd_pcm_sframes_t lastPosition = 0;  // what `pointer` answered last; it holds while stopped
    // Frames handed to ALSA since the start; a region of the mapping is not read twice.
    snd_pcm_uframes_t filledTo = 0;
};

CaptureHandle* handleOf(snd_pcm_ioplug_t* io) { return static_cast<CaptureHandle*>(io->private_data); }
AudioServerPlugInDriverInterface& table(const CaptureHandle* handle) { return **handle->driver; }

OSStatus propertyData(AudioServerPlugInDriverRef driver, AudioObjectID objectID, const char (&selector)[5],
                      std::uint32_t scope, void* data, std::uint32_t size) {
    const AudioObjectPropertyAddress address{fourCC(selector), scope, 0};
    std::uint32_t written = 0;
    return (*driver)->GetPropertyData(driver, objectID, getpid(), &address, 0, nullptr, size, &written, data);
}

bool hasInputStream(AudioServerPlugInDriverRef driver, snd_pcm_stream_t stream) {
    const AudioObjectPropertyAddress address{fourCC("stm#"),
                                             stream == SND_PCM_STREAM_CAPTURE ? scope::input : scope::output, 0};
    std::uint32_t size = 0;
    return (*driver)->GetPropertyDataSize(driver, object::device, getpid(), &address, 0, nullptr, &size) ==
               status::ok &&
           size > 0;
}

void stopHandle(CaptureHandle* handle) {
    const itimerspec disarmed{};
    timerfd_settime(handle->timerFD, 0, &disarmed, nullptr);
    table(handle).StopIO(handle->driver, object::device, handle->clientID);
    handle->running = false;
}

int start(snd_pcm_ioplug_t* io) noexcept {
    CaptureHandle* handle = handleOf(io);
    if (table(handle).StartIO(handle->driver, object::device, handle->clientID) != status::ok) return -EIO;
    handle->running = true;
    handle->startTime = hostTime();
    handle->filledTo = 0;
    const std::uint64_t period = std::uint64_t(io->period_size) * nanosecondsPerFrame;
    const timespec every{time_t(period / 1'000'000'000), long(period % 1'000'000'000)};
    const itimerspec timer{every, every};
    timerfd_settime(handle->timerFD, 0, &timer, nullptr);
    return 0;
}

int stop(snd_pcm_ioplug_t* io) noexcept {
    CaptureHandle* handle = handleOf(io);
    if (handle->running) stopHandle(handle);
    return 0;
}

int prepare(snd_pcm_ioplug_t* io) noexcept {
    CaptureHandle* handle = handleOf(io);
    if (handle->running) stopHandle(handle);  // after an overrun ALSA prepares without stopping
    handle->lastPosition = 0;
    handle->filledTo = 0;
    return 0;
}

// The hardware position runs on the clock from this handle's own start, 16,000 frames a second.
snd_pcm_sframes_t pointer(snd_pcm_ioplug_t* io) noexcept {
    CaptureHandle* handle = handleOf(io);
    if (!handle->running) return handle->lastPosition;
    const snd_pcm_uframes_t elapsed = (hostTime() - handle->startTime) / nanosecondsPerFrame;
    if (elapsed - io->appl_ptr > io->buffer_size) return -EPIPE;  // the program fell a buffer behind
    handle->lastPosition = snd_pcm_sframes_t(elapsed % io->buffer_size);
    return handle->lastPosition;
}

// The absolute frame a transfer region begins at: the application position for reads into the
// program's buffer, the place of `offset` after it in the emulated mapping.
snd_pcm_uframes_t regionStart(const snd_pcm_ioplug_t* io, snd_pcm_uframes_t offset) {
    if (io->access == SND_PCM_ACCESS_RW_INTERLEAVED) return io->appl_ptr;
    const snd_pcm_uframes_t at = io->appl_ptr % io->buffer_size;
    return io->appl_ptr + (offset + io->buffer_size - at) % io->buffer_size;
}

void runCycle(CaptureHandle* handle, std::int16_t* samples, std::uint32_t frames) {
    auto& driver = table(handle);
    bool willDo = false;
    bool inPlace = false;
    driver.WillDoIOOperation(handle->driver, object::device, handle->clientID, readInputOperation, &willDo, &inPlace);
    if (!willDo) {
        std::memset(samples, 0, frames * sizeof *samples);
        return;
    }
    driver.BeginIOOperation(handle->driver, object::device, handle->clientID, readInputOperation, frames, nullptr);
    driver.DoIOOperation(handle->driver, object::device, object::inputStream, handle->clientID, readInputOperation,
                         frames, nullptr, samples, nullptr);
    driver.EndIOOperation(handle->driver, object::device, handle->clientID, readInputOperation, frames, nullptr);
}

snd_pcm_sframes_t transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                           snd_pcm_uframes_t size) noexcept {
    CaptureHandle* handle = handleOf(io);
    const snd_pcm_channel_area_t& area = areas[0];
    if (area.step != 16 || area.first % 8 != 0) return -EINVAL;
    auto* samples = reinterpret_cast<std::int16_t*>(static_cast<char*>(area.addr) + area.first / 8) + offset;
    const snd_pcm_uframes_t begin = regionStart(io, offset);
    const snd_pcm_uframes_t end = begin + size;
    // A region of the emulated mapping asked for again still holds its audio; a read into the
    // program's own buffer is always filled.
    const bool intoMapping = io->access != SND_PCM_ACCESS_RW_INTERLEAVED;
    for (snd_pcm_uframes_t from = intoMapping ? std::max(begin, handle->filledTo) : begin; from < end;) {
        const auto block = std::uint32_t(std::min<snd_pcm_uframes_t>(end - from, io->period_size));
        runCycle(handle, samples + (from - begin), block);
        from += block;
    }
    handle->filledTo = std::max(handle->filledTo, end);
    return snd_pcm_sframes_t(size);
}

int pollRevents(snd_pcm_ioplug_t* io, struct pollfd* pfds, unsigned int nfds, unsigned short* revents) noexcept {
    std::uint64_t expirations = 0;
    ssize_t drained = read(handleOf(io)->timerFD, &expirations, sizeof expirations);
    (void)drained;  // nothing to drain is fine: poll said why it woke
    *revents = nfds > 0 ? pfds[0].revents & (POLLIN | POLLERR | POLLNVAL) : 0;
    return 0;
}

int closeHandle(snd_pcm_ioplug_t* io) noexcept {
    CaptureHandle* handle = handleOf(io);
    if (handle->running) stopHandle(handle);
    table(handle).RemoveDeviceClient(handle->driver, object::device, nullptr);
    if (handle->timerFD >= 0) close(handle->timerFD);
    delete handle;
    return 0;
}

const snd_pcm_ioplug_callback_t callbacks = [] {
    snd_pcm_ioplug_callback_t table{};
    table.start = start;
    table.stop = stop;
    table.pointer = pointer;
    table.transfer = transfer;
    table.close = closeHandle;
    table.prepare = prepare;
    table.poll_revents = pollRevents;
    return table;
}();

// Formats, rates and period sizes come from the published stream and device.
int constrainHardware(CaptureHandle* handle) {
    AudioStreamBasicDescription format{};
    AudioValueRange frameSizes{};
    if (propertyData(handle->driver, object::inputStream, "sfmt", scope::input, &format, sizeof format) != status::ok ||
        propertyData(handle->driver, object::device, "fsz#", scope::global, &frameSizes, sizeof frameSizes) !=
            status::ok)
        return -EIO;
    if (format.bitsPerChannel != 16 || format.channelsPerFrame != 1) return -EINVAL;
    snd_pcm_ioplug_t* io = &handle->io;
    const unsigned int accesses[] = {SND_PCM_ACCESS_RW_INTERLEAVED, SND_PCM_ACCESS_MMAP_INTERLEAVED};
    const unsigned int formats[] = {SND_PCM_FORMAT_S16_LE};
    const auto rate = unsigned(format.sampleRate);
    const auto smallestPeriod = unsigned(frameSizes.minimum) * format.bytesPerFrame;
    const auto largestPeriod = unsigned(frameSizes.maximum) * format.bytesPerFrame;
    constexpr unsigned maximumPeriods = 64;
    int results[] = {
        snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_ACCESS, 2, accesses),
        snd_pcm_ioplug_set_param_list(io, SND_PCM_IOPLUG_HW_FORMAT, 1, formats),
        snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_CHANNELS, format.channelsPerFrame,
                                        format.channelsPerFrame),
        snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_RATE, rate, rate),
        snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, smallestPeriod, largestPeriod),
        snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_PERIODS, 2, maximumPeriods),
        snd_pcm_ioplug_set_param_minmax(io, SND_PCM_IOPLUG_HW_BUFFER_BYTES, 2 * smallestPeriod,
                                        maximumPeriods * largestPeriod),
    };
    for (int result : results)
        if (result < 0) return result;
    return 0;
}

std::uint32_t nextClientID() {
    static std::atomic<std::uint32_t> last{0};
    return ++last;
}

int openCapture(snd_pcm_t** pcmp, const char* name, snd_config_t* conf, snd_pcm_stream_t stream, int mode) {
    const std::string defaultRing = runtimeFolderPath(identity::sharedMemoryFileName, identity::sharedMemoryFilePath);
    const std::string defaultLog = runtimeFolderPath(identity::logFileName, identity::logFilePath);
    const char* ring = defaultRing.c_str();
    const char* log = defaultLog.c_str();
    snd_config_iterator_t i, next;
    snd_config_for_each(i, next, conf) {
        snd_config_t* entry = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(entry, &id) < 0) continue;
        if (!std::strcmp(id, "comment") || !std::strcmp(id, "type") || !std::strcmp(id, "hint")) continue;
        const char** field = !std::strcmp(id, "ring") ? &ring : !std::strcmp(id, "log") ? &log : nullptr;
        if (!field || snd_config_get_string(entry, field) < 0) {
            SNDERR("mirelune: unknown or invalid field %s", id);
            return -EINVAL;
        }
    }
    AudioServerPlugInDriverRef driver = sharedDriver(ring, log);
    if (!driver) return -EIO;
    if (!hasInputStream(driver, stream)) return -EINVAL;

    auto* handle = new (std::nothrow) CaptureHandle;
    if (!handle) return -ENOMEM;
    handle->driver = driver;
    handle->clientID = nextClientID();
    handle->timerFD = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (handle->timerFD < 0) {
        const int error = errno;
        delete handle;
        return -error;
    }
    snd_pcm_ioplug_t* io = &handle->io;
    io->version = SND_PCM_IOPLUG_VERSION;
    io->name = "Mirelune Microphone";
    io->flags = SND_PCM_IOPLUG_FLAG_MONOTONIC;
    io->poll_fd = handle->timerFD;
    io->poll_events = POLLIN;
    io->mmap_rw = 0;
    io->callback = &callbacks;
    io->private_data = handle;
    if (int error = snd_pcm_ioplug_create(io, name, stream, mode); error < 0) {
        close(handle->timerFD);
        delete handle;
        return error;
    }
    (*driver)->AddDeviceClient(driver, object::device, nullptr);
    if (int error = constrainHardware(handle); error < 0) {
        snd_pcm_ioplug_delete(io);  // closes the handle
        return error;
    }
    *pcmp = io->pcm;
    return 0;
}

}  // namespace
}  // namespace mireluneaudio

extern "C" {

__attribute__((visibility("default"))) SND_PCM_PLUGIN_DEFINE_FUNC(mirelune) {
    (void)root;
    try {
        return mireluneaudio::openCapture(pcmp, name, conf, stream, mode);
    } catch (...) {
        return -ENOMEM;
    }
}

__attribute__((visibility("default"))) SND_PCM_PLUGIN_SYMBOL(mirelune)

}  // extern "C"
