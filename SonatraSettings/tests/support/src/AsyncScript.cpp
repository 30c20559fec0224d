/*
 * Keeps suspended calls in arrival order until a test lets them go. hold() queues an entry and
 * hands it to an awaiter; release() and cancel() pick the oldest match and pass it to finish(),
 * which resumes the waiting coroutine.
 */
#include <sonatrasettings/testing/AsyncScript.h>

#include <algorithm>

namespace sonatrasettings::testing {

// Cancels what is still held, so no coroutine stays suspended for good.
HeldCalls::~HeldCalls() {
    while (!entries_.empty()) finish(entries_.begin(), true);
}

HeldCalls::Awaiter HeldCalls::hold(Call call) {
    auto entry = std::make_shared<Entry>();
    entry->call = std::move(call);
    entries_.push_back(entry);
    return {entry};
}

std::size_t HeldCalls::count(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry->call.name == name; }));
}

bool HeldCalls::release(const std::string& name) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry->call.name == name; });
    return finish(found, false);
}

bool HeldCalls::cancel(const std::string& name, const std::string& firstArgument) {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return entry->call.name == name && !entry->call.arguments.empty() && entry->call.arguments.front() == firstArgument;
    });
    return finish(found, true);
}

bool HeldCalls::finish(std::deque<std::shared_ptr<Entry>>::iterator position, bool cancelled) {
    if (position == entries_.end()) return false;
    auto entry = *position;
    // Removed before resuming, because the resumed code may hold or release calls itself; the
    // local shared pointer keeps the entry alive.
    entries_.erase(position);
    entry->done = true;
    entry->cancelled = cancelled;
    if (entry->continuation) entry->continuation.resume();
    return true;
}

}  // namespace sonatrasettings::testing
