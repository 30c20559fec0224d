// Any server event parses without crashing; a text it carries is never empty.
#include <sonatra/realtime/StepFunRealtimeSupport.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto event = sonatra::StepFunRealtimeSupport::parseServerEvent(std::string_view(reinterpret_cast<const char*>(data), size));
    if (event.text && event.text->empty()) std::abort();
    if (event.text && event.kind == sonatra::StepFunRealtimeSupport::ServerEvent::Kind::ignored) std::abort();
    return 0;
}
