/*
 * Sends HTTP requests over one WinHTTP session and gathers each answer whole in memory. Send hands
 * the request to SendOnce, which opens a connection and a request handle for that call, sends
 * headers and body together, then reads status, headers and body. WinHTTP faults become SyncError,
 * while an HTTP status such as 404 is returned for the caller to judge. SendOnce also reports
 * whether the connection broke before the answer's headers came, which is what lets Send probe for
 * a refused login. The session, login, timeout and size limit are set by the constructor and only
 * read afterwards.
 */
#include "directory/sync/HttpClient.h"
#include "directory/sync/AddressBook.h"
#include "directory/sync/HrefResolver.h"
#include "platform/Utf16.h"
#include <wincrypt.h>
#include <exception>

namespace carddav {
namespace {

// Asks for the size first, which counts the terminating null, then converts; the second call sets
// the size without the null, and the resize drops it. Three bytes ask for 5 characters and end as
// 4.
std::string Base64(const std::string& bytes) {
    DWORD size = 0;
    const auto data = reinterpret_cast<const BYTE*>(bytes.data());
    const auto flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr, &size);
    std::string out(size, '\0');
    CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, out.data(), &size);
    out.resize(size);
    return out;
}

// Wine 8 reports some faults with the socket's own error rather than WinHTTP's: WSAETIMEDOUT for a timeout,
// WSAECONNRESET and WSAECONNABORTED for a connection the server closed or reset.
constexpr DWORD kSocketTimeout = 10060;
constexpr DWORD kSocketReset = 10054;
constexpr DWORD kSocketAborted = 10053;

// Tells a broken connection from a timeout or a server that cannot be reached: only a break makes
// Send probe the address.
bool ConnectionCut(DWORD code) {
    return code == ERROR_WINHTTP_CONNECTION_ERROR || code == kSocketReset || code == kSocketAborted;
}

// The default code is read at the moment of the call, so a caller that does other work after the
// fault must save the code first and pass it. `what` shows only for codes without a wording of
// their own.
[[noreturn]] void Failed(const HttpRequest& request, const char* what, DWORD code = GetLastError()) {
    std::string why;
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
    case kSocketTimeout: why = "the server did not answer in time"; break;
    case ERROR_WINHTTP_CANNOT_CONNECT: why = "the server cannot be reached"; break;
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case kSocketReset:
    case kSocketAborted: why = "the connection was cut"; break;
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: why = "the server's name is not known"; break;
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID: why = "the server's certificate is not trusted"; break;
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: why = "the address is not a valid http or https URL"; break;
    default: why = std::string(what) + " failed (error " + std::to_string(code) + ")";
    }
    throw SyncError("Cannot reach " + OriginText(request.url) + ": " + why + ".");
}

// The first call is meant to fail and give the size in bytes, terminating null included; a header
// that is absent fails with another error and reads as empty. The second call sets the size
// without the null, so the text is cut by that size and not by the buffer's length.
std::string Header(HINTERNET request, DWORD which) {
    DWORD size = 0;
    WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    return platform::Utf8FromUtf16({text.data(), size / sizeof(wchar_t)});
}

// Whether the Content-Length a server declared is over `limit`; a header that is no number declares nothing.
bool DeclaredOver(const std::string& length, std::size_t limit) {
    if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Comparing after each digit ends the loop long before a very long number could overflow. With
    // a limit of 100, "1234" is over at its third digit (123), while "100" itself is allowed.
    unsigned long long value = 0;
    for (const char digit : length) {
        value = value * 10 + static_cast<unsigned>(digit - '0');
        if (value > limit)
            return true;
    }
    return false;
}

using Internet = platform::Unique<HINTERNET, &WinHttpCloseHandle>;

} // namespace

HttpClient::HttpClient(std::string user, std::string password, int timeoutMs, std::size_t maxBody)
    : session_(WinHttpOpen(L"VantoroDir", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                           WINHTTP_NO_PROXY_BYPASS, 0)),
      timeoutMs_(timeoutMs), maxBody_(maxBody) {
    if (!session_.Valid())
        throw SyncError("Cannot start WinHTTP (error " + std::to_string(GetLastError()) + ").");
    // An empty user leaves authorization_ empty, and SendOnce then sends no Authorization header.
    if (!user.empty())
        authorization_ = "Basic " + Base64(user + ":" + password);
    std::fill(password.begin(), password.end(), '\0');
    // The limit holds separately for resolving the name, connecting, sending and receiving, so a
    // whole request may take longer than timeoutMs_.
    WinHttpSetTimeouts(session_.Get(), timeoutMs_, timeoutMs_, timeoutMs_, timeoutMs_);
}

HttpResponse HttpClient::Send(const HttpRequest& request) {
    // Lives outside the try block because SendOnce sets it just before it throws, and the handler
    // reads it.
    bool cutWhileSending = false;
    try {
        return SendOnce(request, cutWhileSending);
    } catch (const SyncError&) {
        // A server that refuses the login may answer before it has read a request's body, then close the
        // connection with the body unread (radicale does): the connection is reset under the client, which never
        // sees the answer. The same address asked again without a body tells whether that was a refusal.
        if (!cutWhileSending || request.body.empty())
            throw;
        // Kept so that the first fault is the one reported when the probe fails too or brings no
        // refusal.
        const std::exception_ptr cut = std::current_exception();
        try {
            bool again = false;
            // Goes through SendOnce and not Send, so there is a single probe, and its own `again`
            // result is not used.
            HttpResponse probe = SendOnce({"OPTIONS", request.url, {}, {}}, again);
            // Any other status, even 200, tells only about the OPTIONS request and nothing of the
            // one that was cut, so it is not returned.
            if (probe.status == 401 || probe.status == 403)
                return probe;
        } catch (const SyncError&) {
        }
        std::rethrow_exception(cut);
    }
}

HttpResponse HttpClient::SendOnce(const HttpRequest& request, bool& cutWhileSending) {
    const std::wstring url = platform::Utf16FromUtf8(request.url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 beside a null pointer asks WinHTTP to point into `url` instead of copying.
    // The pieces therefore have no terminating null and are read by their lengths, and `url` must
    // live while they are used.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
        Failed(request, "Reading the address");
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    // The extra info holds the query with its question mark, so "/a" and "?q" are requested as
    // "/a?q".
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    const Internet connection(WinHttpConnect(session_.Get(), host.c_str(), parts.nPort, 0));
    if (!connection.Valid())
        Failed(request, "Connecting");
    const DWORD flags = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    const Internet handle(WinHttpOpenRequest(connection.Get(), platform::Utf16FromUtf8(request.method).c_str(),
                                             path.empty() ? L"/" : path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                             WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!handle.Valid())
        Failed(request, "Opening the request");
    // The wait for the answer's headers has a timeout of its own, without limit unless set.
    DWORD responseTimeout = static_cast<DWORD>(timeoutMs_);
    WinHttpSetOption(handle.Get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                     sizeof responseTimeout);
    // Redirects are followed by the caller, who decides whether the new address is acceptable.
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(handle.Get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
    std::string headers;
    if (!authorization_.empty())
        headers += "Authorization: " + authorization_ + "\r\n";
    for (const auto& [name, value] : request.headers)
        headers += name + ": " + value + "\r\n";
    std::wstring wideHeaders = platform::Utf16FromUtf8(headers);
    std::fill(headers.begin(), headers.end(), '\0');
    const auto bodySize = static_cast<DWORD>(request.body.size());
    // The body length is given twice, as the data passed now and as the total, so no later write
    // of the body is needed.
    const BOOL sent = WinHttpSendRequest(handle.Get(), wideHeaders.c_str(), static_cast<DWORD>(wideHeaders.size()),
                                         const_cast<char*>(request.body.data()), bodySize, bodySize, 0);
    std::fill(wideHeaders.begin(), wideHeaders.end(), L'\0');
    if (!sent || !WinHttpReceiveResponse(handle.Get(), nullptr)) {
        // Saved before anything else can change it, since both the test for a cut and the message
        // need it. A break later, while the body is read, leaves cutWhileSending false and is not
        // probed.
        const DWORD code = GetLastError();
        cutWhileSending = ConnectionCut(code);
        Failed(request, "Sending the request", code);
    }
    HttpResponse response;
    DWORD status = 0, size = sizeof status;
    // The number flag makes WinHTTP write a DWORD instead of text; should the query fail, the
    // status stays 0.
    WinHttpQueryHeaders(handle.Get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    response.status = static_cast<int>(status);
    response.etag = Header(handle.Get(), WINHTTP_QUERY_ETAG);
    response.location = Header(handle.Get(), WINHTTP_QUERY_LOCATION);
    // Refuses a declared excess before any of the body is read. An answer without a usable length
    // goes on to the loop, which counts what really arrives.
    if (DeclaredOver(Header(handle.Get(), WINHTTP_QUERY_CONTENT_LENGTH), maxBody_))
        TooLong(request);
    for (;;) {
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(handle.Get(), &available))
            Failed(request, "Reading the answer");
        if (available == 0)
            break;
        const std::size_t at = response.body.size();
        // The body never holds more than maxBody_, so the subtraction cannot wrap, as adding the
        // two sizes might. With a limit of 100 and 90 bytes held, 10 more are taken and 11 raise.
        if (available > maxBody_ - at)
            TooLong(request);
        response.body.resize(at + available);
        DWORD read = 0;
        if (!WinHttpReadData(handle.Get(), response.body.data() + at, available, &read))
            Failed(request, "Reading the answer");
        // Fewer bytes may be read than were announced; cutting the unused zeros makes the next
        // piece follow the real data.
        response.body.resize(at + read);
    }
    return response;
}

void HttpClient::TooLong(const HttpRequest& request) const {
    // A limit of whole mebibytes is named in them, 67108864 as "64 MiB"; another, such as 1000, is
    // given in bytes.
    const std::size_t mib = std::size_t{1} << 20;
    const std::string size = maxBody_ % mib == 0 ? std::to_string(maxBody_ / mib) + " MiB"
                                                 : std::to_string(maxBody_) + " bytes";
    throw SyncError("The server's answer was over " + size + ", more than an address book needs (" +
                    request.method + " " + request.url + "); the synchronization stopped.");
}

} // namespace carddav
