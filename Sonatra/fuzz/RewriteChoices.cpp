// A model's reply is outside input: reading choices never fails and never spans past the input.
#include <sonatra/runtime/PromptOutputParser.h>

#include <base/Text.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// Splits the bytes at the first 0x1F into a reply and the input it answers, then checks each
// parsed choice. Without that byte there is no input; with it last, the input is empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto split = text.find('\x1f');
    const std::string reply = text.substr(0, split);
    const std::optional<std::string> input = split == std::string::npos ? std::nullopt : std::optional(text.substr(split + 1));
    if (const auto choices = sonatra::PromptOutputParser::parseMultipleChoicesStructured(reply, input)) {
        const auto length = input ? std::int64_t(base::graphemeCount(*input)) : 0;
        // With 5 graphemes of input, an empty range 7 to 7 passes but 7 to 8 aborts.
        for (const auto& choice : *choices)
            if (choice.text.empty() || choice.end > std::max<std::int64_t>(length, choice.start) || choice.start < 0) std::abort();
    }
    return 0;
}
