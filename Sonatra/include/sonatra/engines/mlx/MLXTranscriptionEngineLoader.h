#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/EnginePackages.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <memory>

namespace sonatra {

// Loads an MLX checkpoint folder into the engine its engine type calls for.
namespace MLXTranscriptionEngineLoader {

// Throws LocalTranscriptionEngineError::unknownModel for a type no MLX engine serves,
// LocalEnginePackageError::runtimeUnavailable when the package is not installed, and the
// package's own loading error unchanged.
QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                  std::filesystem::path modelURL, EnginePackages packages);

}  // namespace MLXTranscriptionEngineLoader

}  // namespace sonatra
