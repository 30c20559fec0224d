/*
 * Converts audio frames to and from JSON and hashes them. The sample bytes travel as Base64 text
 * beside the rate and the counts; both directions spell out the same four keys, so a key renamed
 * in one must be renamed in the other.
 */
#include <sonatra/PCMFrame.h>

#include <base/HashFeed.h>
#include <base/JsonCoding.h>

#include <string_view>

namespace sonatra {

void to_json(base::Json& json, const PCMFrame& frame) {
    json = base::Json::object();
    base::encodeKey(json, "pcm16LittleEndian", base::base64Encode(frame.pcm16LittleEndian));
    base::encodeKey(json, "sampleRate", frame.sampleRate);
    base::encodeKey(json, "channelCount", frame.channelCount);
    base::encodeKey(json, "sampleCount", frame.sampleCount);
}

void from_json(const base::Json& json, PCMFrame& frame) {
    const auto text = base::decodeKey<std::string>(json, "pcm16LittleEndian");
    auto bytes = base::base64Decode(text);
    // Thrown before the frame is first written, so bad Base64 leaves the caller's frame as it was;
    // the last argument names the key at fault.
    if (!bytes)
        throw base::DecodingError(base::DecodingError::Kind::dataCorrupted, "Invalid Base64 data.",
                                  {"pcm16LittleEndian"});
    frame.pcm16LittleEndian = std::move(*bytes);
    frame.sampleRate = base::decodeKey<double>(json, "sampleRate");
    frame.channelCount = base::decodeKey<std::int64_t>(json, "channelCount");
    frame.sampleCount = base::decodeKey<std::int64_t>(json, "sampleCount");
}

}  // namespace sonatra

std::size_t std::hash<sonatra::PCMFrame>::operator()(const sonatra::PCMFrame& frame) const noexcept {
    // A view over the frame's own buffer, so hashing copies no audio.
    const std::string_view bytes(reinterpret_cast<const char*>(frame.pcm16LittleEndian.data()),
                                 frame.pcm16LittleEndian.size());
    return (base::HashFeed() << bytes << frame.sampleRate << frame.channelCount << frame.sampleCount).value();
}
