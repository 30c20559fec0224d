#include <keelbase/AIProviderDebugHTTPExchange.h>
#include <keelbase/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/SonatraDebugInfo.h>

#include <base/JsonCoding.h>

namespace keelbase {

}  // namespace keelbase
