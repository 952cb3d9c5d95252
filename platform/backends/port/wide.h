// UTF-8 paths and text as the wide strings of the Windows API, and back.
#pragma once

#include <windows.h>

#include <string>

namespace plat::port {

inline std::wstring widen(const std::string& s) {
  // The conversion calls reject a length of zero, so empty text returns early.
  if (s.empty()) return {};
  // The first call only measures. As the length is passed explicitly, n counts no terminator: a
  // two-byte "é" gives 1.
  const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

inline std::string narrow(const std::wstring& s) {
  if (s.empty()) return {};
  // Measured and then filled as in widen, with n now in bytes: one wide "é" gives 2.
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                      nullptr);
  return out;
}

}  // namespace plat::port
