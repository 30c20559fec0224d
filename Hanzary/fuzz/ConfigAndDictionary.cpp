// Feeds one input to the configuration reader and to the text dictionary reader, and converts
// the input with the dictionary read from it. Only decoding errors may come out, as the loader
// expects of them.
#include "../src/ConfigJSON.h"
#include "../src/ConverterStep.h"
#include "../src/DictionaryText.h"

#include <base/Error.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const hanzary::ConfigJSON config = hanzary::parseConfig(text);
        for (const auto& step : config.conversionChain) (void)hanzary::dictionaryResourceName(step.dict);
    } catch (const base::DecodingError&) {
    }
    const hanzary::ConverterStep step({hanzary::parseDictionary(text)});
    (void)step.convert(text);
    return 0;
}
