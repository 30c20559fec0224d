#pragma once

#include <base/Json.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// An absolute URL, kept as the text it was made from. Its JSON form is that text.
class URL {
public:
    URL() = default;  // the empty URL, a placeholder that decoding overwrites
    // None when the text does not parse: QUrl in strict mode rejects it, it has no scheme,
    // or a network scheme (http, https, ws, wss) has an empty host.
    static std::optional<URL> parse(std::string_view text);
    static URL fileURL(const std::filesystem::path& path);

    const std::string& absoluteString() const { return text_; }
    std::string scheme() const;   // lower case
    std::string host() const;     // without IPv6 brackets
    std::optional<int> port() const;
    std::string path() const;
    std::optional<std::string> query() const;
    bool isFileURL() const;

    // The URL with one path component appended, a "/" between them.
    URL appendingPathComponent(std::string_view component) const;

    friend bool operator==(const URL&, const URL&) = default;

private:
    explicit URL(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

void to_json(Json& json, const URL& url);
void from_json(const Json& json, URL& url);

}  // namespace base

template <>
struct std::hash<base::URL> {
    std::size_t operator()(const base::URL& url) const noexcept { return std::hash<std::string>{}(url.absoluteString()); }
};
