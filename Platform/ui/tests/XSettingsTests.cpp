#include "XSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An _XSETTINGS_SETTINGS value as a settings manager writes it, little- or big-endian.
class Property {
public:
    explicit Property(bool bigEndian = false) : bigEndian_(bigEndian) {
        bytes_ = {std::uint8_t(bigEndian ? 1 : 0), 0, 0, 0};
        put(7, 4);  // serial
        put(0, 4);  // count, filled in as settings are added
    }
    Property& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        put(std::uint32_t(value), 4);
        return count();
    }
    Property& string(const std::string& name, const std::string& value) {
        header(1, name);
        put(std::uint32_t(value.size()), 4);
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        pad();
        return count();
    }
    Property& color(const std::string& name) {
        header(2, name);
        for (int i = 0; i < 4; ++i) put(0xffff, 2);
        return count();
    }
    Bytes bytes() const { return bytes_; }

private:
    void put(std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(std::uint8_t(value >> (8 * (bigEndian_ ? width - 1 - i : i))));
    }
    void pad() {
        while (bytes_.size() % 4) bytes_.push_back(0);
    }
    void header(std::uint8_t type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        put(std::uint32_t(name.size()), 2);
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        pad();
        put(3, 4);  // last-change serial
    }
    Property& count() {
        ++settings_;
        for (int i = 0; i < 4; ++i) bytes_[8 + i] = std::uint8_t(settings_ >> (8 * (bigEndian_ ? 3 - i : i)));
        return *this;
    }

    bool bigEndian_;
    std::uint32_t settings_ = 0;
    Bytes bytes_;
};

TEST(XSettingsTest, FindsAnIntegerAmongOtherSettings) {
    struct Case {
        const char* name;
        Bytes property;
        std::optional<std::int32_t> animations;
    };
    const Bytes full = Property().string("Net/ThemeName", "Adwaita").color("Gtk/Color").integer("Gtk/EnableAnimations", 0).bytes();
    Bytes truncated = full;
    truncated.resize(truncated.size() - 2);
    const Case cases[] = {
        {"after a string and a colour", full, 0},
        {"big-endian", Property(true).integer("Net/DoubleClickTime", 400).integer("Gtk/EnableAnimations", 1).bytes(), 1},
        {"missing", Property().integer("Net/DoubleClickTime", 400).bytes(), std::nullopt},
        {"a string of that name", Property().string("Gtk/EnableAnimations", "0").bytes(), std::nullopt},
        {"cut short", truncated, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ui::xsettingsIntegerIn(c.property, "Gtk/EnableAnimations"), c.animations) << c.name;
}

}  // namespace
