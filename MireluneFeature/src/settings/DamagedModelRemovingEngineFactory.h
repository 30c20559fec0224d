#pragma once

#include <sonatra/engines/LocalTranscriptionEngineFactory.h>

#include <functional>
#include <memory>
#include <string>

namespace mirelunefeature {

// The engine factory of the dashboard's store, over the program's own. A model whose file a
// load finds damaged, on whichever road it is loaded (the start-up preload, a load asked for on
// the models page, a transcription, a live session), is removed before the failure goes on to
// that road: kept, it would fail every use; removed, the models page says why it is gone.
class DamagedModelRemovingEngineFactory final : public sonatra::LocalTranscriptionEngineFactory {
public:
    // Removes the model's files and tells the person; never throws.
    using Removal = std::function<QCoro::Task<void>(std::string modelID)>;

    DamagedModelRemovingEngineFactory(std::shared_ptr<sonatra::LocalTranscriptionEngineFactory> engines, Removal removal);

    QCoro::Task<std::shared_ptr<sonatra::LocalTranscriptionEngine>> loadEngine(keelbase::LocalTranscriptionModelDescriptor descriptor,
                                                                              std::filesystem::path modelURL,
                                                                              base::CancellationToken token = {}) override;

private:
    std::shared_ptr<sonatra::LocalTranscriptionEngineFactory> engines_;
    Removal removal_;
};

}  // namespace mirelunefeature
