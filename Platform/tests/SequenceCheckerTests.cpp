#include <platform/SequenceChecker.h>

#include <gtest/gtest.h>

#include <thread>

TEST(SequenceCheckerTest, BindsToItsThreadUntilDetached) {
    platform::SequenceChecker checker;
    checker.check("the object");  // the thread that made it
    checker.detach();
    std::thread([&] { checker.check("the object"); }).join();  // the next thread to check
    EXPECT_DEATH(checker.check("the object"), "the object was used on a thread other than the one it belongs to");
}
