#pragma once
#include "directory/cards/rxtypes.h"
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>

class TExeImage;
class TResourceList;

// One entry of a resource directory: a type in the root list, a name below it. A name stands
// for the first language entry of its language directory; other languages are never reached.
// What lies below is read from the mapped file on demand; the sub-list is made once.
class TResourceItem {
public:
    TResourceItem(TResourceList& owner, std::uint64_t dirEntry);
    virtual ~TResourceItem();
    TResourceItem(const TResourceItem&) = delete;
    TResourceItem& operator=(const TResourceItem&) = delete;

    // A root type's name ("String", "Icon"), a name string, or the identifier in decimal.
    virtual std::string DisplayText();
    // Raises EExeError "ResourceItem is not a list" when HasSubList() is false.
    virtual TResourceList& SubList();
    // Whether items lie below this one. Never true at the language level.
    virtual bool HasSubList();
    // The item's data as raw bytes.
    virtual void WriteData(std::ostream& out);
    // Finds the string with this ID into text, leaving text alone when there is none. Only
    // string-table blocks hold strings.
    virtual bool StringById(std::int32_t id, std::string& text);

    // The low byte of the list's type identifier: every item below a type has that type's kind.
    TResourceType Kind() const noexcept;
    // The resource data, checked to lie within the file; null and 0 for a list.
    const std::uint8_t* DataPointer();
    std::uint32_t DataLength();

    TExeImage& OwnerImage() const noexcept;
    TResourceList& OwnerList() const noexcept { return owner_; }
    // A number, or the high bit and the offset of a name string in the resource section.
    std::uint32_t Identifier() const noexcept { return identifier_; }
    std::uint64_t DirEntry() const noexcept { return dirEntry_; }

protected:
    // The bytes of the data entry the item leads to, whether or not the item is a list (an
    // icon group is a list over its data); empty when it leads to none.
    std::span<const std::uint8_t> Data();

    std::unique_ptr<TResourceList> subListCache_;

private:
    struct Lead;
    Lead Follow() const;
    // The type identifier that a list made below this item passes to its items.
    std::uint32_t TypeIdBelow() const noexcept;

    TResourceList& owner_;
    std::uint64_t dirEntry_;
    std::uint32_t identifier_;
};
