// Any "tokens" value is read without crashing, and the accumulator takes whatever it gives.
#include <sonatra/realtime/SonioxRealtimeTokenAccumulator.h>
#include <sonatra/realtime/SonioxRealtimeTranscriptionSession.h>

#include <base/Error.h>
#include <base/JsonCoding.h>

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const base::Json value = base::parseJsonDocument(std::string_view(reinterpret_cast<const char*>(data), size));
        sonatra::SonioxRealtimeTokenAccumulator accumulator;
        accumulator.ingest(sonatra::SonioxRealtimeTranscriptionSession::parseTokens(&value));
        accumulator.detectedLanguage();
    } catch (const base::DecodingError&) {
    }
    return 0;
}
