#include <hanzary/OpenCCMode.h>

namespace hanzary {

std::string_view displayName(OpenCCMode mode) {
    switch (mode) {
        case OpenCCMode::none: return "No conversion";
        case OpenCCMode::hk2s: return "Traditional Chinese (Hong Kong) to Simplified Chinese";
        case OpenCCMode::hk2t: return "Traditional Chinese (Hong Kong variant) to Traditional Chinese";
        case OpenCCMode::jp2t: return "New Japanese Kanji to Traditional Chinese Characters";
        case OpenCCMode::s2hk: return "Simplified Chinese to Traditional Chinese (Hong Kong variant)";
        case OpenCCMode::s2hkFinance:
            return "Simplified Chinese to Traditional Chinese (Hong Kong variant with finance terms)";
        case OpenCCMode::s2t: return "Simplified Chinese to Traditional Chinese";
        case OpenCCMode::s2tw: return "Simplified Chinese to Traditional Chinese (Taiwan variant)";
        case OpenCCMode::s2twp: return "Simplified Chinese to Traditional Chinese (Taiwan variant with phrases)";
        case OpenCCMode::t2hk: return "Traditional Chinese to Traditional Chinese (Hong Kong variant)";
        case OpenCCMode::t2jp: return "Traditional Chinese Characters to New Japanese Kanji";
        case OpenCCMode::t2s: return "Traditional Chinese to Simplified Chinese";
        case OpenCCMode::t2tw: return "Traditional Chinese to Traditional Chinese (Taiwan variant)";
        case OpenCCMode::tw2s: return "Traditional Chinese (Taiwan standard) to Simplified Chinese";
        case OpenCCMode::tw2sp: return "Traditional Chinese (Taiwan standard) to Simplified Chinese (with phrases)";
        case OpenCCMode::tw2t: return "Traditional Chinese (Taiwan variant) to Traditional Chinese";
    }
    return {};
}

std::string_view id(OpenCCMode mode) { return base::rawValue(mode); }

}  // namespace hanzary
