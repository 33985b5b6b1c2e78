#pragma once
#include <cstdint>
#include <string_view>

// The standard resource types. A resource's kind is the low byte of its type identifier, so a
// value past rtVersion may occur too.
enum class TResourceType : std::uint8_t {
    rtUnknown0,
    rtCursorEntry,
    rtBitmap,
    rtIconEntry,
    rtMenu,
    rtDialog,
    rtString,
    rtFontDir,
    rtFont,
    rtAccelerators,
    rtRCData,
    rtMessageTable,
    rtCursor,
    rtUnknown13,
    rtIcon,
    rtUnknown15,
    rtVersion,
};

inline constexpr std::uint32_t kLastStandardType = static_cast<std::uint32_t>(TResourceType::rtVersion);

// The type's name without its "rt": "Bitmap", "String", ...; empty past rtVersion.
std::string_view ResourceTypeText(TResourceType type);
