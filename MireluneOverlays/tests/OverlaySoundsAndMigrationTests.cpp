/*
 * Checks how the stored overlay style is migrated and how the overlay sounds are played. The
 * migration is tested first as a plain mapping from old style and position to a new style, then
 * through runIfNeeded on in-memory defaults, where overlayStyleMigratedV2 decides whether a run
 * may touch anything. The sound tests follow one call from the enabled setting through the
 * resource lookup to the player, first with a recorder and at the end with a PulseAudio server of
 * their own.
 */
#include <mireluneoverlays/OverlaySoundEffects.h>
#include <mireluneoverlays/OverlayStyleMigration.h>

#include <mirelunestorage/StorageKeys.h>

#include <platform/testing/InMemoryDefaults.h>
#include <platform/testing/PrivatePulseAudio.h>
#include <platform/testing/Testing.h>
#include <platform/ui/SoundEffectPlayer.h>
#include <platform/ui/testing/RecordingSoundEffectPlayer.h>
#include <platform/ui/testing/WidgetApplication.h>

#include <QApplication>

#include <gtest/gtest.h>


namespace {

using namespace mireluneoverlays;
using mirelunestorage::StorageKeys;
using platform::testing::runCommand;

TEST(OverlayStyleMigrationTest, ResolvesOldStyleAndPositionByTheFirstRowThatApplies) {
    using Text = std::optional<std::string>;
    // An empty optional means that no value was stored, which resolve treats differently from a
    // text it does not know.
    struct Case {
        Text style, position;
        std::string expected;
    };
    // The order of the checks shows in the rows that fit two rules. Position dynamicIsland beats
    // style siri, and siri beats position bottom. An old style such as light leaves the choice to
    // the position, with top when there is none. A text that is no old style gives siri even
    // beside a valid position, as Dark with bottom shows.
    const Case cases[] = {
        {"dynamicIsland", "bottom", "dynamicIsland"},
        {"siri", "dynamicIsland", "dynamicIsland"},  // the position is checked before the style siri
        {std::nullopt, "dynamicIsland", "dynamicIsland"},
        {"siri", "bottom", "siri"},
        {std::nullopt, "bottom", "bottom"},
        {"light", "bottom", "bottom"},
        {"dark", std::nullopt, "top"},
        {"system", "top", "top"},
        {std::nullopt, std::nullopt, "top"},
        {"top", std::nullopt, "siri"},  // a style of this version found before the flag
        {"bottom", "bottom", "siri"},
        {"Dark", "bottom", "siri"},     // exact comparison
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayStyleMigration::resolve(c.style, c.position), c.expected)
            << c.style.value_or("(none)") << " / " << c.position.value_or("(none)");
}

class OverlayStyleMigrationRunTest : public ::testing::Test {
protected:
    // The raw key lets a test store old texts or values of another type and read back exactly what
    // is stored, without the default that the typed key supplies.
    std::string styleName() const { return std::string(StorageKeys.overlayStyle.name()); }
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
};

TEST_F(OverlayStyleMigrationRunTest, AFreshInstallationWritesNoStyleAndSetsTheFlag) {
    OverlayStyleMigration::runIfNeeded(*defaults);
    // With nothing stored, read still answers siri, so only isStored can tell an untouched key
    // from a written one. A run that stored the result for two absent values would put top here
    // and hide that default.
    EXPECT_FALSE(StorageKeys.overlayStyle.isStored(*defaults));
    EXPECT_EQ(StorageKeys.overlayStyle.read(*defaults), "siri");
    EXPECT_TRUE(StorageKeys.overlayStyleMigratedV2.read(*defaults));
    // The complete list of names is compared, so a stray key written by the migration would fail
    // too.
    EXPECT_EQ(defaults->storedNames(), std::vector<std::string>{std::string(StorageKeys.overlayStyleMigratedV2.name())});
}

TEST_F(OverlayStyleMigrationRunTest, ReplacesTheOldStyleInPlaceAndKeepsTheOldPosition) {
    defaults->setString(styleName(), "dark");
    StorageKeys.legacyOverlayPosition.write(std::string("bottom"), *defaults);
    OverlayStyleMigration::runIfNeeded(*defaults);
    EXPECT_EQ(StorageKeys.overlayStyle.read(*defaults), "bottom");
    // The old position survives the run, so its absence can't serve as the sign that the migration
    // is done; the flag has to.
    EXPECT_EQ(StorageKeys.legacyOverlayPosition.read(*defaults), "bottom");
}

TEST_F(OverlayStyleMigrationRunTest, AStoredValueThatIsNoTextCountsAsNoStyle) {
    // The integer makes the key stored, so this is no fresh installation, yet it gives no text.
    // Style and position both count as absent, which resolves to top.
    defaults->setInteger(styleName(), 3);
    OverlayStyleMigration::runIfNeeded(*defaults);
    EXPECT_EQ(defaults->string(styleName()), "top");
}

TEST_F(OverlayStyleMigrationRunTest, OnlyTheOldPositionStoredStillMigrates) {
    StorageKeys.legacyOverlayPosition.write(std::string("bottom"), *defaults);
    OverlayStyleMigration::runIfNeeded(*defaults);
    EXPECT_EQ(defaults->string(styleName()), "bottom");
}

TEST_F(OverlayStyleMigrationRunTest, ASetFlagStopsEveryLaterRun) {
    // The flag is set by hand before old values are stored, so neither of them may lead to a new
    // style.
    StorageKeys.overlayStyleMigratedV2.write(true, *defaults);
    defaults->setString(styleName(), "standard");
    StorageKeys.legacyOverlayPosition.write(std::string("dynamicIsland"), *defaults);
    OverlayStyleMigration::runIfNeeded(*defaults);
    EXPECT_EQ(defaults->string(styleName()), "standard");

    // Here the first run sets the flag itself on empty defaults. The position stored afterwards
    // would migrate to bottom on its own, as in the test above, but the second run must leave it
    // alone.
    auto migrated = platform::testing::inMemoryDefaults();
    OverlayStyleMigration::runIfNeeded(*migrated);
    StorageKeys.legacyOverlayPosition.write(std::string("bottom"), *migrated);
    OverlayStyleMigration::runIfNeeded(*migrated);
    EXPECT_FALSE(StorageKeys.overlayStyle.isStored(*migrated));
}

class OverlaySoundEffectsTest : public ::testing::Test {
protected:
    // No call to play names a player, so the recorder takes effect just by existing while the test
    // runs.
    platform::ui::testing::RecordingSoundEffectPlayer recorder;
    std::unique_ptr<platform::UserDefaults> defaults = platform::testing::inMemoryDefaults();
};

TEST_F(OverlaySoundEffectsTest, EachEffectPlaysItsOwnResourceAndQuickCallsEachPlay) {
    // Nothing is stored yet, so this pins the default: sounds are on until they are switched off.
    EXPECT_TRUE(OverlaySoundEffects::isEnabled(*defaults));
    for (const OverlaySoundEffect effect : {OverlaySoundEffect::pop, OverlaySoundEffect::cancel, OverlaySoundEffect::ding}) {
        const auto file = OverlaySoundEffects::resource(effect);
        ASSERT_TRUE(file) << base::rawValue(effect);
        // The file name is built from the raw value, so changing one requires changing the other.
        EXPECT_EQ(file->filename(), std::string(base::rawValue(effect)) + ".wav");
        // soxi looks into the file itself, so a sound of another format that is merely named .wav
        // fails.
        EXPECT_EQ(runCommand("soxi -t " + file->string()).output, "wav\n");
    }
    // Two pops follow each other without a pause; both must be recorded, neither merged nor
    // dropped.
    OverlaySoundEffects::play(OverlaySoundEffect::pop, *defaults);
    OverlaySoundEffects::play(OverlaySoundEffect::pop, *defaults);
    OverlaySoundEffects::play(OverlaySoundEffect::ding, *defaults);
    const auto pop = *OverlaySoundEffects::resource(OverlaySoundEffect::pop);
    EXPECT_EQ(recorder.played(), (std::vector<std::filesystem::path>{pop, pop, *OverlaySoundEffects::resource(OverlaySoundEffect::ding)}));
}

TEST_F(OverlaySoundEffectsTest, SoundsOffLookNothingUpAndAMissingResourceIsSilent) {
    std::vector<OverlaySoundEffect> lookups;
    // Replaces the resource lookup: it notes each effect asked for and finds no file.
    const auto missing = [&](OverlaySoundEffect effect) {
        lookups.push_back(effect);
        return std::optional<std::filesystem::path>();
    };
    StorageKeys.overlaySoundEffectsEnabled.write(false, *defaults);
    EXPECT_FALSE(OverlaySoundEffects::isEnabled(*defaults));
    // The setting must be checked before the lookup, so with sounds off the list stays empty.
    OverlaySoundEffects::play(OverlaySoundEffect::ding, *defaults, missing);
    EXPECT_TRUE(lookups.empty());

    StorageKeys.overlaySoundEffectsEnabled.write(true, *defaults);
    // Now the lookup runs exactly once, and its empty answer ends the call without reaching the
    // player.
    OverlaySoundEffects::play(OverlaySoundEffect::cancel, *defaults, missing);
    EXPECT_EQ(lookups, std::vector<OverlaySoundEffect>{OverlaySoundEffect::cancel});
    EXPECT_TRUE(recorder.played().empty());
}

// The ding through the real player into a private PulseAudio's null sink: a playback stream of
// the ding's format opens on the server.
TEST(OverlaySoundEffectsIntegrationTest, TheDingReachesTheAudioServer) {
    platform::ui::testing::ensureWidgetApplication();
    platform::testing::ScopedHome home;
    platform::testing::PrivatePulseAudio pulse;
    // A null sink discards what it receives, so the test needs no sound hardware.
    ASSERT_EQ(pulse.pactl("load-module module-null-sink sink_name=speakers").exitStatus, 0);
    ASSERT_EQ(pulse.pactl("set-default-sink speakers").exitStatus, 0);
    const auto defaults = platform::testing::inMemoryDefaults();
    // No stream may exist beforehand, or the match below could come from something other than the
    // ding.
    ASSERT_EQ(pulse.pactl("list short sink-inputs").output, "");

    OverlaySoundEffects::play(OverlaySoundEffect::ding, *defaults);
    std::string streams;
    // The stream opens some time after play returns and needs Qt's events to be processed, hence
    // the polling. The last listing is kept for the failure message.
    EXPECT_TRUE(platform::testing::eventually([&] {
        QApplication::processEvents();
        streams = pulse.pactl("list short sink-inputs").output;
        return streams.find("s16le 1ch 44100Hz") != std::string::npos;
    })) << streams;
}

}  // namespace
