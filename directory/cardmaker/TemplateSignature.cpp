#include "directory/cardmaker/TemplateSignature.h"
#include "platform/Exception.h"
#include <cstdint>
#include <fstream>

namespace cardmaker {
namespace {

// Offsets in a PE32 file: from the optional header, its checksum and the certificate table's entry in the
// data directories (a file offset and a size, not an address).
constexpr std::uint32_t kPeHeaderOffset = 0x3C;
constexpr std::uint32_t kOptionalHeaderFromPe = 24;
constexpr std::uint32_t kChecksumFromOptional = 64;
constexpr std::uint32_t kCertificateEntryFromOptional = 128;
constexpr std::uint16_t kPe32Magic = 0x10B;

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw platform::Exception("Cannot take the signature off a copy of \"" + name + "\": " + why + ".");
}

std::uint32_t ReadU32(std::fstream& file, std::uint32_t at) {
    unsigned char bytes[4] = {};
    file.seekg(at);
    file.read(reinterpret_cast<char*>(bytes), 4);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void WriteU32(std::fstream& file, std::uint32_t at, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    file.seekp(at);
    file.write(bytes, 4);
}

} // namespace

void StripSignature(const std::filesystem::path& program, const std::string& name) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(program, error);
    if (error)
        Refuse(name, error.message());
    std::fstream file(program, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        Refuse(name, "it cannot be opened for writing");
    const std::uint32_t pe = ReadU32(file, kPeHeaderOffset);
    const std::uint32_t optional = pe + kOptionalHeaderFromPe;
    if (!file || ReadU32(file, pe) != 0x4550 || (ReadU32(file, optional) & 0xFFFF) != kPe32Magic ||
        optional + kCertificateEntryFromOptional + 8 > size)
        Refuse(name, "it is not a 32-bit Windows program");
    const std::uint32_t table = ReadU32(file, optional + kCertificateEntryFromOptional);
    const std::uint32_t tableSize = ReadU32(file, optional + kCertificateEntryFromOptional + 4);
    if (table == 0 && tableSize == 0)
        return;
    // Signing tools append the table at the very end; one elsewhere is a file this program did not ship.
    if (table < optional || std::uintmax_t{table} + tableSize != size)
        Refuse(name, "its signature is not at the end of the file");
    WriteU32(file, optional + kCertificateEntryFromOptional, 0);
    WriteU32(file, optional + kCertificateEntryFromOptional + 4, 0);
    // The checksum covered the signed file; Windows checks it only for drivers, and 0 says "none".
    WriteU32(file, optional + kChecksumFromOptional, 0);
    file.close();
    if (!file)
        Refuse(name, "it could not be written");
    std::filesystem::resize_file(program, table, error);
    if (error)
        Refuse(name, error.message());
}

} // namespace cardmaker
