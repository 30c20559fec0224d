/*
 * Runs a program on a pseudo-terminal and publishes its output as a transcript and a rendered
 * screen. start() spawns it under the run launcher; a notifier on a serial read queue then feeds
 * each chunk to the emulator under the mutex and posts it, with its render, to the main thread,
 * where the properties change. A run ends by itself through readAvailable(), finishTerminal() and
 * handleChildExit(), or early through endRun(). The mutex guards the emulator, the descriptor and
 * the run number, by which results of an earlier run are recognised and dropped.
 */
#include <mirelunefeature/GhosttyTerminalSession.h>

#include "pty/CPty.h"
#include "ChildReaper.h"
#include "TerminalKeyEncoding.h"
#include "TerminalTranscript.h"

#include <mirelunefeature/TerminalScreenRenderer.h>
#include <mirelunefeature/VTermTerminalEmulator.h>

#include <sonatra/automation/process/RunLauncher.h>

#include <base/Text.h>
#include <platform/ExecutableFile.h>
#include <platform/Scheduler.h>
#include <platform/SerialQueue.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace mirelunefeature {

namespace {

constexpr std::size_t readBufferSize = 4096;
// Each attempt that finds nothing waits 10 ms, so the draining sleeps for about 100 ms at most.
constexpr int drainAttempts = 10;

// NUL-terminated entries, one after the other, as the pseudo-terminal functions take them.
std::string nulSeparatedBlock(const std::vector<std::string>& entries) {
    // "a" and "bc" give five bytes: a, NUL, b, c, NUL. The block's size is passed along, since a C
    // string would end at the first NUL.
    std::string block;
    for (const std::string& entry : entries) {
        block += entry;
        block.push_back('\0');
    }
    return block;
}

// What the shell started goes with it, also what left its process group or session: a command
// that ignores the hang-up (nohup, a trap) must not act after its run was closed, and one that
// ignores SIGTERM too is killed. The launcher leads the group and ends the rest of the run; what
// is left of the group once it has ended (a job of a shell that ended before) gets the SIGTERM
// here, and a launcher that cannot act is killed with its group.
void terminateRun(std::int32_t launcher) {
    // A failure means there is no group left to signal, so no SIGKILL is planned either.
    if (cpty_signal_group(launcher, SIGTERM) != 0) return;
    // The timer captures the number only, not the session, so it still fires after the session is
    // gone.
    platform::Scheduler::shared().after(sonatra::RunLauncher::fallbackDelay, [launcher] { cpty_signal_group(launcher, SIGKILL); });
}

// The launcher starts its program by path; a bare name is looked up on PATH first, as execvp
// would.
std::string programPath(const std::string& path) {
    // A name not found on PATH is passed on unchanged.
    if (path.find('/') != std::string::npos) return path;
    return platform::executableOnPath(path).value_or(path);
}

// The program on a new terminal under the run launcher, which leads the terminal's session; the
// terminal's descriptor, or -1. The program's name (the first argument) is its path then.
std::int32_t spawnUnderLauncher(const std::string& path, const std::vector<std::string>& arguments,
                                const std::optional<std::map<std::string, std::string>>& environment, std::uint16_t cols,
                                std::uint16_t rows, std::int32_t& pid) {
    // The first argument is the program's name and is skipped below, which needs at least one
    // entry.
    if (arguments.empty()) return -1;
    const std::vector<std::string> launch =
        sonatra::RunLauncher::commandLine(programPath(path), std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    const std::string argumentBlock = nulSeparatedBlock(launch);
    std::vector<std::string> entries;
    if (environment)
        for (const auto& [name, value] : *environment) entries.push_back(name + "=" + value);
    const std::string environmentBlock = nulSeparatedBlock(entries);
    // The blocks are locals that last until the call returns. A missing environment and an empty
    // one are passed alike, as null with a count of 0.
    return cpty_spawn(launch.front().c_str(), argumentBlock.data(), argumentBlock.size(), static_cast<std::int32_t>(launch.size()), cols,
                      rows, &pid, entries.empty() ? nullptr : environmentBlock.data(), environmentBlock.size(),
                      static_cast<std::int32_t>(entries.size()));
}

}  // namespace

// The socket notifiers are created, fired and deleted on this queue.
struct GhosttyTerminalSession::Queue {
    platform::SerialQueue queue{"com.mirelune.ghostty.pty"};
};

// The reading state of one run. The session and the queued work share it, so it stays valid for
// work that runs after the session has let go of it.
struct GhosttyTerminalSession::ReadLoop {
    std::uint64_t run = 0;
    std::int32_t fd = -1;
    std::array<char, readBufferSize> buffer{};
    QSocketNotifier* notifier = nullptr;  // read queue only
    // Guarded by the session's mutex:
    bool stopped = false;
    // Set when the terminal has ended and the notifier was given up; stopReadLoop() may then close
    // the descriptor at once.
    bool notifierGone = false;
    // Set just before finishTerminal() waits for the child; endRun() then does not hand the child
    // to the reaper.
    bool waitingForChild = false;
};

GhosttyTerminalSession::GhosttyTerminalSession(QObject* parent)
    : GhosttyTerminalSession(&VTermTerminalEmulator::create, parent) {}

GhosttyTerminalSession::GhosttyTerminalSession(const EmulatorFactory& makeEmulator, QObject* parent)
    : QObject(parent), transcript_(std::make_unique<TerminalTranscript>()), queue_(std::make_unique<Queue>()) {
    terminal_ = makeEmulator(cols_, rows_, scrollbackLines);
    // Without an emulator the session stays inert: start(), feedTerminal(), resize() and
    // scrollViewport() return early.
    if (!terminal_) return;
    // The terminal answers the program's queries while it is fed, so under the lock already.
    terminal_->setWriteBack([this](std::string_view bytes) {
        if (ptyFD_ >= 0) cpty_write(ptyFD_, bytes.data(), bytes.size());
    });
}

GhosttyTerminalSession::~GhosttyTerminalSession() {
    {
        std::lock_guard lock(mutex_);
        endRun();
    }
    // Outside the lock, because work still running on the queue may be waiting for the mutex, and
    // before the other members go, because that work uses them.
    queue_.reset();
}

const std::string& GhosttyTerminalSession::plainTextTranscript() const { return transcript_->text(); }

// Falls back to the screen last published when the transcript holds nothing but blanks.
std::string GhosttyTerminalSession::copyableText() const {
    if (!base::isBlank(transcript_->text())) return transcript_->text();
    return QString::fromStdU16String(attributedString_.plainText()).toStdString();
}

void GhosttyTerminalSession::start(const std::string& path, const std::vector<std::string>& arguments,
                                   const std::optional<std::map<std::string, std::string>>& environment) {
    std::unique_lock lock(mutex_);
    // An open terminal means a run is still there; a second start is ignored, not queued.
    if (!terminal_ || ptyFD_ >= 0) return;
    std::int32_t pid = -1;
    const std::int32_t fd = spawnUnderLauncher(path, arguments, environment, cols_, rows_, pid);
    if (fd < 0 || pid < 1) {
        // Signals are emitted without the lock, since a slot may call back into the session, which
        // takes the mutex again.
        lock.unlock();
        setChildRunning(false);
        setExitCode(-1);
        return;
    }
    ptyFD_ = fd;
    childPID_ = pid;
    // A fresh number for each run, never 0, which stands for no run.
    run_ = ++lastRun_;
    lock.unlock();
    setChildRunning(true);
    startReadLoop();
}

// Reads once on the calling thread, so output that is already there is published before start()
// returns; the rest comes through the notifier.
void GhosttyTerminalSession::startReadLoop() {
    auto loop = std::make_shared<ReadLoop>();
    std::string bytes;
    RenderResult render;
    {
        std::lock_guard lock(mutex_);
        loop->run = run_;
        loop->fd = ptyFD_;
        readLoop_ = loop;
        const std::int32_t count = cpty_read(loop->fd, loop->buffer.data(), loop->buffer.size());
        if (count > 0) {
            bytes.assign(loop->buffer.data(), static_cast<std::size_t>(count));
            terminal_->write(bytes);
            render = renderScreenNonisolated(terminal_->renderState());
        }
    }
    if (!bytes.empty()) publishChunk(bytes, render);
    // A notifier works on the thread that creates it, hence the queue. As that is serial, a
    // stopReadLoop() posted later finds the notifier already made.
    queue_->queue.post([this, loop] {
        loop->notifier = new QSocketNotifier(loop->fd, QSocketNotifier::Read);
        QObject::connect(loop->notifier, &QSocketNotifier::activated, loop->notifier,
                         [this, loop] { readAvailable(loop); });
    });
}

// Called when the descriptor is readable. A count of -1 means nothing to take at the moment, a
// positive one is a chunk, anything else the end of the terminal.
void GhosttyTerminalSession::readAvailable(const std::shared_ptr<ReadLoop>& loop) {
    std::unique_lock lock(mutex_);
    // After a stop the descriptor is about to be closed and no longer belongs to this loop.
    if (loop->stopped) return;
    const std::int32_t count = cpty_read(loop->fd, loop->buffer.data(), loop->buffer.size());
    if (count == -1) return;
    if (count > 0) {
        std::string bytes(loop->buffer.data(), static_cast<std::size_t>(count));
        terminal_->write(bytes);
        // Rendered under the same lock as the write, so the screen sent with a chunk shows exactly
        // the state after it.
        RenderResult render = renderScreenNonisolated(terminal_->renderState());
        lock.unlock();
        postToMain([bytes = std::move(bytes), render = std::move(render)](GhosttyTerminalSession& session) {
            session.publishChunk(bytes, render);
        });
        return;
    }
    // Disabled first, since an ended terminal stays readable and would fire on and on. The
    // deletion is deferred because this code runs inside the notifier's own signal.
    loop->notifier->setEnabled(false);
    loop->notifier->deleteLater();
    loop->notifier = nullptr;
    loop->notifierGone = true;
    lock.unlock();
    finishTerminal(loop);
}

// The terminal has ended: take what is left, then wait for the child, which usually closed the
// terminal on its way out and ends a moment later.
void GhosttyTerminalSession::finishTerminal(const std::shared_ptr<ReadLoop>& loop) {
    std::string collected;
    for (int attempt = 0; attempt < drainAttempts; ++attempt) {
        // Taken anew for each attempt, so close() can come in between and is noticed by the test
        // below.
        std::unique_lock lock(mutex_);
        if (loop->stopped) return;
        const std::int32_t count = cpty_read(loop->fd, loop->buffer.data(), loop->buffer.size());
        if (count > 0) {
            terminal_->write(std::string_view(loop->buffer.data(), static_cast<std::size_t>(count)));
            collected.append(loop->buffer.data(), static_cast<std::size_t>(count));
        } else if (count == -1) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            break;
        }
    }
    std::int32_t pid = -1;
    {
        std::lock_guard lock(mutex_);
        // The lock was free since the last attempt, so a close() may have ended the run meanwhile.
        if (loop->stopped || run_ != loop->run) return;
        if (!collected.empty()) {
            RenderResult render = renderScreenNonisolated(terminal_->renderState());
            postToMain([collected, render = std::move(render)](GhosttyTerminalSession& session) {
                session.publishChunk(collected, render);
            });
        }
        // From here on this queue collects the child. A reaper waiting for the same process as
        // well would compete for its exit status.
        loop->waitingForChild = true;
        pid = childPID_;
    }
    // Blocks the read queue until the child ends, but without the lock, so the session's other
    // methods go on working.
    const std::int32_t status = cpty_wait_blocking(pid);
    postToMain([run = loop->run, status](GhosttyTerminalSession& session) { session.handleChildExit(run, status); });
}

// Ends a run whose child has been collected; it arrives through postToMain(). If run 3 was closed
// and run 4 started in the meantime, the 3 no longer matches and nothing is touched.
void GhosttyTerminalSession::handleChildExit(std::uint64_t run, std::int32_t status) {
    std::string collected;
    RenderResult render;
    {
        std::lock_guard lock(mutex_);
        // A close() or a new start since then owns the terminal now.
        if (run != run_) return;
        std::array<char, readBufferSize> buffer{};
        // Takes what was written between the draining and the child's end.
        for (;;) {
            const std::int32_t count = cpty_read(ptyFD_, buffer.data(), buffer.size());
            if (count <= 0) break;
            terminal_->write(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            collected.append(buffer.data(), static_cast<std::size_t>(count));
        }
        std::printf("[GhosttyTerminalSession] handleChildExit drained %zu bytes\n", collected.size());
        render = renderScreenNonisolated(terminal_->renderState());
        std::printf("[GhosttyTerminalSession] handleChildExit rendered %zu chars\n", render.attributed.text.size());
        std::fflush(stdout);
        // The child has been collected, so its number may be given to another process; a later
        // close() must not signal it.
        childPID_ = -1;
        run_ = 0;
        readLoop_.reset();
        // Closed directly, because the notifier was given up before the wait began.
        cpty_close(ptyFD_);
        ptyFD_ = -1;
    }
    publishChunk(collected, render);
    // The exit code is set before the running flag, so a slot reacting to the end of the child
    // already finds it.
    setExitCode(status >= 0 ? status : -1);
    setChildRunning(false);
}

// Ends the run without waiting for the child. The exit code stays as it was, since
// handleChildExit() ignores a closed run.
void GhosttyTerminalSession::close() {
    {
        std::lock_guard lock(mutex_);
        endRun();
    }
    setChildRunning(false);
}

// Under the lock.
void GhosttyTerminalSession::endRun() {
    // Read before stopReadLoop(), which takes readLoop_ away.
    const bool childAwaited = readLoop_ && readLoop_->waitingForChild;
    if (childPID_ >= 1) {
        terminateRun(childPID_);
        // The read queue already waits for it; otherwise nobody would.
        if (!childAwaited) ChildReaper::adopt(childPID_);
        childPID_ = -1;
    }
    // Makes a handleChildExit() already posted for this run return at its first test.
    run_ = 0;
    stopReadLoop();
}

// Under the lock. The descriptor is closed only once no notifier watches it any more.
void GhosttyTerminalSession::stopReadLoop() {
    std::shared_ptr<ReadLoop> loop = std::move(readLoop_);
    // Cleared at once, so sendText(), sendKeyEvent() and the emulator's answers stop writing, even
    // if the descriptor itself is closed later on the queue.
    const std::int32_t fd = std::exchange(ptyFD_, -1);
    if (loop) loop->stopped = true;
    if (!loop || loop->notifierGone) {
        cpty_close(fd);
        return;
    }
    // The notifier must be deleted on its own thread, and before the close: the system could hand
    // the same descriptor number to another file while it is still watched.
    queue_->queue.post([loop, fd] {
        delete loop->notifier;
        loop->notifier = nullptr;
        cpty_close(fd);
    });
}

void GhosttyTerminalSession::sendKeyEvent(std::uint16_t keyCode, const std::optional<std::string>& characters,
                                          std::uint64_t modifierFlags, bool isARepeat) {
    std::lock_guard lock(mutex_);
    if (!terminal_) return;
    // The encoding is given the emulator, which output may be changing at the same time, hence the
    // lock. A key without an encoding gives an empty string and sends nothing.
    const std::string bytes = encodeKeyEvent(*terminal_, keyCode, characters, modifierFlags, isARepeat);
    if (!bytes.empty() && ptyFD_ >= 0) cpty_write(ptyFD_, bytes.data(), bytes.size());
}

// Writes the text unchanged to the program; without a run it is dropped.
void GhosttyTerminalSession::sendText(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (ptyFD_ >= 0) cpty_write(ptyFD_, text.data(), text.size());
}

// Shows text as if the program had written it, also in the transcript; no run is needed.
void GhosttyTerminalSession::feedTerminal(const std::string& text) {
    RenderResult render;
    {
        std::lock_guard lock(mutex_);
        if (!terminal_) return;
        terminal_->write(text);
        render = renderScreenNonisolated(terminal_->renderState());
    }
    publishChunk(text, render);
}

// A zero or unchanged size is ignored, so repeated layout passes cause no new render.
void GhosttyTerminalSession::resize(std::uint16_t cols, std::uint16_t rows, std::uint32_t cellWidthPixels,
                                    std::uint32_t cellHeightPixels) {
    if (cols == 0 || rows == 0 || (cols == cols_ && rows == rows_)) return;
    {
        std::lock_guard lock(mutex_);
        if (!terminal_) return;
        // Kept also without a run, so the next start() opens the terminal in this size.
        cols_ = cols;
        rows_ = rows;
        terminal_->resize(cols, rows, cellWidthPixels == 0 ? 1 : cellWidthPixels,
                          cellHeightPixels == 0 ? 1 : cellHeightPixels);
        if (ptyFD_ >= 0 && childPID_ >= 1) cpty_resize(ptyFD_, cols, rows, childPID_);
    }
    publishCurrentRender();
}

// Tells whether the viewport really moved: scrolling further at the end of the scrollback gives
// false.
bool GhosttyTerminalSession::scrollViewport(int deltaRows) {
    std::optional<TerminalViewportState> before;
    {
        std::lock_guard lock(mutex_);
        if (!terminal_ || deltaRows == 0) return false;
        before = terminal_->viewportState();
        terminal_->scrollViewport(deltaRows);
    }
    // Takes the mutex itself, so the lock above must have been released.
    publishCurrentRender();
    std::lock_guard lock(mutex_);
    return terminal_->viewportState() != before;
}

void GhosttyTerminalSession::publishCurrentRender() {
    RenderResult render;
    {
        std::lock_guard lock(mutex_);
        if (!terminal_) return;
        render = renderScreenNonisolated(terminal_->renderState());
    }
    publish(render);
}

// The transcript is not guarded by the mutex; chunks from the read queue therefore come here
// through postToMain().
void GhosttyTerminalSession::publishChunk(const std::string& bytes, const RenderResult& render) {
    transcript_->append(bytes);
    publish(render);
}

// The text signal goes out with every render, the background signal only when the colour differs.
void GhosttyTerminalSession::publish(const RenderResult& render) {
    attributedString_ = render.attributed;
    Q_EMIT attributedStringChanged();
    if (backgroundColor_ != render.bg) {
        backgroundColor_ = render.bg;
        Q_EMIT backgroundColorChanged();
    }
}

// Emits only on a change, so close() after the child has ended emits nothing.
void GhosttyTerminalSession::setChildRunning(bool running) {
    if (isChildRunning_ == running) return;
    isChildRunning_ = running;
    Q_EMIT isChildRunningChanged();
}

void GhosttyTerminalSession::setExitCode(std::optional<std::int32_t> code) {
    if (exitCode_ == code) return;
    exitCode_ = code;
    Q_EMIT exitCodeChanged();
}

// Renders made on the read queue reach the properties in the order they were made; a released
// session drops them.
void GhosttyTerminalSession::postToMain(std::function<void(GhosttyTerminalSession&)> work) {
    // Queued to the application object, so the work runs on its thread, where the pointer is
    // tested just before use.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [session = QPointer<GhosttyTerminalSession>(this), work = std::move(work)] {
            if (session) work(*session);
        },
        Qt::QueuedConnection);
}

}  // namespace mirelunefeature
