/*
 * Checks the two text transforms of the data build against fixture files and a small inline
 * sample.
 */
#include "PackageData.h"

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace hanzary::data {
namespace {

using platform::testing::fixture;

TEST(PackageDataTest, CommentLinesAreDropped) {
    EXPECT_EQ(withoutCommentLines(fixture("package/Variants.txt")), fixture("package/Variants-uncommented.txt"));
    // The kept CRLF line ends in LF alone, and the last line gains an ending.
    EXPECT_EQ(withoutCommentLines("a\tb\r\n#c\td\r\ne\tf"), "a\tb\ne\tf\n");
}

TEST(PackageDataTest, ReversedDictionaryKeepsTheOrderFirstSeen) {
    EXPECT_EQ(reversedDictionary(withoutCommentLines(fixture("package/Variants.txt"))),
              fixture("package/Variants-reversed.txt"));
}

}  // namespace
}  // namespace hanzary::data
