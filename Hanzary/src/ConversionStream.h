#pragma once

#include "Converter.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hanzary {

// Runs a converter's chain over a text handed over in pieces. Each step converts its input a
// chunk at a time and holds back only what the text to come may still change (the characters a
// key could reach past the chunk's end), so that what it holds stays about a chunk whatever the
// text's length. The output goes to the sink in order and is, byte for byte, the conversion of the
// whole text at once. Not for several threads at once; the converter must outlive it.
class ConversionStream {
public:
    using Sink = std::function<void(std::string_view)>;
    static constexpr std::size_t defaultChunkBytes = 64 * 1024;

    ConversionStream(const Converter& converter, Sink sink, std::size_t chunkBytes = defaultChunkBytes);

    void write(std::string_view text);
    // The end of the text: what is held back is converted and handed on.
    void finish();

private:
    struct Pending {
        std::string text;      // the step's input not converted yet
        std::size_t held = 0;  // what the last conversion left of it
    };
    void hand(std::size_t step, std::string_view text, bool complete);

    const Converter& converter_;
    Sink sink_;
    const std::size_t chunkBytes_;
    std::vector<Pending> pending_;
};

}  // namespace hanzary
