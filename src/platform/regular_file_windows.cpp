#include "platform/regular_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/platform_error.h"
#include "platform/wide_text.h"
#include "platform/windows_error_text.h"

namespace duomira::platform {
namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The detail line for a file that could not be opened, right after the attempt.
std::string WhyNotOpened(const std::string& fileName, DWORD attributes) {
  if (attributes == INVALID_FILE_ATTRIBUTES || fileName.empty()) {
    return FileReason(fileName, WindowsErrorText(fileName.empty() ? ERROR_FILE_NOT_FOUND : ::GetLastError()));
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileReason(fileName, "is a directory");
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return FileReason(fileName, "is a device");
  return FileReason(fileName, WindowsErrorText(::GetLastError()));
}

}  // namespace

RegularFile::RegularFile(const std::string& fileName) {
  // Others may go on reading, writing, renaming or deleting the file meanwhile, as on Linux.
  // Opening a device name (COM1, NUL) opens the device, so its kind is asked first.
  const std::wstring name = Utf8ToWide(fileName);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  HANDLE file = INVALID_HANDLE_VALUE;
  if (!fileName.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
    file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) throw PlatformError::CannotOpenFile(fileName, WhyNotOpened(fileName, attributes));
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    throw PlatformError::CannotOpenFile(fileName, FileReason(fileName, "is a device"));
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

RegularFile::~RegularFile() { ::CloseHandle(Handle(handle_)); }

std::uint64_t RegularFile::Size() const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Handle(handle_), &size)) throw PlatformError::StreamReadError();
  return static_cast<std::uint64_t>(size.QuadPart);
}

FileStamp RegularFile::Stamp() const {
  FILETIME written{};
  if (!::GetFileTime(Handle(handle_), nullptr, nullptr, &written)) throw PlatformError::StreamReadError();
  return {Size(), static_cast<std::int64_t>(std::uint64_t{written.dwHighDateTime} << 32 | written.dwLowDateTime)};
}

std::size_t RegularFile::Read(std::uint8_t* into, std::size_t length) {
  DWORD got = 0;
  const auto piece = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
  if (!::ReadFile(Handle(handle_), into, piece, &got, nullptr)) throw PlatformError::StreamReadError();
  return got;
}

std::size_t RegularFile::ReadAt(std::uint64_t offset, std::uint8_t* into, std::size_t length) const {
  std::size_t filled = 0;
  while (filled < length) {
    OVERLAPPED at{};
    const std::uint64_t from = offset + filled;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    DWORD got = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(length - filled, 1u << 30));
    if (!::ReadFile(Handle(handle_), into + filled, piece, &got, &at)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      throw PlatformError::StreamReadError();
    }
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

// Read, not mapped: while a view of a file is mapped, Windows refuses to cut the file short
// (ERROR_USER_MAPPED_FILE), so the build that writes the next firmware over a file shown in
// the window would fail for as long as the window shows it.
std::optional<FileMapping> RegularFile::Map(std::size_t) const { return std::nullopt; }

}  // namespace duomira::platform
