#include <keelbase/AudioInputDevice.h>
#include <keelbase/SystemAudioRoute.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const AudioInputDevice& device) {
    json = base::Json::object();
    base::encodeKey(json, "id", device.id);
    base::encodeKey(json, "name", device.name);
    base::encodeKey(json, "uid", device.uid);
    base::encodeKey(json, "inputChannelCount", device.inputChannelCount);
    base::encodeKey(json, "outputChannelCount", device.outputChannelCount);
    base::encodeKey(json, "nominalSampleRate", device.nominalSampleRate);
    base::encodeKey(json, "isPreferred", device.isPreferred);
    base::encodeKey(json, "kind", device.kind);
}

void from_json(const base::Json& json, AudioInputDevice& device) {
    device.id = base::decodeKey<std::string>(json, "id");
    device.name = base::decodeKey<std::string>(json, "name");
    device.uid = base::decodeKey<std::string>(json, "uid");
    device.inputChannelCount = base::decodeKey<int>(json, "inputChannelCount");
    device.outputChannelCount = base::decodeKey<int>(json, "outputChannelCount");
    device.nominalSampleRate = base::decodeKey<double>(json, "nominalSampleRate");
    device.isPreferred = base::decodeKey<bool>(json, "isPreferred");
    device.kind = base::decodeKey<AudioInputRouteKind>(json, "kind");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::AudioInputDevice>::operator()(const keelbase::AudioInputDevice& device) const noexcept {
    base::HashFeed feed;
    feed << device.id << device.name << device.uid << device.inputChannelCount << device.outputChannelCount
         << device.nominalSampleRate << device.isPreferred << device.kind;
    return feed.value();
}

std::size_t std::hash<keelbase::SystemAudioRoute>::operator()(const keelbase::SystemAudioRoute& route) const noexcept {
    base::HashFeed feed;
    feed << route.id << route.name << route.detail << route.isPreferred;
    return feed.value();
}
