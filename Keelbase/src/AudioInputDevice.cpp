#include <keelbase/AudioInputDevice.h>
#include <keelbase/SystemAudioRoute.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>


std::size_t std::hash<keelbase::SystemAudioRoute>::operator()(const keelbase::SystemAudioRoute& route) const noexcept {
    base::HashFeed feed;
    feed << route.id << route.name << route.detail << route.isPreferred;
    return feed.value();
}
