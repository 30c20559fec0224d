#pragma once

#include <sonatra/URLRequest.h>
#include <sonatra/URLResponse.h>

class QNetworkAccessManager;
class QNetworkReply;

namespace sonatra {

// The calling thread's network access manager, made on first use; every HTTP path of the library
// shares it.
QNetworkAccessManager& threadNetworkAccessManager();

// The reply's status (HTTP exchanges only), headers and announced length.
URLResponse urlResponse(QNetworkReply& reply, const URLRequest& request);

}  // namespace sonatra
