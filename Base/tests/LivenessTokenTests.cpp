#include <base/LivenessToken.h>

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

namespace {

static_assert(!std::is_copy_constructible_v<base::LivenessToken> && !std::is_move_constructible_v<base::LivenessToken>);

TEST(LivenessTokenTest, WatchesAndTheirCopiesSayGoneOnceTheTokenIsGone) {
    std::optional<base::LivenessToken> token(std::in_place);
    const base::LivenessWatch watch = token->watch();
    const base::LivenessWatch copy = watch;
    EXPECT_TRUE(watch.alive());
    EXPECT_TRUE(copy);

    token.reset();
    EXPECT_FALSE(watch.alive());
    EXPECT_FALSE(copy);
    EXPECT_FALSE(copy.alive());
}

TEST(LivenessTokenTest, AWatchOfNoTokenSaysGone) {
    EXPECT_FALSE(base::LivenessWatch().alive());
    EXPECT_FALSE(base::LivenessWatch());
}

}  // namespace
