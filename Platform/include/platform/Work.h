#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// A piece of work posted to a thread or a timer: any callable without arguments, move-only
// ones included (a lambda that owns a unique_ptr or a promise). Runs at most once.
class Work {
public:
    Work() = default;

    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, Work> && std::invocable<std::remove_cvref_t<F>&>)
    Work(F&& callable) : callable_(std::make_unique<Holder<std::remove_cvref_t<F>>>(std::forward<F>(callable))) {}

    Work(Work&&) noexcept = default;
    Work& operator=(Work&&) noexcept = default;

    void operator()() {
        if (callable_) callable_->run();
    }
    explicit operator bool() const { return callable_ != nullptr; }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual void run() = 0;
    };
    template <class F>
    struct Holder final : Callable {
        template <class G>
        explicit Holder(G&& callable) : callable(std::forward<G>(callable)) {}
        void run() override { callable(); }
        F callable;
    };

    std::unique_ptr<Callable> callable_;
};

}  // namespace platform
