#pragma once

#include <sonatrasettings/LogoImage.h>

#include <optional>
#include <string>

namespace sonatrasettings {

// The language-model providers' marks, read from the library's "logos/<key>.svg" the first time
// each is asked for and kept for the life of the process. A missing or unreadable file is not
// kept, so the next request reads again. A key that is not a plain file name has no mark.
// Main thread only: the cache has no lock.
namespace AIProviderLogoImageStore {

std::optional<LogoImage> image(const std::string& logoKey);

// Empties the cache, so a test can point the resource folder elsewhere.
void resetForTesting();

}  // namespace AIProviderLogoImageStore

}  // namespace sonatrasettings
