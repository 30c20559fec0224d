#include <hanzary/OpenCCMode.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>

namespace hanzary {
namespace {

TEST(OpenCCModeTest, RawStringsAreExactAndCaseSensitive) {
    struct Case {
        std::string raw;
        std::optional<OpenCCMode> mode;
    };
    const Case cases[] = {
        {"none", OpenCCMode::none},
        {"s2t", OpenCCMode::s2t},
        {"s2hk-finance", OpenCCMode::s2hkFinance},
        {"tw2sp", OpenCCMode::tw2sp},
        {"s2hkFinance", std::nullopt},  // the case name is not a raw value
        {"S2T", std::nullopt},
        {"s2t ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(base::fromRawValue<OpenCCMode>(c.raw), c.mode) << c.raw;
}

TEST(OpenCCModeTest, EveryModeIsItsRawStringInJsonAndItsIdentity) {
    std::unordered_set<OpenCCMode> seen;
    for (const OpenCCMode mode : base::allCases<OpenCCMode>()) {
        const base::Json json = base::encode(mode);
        EXPECT_EQ(json, base::Json(std::string(base::rawValue(mode))));
        EXPECT_EQ(base::decode<OpenCCMode>(json), mode);
        EXPECT_EQ(id(mode), base::rawValue(mode));
        EXPECT_TRUE(seen.insert(mode).second);
    }
    EXPECT_THROW(base::decode<OpenCCMode>(base::Json("s2hkFinance")), base::DecodingError);
    EXPECT_THROW(base::decode<OpenCCMode>(base::Json(6)), base::DecodingError);
}

TEST(OpenCCModeTest, AllCasesInPickerOrder) {
    std::string order;
    for (const OpenCCMode mode : base::allCases<OpenCCMode>()) order += std::string(base::rawValue(mode)) + " ";
    EXPECT_EQ(order, "none hk2s hk2t jp2t s2hk s2hk-finance s2t s2tw s2twp t2hk t2jp t2s t2tw tw2s tw2sp tw2t ");
}

TEST(OpenCCModeTest, DisplayNames) {
    struct Case {
        OpenCCMode mode;
        std::string_view name;
    };
    const Case cases[] = {
        {OpenCCMode::none, "No conversion"},
        {OpenCCMode::hk2s, "Traditional Chinese (Hong Kong) to Simplified Chinese"},
        {OpenCCMode::hk2t, "Traditional Chinese (Hong Kong variant) to Traditional Chinese"},
        {OpenCCMode::jp2t, "New Japanese Kanji to Traditional Chinese Characters"},
        {OpenCCMode::s2hk, "Simplified Chinese to Traditional Chinese (Hong Kong variant)"},
        {OpenCCMode::s2hkFinance, "Simplified Chinese to Traditional Chinese (Hong Kong variant with finance terms)"},
        {OpenCCMode::s2t, "Simplified Chinese to Traditional Chinese"},
        {OpenCCMode::s2tw, "Simplified Chinese to Traditional Chinese (Taiwan variant)"},
        {OpenCCMode::s2twp, "Simplified Chinese to Traditional Chinese (Taiwan variant with phrases)"},
        {OpenCCMode::t2hk, "Traditional Chinese to Traditional Chinese (Hong Kong variant)"},
        {OpenCCMode::t2jp, "Traditional Chinese Characters to New Japanese Kanji"},
        {OpenCCMode::t2s, "Traditional Chinese to Simplified Chinese"},
        {OpenCCMode::t2tw, "Traditional Chinese to Traditional Chinese (Taiwan variant)"},
        {OpenCCMode::tw2s, "Traditional Chinese (Taiwan standard) to Simplified Chinese"},
        {OpenCCMode::tw2sp, "Traditional Chinese (Taiwan standard) to Simplified Chinese (with phrases)"},
        {OpenCCMode::tw2t, "Traditional Chinese (Taiwan variant) to Traditional Chinese"},
    };
    ASSERT_EQ(std::size(cases), base::allCases<OpenCCMode>().size());
    for (const auto& c : cases) EXPECT_EQ(displayName(c.mode), c.name) << base::rawValue(c.mode);
}

}  // namespace
}  // namespace hanzary
