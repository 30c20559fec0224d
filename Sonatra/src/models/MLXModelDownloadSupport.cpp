#include <sonatra/models/MLXModelDownloading.h>

#include <algorithm>

namespace sonatra::MLXModelDownloadSupport {
namespace {

bool hasWeights(const std::vector<std::filesystem::directory_entry>& entries) {
    return std::any_of(entries.begin(), entries.end(), [](const std::filesystem::directory_entry& entry) {
        std::error_code error;
        const auto size = entry.is_regular_file(error) ? entry.file_size(error) : 0;
        return entry.path().extension() == ".safetensors" && !error && size > 0;
    });
}

}  // namespace

bool isModelInstalled(const keelbase::LocalTranscriptionModelDescriptor& descriptor, const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder / "config.json", error)) return false;
    std::vector<std::filesystem::directory_entry> entries;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) entries.push_back(*it);
    if (error || entries.empty() || !hasWeights(entries)) return false;
    using keelbase::LocalTranscriptionEngineType;
    if (descriptor.engineType == LocalTranscriptionEngineType::senseVoice) return std::filesystem::exists(folder / "am.mvn", error);
    if (descriptor.engineType == LocalTranscriptionEngineType::cohere)
        return std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return entry.path().extension() == ".model"; });
    return true;
}

}  // namespace sonatra::MLXModelDownloadSupport
