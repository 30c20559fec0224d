#include "PocketsphinxDecoderPool.h"

#include "HeapInUse.h"

#include <base/Error.h>

#include <sphinxbase/err.h>
#include <pocketsphinx.h>

#include <malloc.h>

#include <utility>

namespace platform::linux_backend {

namespace {

// The library logs nowhere.
void silenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { err_set_logfp(nullptr); });
}

// Decoders load one at a time, so that the heap that grows across a load is that decoder's own.
std::mutex loadingOne;

}  // namespace

// Counts itself among the pool's loaded decoders from its load to its release.
class PocketsphinxDecoderPool::Decoder {
public:
    explicit Decoder(PocketsphinxDecoderPool& pool) : pool_(pool) {
        silenceLibraryLog();
        const std::filesystem::path& model = pool.model_;
        const std::filesystem::path hmm = model / "en-us", lm = model / "en-us.lm.bin", dict = model / "cmudict-en-us.dict";
        {
            std::lock_guard alone(loadingOne);
            const std::uint64_t before = linux_backend::heapBytesInUse();
            // No log file: the library's log is one stream for the whole process, which each
            // decoder given one would close and reopen, under any other decoder loading then.
            config_ = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict", dict.c_str(), nullptr);
            if (!config_) throw base::Error("The speech model in " + model.string() + " cannot be read.");
            decoder_ = ps_init(config_);
            if (!decoder_) {
                cmd_ln_free_r(config_);
                throw base::Error("The speech model in " + model.string() + " cannot be loaded.");
            }
            const std::uint64_t after = linux_backend::heapBytesInUse();
            heldBytes_ = after > before ? after - before : 0;
        }
        std::lock_guard lock(pool_.mutex_);
        pool_.loadedBytes_ += heldBytes_;
    }

    ~Decoder() {
        ps_free(decoder_);
        cmd_ln_free_r(config_);
        // The decoder's tens of megabytes were allocated on pool threads, in allocation arenas that
        // keep them when freed; without handing them back each loaded decoder would leave as much
        // behind for the rest of the program's life.
        malloc_trim(0);
        std::lock_guard lock(pool_.mutex_);
        pool_.loadedBytes_ -= heldBytes_;
    }

    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // The model's cepstral mean is computed over each whole utterance, so an utterance decodes
    // the same whatever the decoder heard before.
    std::string decode(const std::vector<std::int16_t>& samples) {
        ps_start_utt(decoder_);
        ps_process_raw(decoder_, samples.data(), samples.size(), FALSE, TRUE);
        ps_end_utt(decoder_);
        std::int32_t score = 0;
        const char* hypothesis = ps_get_hyp(decoder_, &score);
        return hypothesis ? hypothesis : "";
    }

private:
    PocketsphinxDecoderPool& pool_;
    std::uint64_t heldBytes_ = 0;  // the heap its load took
    cmd_ln_t* config_ = nullptr;
    ps_decoder_t* decoder_ = nullptr;
};

PocketsphinxDecoderPool::PocketsphinxDecoderPool(std::filesystem::path model) : model_(std::move(model)) {}

PocketsphinxDecoderPool::~PocketsphinxDecoderPool() = default;

std::string PocketsphinxDecoderPool::decode(const std::vector<std::int16_t>& samples) {
    std::unique_ptr<Decoder> decoder;
    std::uint64_t takenInRelease = 0;
    {
        std::lock_guard lock(mutex_);
        decoder = std::move(kept_);
        takenInRelease = releases_;
    }
    if (!decoder) decoder = std::make_unique<Decoder>(*this);
    std::string text = decoder->decode(samples);
    giveBack(std::move(decoder), takenInRelease);
    return text;
}

void PocketsphinxDecoderPool::preload() {
    std::uint64_t takenInRelease = 0;
    {
        std::lock_guard lock(mutex_);
        if (kept_) return;
        takenInRelease = releases_;
    }
    giveBack(std::make_unique<Decoder>(*this), takenInRelease);
}

std::uint64_t PocketsphinxDecoderPool::loadedBytes() const {
    std::lock_guard lock(mutex_);
    return loadedBytes_;
}

// Decoders are freed outside the lock: freeing one takes long enough to hold up a recognition.
void PocketsphinxDecoderPool::release() {
    std::unique_ptr<Decoder> freed;
    {
        std::lock_guard lock(mutex_);
        ++releases_;
        freed = std::move(kept_);
    }
}

void PocketsphinxDecoderPool::giveBack(std::unique_ptr<Decoder> decoder, std::uint64_t takenInRelease) {
    {
        std::lock_guard lock(mutex_);
        // Neither a decoder taken before a release nor a second one is kept.
        if (takenInRelease == releases_ && !kept_) {
            kept_ = std::move(decoder);
            return;
        }
    }
    decoder.reset();
}

}  // namespace platform::linux_backend
