/*
 * Turns Qt key events into TapEvents with Mac key codes and flags. The code comes from the native
 * scan code if there is one, else from a search of the table by Qt key; the flags come from Qt's
 * modifiers and the native lock bit. Modifier keys give flagsChanged on press and release, other
 * keys give keyDown on press alone, and a key without a code gives no event.
 */
#include <platform/ui/KeyEventTranslation.h>

#include <platform/KeyCodes.h>

#include <QKeyEvent>

#include <utility>

namespace platform::ui {

namespace {

// Searched from Qt key to code, so a code may appear twice: Tab and Backtab share one, as do Meta
// and the left Super key. Characters typed with Shift, such as Key_Exclam, have no entry and so no
// code by this route.
constexpr std::pair<int, std::uint16_t> qtKeysInUSPositions[] = {
    {Qt::Key_A, 0},          {Qt::Key_S, 1},           {Qt::Key_D, 2},          {Qt::Key_F, 3},
    {Qt::Key_H, 4},          {Qt::Key_G, 5},           {Qt::Key_Z, 6},          {Qt::Key_X, 7},
    {Qt::Key_C, 8},          {Qt::Key_V, 9},           {Qt::Key_B, 11},         {Qt::Key_Q, 12},
    {Qt::Key_W, 13},         {Qt::Key_E, 14},          {Qt::Key_R, 15},         {Qt::Key_Y, 16},
    {Qt::Key_T, 17},         {Qt::Key_1, 18},          {Qt::Key_2, 19},         {Qt::Key_3, 20},
    {Qt::Key_4, 21},         {Qt::Key_6, 22},          {Qt::Key_5, 23},         {Qt::Key_Equal, 24},
    {Qt::Key_9, 25},         {Qt::Key_7, 26},          {Qt::Key_Minus, 27},     {Qt::Key_8, 28},
    {Qt::Key_0, 29},         {Qt::Key_BracketRight, 30}, {Qt::Key_O, 31},       {Qt::Key_U, 32},
    {Qt::Key_BracketLeft, 33}, {Qt::Key_I, 34},        {Qt::Key_P, 35},         {Qt::Key_Return, 36},
    {Qt::Key_L, 37},         {Qt::Key_J, 38},          {Qt::Key_Apostrophe, 39}, {Qt::Key_K, 40},
    {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42},  {Qt::Key_Comma, 43},     {Qt::Key_Slash, 44},
    {Qt::Key_N, 45},         {Qt::Key_M, 46},          {Qt::Key_Period, 47},    {Qt::Key_Tab, 48},
    {Qt::Key_Backtab, 48},   {Qt::Key_Space, 49},      {Qt::Key_QuoteLeft, 50}, {Qt::Key_Backspace, 51},
    {Qt::Key_Escape, 53},    {Qt::Key_Super_R, 54},    {Qt::Key_Meta, 55},      {Qt::Key_Super_L, 55},
    {Qt::Key_Shift, 56},     {Qt::Key_CapsLock, 57},   {Qt::Key_Alt, 58},       {Qt::Key_Control, 59},
    {Qt::Key_AltGr, 61},     {Qt::Key_Enter, 76},      {Qt::Key_F1, 122},       {Qt::Key_F2, 120},
    {Qt::Key_F3, 99},        {Qt::Key_F4, 118},        {Qt::Key_F5, 96},        {Qt::Key_F6, 97},
    {Qt::Key_F7, 98},        {Qt::Key_F8, 100},        {Qt::Key_F9, 101},       {Qt::Key_F10, 109},
    {Qt::Key_F11, 103},      {Qt::Key_F12, 111},       {Qt::Key_Insert, 114},   {Qt::Key_Home, 115},
    {Qt::Key_PageUp, 116},   {Qt::Key_Delete, 117},    {Qt::Key_End, 119},      {Qt::Key_PageDown, 121},
    {Qt::Key_Left, 123},     {Qt::Key_Right, 124},     {Qt::Key_Down, 125},     {Qt::Key_Up, 126},
};

// Qt's keypad modifier is dropped here; the numericPad flag is set later from the key code
// instead.
std::uint64_t flagsOf(Qt::KeyboardModifiers modifiers) {
    std::uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= KeyCodes::Flags::shift;
    if (modifiers & Qt::ControlModifier) flags |= KeyCodes::Flags::control;
    if (modifiers & Qt::AltModifier) flags |= KeyCodes::Flags::option;
    if (modifiers & Qt::MetaModifier) flags |= KeyCodes::Flags::command;
    return flags;
}

// On X, a key event's native modifiers are the core state, where Caps Lock is the lock mask.
constexpr quint32 xLockMask = 0x2;

// Qt's own modifiers say nothing of Caps Lock, hence the native state. An event built in code
// without native modifiers has 0 there and so never carries capsLock.
std::uint64_t lockFlagsOf(const QKeyEvent& event) { return (event.nativeModifiers() & xLockMask) ? KeyCodes::Flags::capsLock : 0; }

std::optional<std::uint16_t> keyCodeOf(const QKeyEvent& event) {
    // The scan code names the physical key whatever the layout, so it decides alone and the table
    // is not tried after it. Zero means the event has none, as when it is built in code from a Qt
    // key.
    if (event.nativeScanCode() != 0) return KeyCodes::fromXKeycode(event.nativeScanCode());
    return macKeyCodeForQtKey(event.key());
}

}  // namespace

std::optional<std::uint16_t> macKeyCodeForQtKey(int qtKey) {
    for (const auto& [key, code] : qtKeysInUSPositions)
        if (key == qtKey) return code;
    return std::nullopt;
}

std::optional<TapEvent> tapEventFromKeyEvent(const QKeyEvent& event) {
    const bool pressed = event.type() == QEvent::KeyPress;
    if (!pressed && event.type() != QEvent::KeyRelease) return std::nullopt;
    const auto keyCode = keyCodeOf(event);
    // The test is for an empty optional, not for zero: 0 is a valid code, that of Key_A.
    if (!keyCode) return std::nullopt;
    // Qt already counts a Shift, Control, Alt or Meta key in its own event's modifiers; AltGr
    // and Super are not among them, so their own flag is added or taken away here.
    std::uint64_t flags = flagsOf(event.modifiers()) | lockFlagsOf(event);
    if (KeyCodes::isModifierKey(*keyCode)) {
        // capsLock is kept out because its flag follows the lock state, which lockFlagsOf has
        // read, and not whether the key is held down.
        const std::uint64_t own = KeyCodes::modifierFlags({*keyCode}) & ~KeyCodes::Flags::capsLock;
        flags = pressed ? (flags | own) : (flags & ~own);
        return TapEvent{.type = TapEvent::flagsChanged, .keyCode = *keyCode, .flags = flags & ~KeyCodes::Flags::deviceBits};
    }
    // Placed after the modifier branch, since the release of a modifier must still be reported.
    if (!pressed) return std::nullopt;
    if (KeyCodes::isNumericPadKey(*keyCode)) flags |= KeyCodes::Flags::numericPad;
    return TapEvent{.type = TapEvent::keyDown, .keyCode = *keyCode, .flags = flags, .isAutoRepeat = event.isAutoRepeat()};
}

}  // namespace platform::ui
