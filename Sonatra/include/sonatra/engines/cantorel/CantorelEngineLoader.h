#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/EnginePackages.h>

#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <QCoro/QCoroTask>

#include <filesystem>
#include <memory>

namespace sonatra {

// The Cantorel adapter of a catalogue row's engine type. Loads nothing: the adapter loads its
// model by repository id on first use, so the URL is not looked at.
namespace CantorelEngineLoader {

// Throws LocalTranscriptionEngineError::unknownModel for a type no adapter serves.
QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                  std::filesystem::path modelURL, EnginePackages packages);

}  // namespace CantorelEngineLoader

}  // namespace sonatra
