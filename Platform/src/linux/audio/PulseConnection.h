#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>
#include <string>

namespace platform::pulse {

// The audio server's text for a context's last error.
std::string errorText(pa_context* context);

// A libpulse threaded main loop, named after its thread, with one context that connects on
// demand and again after the server went away. Callbacks run on the loop's thread, under the
// loop's lock; everything else takes the lock first (Lock).
class Connection {
public:
    explicit Connection(const char* threadName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    class Lock {
    public:
        explicit Lock(Connection& connection) : loop_(connection.loop_) { pa_threaded_mainloop_lock(loop_); }
        ~Lock() { pa_threaded_mainloop_unlock(loop_); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    // The ready context, connecting first if needed. Under the lock; throws base::Error with the
    // server's text.
    pa_context* context();
    // Waits for an operation to finish and releases it. Under the lock.
    void wait(pa_operation* operation);
    // The same for at most `limit`; an operation not done by then is cancelled, so its callback
    // never runs, and false comes back.
    bool waitFor(pa_operation* operation, std::chrono::milliseconds limit);
    // Wakes the waits; for callbacks.
    void signal() { pa_threaded_mainloop_signal(loop_, 0); }
    void waitForSignal() { pa_threaded_mainloop_wait(loop_); }

private:
    void disconnect();

    pa_threaded_mainloop* loop_;
    pa_context* context_ = nullptr;
};

}  // namespace platform::pulse
