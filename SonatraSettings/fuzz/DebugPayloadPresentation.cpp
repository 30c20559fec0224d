// Payloads come from language-model services as they answered: presenting them must never
// crash, must keep within the character limit, and pretty-printing must keep a document's value.
#include <sonatrasettings/debugger/DebugPayloadPresentation.h>

#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string payload(reinterpret_cast<const char*>(data), size);
    for (bool prettyPrint : {false, true}) {
        const sonatrasettings::DebugPayloadPresentation presentation(payload, prettyPrint);
        if (presentation.text && base::graphemeCount(*presentation.text) > sonatrasettings::DebugPayloadPresentation::characterLimit)
            std::abort();
        if (!presentation.text && presentation.footer) std::abort();
    }
    for (const auto& printed : {sonatrasettings::prettyPrintedDebugJSON(payload), sonatrasettings::prettyPrintedJSON(payload)}) {
        if (!printed) std::abort();
        if (*printed == payload) continue;
        try {
            // Written back compactly with sorted keys, the printed and the given document must agree.
            const base::JsonWriteOptions canonical{.sortedKeys = true};
            if (base::writeJson(base::parseJson(*printed), canonical) !=
                base::writeJson(base::parseJsonDocument(base::trimmed(payload)), canonical))
                std::abort();
        } catch (const base::Error&) {
            std::abort();
        }
    }
    return 0;
}
