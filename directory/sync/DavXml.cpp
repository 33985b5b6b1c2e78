/*
 * Reads a WebDAV multistatus answer into plain structs and writes request bodies, both through
 * XmlLite over in-memory COM streams. The parser pulls one node at a time and keeps a stack of
 * open elements; what an element means follows from its name and depth, and its value is filed
 * when it ends. The writer chains Open, Text and Close on one document, and Finish comes last,
 * copying the text out of the stream.
 */
#include "directory/sync/DavXml.h"
#include "directory/sync/AddressBook.h"
#include "platform/ComRef.h"
#include "winui/Utf16.h"
#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>

namespace carddav {
namespace {

using platform::ComRef;

constexpr const wchar_t* kDav = L"DAV:";
constexpr const wchar_t* kCardDav = L"urn:ietf:params:xml:ns:carddav";

// MinGW ships no import library for xmllite.dll, so its two factories are found at run time; the DLL stays
// loaded for the life of the process.
template <typename Factory> Factory XmlLiteFunction(const char* name) {
    // Loaded on the first call and then shared; a failed load is remembered too, so later calls
    // throw as well.
    static HMODULE dll = LoadLibraryA("xmllite.dll");
    if (!dll)
        throw SyncError("This Windows has no XmlLite (xmllite.dll).");
    const FARPROC f = GetProcAddress(dll, name);
    if (!f)
        throw SyncError(std::string("xmllite.dll has no ") + name + ".");
    return reinterpret_cast<Factory>(reinterpret_cast<void*>(f));
}

using CreateReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
using CreateWriter = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// "HTTP/1.1 404 Not Found" -> 404.
int StatusCode(const std::string& line) {
    const std::size_t space = line.find(' ');
    // Gives 0 for a line without a blank, and the loop below does so when no digit follows the
    // blank. 0 never equals 200, so the properties under such a status are dropped.
    if (space == std::string::npos)
        return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        code = code * 10 + (line[i] - '0');
    return code;
}

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr))
        throw SyncError(std::string("The server's answer is not valid XML (") + what + ").");
}

} // namespace

Multistatus ParseMultistatus(std::string_view xml) {
    ComRef<IStream> stream;
    *stream.Out() = SHCreateMemStream(reinterpret_cast<const BYTE*>(xml.data()), static_cast<UINT>(xml.size()));
    if (!stream.Get())
        throw SyncError("Out of memory reading the server's answer.");
    ComRef<IXmlReader> reader;
    Check(XmlLiteFunction<CreateReader>("CreateXmlReader")(__uuidof(IXmlReader),
                                                             reinterpret_cast<void**>(reader.Out()), nullptr),
          "reader");
    // An answer with a DOCTYPE makes Read fail, so no entity it declares is expanded, and the
    // Check after the loop turns that into a SyncError.
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
    Check(reader->SetInput(stream.Get()), "input");

    Multistatus out;
    // An element whose end tag has not been read yet, with the text gathered so far directly
    // inside it.
    struct Open {
        std::string name;
        bool dav;
        std::string text;
    };
    std::vector<Open> stack;
    DavResponse response;
    std::map<std::string, std::string> propstat; // the properties of one propstat, until its status
    int propstatStatus = 0;
    bool sawRoot = false;
    XmlNodeType type;
    HRESULT hr;
    // Read gives S_FALSE at the end of the document and a failure code for bad XML. Both leave the
    // loop, and the Check behind it throws for the second only.
    while ((hr = reader->Read(&type)) == S_OK) {
        if (type == XmlNodeType_Element) {
            const wchar_t* local = nullptr;
            const wchar_t* ns = nullptr;
            UINT localLength = 0, nsLength = 0;
            reader->GetLocalName(&local, &localLength);
            reader->GetNamespaceUri(&ns, &nsLength);
            // The namespace matters for the root alone; below it elements are told apart by local
            // name and depth, whatever prefix the server chose.
            Open element{winui::Utf8FromUtf16({local, localLength}), std::wstring_view(ns, nsLength) == kDav, {}};
            if (stack.empty()) {
                if (element.name != "multistatus" || !element.dav)
                    throw SyncError("The server's answer is no WebDAV multistatus.");
                sawRoot = true;
            }
            // Inside a property, the names of the elements it holds are its value (resourcetype).
            if (stack.size() == 5 && element.name != "href") {
                // The five open elements are the root, response, propstat, prop and the property
                // itself, so the name is added to the property's text:
                // <resourcetype><collection/><addressbook/></resourcetype> becomes "collection
                // addressbook". An href is left out because its text, not its name, is the value.
                std::string& value = stack.back().text;
                value += value.empty() ? element.name : " " + element.name;
            }
            // XmlLite reports no end element for <x/>, so pushing one would leave it on the stack
            // and shift the depth of everything after it.
            if (!reader->IsEmptyElement()) {
                stack.push_back(std::move(element));
                continue;
            }
            // An empty property never reaches the end-element branch, so it is entered here with
            // an empty value. That keeps "present but empty" apart from "not there".
            if (stack.size() == 4 && stack[3].name == "prop")
                propstat.emplace(element.name, std::string());
        } else if (type == XmlNodeType_Text || type == XmlNodeType_CDATA || type == XmlNodeType_Whitespace) {
            const wchar_t* value = nullptr;
            UINT length = 0;
            reader->GetValue(&value, &length);
            // White space outside the root has no element to belong to.
            if (!stack.empty())
                stack.back().text += winui::Utf8FromUtf16({value, length});
        } else if (type == XmlNodeType_EndElement) {
            // The reader rejects unbalanced tags, so an end element always finds its start on the
            // stack.
            Open element = std::move(stack.back());
            stack.pop_back();
            const std::size_t depth = stack.size(); // of the element that ends: 0 is the root
            const auto trimmed = [&] {
                const std::size_t a = element.text.find_first_not_of(" \t\r\n");
                const std::size_t b = element.text.find_last_not_of(" \t\r\n");
                return a == std::string::npos ? std::string() : element.text.substr(a, b - a + 1);
            };
            if (depth == 1 && element.name == "sync-token") {
                out.syncToken = trimmed();
            } else if (depth == 1 && element.name == "response") {
                // The collected response is handed over and then reset, so that no href, status or
                // property carries into the next one.
                out.responses.push_back(std::move(response));
                response = {};
            } else if (depth == 2 && element.name == "href") {
                response.href = trimmed();
            } else if (depth == 2 && element.name == "status") {
                response.status = StatusCode(trimmed());
            } else if (depth == 3 && element.name == "status") {
                propstatStatus = StatusCode(trimmed());
            } else if (depth == 2 && element.name == "propstat") {
                // Decided only when the propstat ends, because its status usually follows the
                // properties. With one propstat of 200 holding getetag and one of 404 holding
                // address-data, only getetag reaches the response.
                if (propstatStatus == 200)
                    response.props.merge(propstat);
                propstat.clear();
                propstatStatus = 0;
            } else if (depth == 4) {
                // address-data keeps its text as it is; the others are trimmed.
                propstat[element.name] = element.name == "address-data" ? element.text : trimmed();
            } else if (depth == 5 && element.name == "href") {
                // Replaces what the enclosing property has gathered, including line breaks before
                // the href: <current-user-principal><href>/p/</href></current-user-principal> has
                // the value "/p/". Of several hrefs in one property the last one stays.
                stack.back().text = trimmed();
            }
        }
    }
    Check(hr, "reading");
    if (!sawRoot)
        throw SyncError("The server's answer is no WebDAV multistatus.");
    return out;
}

// The COM side of XmlBody, kept out of the header. The count of open elements is 0 before the
// root, which is how Open knows where to declare the namespaces.
struct XmlBody::Impl {
    ComRef<IStream> stream;
    ComRef<IXmlWriter> writer;
    int open = 0;
};

XmlBody::XmlBody() : impl_(std::make_unique<Impl>()) {
    // TRUE ties the memory block to the stream: it is freed when the stream is released, so Finish
    // has to copy the text out.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, impl_->stream.Out())) ||
        FAILED(XmlLiteFunction<CreateWriter>("CreateXmlWriter")(
            __uuidof(IXmlWriter), reinterpret_cast<void**>(impl_->writer.Out()), nullptr)) ||
        FAILED(impl_->writer->SetOutput(impl_->stream.Get())))
        throw SyncError("Cannot write XML with XmlLite.");
    impl_->writer->WriteStartDocument(XmlStandalone_Omit);
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
XmlBody::~XmlBody() = default;

// Expects a two-character prefix: "C:" picks the CardDAV namespace, anything else counts as DAV:,
// and "D:prop" is written as prop. A name shorter than two characters makes substr throw.
XmlBody& XmlBody::Open(std::string_view qualifiedName) {
    const bool card = qualifiedName.starts_with("C:");
    const std::wstring local = winui::Utf16FromUtf8(qualifiedName.substr(2));
    impl_->writer->WriteStartElement(card ? L"C" : L"D", local.c_str(), card ? kCardDav : kDav);
    // Both prefixes on the root, so that no inner element declares one again.
    if (impl_->open == 0)
        impl_->writer->WriteAttributeString(L"xmlns", card ? L"D" : L"C", nullptr, card ? kDav : kCardDav);
    ++impl_->open;
    return *this;
}

XmlBody& XmlBody::Text(std::string_view text) {
    impl_->writer->WriteString(winui::Utf16FromUtf8(text).c_str());
    return *this;
}

XmlBody& XmlBody::Close() {
    impl_->writer->WriteEndElement();
    --impl_->open;
    return *this;
}

XmlBody& XmlBody::Empty(std::string_view qualifiedName) {
    return Open(qualifiedName).Close();
}

std::string XmlBody::Finish() {
    impl_->writer->WriteEndDocument();
    // Without the flush, text still in the writer's buffer would be absent from the stream.
    impl_->writer->Flush();
    HGLOBAL memory = nullptr;
    GetHGlobalFromStream(impl_->stream.Get(), &memory);
    STATSTG stat{};
    impl_->stream->Stat(&stat, STATFLAG_NONAME);
    // The length comes from the stream, since the memory block behind it can be larger than what
    // was written.
    const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
    std::string text(static_cast<const char*>(GlobalLock(memory)), size);
    GlobalUnlock(memory);
    // A UTF-8 byte order mark, if the writer put one first, is not part of the text handed back.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

} // namespace carddav
