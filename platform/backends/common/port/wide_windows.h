// UTF-8 text and paths as the UTF-16 ("wide") strings of the Windows API, and back: the
// one conversion between the two, for the port files, the whole-file writer and the
// platform's faces on Windows. Malformed UTF-8 converts as the system converts it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::port {

inline std::wstring widen(std::string_view s) {
  if (s.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// The same into a buffer of the caller's, ended by a zero, allocating nothing; false
// when it does not fit.
template <std::size_t size>
bool widen_into(std::string_view s, wchar_t (&into)[size]) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), into,
                                    static_cast<int>(size) - 1);
  if (n <= 0 && !s.empty()) return false;
  into[n] = L'\0';
  return true;
}

inline std::string narrow(std::wstring_view s) {
  if (s.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace plat::port
