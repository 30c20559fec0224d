#pragma once

#include <mirelunefeature/TerminalEmulator.h>
#include <mirelunefeature/TerminalScreenRenderer.h>

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mirelunefeature {

class TerminalTranscript;

// One program on a pseudo-terminal behind one terminal emulator, made observable: the rendered
// screen, its background, whether the child runs, its exit code and a plain-text transcript.
// Lives on the main thread. It owns the serial queue "com.mirelune.ghostty.pty", which reads
// the terminal and renders each chunk under the emulator lock, then publishes on the main
// thread in order. The program runs under the run launcher (sonatra::RunLauncher), so that the
// session's end ends everything it started, whatever process group or session that made; the
// launcher passes the program's exit status on. Owners call close() before releasing it; a
// session released open ends its program as close() does.
class GhosttyTerminalSession : public QObject {
    Q_OBJECT
public:
    using EmulatorFactory =
        std::function<std::unique_ptr<TerminalEmulator>(std::uint16_t cols, std::uint16_t rows, std::size_t scrollback)>;
    static constexpr std::size_t scrollbackLines = 16384;
    static constexpr TerminalColor initialBackground{28, 28, 32};

    explicit GhosttyTerminalSession(QObject* parent = nullptr);
    // Without an emulator (the factory gives none) every operation does nothing.
    explicit GhosttyTerminalSession(const EmulatorFactory& makeEmulator, QObject* parent = nullptr);
    ~GhosttyTerminalSession() override;

    const TerminalAttributedText& attributedString() const { return attributedString_; }
    TerminalColor backgroundColor() const { return backgroundColor_; }
    bool isChildRunning() const { return isChildRunning_; }
    std::optional<std::int32_t> exitCode() const { return exitCode_; }
    const std::string& plainTextTranscript() const;
    // The transcript when it holds more than white space, else the screen's text.
    std::string copyableText() const;
    std::uint16_t cols() const { return cols_; }
    std::uint16_t rows() const { return rows_; }

    // Runs `path` with the argument vector (the program name first; the program is given its
    // path as its name) and the variables added to the inherited environment. Does nothing while
    // a terminal is open.
    void start(const std::string& path, const std::vector<std::string>& arguments,
               const std::optional<std::map<std::string, std::string>>& environment = std::nullopt);
    // Hangs the terminal up and ends the child with everything it started: SIGTERM to the
    // launcher's process group now, which has the launcher end the rest of the run and kill what
    // ignores that platform::ChildProcess::terminationGrace later; a launcher that has not ended
    // by RunLauncher::fallbackDelay is killed with its group, on the shared scheduler. Does not
    // wait; a background thread collects the child when it ends.
    void close();

    // One key press from the view: a platform key code, the text it produced and
    // keyvarn::ModifierFlags bits.
    void sendKeyEvent(std::uint16_t keyCode, const std::optional<std::string>& characters, std::uint64_t modifierFlags,
                      bool isARepeat);
    void sendText(const std::string& text);
    // Puts bytes on the screen as if the child had printed them.
    void feedTerminal(const std::string& text);
    void resize(std::uint16_t cols, std::uint16_t rows, std::uint32_t cellWidthPixels, std::uint32_t cellHeightPixels);
    // Negative rows scroll back into history; true when the visible part moved.
    bool scrollViewport(int deltaRows);

Q_SIGNALS:
    void attributedStringChanged();
    void backgroundColorChanged();
    void isChildRunningChanged();
    void exitCodeChanged();

private:
    struct ReadLoop;

    void publish(const RenderResult& render);
    void publishChunk(const std::string& bytes, const RenderResult& render);
    void publishCurrentRender();
    void setChildRunning(bool running);
    void setExitCode(std::optional<std::int32_t> code);
    void startReadLoop();
    void readAvailable(const std::shared_ptr<ReadLoop>& loop);
    void finishTerminal(const std::shared_ptr<ReadLoop>& loop);
    void handleChildExit(std::uint64_t run, std::int32_t status);
    void endRun();
    void stopReadLoop();
    void postToMain(std::function<void(GhosttyTerminalSession&)> work);

    TerminalAttributedText attributedString_;
    TerminalColor backgroundColor_ = initialBackground;
    bool isChildRunning_ = false;
    std::optional<std::int32_t> exitCode_;
    std::unique_ptr<TerminalTranscript> transcript_;

    // Guarded by mutex_: the emulator, ptyFD_, childPID_, the read loop's state.
    std::mutex mutex_;
    std::unique_ptr<TerminalEmulator> terminal_;
    std::int32_t ptyFD_ = -1;
    std::int32_t childPID_ = -1;
    std::uint64_t run_ = 0;  // the run whose child the session still answers for; 0 for none
    std::uint64_t lastRun_ = 0;
    std::shared_ptr<ReadLoop> readLoop_;

    std::uint16_t cols_ = 120;
    std::uint16_t rows_ = 30;

    struct Queue;
    std::unique_ptr<Queue> queue_;  // last: stopped and joined first
};

}  // namespace mirelunefeature
