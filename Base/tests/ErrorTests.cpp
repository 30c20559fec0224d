/*
 * Checks that isCancellation recognises a CancellationError held in an exception_ptr and rejects
 * the general Error, a standard exception and a thrown int.
 */
#include <base/Error.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace base {

TEST(ErrorTest, OnlyACancellationErrorCountsAsACancellation) {
    EXPECT_TRUE(isCancellation(std::make_exception_ptr(CancellationError())));
    EXPECT_FALSE(isCancellation(std::make_exception_ptr(Error("Mirelune", 1, "failed"))));
    EXPECT_FALSE(isCancellation(std::make_exception_ptr(std::runtime_error("failed"))));
    EXPECT_FALSE(isCancellation(std::make_exception_ptr(42)));
}

}  // namespace base
