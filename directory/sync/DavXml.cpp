#include "directory/sync/DavXml.h"
#include "directory/sync/AddressBook.h"
#include "platform/ComRef.h"
#include "platform/Utf16.h"
#include "platform/Utf8.h"
#include <windows.h>
#include <objidl.h>
#include <shlwapi.h>
#include <xmllite.h>
#include <algorithm>
#include <iterator>
#include <cstring>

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
    if (space == std::string::npos)
        return 0;
    int code = 0;
    for (std::size_t i = space + 1; i < line.size() && line[i] >= '0' && line[i] <= '9' && code < 1000; ++i)
        code = code * 10 + (line[i] - '0');
    return code;
}

void Check(HRESULT hr, const char* what) {
    if (FAILED(hr))
        throw SyncError(std::string("The server's answer is not valid XML (") + what + ").");
}

std::string Trimmed(const std::string& text) {
    const std::size_t a = text.find_first_not_of(" \t\r\n");
    const std::size_t b = text.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

enum class Space { Dav, CardDav, Other };

// What an element of the answer is to the reader: only these, each in its own namespace where the element it
// is in allows it, are read; anything else is passed over with all it holds.
enum class Node { Multistatus, Response, Href, Status, Propstat, Prop, Property, ResourceType, SyncToken, Other };

struct Name {
    Space space;
    std::string_view local;
    bool operator==(const Name&) const = default;
};

// The properties the client asks for, and the resource types it looks at in resourcetype.
constexpr Name kProperties[] = {{Space::Dav, "getetag"},
                                {Space::Dav, "resourcetype"},
                                {Space::Dav, "sync-token"},
                                {Space::Dav, "current-user-principal"},
                                {Space::CardDav, "address-data"},
                                {Space::CardDav, "addressbook-home-set"}};
constexpr Name kResourceTypes[] = {{Space::Dav, "collection"}, {Space::CardDav, "addressbook"}};

template <std::size_t N> bool OneOf(const Name (&names)[N], const Name& name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

Node Classify(Node parent, const Name& name, bool propertyIsResourceType) {
    const auto dav = [&](std::string_view local) { return name == Name{Space::Dav, local}; };
    switch (parent) {
    case Node::Multistatus:
        return dav("response") ? Node::Response : dav("sync-token") ? Node::SyncToken : Node::Other;
    case Node::Response:
        return dav("href") ? Node::Href : dav("status") ? Node::Status : dav("propstat") ? Node::Propstat : Node::Other;
    case Node::Propstat:
        return dav("prop") ? Node::Prop : dav("status") ? Node::Status : Node::Other;
    case Node::Prop:
        return OneOf(kProperties, name) ? Node::Property : Node::Other;
    case Node::Property:
        if (dav("href"))
            return Node::Href;
        return propertyIsResourceType && OneOf(kResourceTypes, name) ? Node::ResourceType : Node::Other;
    default:
        return Node::Other;
    }
}

// One element being read, with the text it holds; a property also gathers what its elements give it (the text
// of its first href, or the names of its resource types).
struct Open {
    Node node;
    std::string name;
    std::string text;
    std::string inner;
    bool hasInner = false;
};

// The answer as the reader is given it: valid UTF-8, every CDATA section written as escaped text. Wine 8's
// XmlLite misses the end of a CDATA section that the end of one of its reads of the input cuts (seen here: the
// section runs on over the next response). An answer in UTF-16 (a byte order mark) is given as it is.
std::string ReaderText(std::string_view answer) {
    if (answer.starts_with("\xFF\xFE") || answer.starts_with("\xFE\xFF"))
        return std::string(answer);
    // A byte that is not UTF-8 becomes U+FFFD, which marks the card that holds it (ExactText in SyncPlan.h),
    // rather than making the whole answer one the reader refuses.
    const std::string valid = platform::IsValidUtf8(answer) ? std::string() : platform::ValidUtf8(answer);
    const std::string_view xml = valid.empty() ? answer : std::string_view(valid);
    std::string text;
    text.reserve(xml.size() + xml.size() / 8);
    std::size_t at = 0;
    while (at < xml.size()) {
        const std::size_t open = xml.find('<', at);
        text.append(xml.substr(at, open - at));
        if (open == std::string_view::npos)
            break;
        const std::string_view rest = xml.substr(open);
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = xml.find("]]>", open + 9);
            const std::string_view data = xml.substr(open + 9, end == std::string_view::npos ? end : end - open - 9);
            for (const char c : data)
                text += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
            if (end == std::string_view::npos)
                break; // cut short: the reader finds the element left open
            at = end + 3;
            continue;
        }
        // A comment or a processing instruction may hold what looks like a CDATA section: it is copied whole.
        const char* close = rest.starts_with("<!--") ? "-->" : rest.starts_with("<?") ? "?>" : nullptr;
        const std::size_t end = close ? xml.find(close, open + 2) : open;
        if (end == std::string_view::npos) {
            text.append(rest);
            break;
        }
        const std::size_t next = close ? end + std::char_traits<char>::length(close) : open + 1;
        text.append(xml.substr(open, next - open));
        at = next;
    }
    return text;
}

// The reader's input, each read of UTF-8 ending after an ASCII byte where the read holds one, else between two
// characters: Wine 8's XmlLite, reading UTF-8, garbles a character that ends a read (seen here: "Soci\u00e9t\u00e9
// 1" read as "SociH\uFFFDt\u00e9 1"). `most`, when not 0, bounds every read further.
class AsciiEndedStream : public ISequentialStream {
public:
    AsciiEndedStream(std::string_view text, std::size_t most)
        : text_(text), most_(most), utf16_(text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {}
    virtual ~AsciiEndedStream() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id != __uuidof(IUnknown) && id != __uuidof(ISequentialStream)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<ISequentialStream*>(this);
        AddRef();
        return S_OK;
    }
    // Lives on the stack of the parse, which outlives the reader.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void* into, ULONG size, ULONG* read) override {
        std::size_t n = std::min<std::size_t>(size, text_.size() - at_);
        if (most_ > 0)
            n = std::min(n, most_);
        if (!utf16_ && at_ + n < text_.size()) {
            std::size_t ascii = n;
            while (ascii > 0 && static_cast<unsigned char>(text_[at_ + ascii - 1]) >= 0x80)
                --ascii;
            const std::size_t between = platform::CharacterBoundaryAtOrBefore(text_.substr(at_), n);
            n = ascii > 0 ? ascii : between > 0 ? between : n;
        }
        std::memcpy(into, text_.data() + at_, n);
        at_ += n;
        if (read)
            *read = static_cast<ULONG>(n);
        return n > 0 ? S_OK : S_FALSE; // S_FALSE only at the end: a short read is no end
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

private:
    std::string_view text_;
    std::size_t most_;
    bool utf16_;
    std::size_t at_ = 0;
};

} // namespace

Multistatus ParseMultistatus(std::string_view xml, std::size_t readSize) {
    const std::string text = ReaderText(xml);
    AsciiEndedStream stream(text, readSize);
    ComRef<IXmlReader> reader;
    Check(XmlLiteFunction<CreateReader>("CreateXmlReader")(__uuidof(IXmlReader),
                                                             reinterpret_cast<void**>(reader.Out()), nullptr),
          "reader");
    reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
    Check(reader->SetInput(&stream), "input");

    Multistatus out;
    std::vector<Open> stack;
    std::size_t passedOver = 0; // the depth inside an element that is not read
    DavResponse response;
    std::map<std::string, std::string> propstat; // the properties of one propstat, until its status
    int propstatStatus = 0;
    bool sawRoot = false;

    const auto close = [&] {
        Open element = std::move(stack.back());
        stack.pop_back();
        Open* parent = stack.empty() ? nullptr : &stack.back();
        switch (element.node) {
        case Node::Href:
            if (parent->node == Node::Response && response.href.empty()) {
                response.href = Trimmed(element.text);
            } else if (parent->node == Node::Property && !parent->hasInner) {
                parent->inner = Trimmed(element.text);
                parent->hasInner = true;
            }
            break;
        case Node::ResourceType:
            parent->inner += parent->inner.empty() ? element.name : " " + element.name;
            parent->hasInner = true;
            break;
        case Node::Status:
            (parent->node == Node::Response ? response.status : propstatStatus) = StatusCode(Trimmed(element.text));
            break;
        case Node::Property:
            // address-data keeps its text as it is; the others are trimmed.
            propstat[element.name] = element.hasInner                 ? std::move(element.inner)
                                     : element.name == "address-data" ? std::move(element.text)
                                                                      : Trimmed(element.text);
            break;
        case Node::Propstat:
            if (propstatStatus == 200)
                response.props.merge(propstat);
            propstat.clear();
            propstatStatus = 0;
            break;
        case Node::Response:
            if (!response.href.empty())
                out.responses.push_back(std::move(response));
            response = {};
            break;
        case Node::SyncToken:
            out.syncToken = Trimmed(element.text);
            break;
        default:
            break;
        }
    };

    XmlNodeType type, lastType = XmlNodeType_None;
    UINT lastLine = 0, lastPosition = 0;
    HRESULT hr;
    while ((hr = reader->Read(&type)) == S_OK) {
        // Wine 8's XmlLite, at the end of an answer cut short inside a text, gives that text again and again
        // (seen here); two nodes do not start at the same place otherwise.
        UINT line = 0, position = 0;
        reader->GetLineNumber(&line);
        reader->GetLinePosition(&position);
        if (type == lastType && line == lastLine && position == lastPosition)
            throw SyncError("The server's answer is cut short.");
        lastType = type;
        lastLine = line;
        lastPosition = position;
        if (type == XmlNodeType_Element) {
            const bool empty = reader->IsEmptyElement();
            if (passedOver > 0) {
                passedOver += empty ? 0 : 1;
                continue;
            }
            const wchar_t* local = nullptr;
            const wchar_t* ns = nullptr;
            UINT localLength = 0, nsLength = 0;
            reader->GetLocalName(&local, &localLength);
            reader->GetNamespaceUri(&ns, &nsLength);
            const std::wstring_view uri(ns, nsLength);
            const std::string localName = platform::Utf8FromUtf16({local, localLength});
            const Name name{uri == kDav ? Space::Dav : uri == kCardDav ? Space::CardDav : Space::Other, localName};
            Node node;
            if (stack.empty()) {
                if (sawRoot || name != Name{Space::Dav, "multistatus"})
                    throw SyncError("The server's answer is no WebDAV multistatus.");
                sawRoot = true;
                node = Node::Multistatus;
            } else {
                const Open& parent = stack.back();
                node = Classify(parent.node, name, parent.node == Node::Property && parent.name == "resourcetype");
            }
            if (node == Node::Other) {
                passedOver = empty ? 0 : 1;
                continue;
            }
            stack.push_back({node, localName, {}, {}, false});
            if (empty)
                close();
        } else if (type == XmlNodeType_Text || type == XmlNodeType_CDATA || type == XmlNodeType_Whitespace) {
            if (passedOver > 0 || stack.empty() || stack.back().node == Node::Multistatus ||
                stack.back().node == Node::Response || stack.back().node == Node::Propstat ||
                stack.back().node == Node::Prop)
                continue;
            const wchar_t* value = nullptr;
            UINT length = 0;
            reader->GetValue(&value, &length);
            stack.back().text += platform::Utf8FromUtf16({value, length});
        } else if (type == XmlNodeType_EndElement) {
            if (passedOver > 0)
                --passedOver;
            else
                close();
        }
    }
    Check(hr, "reading");
    if (!sawRoot)
        throw SyncError("The server's answer is no WebDAV multistatus.");
    if (!stack.empty())
        throw SyncError("The server's answer is cut short.");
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

XmlBody& XmlBody::Open(std::string_view qualifiedName) {
    const bool card = qualifiedName.starts_with("C:");
    const std::wstring local = platform::Utf16FromUtf8(qualifiedName.substr(2));
    impl_->writer->WriteStartElement(card ? L"C" : L"D", local.c_str(), card ? kCardDav : kDav);
    // Both prefixes on the root, so that no inner element declares one again.
    if (impl_->open == 0)
        impl_->writer->WriteAttributeString(L"xmlns", card ? L"D" : L"C", nullptr, card ? kDav : kCardDav);
    ++impl_->open;
    return *this;
}

XmlBody& XmlBody::Text(std::string_view text) {
    impl_->writer->WriteString(platform::Utf16FromUtf8(text).c_str());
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
