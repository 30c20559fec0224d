#pragma once

#include <coroutine>
#include <optional>
#include <utility>

namespace mirelunefeature::bridge {

// A main-thread stream that holds only the newest unread value: a value put while another waits
// replaces it. One reader awaits next(), which answers none once the stream is finished and empty.
template <class T>
class LatestValueStream {
public:
    void put(T value) {
        if (finished_) return;
        pending_ = std::move(value);
        wake();
    }
    void finish() {
        finished_ = true;
        wake();
    }

    auto next() {
        struct Awaiter {
            LatestValueStream& stream;
            bool await_ready() const { return stream.pending_ || stream.finished_; }
            void await_suspend(std::coroutine_handle<> reader) { stream.reader_ = reader; }
            std::optional<T> await_resume() { return std::exchange(stream.pending_, std::nullopt); }
        };
        return Awaiter{*this};
    }

private:
    void wake() {
        if (const auto reader = std::exchange(reader_, nullptr)) reader.resume();
    }

    std::optional<T> pending_;
    bool finished_ = false;
    std::coroutine_handle<> reader_;
};

}  // namespace mirelunefeature::bridge
