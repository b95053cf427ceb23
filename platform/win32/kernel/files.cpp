// Files and directories by name: CreateFileA, DeleteFileA, GetFileAttributesA, CreateDirectoryA
// and RemoveDirectoryA over the system's calls, with the Win32 errors of their failures.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "internal.h"
#include "vpplatform.h"

namespace {

// A missing name is a missing file when its directory is there, a missing path otherwise.
DWORD MissingError(const char* path) {
  // An empty name has no last part to look for, so the path itself counts as missing.
  if (!*path) return ERROR_PATH_NOT_FOUND;
  std::string parent = path;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  // Trailing slashes are gone by now, so this slash separates the parent from the last part.
  // "/a/b/" gives "/a", "/b" keeps the root "/", and a bare "b" is looked for in ".".
  const size_t slash = parent.rfind('/');
  parent = slash == std::string::npos ? std::string(".") : parent.substr(0, slash == 0 ? 1 : slash);
  struct stat st {};
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

// The false converts to FALSE in the BOOL functions below. CreateFileA and GetFileAttributesA have
// other failure values and set the error themselves.
bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Access with neither generic right still opens for reading, as open needs some mode.
// OPEN_EXISTING adds no flag and takes the default case. O_CLOEXEC keeps the descriptor out of
// programs started by exec.
int OpenFlags(DWORD access, DWORD disposition) {
  int flags = O_CLOEXEC;
  if ((access & GENERIC_READ) && (access & GENERIC_WRITE)) {
    flags |= O_RDWR;
  } else if (access & GENERIC_WRITE) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  switch (disposition) {
    case CREATE_NEW:
      return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS:
      return flags | O_CREAT;
    case TRUNCATE_EXISTING:
      return flags | O_TRUNC;
    default:
      return flags;
  }
}

}  // namespace

namespace vp {

// The object owns its descriptor, so nothing else may close it.
FileObject::~FileObject() { close(fd); }

// The error comes in as a value because the stat in MissingError can overwrite errno. The path
// matters only for ENOENT. Callers with a different answer for some code must sort it out before
// calling, as the directory functions do.
DWORD FileErrorOf(int error, const char* path) {
  switch (error) {
    case ENOENT:
      return MissingError(path);
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ETXTBSY:
    case EBUSY:
      return ERROR_SHARING_VIOLATION;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace vp

extern "C" {

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD, HANDLE hTemplateFile) {
  // The range test relies on the dispositions being consecutive numbers. Truncating needs write
  // access, so TRUNCATE_EXISTING without GENERIC_WRITE is refused before the file is touched.
  if (!lpFileName || hTemplateFile || dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
      (dwCreationDisposition == TRUNCATE_EXISTING && !(dwDesiredAccess & GENERIC_WRITE))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  // Must be asked before open, which may create the file and so hide whether it was there.
  struct stat before {};
  const bool existed = stat(lpFileName, &before) == 0;
  if (existed && S_ISDIR(before.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);  // a directory opens only for backup, which this platform lacks
    return INVALID_HANDLE_VALUE;
  }
  // Not blocking in open: a FIFO without a writer must not hang the caller here.
  int fd;
  // A signal can interrupt open, which is then simply repeated. The process's umask reduces the
  // 0666.
  do fd = open(lpFileName, OpenFlags(dwDesiredAccess, dwCreationDisposition) | O_NONBLOCK, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    SetLastError(vp::FileErrorOf(errno, lpFileName));
    return INVALID_HANDLE_VALUE;
  }
  // The flag was wanted only for open; later reads and writes on the descriptor should wait as
  // usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st {};
  // Examines what was really opened, since the name may have come to mean something else after the
  // first stat.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  // From here the FileObject closes the descriptor, so no path below may do so.
  HANDLE handle = vp::AddKernelObject(std::make_shared<vp::FileObject>(fd));
  const bool reportsExisting = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
  // The last error carries information on success too: CREATE_ALWAYS or OPEN_ALWAYS on an existing
  // file returns a good handle together with ERROR_ALREADY_EXISTS.
  SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
  if (!lpFileName) return Fail(ERROR_INVALID_PARAMETER);
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a directory passes this test and unlink
  // removes the link itself.
  if (lstat(lpFileName, &st) == 0 && S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (unlink(lpFileName) != 0) return Fail(vp::FileErrorOf(errno, lpFileName));
  return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  if (!lpFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  struct stat st {};
  if (stat(lpFileName, &st) != 0) {
    SetLastError(vp::FileErrorOf(errno, lpFileName));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Read-only means that no write bit is set at all: mode 0444 has the attribute, 0464 does not.
  // Whether this process may write is not asked.
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) attributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL is valid only alone, so it stands in when no other attribute applies.
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  if (mkdir(lpPathName, 0777) == 0) return TRUE;
  const int error = errno;
  // Whatever stands at the name, a directory or a file, already exists; a missing parent is a
  // missing path.
  if (error == EEXIST) return Fail(ERROR_ALREADY_EXISTS);
  // For mkdir, ENOENT concerns the parent, not the new name, so MissingError is bypassed.
  return Fail(error == ENOENT ? ERROR_PATH_NOT_FOUND : vp::FileErrorOf(error, lpPathName));
}

BOOL WINAPI RemoveDirectoryA(LPCSTR lpPathName) {
  if (!lpPathName) return Fail(ERROR_INVALID_PARAMETER);
  if (rmdir(lpPathName) == 0) return TRUE;
  const int error = errno;
  // Systems may report a directory with entries as EEXIST instead of ENOTEMPTY; FileErrorOf would
  // turn that into ERROR_FILE_EXISTS.
  if (error == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY);
  return Fail(error == ENOTDIR ? ERROR_DIRECTORY : vp::FileErrorOf(error, lpPathName));
}

}  // extern "C"
