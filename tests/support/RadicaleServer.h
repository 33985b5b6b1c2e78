#pragma once
#include "directory/sync/DavXml.h"
#include "directory/sync/HttpClient.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

// A path of this machine as Wine shows it to the tests.
inline std::string WinePath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The first line of a file, empty when it is not there.
inline std::string FirstLine(const std::string& unixPath) {
    std::ifstream in(WinePath(unixPath));
    std::string line;
    std::getline(in, line);
    return line;
}

// The CardDAV server the ctest fixture "radicale" started on 127.0.0.1 for the tests (tests/sync/radicale).
// VNTR_RADICALE names its folder, which holds its URL once it answers. The second server of the fixture, which
// takes one user with one password only, has the folder of that name with "-auth", and in it "users", the line
// "<user>:<password>" it checks the login against.
inline std::string RadicaleFile(const std::string& name, bool withPassword = false) {
    const char* dir = std::getenv("VNTR_RADICALE");
    return dir ? FirstLine(dir + std::string(withPassword ? "-auth/" : "/") + name) : std::string();
}

inline std::string RadicaleUrl(bool withPassword = false) { return RadicaleFile("url", withPassword); }

// A new, empty address book at `url`: the status of the extended MKCOL, 201 when made.
inline int MakeAddressBook(carddav::HttpClient& http, const std::string& url) {
    carddav::XmlBody body;
    body.Open("D:mkcol").Open("D:set").Open("D:prop").Open("D:resourcetype").Empty("D:collection")
        .Empty("C:addressbook");
    return http.Send({"MKCOL", url, {{"Content-Type", "application/xml"}}, body.Finish()}).status;
}
