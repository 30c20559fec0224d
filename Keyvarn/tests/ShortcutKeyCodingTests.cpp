#include "KeyvarnTestSupport.h"

#include <keyvarn/ModifierFlags.h>
#include <keyvarn/ShortcutKey.h>

#include <base/JsonCoding.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace keyvarn {
namespace {


const ShortcutKey commandShiftK{40, command | shift, Sides::leftCommand | Sides::leftShift};
const ShortcutKey optionMiddleMouse{Input::mouseButton(2), option, Sides()};
const ShortcutKey leftControlRightOption{ShortcutKey::modifierOnlyKeyCode, control | option,
                                         Sides::leftControl | Sides::rightOption};

constexpr const char* commandShiftKText =
    R"({"input":{"type":"keyboard","value":40},"modifierFlags":1179648,"sidedModifiers":65,"keyCode":40})";
constexpr const char* optionMiddleMouseText =
    R"({"input":{"type":"mouseButton","value":2},"modifierFlags":524288,"sidedModifiers":0,"keyCode":65535})";
constexpr const char* leftControlRightOptionText =
    R"({"input":{"type":"keyboard","value":65535},"modifierFlags":786432,"sidedModifiers":36,"keyCode":65535})";

std::string trimmedFixture(const std::string& name) {
    auto text = platform::testing::fixture("shortcut-key/" + name);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string written(const ShortcutKey& shortcut) { return base::writeJson(base::encode(shortcut)); }

TEST(ShortcutKeyCodingTest, StoredFormsReadAndWriteBack) {
    struct Case {
        const char* fixture;
        ShortcutKey expected;
        std::string writtenBack;  // the current stored form of the value read
    };
    const Case cases[] = {
        {"command-shift-k.json", commandShiftK, commandShiftKText},
        {"option-middle-mouse.json", optionMiddleMouse, optionMiddleMouseText},
        {"left-control-right-option.json", leftControlRightOption, leftControlRightOptionText},
        // Bits a newer build may set are kept as they are.
        {"foreign-bits.json", ShortcutKey(0, command | ModifierFlags::capsLock, Sides(65536 | 64)),
         R"({"input":{"type":"keyboard","value":0},"modifierFlags":1114112,"sidedModifiers":65600,"keyCode":0})"},
        // Older records: no "input", only a key code or nothing at all.
        {"legacy-key-code.json", commandShiftK, commandShiftKText},
        {"legacy-modifiers-only.json", leftControlRightOption, leftControlRightOptionText},
        {"legacy-without-sides.json", ShortcutKey(12, command, Sides()),
         R"({"input":{"type":"keyboard","value":12},"modifierFlags":1048576,"sidedModifiers":0,"keyCode":12})"},
        {"mouse-button-without-input.json", ShortcutKey(ShortcutKey::modifierOnlyKeyCode, option, Sides()),
         R"({"input":{"type":"keyboard","value":65535},"modifierFlags":524288,"sidedModifiers":0,"keyCode":65535})"},
        // Lenient reading.
        {"input-wins-over-key-code.json", commandShiftK, commandShiftKText},
        {"other-input-type.json", ShortcutKey(Input::mouseButton(4), 0, Sides()),
         R"({"input":{"type":"mouseButton","value":4},"modifierFlags":0,"sidedModifiers":0,"keyCode":65535})"},
        {"nulls-and-unknown-keys.json", ShortcutKey(ShortcutKey::modifierOnlyKeyCode, command, Sides()),
         R"({"input":{"type":"keyboard","value":65535},"modifierFlags":1048576,"sidedModifiers":0,"keyCode":65535})"},
        {"keys-in-other-order.json", commandShiftK, commandShiftKText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto decoded = base::decode<ShortcutKey>(base::parseJson(trimmedFixture(c.fixture)));
        EXPECT_EQ(decoded, c.expected);
        EXPECT_EQ(written(decoded), c.writtenBack);
        EXPECT_EQ(base::decode<ShortcutKey>(base::parseJson(written(decoded))), decoded);
    }
}

TEST(ShortcutKeyCodingTest, CurrentFormIsWrittenByteForByte) {
    for (const auto* name : {"command-shift-k.json", "option-middle-mouse.json", "left-control-right-option.json"}) {
        SCOPED_TRACE(name);
        const auto text = trimmedFixture(name);
        EXPECT_EQ(written(base::decode<ShortcutKey>(base::parseJson(text))), text);
    }
}

TEST(ShortcutKeyCodingTest, MalformedRecordsFailWithTheirKeyPath) {
    using Kind = base::DecodingError::Kind;
    struct Case {
        const char* json;
        Kind kind;
        const char* path;
    };
    const Case cases[] = {
        {R"({"input":{"type":"keyboard","value":1},"keyCode":1})", Kind::keyNotFound, "modifierFlags"},
        {R"({"modifierFlags":null,"keyCode":1})", Kind::valueNotFound, "modifierFlags"},
        {R"({"modifierFlags":-1})", Kind::dataCorrupted, "modifierFlags"},
        {R"({"modifierFlags":"1048576"})", Kind::typeMismatch, "modifierFlags"},
        {R"({"modifierFlags":true})", Kind::typeMismatch, "modifierFlags"},
        {R"({"modifierFlags":1.5})", Kind::dataCorrupted, "modifierFlags"},
        {R"({"modifierFlags":0,"sidedModifiers":"65"})", Kind::typeMismatch, "sidedModifiers"},
        {R"({"modifierFlags":0,"sidedModifiers":0.5})", Kind::dataCorrupted, "sidedModifiers"},
        {R"({"modifierFlags":0,"keyCode":65536})", Kind::dataCorrupted, "keyCode"},
        {R"({"modifierFlags":0,"keyCode":-1})", Kind::dataCorrupted, "keyCode"},
        {R"({"modifierFlags":0,"keyCode":"40"})", Kind::typeMismatch, "keyCode"},
        {R"({"modifierFlags":0,"input":40})", Kind::typeMismatch, "input"},
        {R"({"modifierFlags":0,"input":{"value":40}})", Kind::keyNotFound, "input.type"},
        {R"({"modifierFlags":0,"input":{"type":7,"value":40}})", Kind::typeMismatch, "input.type"},
        {R"({"modifierFlags":0,"input":{"type":"keyboard"}})", Kind::keyNotFound, "input.value"},
        {R"({"modifierFlags":0,"input":{"type":"keyboard","value":70000}})", Kind::dataCorrupted, "input.value"},
        {R"({"modifierFlags":0,"input":{"type":"keyboard","value":-3}})", Kind::dataCorrupted, "input.value"},
        {R"({"modifierFlags":0,"input":{"type":"mouseButton","value":"2"}})", Kind::typeMismatch, "input.value"},
        {R"({"modifierFlags":0,"input":{"type":"mouseButton","value":null}})", Kind::valueNotFound, "input.value"},
        {R"([{"modifierFlags":0}])", Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            base::decode<ShortcutKey>(base::parseJson(c.json));
            ADD_FAILURE() << "decoded";
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
            EXPECT_EQ(error.codingPathText(), c.path) << error.what();
        }
    }
}

TEST(ShortcutKeyCodingTest, KeyCodeIsNotReadWhenInputIsPresent) {
    const auto decoded = base::decode<ShortcutKey>(
        base::parseJson(R"({"input":{"type":"keyboard","value":40},"modifierFlags":0,"keyCode":"not a number"})"));
    EXPECT_EQ(decoded.input, Input::keyboard(40));
}

TEST(ShortcutKeyCodingTest, StandaloneValuesAreBare) {
    EXPECT_EQ(base::writeJson(base::encode(Sides::allCommand)), "192");
    EXPECT_EQ(base::decode<Sides>(base::parseJson("-5")), Sides(-5));
    EXPECT_EQ(base::writeJson(base::encode(Input::Kind::mouseButton)), R"("mouseButton")");
    EXPECT_EQ(base::decode<Input::Kind>(base::parseJson(R"("keyboard")")), Input::Kind::keyboard);
    EXPECT_THROW(base::decode<Input::Kind>(base::parseJson(R"("Keyboard")")), base::DecodingError);
}

TEST(ShortcutKeyModelTest, InputsOfDifferentKindsNeverMatch) {
    const ShortcutKey key{Input::keyboard(5), command, Sides()};
    const ShortcutKey button{Input::mouseButton(5), command, Sides()};
    EXPECT_NE(key, button);
    EXPECT_NE(key.input, button.input);
    EXPECT_EQ(key, ShortcutKey(5, command, Sides()));
    EXPECT_NE(key, ShortcutKey(5, command, Sides::leftCommand));

    const std::unordered_set<ShortcutKey> set{key, button, ShortcutKey(5, command, Sides())};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ShortcutKeyModelTest, MouseButtonShortcutHasTheModifierOnlyKeyCode) {
    EXPECT_EQ(optionMiddleMouse.keyCode(), ShortcutKey::modifierOnlyKeyCode);
    EXPECT_EQ(optionMiddleMouse.mouseButtonNumber(), 2);
    EXPECT_EQ(commandShiftK.mouseButtonNumber(), std::nullopt);
}

}  // namespace
}  // namespace keyvarn
