/*
 * Turns the recorded body of a multipart/form-data request back into its parts, so that a test can
 * look up what a client sent. decodeMultipart takes the boundary from the Content-Type header,
 * checks both ends of the body and hands each slice between delimiters to readPart, which splits
 * headers from data. Malformed input throws std::runtime_error instead of giving a partial result.
 */
#include <sonatra/testing/MultipartForm.h>

#include <base/Regex.h>

#include <stdexcept>
#include <string_view>

namespace sonatra::testing {
namespace {

// The leading semicolon keeps a search for name from matching inside filename="a.wav". The name
// goes into the pattern unescaped, and a value without quotes counts as absent.
std::optional<std::string> parameter(const std::string& headerLine, const std::string& name) {
    const base::Regex pattern(";\\s*" + name + "=\"([^\"]*)\"", {.caseInsensitive = true});
    if (auto match = pattern.firstMatch(headerLine)) return match->group(1);
    return std::nullopt;
}

FormPart readPart(std::string_view part) {
    const auto headerEnd = part.find("\r\n\r\n");
    if (headerEnd == std::string_view::npos) throw std::runtime_error("multipart part without a header block");
    FormPart read;
    std::size_t start = 0;
    const auto headers = part.substr(0, headerEnd);
    while (start < headers.size()) {
        // The last header line has no CRLF after it, so npos is cut to the block's size and the
        // next start ends the loop.
        const auto end = std::min(headers.find("\r\n", start), headers.size());
        const std::string line(headers.substr(start, end - start));
        start = end + 2;
        const auto colon = line.find(':');
        const auto name = base::Regex("^\\s+|\\s+$").replacingAll(line.substr(0, colon), "");
        const auto value = colon == std::string::npos ? std::string() : base::Regex("^\\s+").replacingAll(line.substr(colon + 1), "");
        if (base::Regex("^content-disposition$", {.caseInsensitive = true}).matches(name)) {
            if (!value.starts_with("form-data")) throw std::runtime_error("multipart part is not form-data");
            read.name = parameter(value, "name").value_or("");
            read.fileName = parameter(value, "filename");
        } else if (base::Regex("^content-type$", {.caseInsensitive = true}).matches(name)) {
            read.contentType = value;
        }
    }
    if (read.name.empty()) throw std::runtime_error("multipart part without a name");
    const auto data = part.substr(headerEnd + 4);
    read.data.assign(data.begin(), data.end());
    return read;
}

}  // namespace

std::vector<FormPart> decodeMultipart(const RecordedRequest& request) {
    const auto contentType = request.header("Content-Type").value_or("");
    const auto boundary = base::Regex("^multipart/form-data;\\s*boundary=(\\S+)$").firstMatch(contentType);
    if (!boundary) throw std::runtime_error("not a multipart/form-data request: " + contentType);
    const std::string delimiter = "--" + *boundary->group(1);
    const std::string body = request.bodyText();
    if (!body.starts_with(delimiter + "\r\n")) throw std::runtime_error("multipart body does not open with its boundary");
    const std::string closing = "\r\n" + delimiter + "--\r\n";
    if (!body.ends_with(closing)) throw std::runtime_error("multipart body does not end with its closing delimiter");
    std::vector<FormPart> parts;
    std::size_t start = delimiter.size() + 2;
    // A body without parts shares one CRLF between opening and closing: with the delimiter --B,
    // start is 5 and last is 3, so the loop is skipped.
    const std::size_t last = body.size() - closing.size();
    while (start <= last) {
        auto next = body.find("\r\n" + delimiter + "\r\n", start);
        const auto end = next == std::string::npos || next > last ? last : next;
        parts.push_back(readPart(std::string_view(body).substr(start, end - start)));
        start = end + 2 + delimiter.size() + 2;
    }
    return parts;
}

// The first part of that name wins; nullopt tells a missing field from an empty one.
std::optional<std::string> formField(const std::vector<FormPart>& parts, const std::string& name) {
    for (const auto& part : parts)
        if (part.name == name) return part.text();
    return std::nullopt;
}

}  // namespace sonatra::testing
