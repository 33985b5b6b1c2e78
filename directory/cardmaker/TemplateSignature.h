#pragma once
#include <filesystem>
#include <string>

namespace cardmaker {

// Takes the Authenticode signature off a copy of a signed card program, before its resources change: a
// changed file's signature no longer matches it, and the resource update would carry the stale certificate
// table along at an offset that no longer holds it. Leaves an unsigned file as it is. Throws
// platform::Exception with `name` when the copy cannot be read or rewritten, or is not a PE32 program.
void StripSignature(const std::filesystem::path& program, const std::string& name);

} // namespace cardmaker
