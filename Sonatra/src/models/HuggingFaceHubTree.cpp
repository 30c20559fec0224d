#include <sonatra/models/HuggingFaceHubTree.h>

#include <base/JsonCoding.h>

namespace sonatra {

std::vector<HuggingFaceHubTreeEntry> decodeHuggingFaceHubTree(std::string_view body) {
    return base::decode<std::vector<HuggingFaceHubTreeEntry>>(base::parseJson(body));
}

}  // namespace sonatra
