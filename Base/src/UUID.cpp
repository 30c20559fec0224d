/*
 * Makes, reads, writes and hashes 16-byte UUIDs. Random ones are filled from the kernel and then
 * stamped as version 4. Text is read in either letter case but written in upper case, so decoding
 * and encoding again can change the case of a JSON value.
 */
#include <base/JsonCoding.h>
#include <base/UUID.h>

#include <sys/random.h>

#include <cerrno>
#include <random>

namespace base {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isHyphenPosition(std::size_t index) { return index == 8 || index == 13 || index == 18 || index == 23; }

}  // namespace

UUID UUID::random() {
    // Every identifier takes its 122 random bits from the kernel: a generator seeded once per
    // thread has only as many distinct sequences as its seed, and two runs could repeat each other.
    UUID uuid;
    std::size_t filled = 0;
    while (filled < uuid.bytes.size()) {
        // getrandom may deliver fewer bytes than asked, so the loop goes on from filled; a call
        // interrupted by a signal is simply repeated.
        const ssize_t got = getrandom(uuid.bytes.data() + filled, uuid.bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (errno != EINTR) {
            std::random_device device;  // getrandom unavailable: the library's own entropy source
            for (; filled < uuid.bytes.size(); ++filled) uuid.bytes[filled] = static_cast<std::uint8_t>(device());
        }
    }
    // The high four bits of byte 6 become the version and the top two bits of byte 8 the variant,
    // which leaves 128 - 6 random bits. A byte 6 of 0xAB becomes 0x4B.
    uuid.bytes[6] = static_cast<std::uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);
    uuid.bytes[8] = static_cast<std::uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);
    return uuid;
}

std::optional<UUID> UUID::fromString(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    UUID uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // Reading i + 1 stays in range: with 36 characters and fixed hyphens, the last pair starts
        // at 34.
        int high = hexValue(text[i]);
        int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0 || isHyphenPosition(i + 1)) return std::nullopt;
        uuid.bytes[byte++] = static_cast<std::uint8_t>(high * 16 + low);
        i += 2;
    }
    return uuid;
}

std::string UUID::uuidString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, the ones
        // fromString requires.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

void to_json(Json& json, const UUID& uuid) { json = uuid.uuidString(); }

void from_json(const Json& json, UUID& uuid) {
    auto parsed = UUID::fromString(decode<std::string>(json));
    if (!parsed) throw DecodingError::dataCorrupted("Attempted to decode UUID from invalid UUID string.");
    uuid = *parsed;
}

}  // namespace base

std::size_t std::hash<base::UUID>::operator()(const base::UUID& uuid) const noexcept {
    std::size_t hash = 1469598103934665603ull;
    for (auto byte : uuid.bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}
