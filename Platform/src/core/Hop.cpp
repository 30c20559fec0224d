#include <platform/Hop.h>

namespace platform {

void Hop::await_suspend(std::coroutine_handle<> awaiting) const {
    // The awaiting frame holds this object, and the other thread may resume and end it as soon
    // as the work is handed over: nothing of it is touched from then on.
    Scheduler& scheduler = scheduler_;
    const QueueHandle queue = queue_;
    scheduler.after(Duration{0}, [awaiting] { awaiting.resume(); }, queue);
}

}  // namespace platform
