#pragma once

class QNetworkAccessManager;

namespace sonatra {

// The calling thread's network access manager, made on first use; every HTTP path of the library
// shares it.
QNetworkAccessManager& threadNetworkAccessManager();

}  // namespace sonatra
