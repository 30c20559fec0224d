#include "BackgroundPool.h"

namespace sonatra {

QThreadPool& sharedBackgroundPool() {
    static QThreadPool pool;
    return pool;
}

}  // namespace sonatra
