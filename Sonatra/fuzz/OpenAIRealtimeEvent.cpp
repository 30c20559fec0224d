// Any server event parses without crashing; a result always carries text.
#include <sonatra/realtime/OpenAIRealtimeTranscriptionMessages.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto partial = sonatra::OpenAIRealtimeTranscriptionEventParser::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (partial && partial->text.empty()) std::abort();
    return 0;
}
