#pragma once

#include <base/Base64.h>
#include <base/JsonCoding.h>

#include <optional>
#include <string>
#include <string_view>

// A record kept in the user defaults as the bytes of its compact JSON text.
namespace mirelunestorage::storedjson {

inline base::Bytes bytesOf(const std::string& text) { return base::Bytes(text.begin(), text.end()); }

inline std::string_view textOf(const base::Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// The record's bytes, or none when it cannot be written (a number that is not finite).
template <class T>
std::optional<base::Bytes> encode(const T& record) {
    try {
        return bytesOf(base::writeJson(base::encode(record)));
    } catch (const base::Error&) {
        return std::nullopt;
    }
}

template <class T>
std::optional<base::Bytes> encode(const std::optional<T>& record) {
    if (!record) return std::nullopt;
    return encode(*record);
}

// The stored record, or none when there are no bytes or they do not decode.
template <class T>
std::optional<T> decode(const std::optional<base::Bytes>& data) {
    if (!data) return std::nullopt;
    try {
        return base::decode<T>(base::parseJson(textOf(*data)));
    } catch (const base::Error&) {
        return std::nullopt;
    }
}

template <class T>
T decodeOr(const std::optional<base::Bytes>& data, T fallback) {
    auto decoded = decode<T>(data);
    return decoded ? std::move(*decoded) : std::move(fallback);
}

}  // namespace mirelunestorage::storedjson
