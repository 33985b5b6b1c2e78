#pragma once

// The maker's addresses, shown as the about window's two links.
namespace maker {
inline constexpr const char* kWebAddress = "http://www.vantoro.example.com/";
inline constexpr const char* kMailAddress = "support@vantoro.example.com";
} // namespace maker
