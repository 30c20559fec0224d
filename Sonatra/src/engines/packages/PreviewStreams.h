#pragma once

#include <platform/AsyncStream.h>

#include <base/CancellationToken.h>
#include <base/Error.h>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <string>

namespace sonatra::detail {

using PreviewTexts = platform::AsyncStream<std::string>;
// Yields the texts; ends by returning or throwing.
using PreviewProducer = std::function<QCoro::Task<void>(PreviewTexts::Continuation, base::CancellationToken)>;

// Runs the producer to its end and finishes the stream: normally when it returns or is
// cancelled, with its error otherwise.
inline QCoro::Task<void> runPreviewProducer(PreviewProducer produce, PreviewTexts::Continuation previews, base::CancellationToken token) {
    try {
        auto producing = produce(previews, token);
        co_await std::move(producing);
        previews.finish();
    } catch (const base::CancellationError&) {
        previews.finish();
    } catch (...) {
        previews.finish(std::current_exception());
    }
}

// A newest-only preview stream whose producer runs as a task of its own on the calling thread
// and is cancelled when the consumer lets go.
inline PreviewTexts cancellablePreviewStream(PreviewProducer produce) {
    auto [previews, continuation] = PreviewTexts::make(PreviewTexts::Buffering::newestOnly);
    base::CancellationToken token;
    continuation.setOnTermination([token] { token.cancel(); });
    runPreviewProducer(std::move(produce), continuation, token);
    return std::move(previews);
}

}  // namespace sonatra::detail
