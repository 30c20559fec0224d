/*
 * Checks the built conversion resources from two sides. The package tests read the resource folder
 * directly, through the converter loader and the dictionary parser, while the conversion tests
 * send text through the shared converter. The resources must be built before the package tests
 * run, because dataRoot throws when the folder is missing.
 */
#include "ConverterLoading.h"
#include "DictionaryText.h"
#include "ResourceFile.h"

#include <hanzary/OpenCC.h>

#include <base/Resources.h>
#include <base/Text.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace hanzary {
namespace {

namespace fs = std::filesystem;

fs::path dataRoot() {
    const auto root = base::Resources::directory("Hanzary");
    if (!root) throw std::runtime_error("Hanzary's resources are not built");
    return *root;
}

TEST(PackageDataIntegrationTest, EveryModeLoads) {
    for (const OpenCCMode mode : base::allCases<OpenCCMode>()) {
        if (mode == OpenCCMode::none) continue;
        EXPECT_NO_THROW({
            const auto converter = loadConverter(dataRoot(), mode);
            EXPECT_FALSE(converter->steps().empty()) << base::rawValue(mode);
        }) << base::rawValue(mode);
    }
}

TEST(PackageDataIntegrationTest, DictionariesHoldNoCommentEntries) {
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dataRoot() / "dictionary")) {
        ++files;
        for (const auto& [key, value] : parseDictionary(readUtf8File(entry.path())))
            EXPECT_FALSE(key.starts_with('#')) << entry.path().filename() << ": " << key;
    }
    // An exact count also stops an empty folder from passing the loop above unchecked. It must
    // change when a dictionary is added or dropped.
    EXPECT_EQ(files, 19u);
    const ConverterStep characters({parseDictionary(readUtf8File(dataRoot() / "dictionary/STCharacters.txt"))});
    // One dictionary in the step gives one length. It is not in bytes, since a Chinese character
    // takes at least three in UTF-8.
    EXPECT_EQ(characters.maxKeyLengths(), std::vector<std::size_t>{1});
}

TEST(ConversionIntegrationTest, ModesConvertWithThePackageData) {
    struct Case {
        OpenCCMode mode;
        const char* input;
        const char* expected;
    };
    // The s2twp row needs whole words: 软件 becomes 軟體, where single characters would give 軟件. The
    // last row checks that text without Chinese passes through unchanged.
    const Case cases[] = {
        {OpenCCMode::s2t, "简体中文转换", "簡體中文轉換"},
        {OpenCCMode::s2t, "头发", "頭髮"},
        {OpenCCMode::s2twp, "软件和鼠标", "軟體和滑鼠"},
        {OpenCCMode::tw2sp, "軟體和滑鼠", "软件和鼠标"},
        {OpenCCMode::t2s, "後來", "后来"},
        {OpenCCMode::hk2t, "偽", "僞"},    // a reversed dictionary
        {OpenCCMode::t2jp, "國學", "国学"},  // a reversed dictionary
        {OpenCCMode::jp2t, "国学", "國學"},
        {OpenCCMode::s2t, "Mirelune 1.0, ok", "Mirelune 1.0, ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenCC::shared().convert(c.input, c.mode), c.expected) << base::rawValue(c.mode) << " " << c.input;
}

TEST(ConversionIntegrationTest, FinanceTermsConvertAsHongKongVariant) {
    const std::string paragraph =
        "香港交易所今天公布，恒生指数上涨百分之二，成交额达到八百亿港元。银行发行的债券和股票都受到投资者欢迎，"
        "分析员认为后市仍然乐观。";
    const std::string hongKong = OpenCC::shared().convert(paragraph, OpenCCMode::s2hk);
    // Without this, two modes that both returned the input untouched would pass the comparison
    // below.
    EXPECT_NE(hongKong, paragraph);
    EXPECT_EQ(OpenCC::shared().convert(paragraph, OpenCCMode::s2hkFinance), hongKong);
}

}  // namespace
}  // namespace hanzary
