#include <sonatra/engines/packages/LocalEnginePackageError.h>

namespace sonatra {

LocalEnginePackageError::LocalEnginePackageError(Kind kind, const std::string& message)
    : base::Error("LocalEnginePackageError", static_cast<int>(kind), message), kind_(kind) {}

LocalEnginePackageError LocalEnginePackageError::runtimeUnavailable(const std::string& family) {
    return {Kind::runtimeUnavailable, family + " runtime is not available on this platform."};
}

}  // namespace sonatra
