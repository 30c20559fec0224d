#pragma once

#include <mirelunefeature/TerminalEmulator.h>

#include <memory>

namespace mirelunefeature {

// The terminal emulator over libvterm: UTF-8 input, the alternate screen, a scrollback of its
// own of up to `scrollbackLines` lines and the viewport over it.
class VTermTerminalEmulator final : public TerminalEmulator {
public:
    // Null when the library cannot make a terminal of that size.
    static std::unique_ptr<TerminalEmulator> create(std::uint16_t cols, std::uint16_t rows, std::size_t scrollbackLines);
    ~VTermTerminalEmulator() override;

    void setWriteBack(WriteBack writeBack) override;
    void write(std::string_view bytes) override;
    void resize(std::uint16_t cols, std::uint16_t rows, std::uint32_t cellWidthPx, std::uint32_t cellHeightPx) override;
    std::optional<TerminalViewportState> viewportState() const override;
    void scrollViewport(int deltaRows) override;
    TerminalRenderState& renderState() override;
    std::string encodeKey(TerminalKeyAction action, TerminalKey key, std::uint8_t mods, char32_t unshiftedCodePoint,
                          std::string_view text, std::uint8_t consumedMods) override;

    struct Impl;

private:
    explicit VTermTerminalEmulator(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace mirelunefeature
