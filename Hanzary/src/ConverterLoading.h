#pragma once

#include "Converter.h"
#include "ConfigJSON.h"

#include <hanzary/OpenCCMode.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace hanzary {

// Building a mode's converter from the data files under a resource root.

// The first of root/name.ext, root/type/name.ext and root/Resources/type/name.ext that exists.
std::optional<std::filesystem::path> findResource(const std::filesystem::path& root, std::string_view name,
                                                  std::string_view ext, std::string_view type);

// The dictionaries of one definition, in order. Throws OpenCCError::dictionaryNotFound, or
// base::Error when a dictionary cannot be read.
std::vector<Dictionary> loadDicts(const std::filesystem::path& root, const DictDefinition& definition);

// Throws OpenCCError, base::DecodingError for a configuration that does not decode, or
// base::Error for a file that cannot be read; there is no partial converter.
std::shared_ptr<const Converter> loadConverter(const std::filesystem::path& root, OpenCCMode mode);

}  // namespace hanzary
