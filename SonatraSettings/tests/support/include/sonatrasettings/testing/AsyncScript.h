#pragma once

#include <coroutine>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace sonatrasettings::testing {

// The result of an asynchronous member that returns nothing.
struct NoValue {
    friend bool operator==(const NoValue&, const NoValue&) = default;
};

enum class ScriptOutcome { succeed, fail, cancel };

// How one asynchronous member of a fake answers its next calls: with a value, by throwing a
// base::Error with a text (and nested causes), or by throwing base::CancellationError; when `holds`, only after the
// test releases the call.
template <class T>
struct AsyncScript {
    ScriptOutcome outcome = ScriptOutcome::succeed;
    T value{};
    std::string errorText;
    bool holds = false;
    // Causes nested in the thrown error, outermost first (std::throw_with_nested).
    std::vector<std::string> causes;

    static AsyncScript succeeding(T value) { return {ScriptOutcome::succeed, std::move(value)}; }
    static AsyncScript failing(std::string text) { return {ScriptOutcome::fail, T{}, std::move(text)}; }
    static AsyncScript failing(std::string text, std::vector<std::string> causes) {
        return {ScriptOutcome::fail, T{}, std::move(text), false, std::move(causes)};
    }
    static AsyncScript cancelling() { return {ScriptOutcome::cancel}; }
    AsyncScript held() const {
        AsyncScript copy = *this;
        copy.holds = true;
        return copy;
    }
};

// One call of a member, with its arguments as text.
struct Call {
    std::string name;
    std::vector<std::string> arguments;
    friend bool operator==(const Call&, const Call&) = default;
};

// Calls that wait for the test. A held call resumes, on the thread that releases it, when it
// is released or cancelled.
class HeldCalls {
public:
    struct Entry {
        Call call;
        bool done = false;
        bool cancelled = false;
        std::coroutine_handle<> continuation;
    };

    struct Awaiter {
        std::shared_ptr<Entry> entry;
        bool await_ready() const noexcept { return entry->done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { entry->continuation = handle; }
        // Whether the call was cancelled while it waited.
        bool await_resume() const noexcept { return entry->cancelled; }
    };

    HeldCalls() = default;
    // Calls still held end as cancelled, so no waiting coroutine outlives the test.
    ~HeldCalls();
    HeldCalls(const HeldCalls&) = delete;
    HeldCalls& operator=(const HeldCalls&) = delete;

    Awaiter hold(Call call);
    std::size_t count(const std::string& name) const;
    // The oldest held call of that name goes on; whether there was one.
    bool release(const std::string& name);
    // The oldest held call of that name with that first argument ends as cancelled.
    bool cancel(const std::string& name, const std::string& firstArgument);

private:
    bool finish(std::deque<std::shared_ptr<Entry>>::iterator position, bool cancelled);
    std::deque<std::shared_ptr<Entry>> entries_;
};

}  // namespace sonatrasettings::testing
