// FormatMessageA from the system's message table: the English text of each error code that this
// platform sets.
#include <cstring>

#include "vpplatform.h"

namespace {

struct Message {
  DWORD code;
  const char* text;
};

// Texts stand here without their line end, which FormatMessageA appends. A '%' marks an insertion,
// and FormatMessageA looks for that character to decide whether it may hand the text out. Codes
// must stay unique, because the search stops at the first match.
constexpr Message kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_INVALID_DATA, "The data is invalid."},
    {ERROR_OUTOFMEMORY, "Not enough memory resources are available to complete this operation."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device."},
    {ERROR_READ_FAULT, "The system cannot read from the specified device."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION, "The process cannot access the file because it is being used by another process."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller."},
    {ERROR_MR_MID_NOT_FOUND, "The system cannot find message text for message number 0x%1 in the message file for %2."},
    {ERROR_INVALID_ADDRESS, "Attempt to access invalid address."},
    {ERROR_NO_UNICODE_TRANSLATION, "No mapping for the Unicode character exists in the target multi-byte code page."},
    {ERROR_DLL_INIT_FAILED, "A dynamic link library (DLL) initialization routine failed."},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle."},
    {ERROR_INVALID_HOOK_HANDLE, "Invalid hook handle."},
    {1406, "Cannot create a top-level child window."},
    {1407, "Cannot find window class."},
    {1410, "Class already exists."},
    {1411, "Class does not exist."},
    {1412, "Class still has open windows."},
    {ERROR_INVALID_INDEX, "Invalid index."},
    {1421, "Control ID not found."},
    {ERROR_INVALID_HOOK_FILTER, "Invalid hook procedure type."},
    {ERROR_INVALID_FILTER_PROC, "Invalid hook procedure."},
    {ERROR_INVALID_THREAD_ID, "Invalid thread identifier."},
    {ERROR_WORKING_SET_QUOTA, "Insufficient quota to complete the requested service."},
    {1813, "The specified resource type cannot be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file."},
    {ERROR_RESOURCE_LANG_NOT_FOUND, "The specified resource language ID cannot be found in the image file."},
    {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
};

// A linear search; null means that the table has no text for the code, which is different from an
// entry with a text for success (ERROR_SUCCESS).
const char* Find(DWORD code) {
  for (const Message& m : kMessages)
    if (m.code == code) return m.text;
  return nullptr;
}

// Returns 0, the failure result of FormatMessageA, so that each refusal there is a single return
// statement.
DWORD Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

extern "C" {

// Checks the request, finds the text, then copies it with CR LF into the caller's buffer or into a
// new block. Every check comes before the first write, so a refused call leaves lpBuffer as it
// was.
DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                            DWORD nSize, va_list*) {
  // Only the system table is served. FORMAT_MESSAGE_FROM_HMODULE passes when lpSource is null,
  // since the system table is then still a source; a string source or a line width is refused.
  // lpBuffer is needed in both modes, as the destination or as the place for the new block's
  // address.
  if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || (dwFlags & FORMAT_MESSAGE_FROM_STRING) ||
      ((dwFlags & FORMAT_MESSAGE_FROM_HMODULE) && lpSource) || (dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK) || !lpBuffer)
    return Fail(ERROR_INVALID_PARAMETER);
  // Only the primary language counts: 0x0409 reduces to 0x09, English, so each regional form of
  // English is accepted, and so is the neutral language.
  const WORD language = PRIMARYLANGID(dwLanguageId);
  if (language != LANG_NEUTRAL && language != LANG_ENGLISH) return Fail(ERROR_RESOURCE_LANG_NOT_FOUND);
  const char* text = Find(dwMessageId);
  if (!text) return Fail(ERROR_MR_MID_NOT_FOUND);
  // Insertions are not carried out here, so a text such as "%1 is not a valid Win32 application."
  // is given only to a caller that asked for it raw with FORMAT_MESSAGE_IGNORE_INSERTS.
  if (!(dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) && std::strchr(text, '%')) return Fail(ERROR_INVALID_PARAMETER);
  // The terminator is not counted. "Access is denied." has 17 characters, so length is 19 and the
  // buffer must hold at least 20.
  const size_t length = std::strlen(text) + 2;  // and CR LF
  char* out = lpBuffer;
  // In this mode lpBuffer is really the address of a char*, and nSize is the least size to
  // allocate rather than a limit. The block belongs to the caller, who releases it with LocalFree.
  if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    out = static_cast<char*>(LocalAlloc(LMEM_FIXED, length + 1 > nSize ? length + 1 : nSize));
    if (!out) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    *reinterpret_cast<char**>(lpBuffer) = out;
  } else if (nSize < length + 1) {
    // A short buffer is refused outright; no truncated text is written.
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(out, text, length - 2);
  // Three bytes, because the literal's own terminator ends the message as well.
  std::memcpy(out + length - 2, "\r\n", 3);
  return static_cast<DWORD>(length);
}

}  // extern "C"
