#include "linux/audio/PulseConnection.h"

#include <base/Error.h>

namespace platform::pulse {

std::string errorText(pa_context* context) { return pa_strerror(pa_context_errno(context)); }

Connection::Connection(const char* threadName) : loop_(pa_threaded_mainloop_new()) {
    if (!loop_) throw base::Error("PulseAudio", 1, "The audio server's event loop could not be created.");
    pa_threaded_mainloop_set_name(loop_, threadName);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        throw base::Error("PulseAudio", 1, "The audio server's event loop could not be started.");
    }
}

Connection::~Connection() {
    {
        Lock lock(*this);
        disconnect();
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

pa_context* Connection::context() {
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) return context_;
    disconnect();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Mirelune");
    if (!context_) throw base::Error("PulseAudio", PA_ERR_INTERNAL, pa_strerror(PA_ERR_INTERNAL));
    pa_context_set_state_callback(
        context_, [](pa_context*, void* connection) { static_cast<Connection*>(connection)->signal(); }, this);
    // Never start a server of our own: recording goes to the one the session runs.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context_);
            if (state == PA_CONTEXT_READY) return context_;
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            waitForSignal();
        }
    }
    base::Error failure("PulseAudio", pa_context_errno(context_), errorText(context_));
    disconnect();
    throw failure;
}

void Connection::wait(pa_operation* operation) {
    if (!operation) return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) waitForSignal();
    pa_operation_unref(operation);
}

bool Connection::waitFor(pa_operation* operation, std::chrono::milliseconds limit) {
    if (!operation) return false;
    struct Deadline {
        Connection* connection;
        bool passed = false;
    } deadline{this};
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(std::chrono::microseconds(limit).count()));
    pa_time_event* timer = api->time_new(
        api, &when,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            auto* reached = static_cast<Deadline*>(data);
            reached->passed = true;
            reached->connection->signal();
        },
        &deadline);
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING && !deadline.passed) waitForSignal();
    api->time_free(timer);
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    if (!done) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return done;
}

void Connection::disconnect() {
    if (!context_) return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

}  // namespace platform::pulse
