#include "DirectDownloadResume.h"

#include "FileErrors.h"

#include <sonatra/models/FileDownloadSession.h>

#include <base/Error.h>
#include <base/FileContents.h>
#include <base/Json.h>
#include <base/JsonCoding.h>
#include <base/Text.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sonatra {
namespace {

constexpr std::size_t recordSizeLimit = 64 * 1024;

std::optional<std::string> present(std::optional<std::string> value) {
    if (!value) return std::nullopt;
    std::string text = base::trimmed(*value);
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> hexDigest(std::string text) {
    if (text.starts_with("W/")) text.erase(0, 2);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (text.size() != 64 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return std::nullopt;
    return base::lowercased(text);
}

std::optional<std::string> textMember(const base::Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    return present(found->get<std::string>());
}

}  // namespace

std::optional<std::string> DirectDownloadResume::validatorOf(const URLResponse& head) {
    if (auto tag = present(head.value("ETag")); tag && !tag->starts_with("W/")) return tag;
    return present(head.value("Last-Modified"));
}

std::optional<std::string> DirectDownloadResume::sha256Of(const URLResponse& head) {
    for (const char* name : {"X-Linked-Etag", "ETag"})
        if (const auto value = present(head.value(name)))
            if (auto digest = hexDigest(*value)) return digest;
    return std::nullopt;
}

std::optional<std::int64_t> DirectDownloadResume::completeSize(const URLResponse& answer, std::int64_t offset) {
    const bool partial = answer.statusCode.value_or(200) == 206;
    if (partial) {
        const auto range = answer.value("Content-Range");
        if (const auto slash = range ? range->rfind('/') : std::string::npos; slash != std::string::npos) {
            std::int64_t total = 0;
            const char* first = range->data() + slash + 1;
            const char* last = range->data() + range->size();
            const auto [end, error] = std::from_chars(first, last, total);
            if (error == std::errc() && end == last && total >= 0) return total;
        }
    }
    const auto length = answer.expectedContentLength;
    if (!length || *length < 0) return std::nullopt;
    return (partial ? offset : 0) + *length;
}

DirectDownloadResume DirectDownloadResume::read(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || std::filesystem::file_size(file, error) > recordSizeLimit || error) return {};
    try {
        const base::Json json = base::parseJsonDocument(base::readTextFile(file));
        if (!json.is_object()) return {};
        return {textMember(json, "validator"), textMember(json, "sha256")};
    } catch (const base::Error&) {
        return {};
    }
}

void DirectDownloadResume::write(const std::filesystem::path& file) const {
    base::Json json = base::Json::object();
    if (validator) json["validator"] = *validator;
    if (sha256) json["sha256"] = *sha256;
    const std::string text = base::writeJson(json);
    writeFileAtomically(file, base::Bytes(text.begin(), text.end()));
}

void DirectDownloadHeads::record(const URLResponse& head) {
    if (!hopDigest) hopDigest = DirectDownloadResume::sha256Of(head);
    const int status = head.statusCode.value_or(200);
    if (status != 200 && status != 206) return;
    const auto resumed = resumesAt(head, offset);
    if (!resumed) return;
    expectedSize = DirectDownloadResume::completeSize(head, *resumed ? offset : 0);
    DirectDownloadResume written = *resumed ? kept : DirectDownloadResume{DirectDownloadResume::validatorOf(head), std::nullopt};
    if (!written.sha256) written.sha256 = hopDigest;
    written.write(recordFile);
    sha256 = written.sha256;
}

}  // namespace sonatra
