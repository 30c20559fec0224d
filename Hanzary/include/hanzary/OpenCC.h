#pragma once

#include <hanzary/OpenCCMode.h>

#include <filesystem>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hanzary {

class Converter;

// Converts Chinese text between script variants over the conversion data among Hanzary's
// resources. A mode's converter is built on its first use, on the calling thread, and kept for
// the life of the service. Any thread may call; it has no thread of its own.
class OpenCC {
public:
    // The process-wide service over the installed data.
    static OpenCC& shared();

    // A service over the data in another folder, laid out as the installed one.
    explicit OpenCC(std::filesystem::path resourceRoot);
    ~OpenCC();
    OpenCC(const OpenCC&) = delete;
    OpenCC& operator=(const OpenCC&) = delete;

    // Never fails: with mode none, or when the mode's data is missing or unreadable, the text
    // comes back unchanged. A failed load is not remembered, so data added later is found.
    std::string convert(std::string_view text, OpenCCMode mode);

private:
    std::shared_ptr<const Converter> getCachedConverter(OpenCCMode mode) const;
    void cacheConverter(std::shared_ptr<const Converter> converter, OpenCCMode mode);

    const std::filesystem::path resourceRoot_;
    mutable std::shared_mutex cacheMutex_;
    std::unordered_map<OpenCCMode, std::shared_ptr<const Converter>> cachedConverters_;
};

}  // namespace hanzary
