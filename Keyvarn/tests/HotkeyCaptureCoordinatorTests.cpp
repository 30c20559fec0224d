#include <keyvarn/HotkeyCaptureCoordinator.h>
#include <keyvarn/KeyvarnStyle.h>

#include <gtest/gtest.h>

namespace keyvarn {
namespace {

// The coordinator is process-wide: every test leaves it as it found it, not capturing.
TEST(HotkeyCaptureCoordinatorTest, CapturesWhileAnyRecorderRecords) {
    auto& coordinator = HotkeyCaptureCoordinator::shared();
    ASSERT_FALSE(coordinator.isCapturing());
    coordinator.beginRecording();
    coordinator.beginRecording();
    EXPECT_TRUE(coordinator.isCapturing());
    coordinator.endRecording();
    EXPECT_TRUE(coordinator.isCapturing());
    coordinator.endRecording();
    EXPECT_FALSE(coordinator.isCapturing());
    EXPECT_EQ(&coordinator, &HotkeyCaptureCoordinator::shared());
}

TEST(HotkeyCaptureCoordinatorTest, StopsWithoutStartsNeverCountBelowZero) {
    auto& coordinator = HotkeyCaptureCoordinator::shared();
    coordinator.endRecording();
    coordinator.endRecording();
    EXPECT_FALSE(coordinator.isCapturing());
    // A count gone negative would need more than one start to capture again.
    coordinator.beginRecording();
    EXPECT_TRUE(coordinator.isCapturing());
    coordinator.endRecording();
    EXPECT_FALSE(coordinator.isCapturing());
}

TEST(KeyvarnStyleTest, DefaultIsCyanWithTheRecorderFlagKey) {
    auto style = KeyvarnStyle::defaultStyle();
    EXPECT_EQ(style.highlightColor, KeyvarnStyle::Color::cyan());
    EXPECT_EQ(style.captureInProgressUserDefaultsKey, "Keyvarn.HotkeyCaptureInProgress");
    // Each read is a copy: changing one leaves the default as it was.
    style.captureInProgressUserDefaultsKey = "Other";
    EXPECT_EQ(KeyvarnStyle::defaultStyle().captureInProgressUserDefaultsKey, "Keyvarn.HotkeyCaptureInProgress");
}

}  // namespace
}  // namespace keyvarn
