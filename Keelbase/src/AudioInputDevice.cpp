#include <keelbase/AudioInputDevice.h>
#include <keelbase/SystemAudioRoute.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AudioInputDevice& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, AudioInputDevice& value) { base::decodeFields(json, value); }

}  // namespace keelbase

std::size_t std::hash<keelbase::SystemAudioRoute>::operator()(const keelbase::SystemAudioRoute& route) const noexcept {
    base::HashFeed feed;
    feed << route.id << route.name << route.detail << route.isPreferred;
    return feed.value();
}
