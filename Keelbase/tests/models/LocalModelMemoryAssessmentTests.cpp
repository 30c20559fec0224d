/*
 * Checks how much memory a local model needs before loading, and the warning shown when too little
 * is free. An assessment takes a file size and an available byte count, derives the required
 * amount, and is then passed to the text builder that words the warning. The available count comes
 * from a replaceable global memory source and the number format from a global locale, so the tests
 * that set either one change it again before they end.
 */
#include <platform/testing/FixedMemoryInfo.h>
#include <keelbase/models/LocalModelMemoryAssessment.h>

#include <platform/MemoryInfo.h>

#include <base/ByteCountFormatter.h>

#include <gtest/gtest.h>

#include <limits>

namespace {

using keelbase::LocalModelMemoryAssessment;
constexpr auto maxU64 = std::numeric_limits<std::uint64_t>::max();

TEST(LocalModelMemoryAssessmentTest, RequiresOnePointTwoTimesTheFileRoundedUp) {
    struct Case {
        std::uint64_t fileSize;
        std::uint64_t available;
        std::uint64_t required;
        bool sufficient;
    };
    // Six fifths of the size, rounded up: 1 byte gives 1.2 and so needs 2. maxU64 / 6 is the
    // largest size that can be multiplied by 6 without overflow, and one byte more already expects
    // the requirement to stay at maxU64 instead of wrapping to a small number.
    const Case cases[] = {
        {0, 0, 0, true},
        {1, 1, 2, false},
        {5, 6, 6, true},  // equal counts as enough
        {1'000'000'000, 1'199'999'999, 1'200'000'000, false},
        {maxU64 / 6, maxU64, (maxU64 / 6) * 6 / 5 + 1, true},
        {maxU64 / 6 + 1, maxU64 - 1, maxU64, false},
        {maxU64, maxU64, maxU64, true},
    };
    for (const auto& c : cases) {
        const LocalModelMemoryAssessment assessment(c.fileSize, c.available);
        EXPECT_EQ(assessment.requiredMemoryBytes, c.required) << c.fileSize;
        EXPECT_EQ(assessment.hasSufficientMemory(), c.sufficient) << c.fileSize;
    }
}

TEST(LocalModelMemoryAssessmentTest, AvailableMemoryComesFromTheHost) {
    platform::MemoryInfo::setCurrent(std::make_shared<platform::testing::FixedMemoryInfo>(0));
    EXPECT_EQ(keelbase::LocalModelMemoryAvailability::currentAvailableBytes(), 0u);
    // Zero available bytes counts as a real amount, so even a 1-byte file, which needs 2, does not
    // fit.
    EXPECT_FALSE(LocalModelMemoryAssessment(1, keelbase::LocalModelMemoryAvailability::currentAvailableBytes()).hasSufficientMemory());
    platform::MemoryInfo::setCurrent(std::make_shared<platform::testing::FixedMemoryInfo>(8ull << 30));
    EXPECT_EQ(keelbase::LocalModelMemoryAvailability::currentAvailableBytes(), 8ull << 30);
    platform::MemoryInfo::setCurrent(nullptr);
}

TEST(LocalModelMemoryWarningTextTest, MessageInEnglishAndGerman) {
    // The requirement is 1,800,000,000 bytes. Memory amounts are shown in units of 1024, giving
    // 1.68 GB and 1 GB, while the file size uses units of 1000, giving 1.5 GB.
    const LocalModelMemoryAssessment assessment(1'500'000'000, 1'073'741'824);
    struct Case {
        const char* locale;
        const char* expected;
    };
    // The locale changes only the decimal separator of the amounts; the sentence and the 1.2
    // factor stay as they are.
    const Case cases[] = {
        {"en", "\u201cWhisper Large\u201d is 1.5 GB. Mirelune currently has 1 GB of available memory, but safely loading this model "
               "requires at least 1.68 GB (1.2\u00d7 its file size). Loading it may cause a sudden spike in memory usage or make "
               "Mirelune crash."},
        {"de", "\u201cWhisper Large\u201d is 1,5 GB. Mirelune currently has 1 GB of available memory, but safely loading this model "
               "requires at least 1,68 GB (1.2\u00d7 its file size). Loading it may cause a sudden spike in memory usage or make "
               "Mirelune crash."},
    };
    for (const auto& c : cases) {
        base::setByteCountLocale(c.locale);
        EXPECT_EQ(keelbase::LocalModelMemoryWarningText::message("Whisper Large", assessment), c.expected) << c.locale;
    }
    // Counts beyond the signed range are shown as its largest value.
    base::setByteCountLocale("en");
    const auto huge = keelbase::LocalModelMemoryWarningText::message("M", LocalModelMemoryAssessment(maxU64, maxU64));
    const auto shown = base::formatByteCount(std::numeric_limits<std::int64_t>::max(), base::ByteCountStyle::file);
    // The words around the number tie the match to the file size, because the message also shows
    // the available and required amounts.
    EXPECT_NE(huge.find("is " + shown + "."), std::string::npos) << huge;
    base::setByteCountLocale("");
    EXPECT_EQ(keelbase::LocalModelMemoryWarningText::title(), "Not Enough Memory for This Model");
    EXPECT_EQ(keelbase::LocalModelMemoryWarningText::continueButton(), "Continue Anyway");
}

}  // namespace
