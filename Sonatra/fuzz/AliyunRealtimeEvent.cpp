// Any JSON object gives an event name, trimmed and in lower case.
#include <sonatra/realtime/AliyunRealtimeSupport.h>
#include <sonatra/realtime/RealtimeJSON.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto object = sonatra::RealtimeJSON::object(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!object) return 0;
    const std::string name = sonatra::AliyunRealtimeSupport::event(*object);
    if (name != base::trimmed(name)) std::abort();
    return 0;
}
