#include <sonatra/audio/PCMFrame.h>

#include <base/JsonCoding.h>

#include <string>
#include <type_traits>

namespace sonatra {
namespace {

template <class Member>
constexpr bool isBytes = std::is_same_v<Member, base::Bytes>;

}  // namespace

void to_json(base::Json& json, const PCMFrame& frame) {
    json = base::Json::object();
    base::forEachField<PCMFrame>([&](const auto& field) {
        const auto& member = frame.*field.member;
        if constexpr (isBytes<std::decay_t<decltype(member)>>)
            base::encodeKey(json, field.name, base::base64Encode(member));
        else
            base::encodeKey(json, field.name, member);
    });
}

void from_json(const base::Json& json, PCMFrame& frame) {
    base::requireObject(json);
    base::forEachField<PCMFrame>([&](const auto& field) {
        auto& member = frame.*field.member;
        using Member = std::decay_t<decltype(member)>;
        if constexpr (isBytes<Member>) {
            auto bytes = base::base64Decode(base::decodeKey<std::string>(json, field.name));
            if (!bytes)
                throw base::DecodingError(base::DecodingError::Kind::dataCorrupted,
                                          "The data is not valid Base64.", {std::string(field.name)});
            member = std::move(*bytes);
        } else {
            member = base::decodeKey<Member>(json, field.name);
        }
    });
}

}  // namespace sonatra
