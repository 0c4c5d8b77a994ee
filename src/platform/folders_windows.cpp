#include "platform/folders.h"

#include <windows.h>

#include "platform/random_name.h"
#include "platform/wide_text.h"

namespace duomira::platform {
namespace {

// "C:" or "C:\": a drive's own folder, which has no folder above it.
bool IsDriveRoot(const std::string& path) {
  return (path.size() == 2 || (path.size() == 3 && (path[2] == '\\' || path[2] == '/'))) && path[1] == ':';
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string::npos) return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  if (slash == 0) return path.substr(0, 1);
  // The root of a drive keeps its separator: "C:" alone is the drive's current folder.
  if (slash == 2 && path[1] == ':') return path.substr(0, 3);
  return path.substr(0, slash);
}

// Access rights on Windows come from the folder's access control list, the user's groups
// and the privileges held; only creating a file tells the answer for sure. The probe goes
// away when it is closed.
bool IsWritableFolder(const std::string& folder) {
  if (folder.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  const std::wstring probe = Utf8ToWide(folder + "\\.duomira-probe-" + RandomName());
  const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

// Folders made here take the access rights that their parent hands down, which for the
// user's own folders (the configuration under %APPDATA%) are the user's alone.
void CreateFolders(const std::string& folder) {
  if (folder.empty() || IsDriveRoot(folder) || ::GetFileAttributesW(Utf8ToWide(folder).c_str()) != INVALID_FILE_ATTRIBUTES) {
    return;
  }
  const std::string parent = FolderOf(folder);
  if (parent != folder) CreateFolders(parent);
  ::CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr);
}

}  // namespace duomira::platform
