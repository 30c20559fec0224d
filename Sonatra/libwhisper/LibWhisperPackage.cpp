#include "LibWhisperPackage.h"

#include "LibWhisperPipeline.h"
#include "WhisperBackends.h"

#include "engines/packages/BackgroundPool.h"
#include "models/WhisperModelDownload.h"
#include "models/WhisperModelFile.h"
#include "models/WhisperModelRecord.h"

#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>
#include <sonatra/engines/whisper/WhisperThreadCount.h>

#include <base/Error.h>
#include <base/Log.h>

#include <whisper.h>

namespace sonatra {

QCoro::Task<std::filesystem::path> LibWhisperPackage::downloadModel(ModelDownload request, FractionHandler progress,
                                                                    base::CancellationToken token) {
    auto downloading = downloadWhisperModel(std::move(request), std::move(progress), std::move(token));
    co_return co_await std::move(downloading);
}

int LibWhisperPackage::threadCount() const { return whisperThreadCount(); }

QCoro::Task<std::shared_ptr<CoreWhisperPackage::Pipeline>> LibWhisperPackage::makePipeline(PipelineConfiguration configuration) {
    const auto record = WhisperModelRecord::read(configuration.modelFolder);
    if (!record) throw CoreWhisperTranscriptionError::modelNotInstalled();
    const std::filesystem::path file = configuration.modelFolder / record->file;
    // The record names the file of the variant it was downloaded for; its bytes came from a
    // mirror, so they must be that variant's published model and no other shape.
    const auto expected = WhisperModelDimensions::ofModelFile(record->file);
    auto load = [file, expected]() -> std::shared_ptr<Pipeline> {
        // whisper.cpp's loader trusts the file: a damaged or hostile one could end the process.
        const auto flaw = expected ? WhisperModelFile::flaw(file, *expected) : std::optional<std::string>("not the file of a published model");
        if (flaw) {
            base::log("The model " + file.filename().string() + " is not loaded: " + *flaw + ".");
            throw CoreWhisperTranscriptionError::damagedModel();
        }
        WhisperBackends::load();
        whisper_context_params parameters = whisper_context_default_params();
        parameters.use_gpu = false;
        whisper_context* context = whisper_init_from_file_with_params_no_state(file.c_str(), parameters);
        if (!context) throw base::Error("whisper.cpp could not load the model " + file.filename().string() + ".");
        std::error_code unmeasured;
        const std::uint64_t bytes = std::filesystem::file_size(file, unmeasured);
        return std::make_shared<LibWhisperPipeline>(context, unmeasured ? 0 : bytes);
    };
    auto backgroundWork = onBackgroundPool(std::move(load));
    co_return co_await std::move(backgroundWork);
}

}  // namespace sonatra
