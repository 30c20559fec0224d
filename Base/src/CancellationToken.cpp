#include <base/CancellationToken.h>
#include <base/Error.h>

namespace base {

void CancellationToken::checkCancellation() const {
    if (isCancelled()) throw CancellationError();
}

}  // namespace base
