// Any JSON object a Deepgram socket may send is read without crashing; a partial has text.
#include <sonatra/realtime/DeepgramRealtimeSupport.h>
#include <sonatra/realtime/RealtimeJSON.h>

#include <base/JsonCoding.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto object = sonatra::RealtimeJSON::object(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!object) return 0;
    const auto partial = sonatra::DeepgramRealtimeSupport::partial(*object);
    if (partial && partial->text.empty()) std::abort();
    return 0;
}
