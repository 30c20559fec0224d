#include <sonatra/transport/URLResponse.h>

#include <charconv>

namespace sonatra {

std::optional<std::int64_t> URLResponse::contentRangeStart() const {
    const auto range = value("Content-Range");
    constexpr std::string_view unit = "bytes ";
    if (!range || !range->starts_with(unit)) return std::nullopt;
    const char* first = range->data() + unit.size();
    const char* last = range->data() + range->size();
    std::int64_t start = 0;
    const auto [end, error] = std::from_chars(first, last, start);
    if (error != std::errc() || end == last || *end != '-') return std::nullopt;
    return start;
}

std::string URLResponse::description() const {
    std::string text = "<URLResponse " + url.absoluteString();
    if (statusCode) text += " status " + std::to_string(*statusCode);
    if (expectedContentLength) text += " expected length " + std::to_string(*expectedContentLength);
    return text + ">";
}

}  // namespace sonatra
