#include "platform/file_replace.h"

#include <windows.h>

#include <algorithm>

#include "platform/cancellation.h"
#include "platform/folders.h"
#include "platform/platform_error.h"
#include "platform/random_name.h"
#include "platform/stream_output.h"
#include "platform/wide_text.h"
#include "platform/windows_error_text.h"

namespace duomira::platform {
namespace {

constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The full path of a name: "\\fw.hex" (the current drive's root) and "C:fw.hex" (the current
// folder of drive C) name a file relative to state of the process, and the temporary file
// must be made in the folder the name really means.
std::wstring FullPath(const std::wstring& name) {
  const DWORD length = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (length == 0) return name;
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return name;
  full.resize(written);
  return full;
}

// A symbolic link is followed, so that the file it names is replaced, not the link.
std::wstring ResolveTarget(const std::wstring& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return target;
  const HANDLE file = ::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return target;
  std::wstring resolved(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()), VOLUME_NAME_DOS);
  if (length >= resolved.size()) {
    resolved.resize(length);
    length = ::GetFinalPathNameByHandleW(file, resolved.data(), static_cast<DWORD>(resolved.size()), VOLUME_NAME_DOS);
  }
  ::CloseHandle(file);
  if (length == 0 || length >= resolved.size()) return target;
  resolved.resize(length);
  return resolved;
}

// Only a regular file that may be written is replaced: the rename would put a file in the
// place of a folder or a device, and a file marked read-only stays as it is.
bool IsReplaceable(const std::wstring& target, DWORD attributes) {
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY)) != 0) return false;
  const HANDLE probe = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return false;
  const bool disk = ::GetFileType(probe) == FILE_TYPE_DISK;
  ::CloseHandle(probe);
  return disk;
}

// Why IsReplaceable refused an existing target, right after it did.
std::string NotReplaceableReason(const std::string& fileName, DWORD attributes) {
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileReason(fileName, "is a directory");
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return FileReason(fileName, "is a device");
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return FileReason(fileName, "is read-only");
  return FileReason(fileName, WindowsErrorText(::GetLastError()));
}

// The temporary file beside the target, hidden while it is written, under a name no
// other writer picks.
struct TemporaryFile {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::wstring name;
};

TemporaryFile CreateTemporaryFile(const std::string& folder, const std::string& target) {
  const std::string base = folder + "\\." + target.substr(target.find_last_of("\\/:") + 1) + ".";
  TemporaryFile temp;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp.name = Utf8ToWide(base + RandomName());
    temp.handle = ::CreateFileW(temp.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (temp.handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return temp;
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> content) {
  while (!content.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 30));
    if (!::WriteFile(file, content.data(), piece, &written, nullptr) || written == 0) return false;
    content = content.subspan(written);
  }
  return true;
}

class TemporaryFileSink : public ContentSink {
 public:
  explicit TemporaryFileSink(HANDLE file) : file_(file) {}
  void Write(std::span<const std::uint8_t> part) override {
    // A save asked to stop ends here; the target stays as it was.
    ThrowIfCancelled();
    if (!WriteAll(file_, part)) throw PlatformError::StreamWriteError();
  }

 private:
  HANDLE file_;
};

// Virus scanners, indexers and backup tools open a fresh file for a moment: what fails for
// that alone is tried again for a short, bounded time, as LLVM's rename does.
template <class Attempt>
bool WithRetries(Attempt&& attempt) {
  for (int tries = 0;; ++tries) {
    if (attempt()) return true;
    const DWORD error = ::GetLastError();
    if (tries == 50 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) {
      ::SetLastError(error);
      return false;
    }
    ::Sleep(20);
  }
}

// Puts the temporary file in the target's place. True when the target holds the new
// content; false with the temporary file deleted when the target stayed as it was; throws,
// keeping the temporary file, when the target is gone and the new content lives only there.
bool MoveIntoPlace(const std::wstring& temp, const std::wstring& target, bool existing, const std::string& fileName) {
  const auto move = [&] {
    return ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  };
  if (!existing) return WithRetries(move);
  if (WithRetries([&] {
        return ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
      })) {
    return true;
  }
  // The old file was removed but the new one not renamed: the new content is only in the
  // temporary file, which must become the target, never be deleted.
  if (::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) return false;
  if (WithRetries(move)) return true;
  throw PlatformError::CannotCreateFile(fileName);
}

}  // namespace

void ReplaceFileContents(const std::string& fileName, const std::function<void(ContentSink&)>& produce) {
  if (WriteAsStream(fileName, produce)) return;
  const std::wstring named = fileName.empty() ? std::wstring() : FullPath(Utf8ToWide(fileName));
  const std::wstring target = fileName.empty() ? std::wstring() : ResolveTarget(named);
  const std::string targetName = WideToUtf8(target);
  // A reason about the folder names it as the user wrote it, unless a link led elsewhere.
  const std::string folderName = target == named ? fileName : targetName;
  const DWORD attributes = fileName.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(target.c_str());
  const bool existing = attributes != INVALID_FILE_ATTRIBUTES;
  if (fileName.empty()) throw PlatformError::CannotCreateFile(fileName);
  if (existing && !IsReplaceable(target, attributes)) {
    throw PlatformError::CannotCreateFile(fileName, NotReplaceableReason(fileName, attributes));
  }

  TemporaryFile temp = CreateTemporaryFile(FolderOf(targetName), targetName);
  if (temp.handle == INVALID_HANDLE_VALUE) {
    throw PlatformError::CannotCreateFile(fileName, FileReason(FolderAsNamed(folderName), WindowsErrorText(::GetLastError())));
  }
  const auto discard = [&temp] {
    if (temp.handle != INVALID_HANDLE_VALUE) ::CloseHandle(temp.handle);
    ::DeleteFileW(temp.name.c_str());
  };
  TemporaryFileSink sink(temp.handle);
  try {
    produce(sink);
  } catch (...) {
    discard();
    throw;
  }
  if (!::FlushFileBuffers(temp.handle)) {
    discard();
    throw PlatformError::StreamWriteError();
  }
  const bool closed = ::CloseHandle(temp.handle);
  temp.handle = INVALID_HANDLE_VALUE;
  if (!closed) {
    discard();
    throw PlatformError::StreamWriteError();
  }
  // A replaced file keeps what it was marked with (hidden, system) and, by ReplaceFileW, its
  // access rights and creation time, as it keeps its permission bits on Linux. The marks are
  // set here since not every ReplaceFileW carries them over (Wine's does not).
  const DWORD kept = existing ? attributes & kKeptAttributes : 0;
  ::SetFileAttributesW(temp.name.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
  if (!MoveIntoPlace(temp.name, target, existing, fileName)) {
    discard();
    throw PlatformError::CannotCreateFile(fileName);
  }
}

}  // namespace duomira::platform
