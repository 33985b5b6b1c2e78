#pragma once
#include "platform/UniqueHandle.h"
#include <windows.h>
#include <winhttp.h>
#include <string>
#include <utility>
#include <vector>

namespace carddav {

struct HttpRequest {
    std::string method;
    std::string url; // absolute: http(s)://host[:port]/path
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    int status = 0;
    std::string etag;     // the ETag header, empty when none
    std::string location; // the Location header of a redirect
    std::string body;
};

// HTTP through WinHTTP, with the system's proxy settings and certificate checks. The password goes only into
// the Authorization header of each request (Basic), never anywhere else. Raises SyncError for a request that
// gets no answer (no server, a timeout, a connection cut, a certificate refused). A request with a body whose
// connection is cut before the answer is followed by a bodyless OPTIONS of the same address: a refused login
// there (401, 403) is the answer.
//
// An answer's body is read up to `maxBody` bytes: one that says it is longer, or grows longer while it is read,
// raises SyncError at once, so that a server cannot make the directory hold more than that.
class HttpClient {
public:
    static constexpr std::size_t kMaxBody = 64u << 20;

    HttpClient(std::string user, std::string password, int timeoutMs = 30000, std::size_t maxBody = kMaxBody);
    HttpResponse Send(const HttpRequest& request);

private:
    HttpResponse SendOnce(const HttpRequest& request, bool& cutWhileSending);

    platform::Unique<HINTERNET, &WinHttpCloseHandle> session_;
    [[noreturn]] void TooLong(const HttpRequest& request) const;

    std::string authorization_;
    int timeoutMs_;
    std::size_t maxBody_;
};

} // namespace carddav
