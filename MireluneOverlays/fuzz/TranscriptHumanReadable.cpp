// A model's answer goes through the JSON candidates and the preview: any bytes must give a
// trimmed, non-empty string or nothing, and a preview that is one non-empty line.
#include <mireluneoverlays/console/AutomationExecutionTranscriptSection.h>
#include <mireluneoverlays/console/AutomationTranscriptDisplayText.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto readable = mireluneoverlays::AutomationTranscriptDisplayText::humanReadable(text); readable && readable->empty()) std::abort();
    if (const auto preview = mireluneoverlays::AutomationExecutionTranscriptSection::preview(text, 180);
        preview && (preview->empty() || preview->find('\n') != std::string::npos))
        std::abort();
    return 0;
}
