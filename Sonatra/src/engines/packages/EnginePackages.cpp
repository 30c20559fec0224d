#include <sonatra/engines/packages/EnginePackages.h>

namespace sonatra {

EnginePackages EnginePackages::process() { return {}; }

}  // namespace sonatra
