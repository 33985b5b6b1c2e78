#pragma once
// What the tests against real CardDAV servers share: the servers the ctest fixtures started, and a directory
// (a program folder with its Data.dat) to sync with them.
#include "directory/exchange/ContactTable.h"
#include "directory/exchange/VCardReader.h"
#include "directory/store/VNTRData.h"
#include "directory/sync/SyncSession.h"
#include "platform/WholeFile.h"
#include "tests/support/RadicaleServer.h"
#include "tests/support/TempDir.h"
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A CardDAV server a fixture started on 127.0.0.1 for the tests.
struct DavServer {
    std::string name;
    std::string url; // its root; empty when the fixture did not start it
    std::string
        books; // the path under which a test makes address books of its own: the user's address book home
};

inline std::ostream& operator<<(std::ostream& out, const DavServer& server) {
    return out << server.name;
}

// radicale (tests/sync/radicale): any user, whose address books are its own collections.
inline DavServer Radicale() {
    return {"radicale", RadicaleUrl(), "/user/"};
}

// xandikos (tests/sync/xandikos), from the folder its fixture started it in: one principal, /user/, with the
// address book home /user/contacts/.
inline DavServer Xandikos(const std::string& folder) {
    return {"xandikos", FirstLine(folder + "/url"), "/user/contacts/"};
}

// Cyrus IMAP (tests/sync/cyrus): the user's address book home under /dav/addressbooks/.
inline DavServer Cyrus(const std::string& folder) {
    return {"cyrus", FirstLine(folder + "/url"), "/dav/addressbooks/user/user/"};
}

// DAViCal (tests/sync/davical): the user's collections under caldav.php.
inline DavServer Davical(const std::string& folder) {
    return {"davical", FirstLine(folder + "/url"), "/caldav.php/user/"};
}

inline exchange::Contact Person(const std::string& first, const std::string& last, const std::string& mail,
                                const std::string& phone = {}) {
    using F = exchange::ContactField;
    exchange::Contact c;
    c[F::FirstName] = first;
    c[F::LastName] = last;
    c[F::Mail] = mail;
    c[F::Phone] = phone;
    return c;
}

// A file's bytes, empty when it is not there.
inline std::string Bytes(const std::string& path) {
    if (!platform::FileExists(path))
        return {};
    const platform::FileBytes bytes = platform::ReadWholeFile(path);
    return std::string(bytes.data.get(), bytes.size);
}

// The UID of a card's text, as the sync reads it.
inline std::string UidOfCard(std::string_view text) {
    exchange::VCardReader reader(text);
    reader.Next();
    return reader.Uid();
}

// One directory: a program folder with its Data.dat.
struct Directory {
    TempDir dir;
    std::unique_ptr<TVNTRData> data = std::make_unique<TVNTRData>(dir.File("Data.dat"));
    carddav::SyncSession session; // for the syncs that keep one, as the running program does

    void Add(const exchange::Contact& c) {
        const exchange::TableFields fields(data->DataSet());
        data->DataSet().Append();
        exchange::ReplaceContact(data->DataSet(), fields, c);
        data->DataSet().Post();
        data->Save();
    }
    // Every contact, sorted, as a fresh start of the program loads them (the running one goes on).
    std::vector<exchange::Contact> Contacts() const {
        TVNTRData saved(dir.File("Data.dat"));
        exchange::StoredOrder all(saved.DataSet());
        const exchange::TableFields fields(saved.DataSet());
        std::vector<exchange::Contact> out;
        for (int row = 0; row < saved.DataSet().RecordCount(); ++row)
            out.push_back(exchange::ContactOfRow(saved.DataSet(), fields, row));
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.fields < b.fields; });
        return out;
    }
    // The first record whose mail is `mail` becomes `c`, or is deleted when `c` is null.
    void Change(const std::string& mail, const exchange::Contact* c) {
        exchange::StoredOrder all(data->DataSet());
        const exchange::TableFields fields(data->DataSet());
        for (int row = 0; row < data->DataSet().RecordCount(); ++row) {
            if (data->DataSet().RowText(row, fields.Index(exchange::ContactField::Mail)) != mail)
                continue;
            data->DataSet().MoveTo(row);
            if (c) {
                data->DataSet().Edit();
                exchange::ReplaceContact(data->DataSet(), fields, *c);
                data->DataSet().Post();
            } else {
                data->DataSet().Delete();
            }
            break;
        }
        data->Save();
    }
};
