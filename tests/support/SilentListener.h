#pragma once
#include <winsock2.h>
#include <string>

// A server on 127.0.0.1 that takes connections and never answers until it is closed: what keeps a client
// waiting for as long as a test needs.
class SilentListener {
public:
    SilentListener() {
        WSADATA wsa;
        started_ = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
        socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = Loopback();
        int length = sizeof address;
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(socket_, 4) == 0 &&
                     getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        port_ = ntohs(address.sin_port);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    ~SilentListener() {
        Close();
        if (started_)
            WSACleanup();
    }

    bool Listening() const { return started_ && listening_; }
    std::string Url(const std::string& path) const { return UrlOf(port_, path); }
    // The connections taken so far end: the client waiting on one hears of it.
    void Close() {
        if (socket_ != INVALID_SOCKET)
            closesocket(socket_);
        socket_ = INVALID_SOCKET;
    }

    // An address on 127.0.0.1 where nobody listens: a port the system handed out, given back at once.
    std::string UrlNobodyListensOn(const std::string& path) const {
        SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address = Loopback();
        int length = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        closesocket(probe);
        return UrlOf(ntohs(address.sin_port), path);
    }

private:
    static sockaddr_in Loopback() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    static std::string UrlOf(unsigned port, const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    bool started_ = false;
    bool listening_ = false;
    SOCKET socket_ = INVALID_SOCKET;
    unsigned port_ = 0;
};
