#include <keelbase/providers/AIProviderDebugHTTPExchange.h>
#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/settings/SonatraDebugInfo.h>

#include <base/JsonCoding.h>

namespace keelbase {

}  // namespace keelbase
