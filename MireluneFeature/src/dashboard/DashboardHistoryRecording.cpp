#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/dashboard/WavData.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <base/Text.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace mirelunefeature {

namespace {

// Writes `bytes` to a private file beside `path`, then renames it into place, so a reader sees
// the whole recording or none; the file is readable by its owner only.
bool writeRecordingFile(const std::filesystem::path& path, const base::Bytes& bytes) {
    const std::filesystem::path partial = path.string() + ".partial";
    ::unlink(partial.c_str());
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool complete = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!complete || std::rename(partial.c_str(), path.c_str()) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> providerDisplayName(const std::optional<std::string>& providerID, const keelbase::SonatraSettings& settings) {
    if (!providerID || providerID->empty()) return std::nullopt;
    const auto configuration = keelbase::configuration(settings.aiProviderConfigurations, *providerID);
    if (configuration && configuration->displayNameOverride) {
        if (std::string name = base::trimmed(*configuration->displayNameOverride); !name.empty()) return name;
    }
    const std::string templateID = keelbase::templateProviderID(settings.aiProviderConfigurations, *providerID);
    for (const auto& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors()) {
        if (descriptor.id == templateID) return descriptor.displayName;
    }
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (row.id == *providerID) return row.name;
    }
    return providerID;
}

}  // namespace

std::optional<std::string> MireluneDashboardModel::voiceOperationModelDisplayName(const std::optional<std::string>& modelID,
                                                                                  const std::optional<std::string>& providerID,
                                                                                  const keelbase::SonatraSettings& settings) {
    const std::optional<std::string> provider = providerID ? std::optional(base::trimmed(*providerID)) : std::nullopt;
    if (!modelID) return providerDisplayName(provider, settings);
    const std::string model = base::trimmed(*modelID);
    if (provider) {
        if (const auto configuration = keelbase::configuration(settings.aiProviderConfigurations, *provider)) {
            for (const auto& discovered : configuration->discoveredModels) {
                if (discovered.id == model) return discovered.displayName;
            }
        }
    }
    if (const auto name = providerDisplayName(provider, settings)) return model + " via " + *name;
    for (const auto& row : keelbase::SonatraDefaults::transcriptionProviders()) {
        if (row.id == model) return row.name;
    }
    return model;
}

std::optional<std::string> MireluneDashboardModel::writeVoiceOperationRecording(const dashboard::Frames& frames, const base::UUID& id) {
    const auto wav = createWavData(frames);
    if (!wav) return std::nullopt;
    const std::string filename = id.uuidString() + ".wav";
    const auto url = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(filename);
    if (!url) return std::nullopt;
    try {
        mirelunestorage::VoiceOperationHistoryStore::ensureAudioDirectoryExists();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!writeRecordingFile(*url, *wav)) return std::nullopt;
    return filename;
}

std::optional<std::string> MireluneDashboardModel::saveVoiceOperationHistoryAudio(const dashboard::Frames& frames, const base::UUID& id) {
    if (!voiceOperationHistoryEnabled()) return std::nullopt;
    return writeVoiceOperationRecording(frames, id);
}

void MireluneDashboardModel::recordVoiceOperationHistoryEntry(const keelbase::VoiceOperationHistoryEntry& entry) {
    if (!voiceOperationHistoryEnabled()) {
        // Switched off while the entry was built: its recording is not kept either.
        mirelunestorage::VoiceOperationHistoryStore::deleteAudioRecording(entry.audioRecordingFilename);
        return;
    }
    if (voiceOperationHistoryStore_) voiceOperationHistoryStore_->append(entry);
    refreshVoiceOperationHistoryEntries();
}

}  // namespace mirelunefeature
