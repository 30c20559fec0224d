#include <sonatra/engines/whisper/SonatraProcessResult.h>

#include <base/HashFeed.h>

std::size_t std::hash<sonatra::SonatraProcessResult>::operator()(const sonatra::SonatraProcessResult& result) const noexcept {
    return (base::HashFeed() << result.terminationStatus << result.stdout << result.stderr).value();
}
