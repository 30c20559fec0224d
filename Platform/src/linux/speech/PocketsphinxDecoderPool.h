#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::linux_backend {

// The decoders of one pocketsphinx model, kept between recognitions so that only the first one
// loads the model. A recognition takes a decoder for the worker thread it decodes on and gives it
// back when done, so a decoder is only ever used by the one thread that took it; a recognition
// that finds every decoder in use loads one of its own. One decoder is kept while none is in use.
// A decoder's memory is the heap that grew across its load (some 90 MB for the US English model,
// against 37 MB of files): decoders load one at a time, so only what other threads of the
// program allocate meanwhile blurs it. pocketsphinx reports no figure of its own. Thread-safe.
class PocketsphinxDecoderPool {
public:
    explicit PocketsphinxDecoderPool(std::filesystem::path model);
    ~PocketsphinxDecoderPool();
    PocketsphinxDecoderPool(const PocketsphinxDecoderPool&) = delete;
    PocketsphinxDecoderPool& operator=(const PocketsphinxDecoderPool&) = delete;

    // The best transcription of 16 kHz mono 16-bit samples as one utterance, on the calling
    // thread; base::Error when the model cannot be loaded.
    std::string decode(const std::vector<std::int16_t>& samples);
    // Loads the decoder to keep, unless one is kept already; base::Error when the model cannot be
    // loaded. On the calling thread.
    void preload();
    // The heap the decoders loaded now hold, kept or in use.
    std::uint64_t loadedBytes() const;
    // Frees the kept decoder; those in use are freed when their recognitions end, and the next
    // recognition loads the model again.
    void release();

private:
    class Decoder;
    void giveBack(std::unique_ptr<Decoder> decoder, std::uint64_t takenInRelease);

    const std::filesystem::path model_;
    mutable std::mutex mutex_;
    std::uint64_t loadedBytes_ = 0;
    std::unique_ptr<Decoder> kept_;
    std::uint64_t releases_ = 0;
};

}  // namespace platform::linux_backend
