#pragma once

#include "runtime/OnQueue.h"

#include <QThreadPool>

#include <memory>

#include <type_traits>

namespace sonatra {

// The one pool on which the blocking calls of the engine packages run, so the thread that asks
// (the main thread) never blocks.
QThreadPool& sharedBackgroundPool();

// Runs `work` as one item on the shared pool; see onPosted.
template <class Work>
QCoro::Task<std::invoke_result_t<Work>> onBackgroundPool(Work work) {
    return onPosted(
        [](auto job) {
            // The pool takes copyable functions only; the job owns its promise.
            auto owned = std::make_shared<decltype(job)>(std::move(job));
            sharedBackgroundPool().start([owned] { (*owned)(); });
        },
        std::move(work));
}

}  // namespace sonatra
