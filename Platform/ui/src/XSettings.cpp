/*
 * Reads one integer setting from the running XSETTINGS manager. The manager is found as the owner
 * of a selection, its property is copied into a byte vector, and a parser walks the records in
 * order until the name matches. The lookup uses an xcb connection of its own, not Qt's. A failure
 * at any stage gives none.
 */
#include "XSettings.h"

#include "XcbNative.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace platform::ui {

namespace {

// A cursor over the property's bytes. read() does not check bounds, so has() must succeed for the
// same bytes first.
struct Reader {
    const std::vector<std::uint8_t>& bytes;
    bool bigEndian = false;
    std::size_t at = 0;

    bool has(std::size_t count) const { return at + count <= bytes.size(); }
    std::uint32_t read(std::size_t width) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::uint32_t byte = bytes[at + i];
            // The bytes 1, 2 read as 258 in big-endian order and as 513 in little-endian order.
            value |= bigEndian ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
        }
        at += width;
        return value;
    }
    // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
    static std::size_t padded(std::size_t length) { return (length + 3) & ~std::size_t(3); }
};

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// One connection for the process, opened on first use; dropped and opened again after an error.
xcb_connection_t* connection() {
    static std::mutex mutex;
    static xcb_connection_t* open = nullptr;
    // Keeps two threads that ask at the same time from opening two connections.
    std::lock_guard lock(mutex);
    if (open && xcb_connection_has_error(open)) {
        xcb_disconnect(open);
        open = nullptr;
    }
    if (!open) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return nullptr;
        open = xcb_connect(nullptr, nullptr);
        // xcb_connect() returns an object even when it fails, so the error has to be asked for,
        // and the failed connection still has to be released.
        if (xcb_connection_has_error(open)) {
            xcb_disconnect(open);
            open = nullptr;
        }
    }
    return open;
}

}  // namespace

std::optional<std::int32_t> xsettingsIntegerIn(const std::vector<std::uint8_t>& property, std::string_view name) {
    Reader reader{property};
    if (!reader.has(12)) return std::nullopt;
    // The byte order comes first, since the numbers that follow depend on it. The count sits at
    // offset 8, after padding and a serial.
    reader.bigEndian = property[0] == 1;
    reader.at = 8;
    const std::uint32_t count = reader.read(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!reader.has(4)) return std::nullopt;
        const std::uint32_t type = reader.read(1);
        reader.at += 1;
        const std::size_t nameLength = reader.read(2);
        if (!reader.has(Reader::padded(nameLength) + 4)) return std::nullopt;
        const std::string_view settingName(reinterpret_cast<const char*>(property.data() + reader.at), nameLength);
        // A name of 7 bytes fills 8, so with the serial the cursor moves on by 12.
        reader.at += Reader::padded(nameLength) + 4;  // the name and the last-change serial
        if (type == 0) {
            if (!reader.has(4)) return std::nullopt;
            const auto value = static_cast<std::int32_t>(reader.read(4));
            // A setting with another name has been consumed by now, so the loop goes on at the
            // next record.
            if (settingName == name) return value;
        } else if (type == 1) {
            if (!reader.has(4)) return std::nullopt;
            const std::size_t length = reader.read(4);
            if (!reader.has(Reader::padded(length))) return std::nullopt;
            reader.at += Reader::padded(length);
        } else if (type == 2) {
            // A colour: four 16-bit channels.
            if (!reader.has(8)) return std::nullopt;
            reader.at += 8;
        } else {
            // The length of an unknown type is unknown too, so the next record cannot be found.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> xsettingsInteger(std::string_view name) {
    xcb_connection_t* x = connection();
    if (!x) return std::nullopt;
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, internAtom(x, "_XSETTINGS_S0")), nullptr), &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) return std::nullopt;
    const xcb_atom_t settings = internAtom(x, "_XSETTINGS_SETTINGS");
    // The length limit counts 32-bit units, so up to 256 KiB are fetched; in a longer property, a
    // setting beyond that is not found.
    Reply<xcb_get_property_reply_t> value(
        xcb_get_property_reply(x, xcb_get_property(x, 0, owner->owner, settings, settings, 0, 1 << 16), nullptr), &std::free);
    // An absent property has format 0 and ends here as well.
    if (!value || value->format != 8) return std::nullopt;
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(value.get()));
    return xsettingsIntegerIn({data, data + xcb_get_property_value_length(value.get())}, name);
}

}  // namespace platform::ui
