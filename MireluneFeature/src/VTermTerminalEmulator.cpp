#include <mirelunefeature/VTermTerminalEmulator.h>

#include <QList>
#include <QString>

#include <algorithm>
#include <deque>
#include <vector>
#include <vterm.h>

namespace mirelunefeature {

namespace {

// The screen's own default background, set at creation so the view keeps its colour from the start.
constexpr VTermColor vtermInitialBackground() {
    VTermColor color{};
    color.rgb.type = VTERM_COLOR_RGB | VTERM_COLOR_DEFAULT_BG;
    color.rgb.red = 28;
    color.rgb.green = 28;
    color.rgb.blue = 32;
    return color;
}

// The library's red, blue and magenta are too dark to read on the dark background (below 4.5:1),
// and `ls` colours directories blue; these keep their hue and pass.
struct VTermPaletteEntry {
    int index;
    std::uint8_t red, green, blue;
};
constexpr VTermPaletteEntry vtermReadablePalette[] = {
    {1, 240, 82, 82}, {4, 90, 140, 255}, {5, 230, 110, 230}, {12, 130, 170, 255},
};

VTermModifier vtermModifiers(std::uint8_t mods) {
    int result = VTERM_MOD_NONE;
    if (mods & TerminalMods::shift) result |= VTERM_MOD_SHIFT;
    if (mods & TerminalMods::control) result |= VTERM_MOD_CTRL;
    if (mods & TerminalMods::option) result |= VTERM_MOD_ALT;
    return static_cast<VTermModifier>(result);
}

VTermKey vtermKey(TerminalKey key) {
    switch (key) {
    case TerminalKey::enter: return VTERM_KEY_ENTER;
    case TerminalKey::tab: return VTERM_KEY_TAB;
    case TerminalKey::backspace: return VTERM_KEY_BACKSPACE;
    case TerminalKey::escape: return VTERM_KEY_ESCAPE;
    case TerminalKey::home: return VTERM_KEY_HOME;
    case TerminalKey::pageUp: return VTERM_KEY_PAGEUP;
    case TerminalKey::forwardDelete: return VTERM_KEY_DEL;
    case TerminalKey::end: return VTERM_KEY_END;
    case TerminalKey::pageDown: return VTERM_KEY_PAGEDOWN;
    case TerminalKey::arrowLeft: return VTERM_KEY_LEFT;
    case TerminalKey::arrowRight: return VTERM_KEY_RIGHT;
    case TerminalKey::arrowDown: return VTERM_KEY_DOWN;
    case TerminalKey::arrowUp: return VTERM_KEY_UP;
    case TerminalKey::space:
    case TerminalKey::unidentified: break;
    }
    return VTERM_KEY_NONE;
}

using VTermLine = std::vector<VTermScreenCell>;

}  // namespace

struct VTermTerminalEmulator::Impl final : TerminalRenderState {
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    std::size_t scrollbackLimit = 0;
    std::deque<VTermLine> scrollback;
    std::size_t viewportOffset = 0;  // rows scrolled back from the bottom
    WriteBack writeBack;
    std::string* keyBytes = nullptr;  // set while a key is encoded

    int row = -1;
    int column = -1;
    VTermScreenCell cell{};

    ~Impl() override {
        if (vt) vterm_free(vt);
    }

    int rows() const {
        int rowCount = 0, colCount = 0;
        vterm_get_size(vt, &rowCount, &colCount);
        return rowCount;
    }
    int cols() const {
        int rowCount = 0, colCount = 0;
        vterm_get_size(vt, &rowCount, &colCount);
        return colCount;
    }

    static void output(const char* bytes, size_t length, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (self->keyBytes) {
            const std::size_t room = maxKeyBytes - std::min(maxKeyBytes, self->keyBytes->size());
            self->keyBytes->append(bytes, std::min(room, length));
        } else if (self->writeBack) {
            self->writeBack(std::string_view(bytes, length));
        }
    }

    static int pushLine(int cols, const VTermScreenCell* cells, void* user) {
        auto* self = static_cast<Impl*>(user);
        self->scrollback.emplace_back(cells, cells + cols);
        if (self->scrollback.size() > self->scrollbackLimit) self->scrollback.pop_front();
        self->viewportOffset = std::min(self->viewportOffset, self->scrollback.size());
        return 1;
    }

    static int popLine(int cols, VTermScreenCell* cells, void* user) {
        auto* self = static_cast<Impl*>(user);
        if (self->scrollback.empty()) return 0;
        const VTermLine& line = self->scrollback.back();
        VTermScreenCell blank{};
        blank.width = 1;
        vterm_state_get_default_colors(vterm_obtain_state(self->vt), &blank.fg, &blank.bg);
        for (int index = 0; index < cols; ++index)
            cells[index] = index < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(index)] : blank;
        self->scrollback.pop_back();
        self->viewportOffset = std::min(self->viewportOffset, self->scrollback.size());
        return 1;
    }

    TerminalColor resolved(VTermColor color) const {
        vterm_screen_convert_color_to_rgb(screen, &color);
        return {color.rgb.red, color.rgb.green, color.rgb.blue};
    }

    TerminalColor defaultForeground() const override {
        VTermColor fg{}, bg{};
        vterm_state_get_default_colors(vterm_obtain_state(vt), &fg, &bg);
        return resolved(fg);
    }
    TerminalColor defaultBackground() const override {
        VTermColor fg{}, bg{};
        vterm_state_get_default_colors(vterm_obtain_state(vt), &fg, &bg);
        return resolved(bg);
    }

    bool startRows() override {
        row = -1;
        column = -1;
        return true;
    }
    bool nextRow() override {
        if (row + 1 >= rows()) return false;
        ++row;
        column = -1;
        return true;
    }
    bool nextCell() override {
        if (row < 0 || column + 1 >= cols()) return false;
        ++column;
        cell = cellAt(row, column);
        return true;
    }

    VTermScreenCell cellAt(int visibleRow, int col) const {
        const auto offset = static_cast<int>(viewportOffset);
        if (visibleRow < offset) {
            const VTermLine& line = scrollback[scrollback.size() - viewportOffset + static_cast<std::size_t>(visibleRow)];
            if (col < static_cast<int>(line.size())) return line[static_cast<std::size_t>(col)];
            VTermScreenCell blank{};
            vterm_state_get_default_colors(vterm_obtain_state(vt), &blank.fg, &blank.bg);
            return blank;
        }
        VTermScreenCell screenCell{};
        vterm_screen_get_cell(screen, VTermPos{visibleRow - offset, col}, &screenCell);
        return screenCell;
    }

    std::uint32_t codePointCount() const override {
        std::uint32_t count = 0;
        while (count < VTERM_MAX_CHARS_PER_CELL && cell.chars[count] != 0) ++count;
        return count;
    }
    void codePoints(std::span<std::uint32_t> out) const override {
        const std::size_t count = std::min<std::size_t>(out.size(), codePointCount());
        std::copy_n(cell.chars, count, out.begin());
    }
    TerminalColor foreground() const override { return resolved(cell.fg); }
    std::optional<TerminalColor> background() const override {
        if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) return std::nullopt;
        return resolved(cell.bg);
    }
    TerminalCellStyle style() const override {
        return {cell.attrs.bold != 0, cell.attrs.italic != 0, cell.attrs.reverse != 0};
    }
};

std::unique_ptr<TerminalEmulator> VTermTerminalEmulator::create(std::uint16_t cols, std::uint16_t rows,
                                                                std::size_t scrollbackLines) {
    if (cols == 0 || rows == 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->vt = vterm_new(rows, cols);
    if (!impl->vt) return nullptr;
    impl->scrollbackLimit = scrollbackLines;
    vterm_set_utf8(impl->vt, 1);
    vterm_output_set_callback(impl->vt, &Impl::output, impl.get());
    impl->screen = vterm_obtain_screen(impl->vt);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks table{};
        table.sb_pushline = &Impl::pushLine;
        table.sb_popline = &Impl::popLine;
        return table;
    }();
    vterm_screen_set_callbacks(impl->screen, &callbacks, impl.get());
    vterm_screen_enable_altscreen(impl->screen, 1);
    // Nothing listens for damage: the whole screen is rendered after each chunk.
    vterm_screen_set_damage_merge(impl->screen, VTERM_DAMAGE_SCROLL);
    VTermState* state = vterm_obtain_state(impl->vt);
    VTermColor foreground{}, background{};
    vterm_state_get_default_colors(state, &foreground, &background);
    background = vtermInitialBackground();
    vterm_state_set_default_colors(state, &foreground, &background);
    for (const VTermPaletteEntry& entry : vtermReadablePalette) {
        VTermColor color{};
        vterm_color_rgb(&color, entry.red, entry.green, entry.blue);
        vterm_state_set_palette_color(state, entry.index, &color);
    }
    vterm_screen_reset(impl->screen, 1);
    return std::unique_ptr<TerminalEmulator>(new VTermTerminalEmulator(std::move(impl)));
}

VTermTerminalEmulator::VTermTerminalEmulator(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VTermTerminalEmulator::~VTermTerminalEmulator() = default;

void VTermTerminalEmulator::setWriteBack(WriteBack writeBack) { impl_->writeBack = std::move(writeBack); }

void VTermTerminalEmulator::write(std::string_view bytes) {
    if (bytes.empty()) return;
    vterm_input_write(impl_->vt, bytes.data(), bytes.size());
    vterm_screen_flush_damage(impl_->screen);
}

void VTermTerminalEmulator::resize(std::uint16_t cols, std::uint16_t rows, std::uint32_t, std::uint32_t) {
    if (cols == 0 || rows == 0) return;
    vterm_set_size(impl_->vt, rows, cols);
    vterm_screen_flush_damage(impl_->screen);
}

std::optional<TerminalViewportState> VTermTerminalEmulator::viewportState() const {
    return TerminalViewportState{impl_->scrollback.size(), impl_->viewportOffset, static_cast<std::uint64_t>(impl_->rows())};
}

void VTermTerminalEmulator::scrollViewport(int deltaRows) {
    // Negative deltas move back into history, away from the bottom.
    const auto history = static_cast<long long>(impl_->scrollback.size());
    const long long target = static_cast<long long>(impl_->viewportOffset) - deltaRows;
    impl_->viewportOffset = static_cast<std::size_t>(std::clamp(target, 0LL, history));
}

TerminalRenderState& VTermTerminalEmulator::renderState() { return *impl_; }

std::string VTermTerminalEmulator::encodeKey(TerminalKeyAction, TerminalKey key, std::uint8_t mods,
                                             char32_t unshiftedCodePoint, std::string_view text,
                                             std::uint8_t consumedMods) {
    // The library has no repeat action: a repeat is sent as another press.
    std::string bytes;
    impl_->keyBytes = &bytes;
    const VTermModifier modifiers = vtermModifiers(mods);
    if (key == TerminalKey::space) {
        vterm_keyboard_unichar(impl_->vt, ' ', modifiers);
    } else if (const VTermKey named = vtermKey(key); named != VTERM_KEY_NONE) {
        vterm_keyboard_key(impl_->vt, named, modifiers);
    } else if (!text.empty()) {
        // Control-C must be 0x03 whatever text the key produced, so a held control or option
        // sends the key's unshifted character.
        if ((mods & (TerminalMods::control | TerminalMods::option)) && unshiftedCodePoint != 0) {
            vterm_keyboard_unichar(impl_->vt, unshiftedCodePoint, modifiers);
        } else {
            const VTermModifier remaining = vtermModifiers(static_cast<std::uint8_t>(mods & ~consumedMods));
            for (const char32_t codePoint : QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4())
                vterm_keyboard_unichar(impl_->vt, codePoint, remaining);
        }
    }
    impl_->keyBytes = nullptr;
    return bytes;
}

}  // namespace mirelunefeature
