#pragma once

#include <sonatrasettings/LogoImage.h>
#include <sonatrasettings/providers/TranscriptionProviderLogoKey.h>

#include <optional>

namespace sonatrasettings {

// The speech providers' marks, read from the library's "logos/<raw value>.svg" the first time
// each is asked for and kept for the life of the process. A missing or unreadable file is not
// kept, so the next request reads again. Main thread only: the cache has no lock.
namespace TranscriptionProviderLogoImageStore {

std::optional<LogoImage> image(TranscriptionProviderLogoKey key);

// Empties the cache, so a test can point the resource folder elsewhere.
void resetForTesting();

}  // namespace TranscriptionProviderLogoImageStore

}  // namespace sonatrasettings
