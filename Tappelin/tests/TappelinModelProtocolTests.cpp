#include <tappelin/ActiveKeyBurst.h>
#include <tappelin/BatterySequenceState.h>
#include <tappelin/TappelinNotifications.h>
#include <tappelin/TappelinPreferences.h>
#include <tappelin/testing/FakeTappelinModel.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/ui/testing/WidgetApplication.h>

#include <gtest/gtest.h>

namespace {

using tappelin::ActiveKeyBurst;
using tappelin::testing::FakeTappelinModel;

TEST(KeyPressFeedbackTrackingTest, DefaultsPickTheKeysBurstsAndHalo) {
    FakeTappelinModel model;
    const auto id1 = base::UUID::random(), id2 = base::UUID::random(), id3 = base::UUID::random();
    model.script([&](auto& s) {
        s.activeKeyBursts = {{id1, 0}, {id2, 14}, {id3, 0}};
        s.keyHaloIntensity = {{14, 0.6}};
    });
    EXPECT_EQ(model.activeBurstIDs(0), (std::vector<base::UUID>{id1, id3}));
    EXPECT_EQ(model.activeBurstIDs(14), (std::vector<base::UUID>{id2}));
    EXPECT_TRUE(model.activeBurstIDs(49).empty());
    EXPECT_DOUBLE_EQ(model.haloIntensity(14), 0.6);
    EXPECT_DOUBLE_EQ(model.haloIntensity(0), 0);
}

TEST(KeyPressFeedbackTrackingTest, ValuesCompareFieldForField) {
    const auto id = base::UUID::random();
    EXPECT_NE((ActiveKeyBurst{id, 0}), (ActiveKeyBurst{id, 14}));
    EXPECT_EQ((ActiveKeyBurst{id, 14}), (ActiveKeyBurst{id, 14}));
    EXPECT_NE(tappelin::BatterySequenceState::halo, tappelin::BatterySequenceState::shrinking);
}

TEST(KeyPressFeedbackTrackingTest, TheBurstPreferenceFollowsTheStoreWithoutANotification) {
    platform::ui::testing::ensureWidgetApplication();  // the standard defaults need the application
    const auto& key = mirelunestorage::StorageKeys.keyPressBurstEffect;
    key.reset();
    EXPECT_TRUE(tappelin::TappelinPreferences::isKeyPressBurstEffectEnabled());
    key.write(false);
    EXPECT_FALSE(tappelin::TappelinPreferences::isKeyPressBurstEffectEnabled());
    key.write(true);
    EXPECT_TRUE(tappelin::TappelinPreferences::isKeyPressBurstEffectEnabled());
    key.reset();
}

TEST(KeyPressFeedbackTrackingTest, NotificationNames) {
    namespace N = tappelin::TappelinNotifications;
    EXPECT_EQ(N::siriRemoteKeyboardWindowDidMove(), "SiriRemoteKeyboardWindowDidMove");
    EXPECT_EQ(N::siriRemoteKeyboardBurstEffectChanged(), "SiriRemoteKeyboardBurstEffectChanged");
}

}  // namespace
