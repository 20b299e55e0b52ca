// Creating folders, reading and writing whole files, and the text of an error code.
#include "model/support/FileHelpers.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/SysError.h"
#include "base/Utf8.h"
#include "model/support/PathHelpers.h"

namespace {

// Reads, writes and copies whole files and turns the resulting codes into text. The DWORD
// functions return 0 for success and a system error number otherwise, falling back to EIO where a
// failed status carries none. Text, stream and replacing-copy writes all end in
// WriteFileAtomically, while a copy that must not replace anything takes its own route.
// GetErrorText also draws on two per-thread values, which have to be set on the same thread that
// later asks for the text.
thread_local std::string tLastInternetResponse;

// Why the last failure of one code on this thread happened (SetErrorDetail).
struct ErrorDetail {
  HRESULT code = S_OK;
  std::string text;
};
// There is one slot per thread, so each SetErrorDetail replaces the detail before it.
thread_local ErrorDetail tErrorDetail;

// UTF-16 after its byte order mark, to UTF-8; false when it is not valid UTF-16.
bool DecodeUtf16(const std::string& bytes, bool bigEndian, std::string& out) {
  // Every unit takes two bytes, and this check is what lets `unitAt` read `i + 1` without a test
  // of its own.
  if (bytes.size() % 2 != 0) return false;
  auto unitAt = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  out.clear();
  out.reserve(bytes.size());
  // Starts at 2 to step over the byte order mark.
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    unsigned unit = static_cast<unsigned>(unitAt(i));
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      // The second half of a pair occupies bytes `i + 2` and `i + 3`, so both must exist.
      if (i + 3 >= bytes.size()) return false;
      const auto low = static_cast<unsigned>(unitAt(i + 2));
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Joins the pair's two 10-bit halves: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      // A low surrogate reached here has no high one before it.
      return false;
    }
    tellmar::utf8::Append(out, unit);
  }
  return true;
}

std::string ErrnoText(int error) {
  std::string text = tellmar::SystemErrorText(error);
  // An unknown number gives an empty text instead of the system's placeholder.
  if (text.rfind("Unknown error", 0) == 0) return {};
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

BOOL CreateDirectoryPath(const std::string& path) {
  const tellmar::Status made = tellmar::MakeFolders(path, 0777);
  if (made.ok()) return TRUE;
  // WriteTextToFile and SaveStreamToFile return this errno as their result, so it must not be 0,
  // which would read as success.
  errno = made.sysError() != 0 ? made.sysError() : ENOTDIR;
  return FALSE;
}

DWORD ReadFileBytes(const std::string& path, std::string& bytes) {
  const tellmar::Status read = tellmar::ReadWholeFileInto(path, bytes);
  if (!read.ok()) return static_cast<DWORD>(read.sysError() != 0 ? read.sysError() : EIO);
  return 0;
}

DWORD ReadFileText(const std::string& path, std::string& text) {
  // Reading into a local leaves `text` unchanged when the read or the decoding fails.
  std::string bytes;
  if (const DWORD error = ReadFileBytes(path, bytes); error != 0) return error;
  // Only the two UTF-16 marks are looked for; bytes without one are passed on unchanged, with no
  // check that they are valid UTF-8.
  const bool littleBom = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  const bool bigBom = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
  if (littleBom || bigBom) {
    std::string decoded;
    if (!DecodeUtf16(bytes, bigBom, decoded)) return EILSEQ;
    bytes = std::move(decoded);
  }
  text = std::move(bytes);
  return 0;
}

DWORD WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const tellmar::Status written = tellmar::ReplaceFile(path, bytes);
  if (written.ok()) return 0;
  return static_cast<DWORD>(written.sysError() != 0 ? written.sysError() : EIO);
}

std::string WithCrLfLineEnds(const std::string& text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Adds a carriage return only where one is missing: "a\nb\r\n" becomes "a\r\nb\r\n". A
    // carriage return standing alone stays as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf.push_back('\r');
    crlf.push_back(text[i]);
  }
  return crlf;
}

DWORD WriteTextToFile(const std::string& path, const std::string& text) {
  if (!CreateDirectoryPath(GetPathHead(path, '/'))) return static_cast<DWORD>(errno);
  return WriteFileAtomically(path, WithCrLfLineEnds(text));
}

DWORD SaveStreamToFile(tellmar::xml::Stream& stream, const std::string& path) {
  if (!CreateDirectoryPath(GetPathHead(path, '/'))) return static_cast<DWORD>(errno);
  // Rewinding saves the stream from its beginning, wherever earlier reads or writes left its
  // position.
  if (auto rewound = stream.Seek(0); !rewound.ok()) {
    return static_cast<DWORD>(rewound.sysError() ? rewound.sysError() : EIO);
  }
  // The stream is read to its end before the target is touched, so a failed read leaves an
  // existing file as it was.
  auto bytes = tellmar::xml::ReadToEnd(stream);
  if (!bytes.ok()) return static_cast<DWORD>(bytes.status().sysError() ? bytes.status().sysError() : EIO);
  return WriteFileAtomically(path, *bytes);
}

std::string GetErrorText(DWORD code) {
  // Tested first because this code's text comes from the stored response, cut to 1024 bytes, and
  // not from the system.
  if (code == ERROR_INTERNET_EXTENDED_ERROR) {
    std::string text = tLastInternetResponse.substr(0, 1024);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
      // The two spaces are as long as the line end they replace, so continuing at `at + 2` skips
      // nothing.
      text.replace(at, 2, "  ");
    }
    return text;
  }
  if (code & 0x80000000u) {
    // The stored detail is used only for the very code it was set with; a detail left by another
    // failure is ignored.
    if (tErrorDetail.code == static_cast<HRESULT>(code) && !tErrorDetail.text.empty()) return tErrorDetail.text;
    switch (static_cast<HRESULT>(code)) {
      case E_FAIL: return "Unspecified error";
      case E_POINTER: return "Invalid pointer";
      case E_INVALIDARG: return "The parameter is incorrect";
      case E_ACCESSDENIED: return ErrnoText(EACCES);
      case E_OUTOFMEMORY: return ErrnoText(ENOMEM);
      default: break;
    }
    // Failure codes that carry a system error number.
    const int error = tellmar::ErrnoFromHResult(static_cast<HRESULT>(code));
    // A code with no system error number in it falls through to the hexadecimal form, for example
    // "Error 0x8000ABCD".
    if (error != 0) return ErrnoText(error);
    char number[32];
    std::snprintf(number, sizeof number, "Error 0x%08X", static_cast<unsigned>(code));
    return number;
  }
  // Codes without the top bit are taken as plain system error numbers, the kind the file functions
  // here return.
  return ErrnoText(static_cast<int>(code));
}

void SetLastInternetResponse(std::string response) { tLastInternetResponse = std::move(response); }

void SetErrorDetail(HRESULT code, std::string text) { tErrorDetail = ErrorDetail{code, std::move(text)}; }

DWORD CopyFileWhole(const std::string& from, const std::string& to, bool failIfExists) {
  if (!failIfExists) {
    // A replacing copy is a replacing write: whole or nothing, and a file the
    // user protected is kept.
    std::string bytes;
    if (const DWORD error = ReadFileBytes(from, bytes); error != 0) return error;
    return WriteFileAtomically(to, bytes);
  }
  // The temporary file goes in the target's own folder because a hard link cannot cross file
  // systems.
  std::string temporary = GetPathHead(to) + "/.tellmar-copy-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return static_cast<DWORD>(errno);
  ::close(fd);
  std::error_code error;
  // mkstemp has already created the file, so the copy must be allowed to overwrite it.
  std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, error);
  int result = error.value();
  // A hard link fails when something is there already.
  if (result == 0) result = ::link(temporary.c_str(), to.c_str()) == 0 ? 0 : errno;
  ::unlink(temporary.c_str());
  // The link's errno was saved in `result` before the unlink, which could change errno. The unlink
  // removes only the temporary name; after a successful link the data remains under `to`.
  return static_cast<DWORD>(result);
}
