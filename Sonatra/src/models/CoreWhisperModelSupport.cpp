#include <sonatra/models/CoreWhisperModelSupport.h>

#include <sonatra/models/HuggingFaceDownloadEndpoints.h>
#include <sonatra/models/SonatraModelDownloadError.h>

#include <keelbase/catalogue/TranscriptionProviderCatalog.h>

#include <base/Error.h>

#include "WhisperModelRecord.h"

#include <exception>

namespace sonatra::CoreWhisperModelSupport {
namespace {

constexpr float sampleScale = 1.0f / 32768.0f;

}  // namespace

bool isModelInstalled(const std::filesystem::path& folder) { return WhisperModelRecord::isComplete(folder); }

std::string variant(const keelbase::LocalTranscriptionModelDescriptor& descriptor) {
    return descriptor.coreWhisperModelVariant.value_or(descriptor.id);
}

std::optional<std::string> coreWhisperLanguage(const std::optional<std::string>& language) {
    if (!language || language->empty() || *language == "auto") return std::nullopt;
    if (*language == "zh-Hans" || *language == "zh-Hant") return "zh";
    return language;
}

std::vector<float> pcmFramesToFloatArray(const std::vector<PCMFrame>& frames) {
    std::size_t reserved = 0;
    for (const PCMFrame& frame : frames) reserved += static_cast<std::size_t>(std::max<std::int64_t>(0, frame.sampleCount));
    std::vector<float> samples;
    samples.reserve(reserved);
    for (const PCMFrame& frame : frames) {
        const base::Bytes& bytes = frame.pcm16LittleEndian;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[i] | (bytes[i + 1] << 8)));
            samples.push_back(static_cast<float>(sample) * sampleScale);
        }
    }
    return samples;
}

QCoro::Task<std::filesystem::path> download(std::shared_ptr<CoreWhisperPackage> package,
                                            keelbase::LocalTranscriptionModelDescriptor descriptor,
                                            std::filesystem::path downloadBase, CoreWhisperPackage::FractionHandler progress,
                                            const platform::UserDefaults& defaults, base::CancellationToken token) {
    if (!package) throw base::Error("Whisper models cannot be downloaded in this build: it has no Whisper engine.");
    std::vector<keelbase::ModelDownloadSource> sources;
    for (const auto source : HuggingFaceDownloadEndpoints::downloadSources(defaults))
        if (source != keelbase::ModelDownloadSource::modelScope) sources.push_back(source);
    if (sources.empty()) throw SonatraModelDownloadError::invalidRepositoryID(descriptor.id);
    std::exception_ptr lastError;
    for (const auto source : sources) {
        token.checkCancellation();
        CoreWhisperPackage::ModelDownload request{
            .variant = variant(descriptor),
            .downloadBase = downloadBase,
            .useBackgroundSession = false,
            .repository = std::string(keelbase::TranscriptionProviderCatalog::coreWhisperModelRepository()),
            .token = std::nullopt,
            .endpoint = HuggingFaceDownloadEndpoints::hubBaseURL(source).absoluteString(),
        };
        try {
            auto downloadingModel = package->downloadModel(std::move(request), progress, token);
            co_return co_await std::move(downloadingModel);
        } catch (const base::CancellationError&) {
            throw base::CancellationError();
        } catch (...) {
            lastError = std::current_exception();
        }
    }
    std::rethrow_exception(lastError);
}

}  // namespace sonatra::CoreWhisperModelSupport
