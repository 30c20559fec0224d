/*
 * Passes loads through to the wrapped factory and, when one reports a damaged model, awaits the
 * removal before throwing the same error on.
 */
#include "settings/DamagedModelRemovingEngineFactory.h"

#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>

#include <exception>

namespace mirelunefeature {

DamagedModelRemovingEngineFactory::DamagedModelRemovingEngineFactory(std::shared_ptr<sonatra::LocalTranscriptionEngineFactory> engines,
                                                                     Removal removal)
    : engines_(std::move(engines)), removal_(std::move(removal)) {}

QCoro::Task<std::shared_ptr<sonatra::LocalTranscriptionEngine>> DamagedModelRemovingEngineFactory::loadEngine(
    keelbase::LocalTranscriptionModelDescriptor descriptor, std::filesystem::path modelURL, base::CancellationToken token) {
    // Copied now, because the descriptor is moved into the load.
    const std::string modelID = descriptor.id;
    std::exception_ptr damage;
    try {
        auto loading = engines_->loadEngine(std::move(descriptor), std::move(modelURL), std::move(token));
        co_return co_await std::move(loading);
    } catch (const sonatra::CoreWhisperTranscriptionError& error) {
        // Other failures go straight on and leave the files alone.
        if (error.kind() != sonatra::CoreWhisperTranscriptionError::Kind::damagedModel) throw;
        // Kept for later, since C++ forbids co_await inside a catch handler.
        damage = std::current_exception();
    }
    auto removing = removal_(modelID);
    co_await std::move(removing);
    std::rethrow_exception(damage);
}

}  // namespace mirelunefeature
