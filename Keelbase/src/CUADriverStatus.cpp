#include <keelbase/CUADriverStatus.h>

#include <base/JsonCoding.h>

namespace keelbase {

void to_json(base::Json& json, const CUADriverStatus& value) { base::encodeFields(json, value); }
void from_json(const base::Json& json, CUADriverStatus& value) { base::decodeFields(json, value); }

}  // namespace keelbase
