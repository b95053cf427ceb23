// GetStdHandle, and ReadFile and WriteFile on the standard handles and on files. Reads go to the
// descriptor with read(2) and nothing is buffered on the way, so what a caller reads (a password
// on standard input) is held nowhere but in the caller's buffer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "internal.h"
#include "vpplatform.h"

namespace {

// The handles of descriptors 0, 1 and 2: never a multiple of four, like the console handles of
// Windows, so they differ from every other handle of the platform.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(fd * 4 + 3)); }

// The descriptor of a standard handle or a file; file keeps the file open while it is used.
int DescriptorOf(HANDLE h, std::shared_ptr<vp::FileObject>& file) {
  for (int fd = 0; fd <= 2; ++fd)
    if (h == HandleOf(fd)) return fd;
  file = std::dynamic_pointer_cast<vp::FileObject>(vp::FindKernelObject(h));
  return file ? file->fd : -1;
}

DWORD ErrorOf(int error, DWORD otherwise) {
  switch (error) {
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EFAULT:
    case EINVAL:
    case EISDIR:
      return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    default:
      return otherwise;
  }
}

}  // namespace

extern "C" {

HANDLE WINAPI GetStdHandle(DWORD nStdHandle) {
  int fd = -1;
  if (nStdHandle == STD_INPUT_HANDLE) fd = 0;
  if (nStdHandle == STD_OUTPUT_HANDLE) fd = 1;
  if (nStdHandle == STD_ERROR_HANDLE) fd = 2;
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  return fcntl(fd, F_GETFD) == -1 ? nullptr : HandleOf(fd);  // null: the process has no such handle
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  std::shared_ptr<vp::FileObject> file;
  const int fd = DescriptorOf(hFile, file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpNumberOfBytesRead || lpOverlapped || (!lpBuffer && nNumberOfBytesToRead > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);  // overlapped reads are not supported
    return FALSE;
  }
  ssize_t n;
  do n = read(fd, lpBuffer, nNumberOfBytesToRead);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    SetLastError(ErrorOf(errno, ERROR_READ_FAULT));
    return FALSE;
  }
  struct stat st {};
  if (n == 0 && nNumberOfBytesToRead > 0 && fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
    // The end of a pipe: its writer has closed it, which ReadFile reports as a broken pipe.
    SetLastError(ERROR_BROKEN_PIPE);
    return FALSE;
  }
  *lpNumberOfBytesRead = static_cast<DWORD>(n);
  return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  std::shared_ptr<vp::FileObject> file;
  const int fd = DescriptorOf(hFile, file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpNumberOfBytesWritten || lpOverlapped || (!lpBuffer && nNumberOfBytesToWrite > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // All of it, as a blocking write on Windows does, unless the system fails part way.
  const char* bytes = static_cast<const char*>(lpBuffer);
  DWORD written = 0;
  while (written < nNumberOfBytesToWrite) {
    const ssize_t n = write(fd, bytes + written, nNumberOfBytesToWrite - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *lpNumberOfBytesWritten = written;
      SetLastError(n < 0 ? ErrorOf(errno, ERROR_WRITE_FAULT) : ERROR_WRITE_FAULT);
      return FALSE;
    }
    written += static_cast<DWORD>(n);
  }
  *lpNumberOfBytesWritten = written;
  return TRUE;
}

}  // extern "C"
