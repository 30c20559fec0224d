#include <hanzary/OpenCC.h>

#include "ConversionStream.h"
#include "Converter.h"
#include "ConverterLoading.h"

#include <base/Resources.h>

#include <exception>
#include <mutex>

namespace hanzary {

OpenCC& OpenCC::shared() {
    static OpenCC service(base::Resources::directory("Hanzary").value_or(std::filesystem::path()));
    return service;
}

OpenCC::OpenCC(std::filesystem::path resourceRoot) : resourceRoot_(std::move(resourceRoot)) {}

OpenCC::~OpenCC() = default;

std::string OpenCC::convert(std::string_view text, OpenCCMode mode) {
    if (mode == OpenCCMode::none) return std::string(text);
    auto converter = getCachedConverter(mode);
    if (!converter) {
        try {
            converter = loadConverter(resourceRoot_, mode);
        } catch (const std::exception&) {
            return std::string(text);
        }
        cacheConverter(converter, mode);
    }
    std::string output;
    output.reserve(text.size());
    ConversionStream stream(*converter, [&](std::string_view converted) { output += converted; });
    stream.write(text);
    stream.finish();
    return output;
}

std::shared_ptr<const Converter> OpenCC::getCachedConverter(OpenCCMode mode) const {
    std::shared_lock lock(cacheMutex_);
    const auto found = cachedConverters_.find(mode);
    return found == cachedConverters_.end() ? nullptr : found->second;
}

void OpenCC::cacheConverter(std::shared_ptr<const Converter> converter, OpenCCMode mode) {
    std::unique_lock lock(cacheMutex_);
    cachedConverters_.insert_or_assign(mode, std::move(converter));
}

}  // namespace hanzary
