/*
 * Pins down how a realtime session ends and how long it lives, using a minimal subclass on a
 * scripted connection. A delivered message travels through the base class's read loop to
 * handleMessage, which yields a partial text, completes the session or throws; finish() waits for
 * that single outcome. The loop runs on the event loop, so tests call processEvents between
 * delivering something and checking its effect. Time-outs come from a manual scheduler that the
 * fixture installs as the shared one, so they fire when a test advances the clock.
 */
#include <sonatra/realtime/RealtimeSessionFrame.h>
#include <sonatra/testing/ScriptedWebSocketConnection.h>

#include <platform/testing/ManualScheduler.h>
#include <platform/testing/Testing.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace sonatra {
namespace {

using platform::testing::processEvents;
using platform::testing::run;
using testing::ScriptedWebSocketConnection;

// The least session: every message is a partial text, "end" completes with the texts so far,
// "boom" fails it; finish() sends "finish" and waits.
class ProbeSession final : public RealtimeSessionFrame {
public:
    // The read loop holds on to the session, so a shared pointer must own it before reading
    // starts. The private constructor makes this the one way to get a session.
    static std::shared_ptr<ProbeSession> start(std::shared_ptr<SonatraWebSocketConnection> connection) {
        std::shared_ptr<ProbeSession> session(new ProbeSession(std::move(connection)));
        session->startReading();
        return session;
    }
    QCoro::Task<void> appendPCM16(PCMFrame frame, base::CancellationToken) override { co_await connection().send(frame.pcm16LittleEndian); }
    // The outcome is checked first, so a finished session answers without touching the connection.
    // The time-out is restarted after the send, so the wait counts from the latest finish message
    // that went out.
    QCoro::Task<TranscriptionResult> finish(base::CancellationToken) override {
        if (hasOutcome()) co_return co_await waitForOutcome();
        co_await connection().send(std::string("finish"));
        restartFinalizationTimeout();
        co_return co_await waitForOutcome();
    }

private:
    explicit ProbeSession(std::shared_ptr<SonatraWebSocketConnection> connection) : RealtimeSessionFrame(std::move(connection)) {}
    // Returning true keeps the read loop going and false ends it. An exception thrown here becomes
    // the session's error, for the stream as well as for finish().
    QCoro::Task<bool> handleMessage(base::Bytes message) override {
        const std::string text(message.begin(), message.end());
        if (text == "boom") throw std::runtime_error("boom");
        if (text == "end") {
            complete({texts});
            co_return false;
        }
        texts += text;
        // Each partial carries the whole text so far: "a" then "b" would yield "a" and "ab".
        yield({texts, false, std::nullopt});
        co_return true;
    }
    void finalizationTimedOut() override { fail(std::make_exception_ptr(std::runtime_error("timed out"))); }

    std::string texts;
};

// Collects a stream to its end; the error it ended with, if any.
struct Drained {
    std::vector<std::string> texts;
    std::optional<std::string> error;
};

// Texts read before an error are kept beside it. The stream is taken by reference and has to
// outlive the coroutine.
QCoro::Task<Drained> drain(platform::AsyncStream<TranscriptionPartialResult>& stream) {
    Drained drained;
    try {
        while (auto partial = co_await stream.next()) drained.texts.push_back(partial->text);
    } catch (const std::exception& error) {
        drained.error = error.what();
    }
    co_return drained;
}

// Starts finish() and leaves it waiting; `outcome` receives what it returns or throws.
QCoro::Task<void> finishInto(std::shared_ptr<ProbeSession> session, std::string& outcome) {
    // Callers drop the task, so an exception leaving it would go unseen; both kinds end up in
    // `outcome`, which must outlive the wait. Cancellation has its own branch ahead of the general
    // one to keep it apart from failures.
    try {
        outcome = "result: " + (co_await session->finish({})).text;
    } catch (const base::CancellationError&) {
        outcome = "cancelled";
    } catch (const std::exception& error) {
        outcome = std::string("error: ") + error.what();
    }
}

class RealtimeSessionFrameTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::ensureApplication(); }
    std::shared_ptr<ScriptedWebSocketConnection> connection = std::make_shared<ScriptedWebSocketConnection>();
    platform::testing::ManualScheduler scheduler;
    // Declared after the scheduler it refers to, so it is destroyed, and the installation undone,
    // while that scheduler still exists.
    platform::testing::ScopedSharedScheduler installed{scheduler};
};

TEST_F(RealtimeSessionFrameTest, EndsOnceForEveryWaiter) {
    struct Case {
        const char* name;
        std::function<void(ScriptedWebSocketConnection&, ProbeSession&, platform::testing::ManualScheduler&)> end;
        const char* outcome;
        std::vector<std::string> texts;
        std::optional<std::string> streamError;
    };
    const Case cases[] = {
        {"final event", [](auto& c, auto&, auto&) { c.deliver("a"); c.deliver("end"); }, "result: a", {"a"}, std::nullopt},
        {"read error", [](auto& c, auto&, auto&) { c.deliverFailure(std::make_exception_ptr(std::runtime_error("lost"))); },
         "error: lost", {}, "lost"},
        {"handler error", [](auto& c, auto&, auto&) { c.deliver("boom"); }, "error: boom", {}, "boom"},
        {"cancel", [](auto&, auto& s, auto&) { run(s.cancel({})); }, "cancelled", {}, std::nullopt},
        {"finalization time-out", [](auto&, auto&, auto& clock) { clock.advance(RealtimeSessionFrame::finalizationTimeout); },
         "error: timed out", {}, "timed out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scripted = std::make_shared<ScriptedWebSocketConnection>();
        auto session = ProbeSession::start(scripted);
        std::string first, second;
        // Both calls are waiting before the end comes, so the one outcome has to reach two
        // waiters.
        finishInto(session, first);
        finishInto(session, second);
        processEvents();
        EXPECT_TRUE(first.empty());
        c.end(*scripted, *session, scheduler);
        processEvents();
        EXPECT_EQ(first, c.outcome);
        EXPECT_EQ(second, c.outcome);
        // The stream is read after the session has ended, so its partials must have been kept.
        // Cancelling ends it without an error, although finish() throws.
        const auto drained = run(drain(session->partialResults()));
        EXPECT_EQ(drained.texts, c.texts);
        EXPECT_EQ(drained.error, c.streamError);
        // The whole "or" is the condition of the ?: here. The connection is cancelled once for a
        // cancel or a time-out, and not when a message or a read error ended the session.
        EXPECT_EQ(scripted->cancelCount(), c.outcome == std::string("cancelled") || c.name == std::string("finalization time-out") ? 1 : 0);
    }
}

TEST_F(RealtimeSessionFrameTest, KeepsItsOutcomeForLaterFinishCalls) {
    auto session = ProbeSession::start(connection);
    connection->deliver("x");
    connection->deliver("end");
    processEvents();
    EXPECT_EQ(run(session->finish({})).text, "x");
    EXPECT_TRUE(connection->sent().empty());  // nothing sent once the outcome is known

    // The assignment inside the call replaces the fixture's connection, so the lines below act on
    // the second session's connection.
    auto failing = ProbeSession::start(connection = std::make_shared<ScriptedWebSocketConnection>());
    connection->deliverFailure(std::make_exception_ptr(std::runtime_error("closed")));
    processEvents();
    EXPECT_THROW(run(failing->finish({})), std::runtime_error);
    EXPECT_TRUE(connection->sent().empty());
}

TEST_F(RealtimeSessionFrameTest, ASecondCancelChangesNothing) {
    auto session = ProbeSession::start(connection);
    std::string outcome;
    finishInto(session, outcome);
    processEvents();
    run(session->cancel({}));
    run(session->cancel({}));
    processEvents();
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_EQ(connection->cancelCount(), 1);
    // The closed connection refuses what comes after.
    EXPECT_THROW(run(session->finish({})), base::CancellationError);
    // finish() had started a finalization timer; cancelling must take it back, or it would fire on
    // an ended session.
    EXPECT_EQ(scheduler.pendingTimerCount(), 0u);
}

TEST_F(RealtimeSessionFrameTest, TheReadLoopKeepsTheSessionAlive) {
    std::weak_ptr<ProbeSession> weak;
    {
        auto session = ProbeSession::start(connection);
        weak = session;
    }
    // The local pointer is gone, so what still owns the session is its read loop.
    ASSERT_FALSE(weak.expired());
    connection->deliver("end");
    processEvents();
    // "end" makes handleMessage return false; the loop stops and lets go of the last reference. A
    // reference cycle would show up here.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace sonatra
