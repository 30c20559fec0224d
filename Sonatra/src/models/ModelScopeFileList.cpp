#include <sonatra/models/ModelScopeFileList.h>

#include <base/JsonCoding.h>

namespace sonatra {

ModelScopeFileListEnvelope decodeModelScopeFileList(std::string_view body) {
    return base::decode<ModelScopeFileListEnvelope>(base::parseJson(body));
}

}  // namespace sonatra
