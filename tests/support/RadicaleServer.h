#pragma once
#include "directory/sync/DavXml.h"
#include "directory/sync/HttpClient.h"
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

// The CardDAV server the ctest fixture "radicale" started on 127.0.0.1 for the tests (tests/sync/radicale).
// VNTR_RADICALE names its folder, which holds its URL once it answers.
inline std::string RadicaleUrl() {
    const char* dir = std::getenv("VNTR_RADICALE");
    if (!dir)
        return {};
    std::string path = std::string("Z:") + dir + "/url"; // the folder as Wine shows it
    std::replace(path.begin(), path.end(), '/', '\\');
    std::ifstream in(path);
    std::string url;
    std::getline(in, url);
    return url;
}

// A new, empty address book at `url`: the status of the extended MKCOL, 201 when made.
inline int MakeAddressBook(carddav::HttpClient& http, const std::string& url) {
    carddav::XmlBody body;
    body.Open("D:mkcol").Open("D:set").Open("D:prop").Open("D:resourcetype").Empty("D:collection")
        .Empty("C:addressbook");
    return http.Send({"MKCOL", url, {{"Content-Type", "application/xml"}}, body.Finish()}).status;
}
