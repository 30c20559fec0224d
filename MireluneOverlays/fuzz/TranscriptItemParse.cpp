// Model output reaches the transcript parser: any bytes must parse without a crash, and every
// item must have an identity and a headline that is absent or a non-empty line.
#include <mireluneoverlays/console/AutomationExecutionTranscriptItem.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& item : mireluneoverlays::AutomationExecutionTranscriptItem::parse(text)) {
        if (item.id().empty()) std::abort();
        if (const auto* turn = item.turn()) {
            if (turn->populatedSectionCount() < 1) std::abort();
            if (const auto headline = turn->headlinePreview(); headline && headline->empty()) std::abort();
            if (turn->completedHeadline().empty()) std::abort();
            turn->toolDisplayName();
        }
    }
    return 0;
}
