#include "KeyvarnTestSupport.h"

#include <keyvarn/HotkeyModifierInterpreter.h>
#include <keyvarn/ModifierFlags.h>
#include <keyvarn/SidedModifierFlags.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace keyvarn {

inline void PrintTo(const SidedModifierFlags& flags, std::ostream* out) { *out << "SidedModifierFlags(" << flags.rawValue << ")"; }

namespace {

constexpr Sides everySide = Sides::allShift | Sides::allControl | Sides::allOption | Sides::allCommand;

TEST(SidedModifierFlagsTest, SidesFromDeviceBitsOfEventFlags) {
    struct Case {
        std::uint64_t eventFlags;
        Sides sides;
    };
    const Case cases[] = {
        {0x1, Sides::leftControl},   {0x2, Sides::leftShift},    {0x4, Sides::rightShift},
        {0x8, Sides::leftCommand},   {0x10, Sides::rightCommand}, {0x20, Sides::leftOption},
        {0x40, Sides::rightOption},  {0x2000, Sides::rightControl},
        {0x0, Sides()},
        // Modifier bits and unrelated device bits carry no side.
        {ModifierFlags::hotkeyRelevant | 0x100 | 0x80, Sides()},
        {ModifierFlags::command | 0x8 | 0x10 | 0x2, Sides::allCommand | Sides::leftShift},
    };
    for (const auto& c : cases) EXPECT_EQ(Sides::from(c.eventFlags), c.sides) << std::hex << c.eventFlags;
}

TEST(SidedModifierFlagsTest, FilteringKeepsThePairsOfPresentModifiers) {
    struct Case {
        Sides sides;
        std::uint64_t by;
        Sides kept;
    };
    const Case cases[] = {
        {everySide, ModifierFlags::shift, Sides::allShift},
        {everySide, ModifierFlags::control, Sides::allControl},
        {everySide, ModifierFlags::option, Sides::allOption},
        {everySide, ModifierFlags::command, Sides::allCommand},
        {everySide, ModifierFlags::function, Sides()},
        {everySide, ModifierFlags::command | ModifierFlags::option, Sides::allCommand | Sides::allOption},
        {Sides::leftShift | Sides::rightCommand, ModifierFlags::shift, Sides::leftShift},
        {Sides(everySide.rawValue | 0x1000), ModifierFlags::hotkeyRelevant, everySide},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sides.filtered(c.by), c.kept) << c.sides.rawValue << " by " << c.by;
}

TEST(SidedModifierFlagsTest, SideKeysAndChanges) {
    struct Case {
        std::uint16_t keyCode;
        std::optional<Sides> side;
    };
    const Case cases[] = {
        {54, Sides::rightCommand}, {55, Sides::leftCommand}, {56, Sides::leftShift},  {57, std::nullopt},
        {58, Sides::leftOption},   {59, Sides::leftControl}, {60, Sides::rightShift}, {61, Sides::rightOption},
        {62, Sides::rightControl}, {63, std::nullopt},       {0, std::nullopt},       {53, std::nullopt},
    };
    const Sides start = Sides::leftCommand | Sides::rightOption;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyCode);
        EXPECT_EQ(Sides::sidedFlag(c.keyCode), c.side);
        const auto toggledOnce = Sides::toggled(start, c.keyCode);
        const auto pressed = Sides::updating(start, c.keyCode, true);
        const auto released = Sides::updating(start, c.keyCode, false);
        if (!c.side) {
            EXPECT_EQ(toggledOnce, start);
            EXPECT_EQ(pressed, start);
            EXPECT_EQ(released, start);
            continue;
        }
        EXPECT_NE(toggledOnce.contains(*c.side), start.contains(*c.side));
        EXPECT_EQ(Sides::toggled(toggledOnce, c.keyCode), start);
        EXPECT_EQ(pressed, start | *c.side);
        EXPECT_EQ(released, start - *c.side);
    }
}

TEST(SidedModifierFlagsTest, MatchingNeedsASideOfEachRequiredModifier) {
    using MF = ModifierFlags;
    struct Case {
        Sides sides;
        std::uint64_t required;
        bool matches;
    };
    const Case cases[] = {
        {Sides(), 0, true},
        {Sides(), MF::function, true},
        {Sides(), MF::command, false},
        {Sides::leftCommand, MF::command | MF::shift, false},
        {Sides::leftCommand | Sides::rightShift, MF::command | MF::shift, true},
        {Sides::allControl, MF::control | MF::function, true},
        {Sides::rightOption, MF::option | MF::capsLock, true},
        {Sides::leftShift, MF::control, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sides.matches(c.required), c.matches) << c.sides.rawValue << " / " << c.required;
}

TEST(SidedModifierFlagsTest, SetOperationsKeepUnknownBits) {
    const Sides foreign(0x10000);
    const Sides value = Sides::leftShift | foreign;
    EXPECT_EQ(value.rawValue, 0x10001);
    EXPECT_TRUE(value.contains(foreign));
    EXPECT_TRUE(Sides::leftShift.isSubset(value));
    EXPECT_TRUE(value.isSuperset(Sides::leftShift));
    EXPECT_FALSE(value.isSubset(Sides::allShift));
    EXPECT_EQ(value - Sides::allShift, foreign);
    EXPECT_EQ(value & Sides::allShift, Sides::leftShift);
    EXPECT_TRUE(Sides::allCommand.contains(Sides::rightCommand));
    EXPECT_FALSE(Sides::rightCommand.contains(Sides::allCommand));
}

TEST(SidedModifierFlagsTest, SnapshotReadsTheHardwareKeysThenFilters) {
    struct Case {
        std::set<std::uint16_t> down;
        std::uint64_t filteredBy;
        Sides snapshot;
    };
    const Case cases[] = {
        {{}, ModifierFlags::hotkeyRelevant, Sides()},
        {{56, 55, 61, 57, 63}, ModifierFlags::command | ModifierFlags::shift, Sides::leftShift | Sides::leftCommand},
        {{56, 55, 61, 57, 63}, ModifierFlags::hotkeyRelevant, Sides::leftShift | Sides::leftCommand | Sides::rightOption},
        {{54, 55, 56, 58, 59, 60, 61, 62}, ModifierFlags::hotkeyRelevant, everySide},
        {{60, 62}, ModifierFlags::function, Sides()},
    };
    for (const auto& c : cases) {
        ScopedModifierKeyState state(c.down);
        EXPECT_EQ(Sides::snapshotFromCurrentKeyState(c.filteredBy), c.snapshot);
    }
}

TEST(SidedModifierFlagsTest, OnlyFnIsTheFunctionKey) {
    EXPECT_TRUE(HotkeyModifierInterpreter::isFunctionKeyEvent(63));
    for (std::uint16_t keyCode : {0, 54, 57, 62, 64, 122}) EXPECT_FALSE(HotkeyModifierInterpreter::isFunctionKeyEvent(keyCode));
}

}  // namespace
}  // namespace keyvarn
