/*
 * Creates folders, reads and writes whole files, and turns error numbers into HRESULTs and
 * readable text. The file functions returning DWORD give 0 or an errno value, while
 * CreateDirectoryPath returns FALSE and leaves the reason in errno for its caller to read at once.
 * Saving text or a stream first makes the folder, then goes through WriteFileAtomically, which
 * fills a temporary file and renames it over the target. The error texts also draw on two
 * thread-local slots, so a server response or a detail must be set on the thread that later asks
 * for the text.
 */
#include "model/FileHelpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/SysError.h"
#include "model/PathHelpers.h"
#include "UniqueFd.h"
#include "Utf8.h"

namespace {

thread_local std::string tLastInternetResponse;

// Why the last failure of one code on this thread happened (SetErrorDetail).
struct ErrorDetail {
  HRESULT code = S_OK;
  std::string text;
};
thread_local ErrorDetail tErrorDetail;

// UTF-16 after its byte order mark, to UTF-8; false when it is not valid UTF-16.
bool DecodeUtf16(const std::string& bytes, bool bigEndian, std::string& out) {
  // An odd byte count cannot be whole 16-bit units; this check also lets unitAt read bytes[i + 1]
  // without a further test.
  if (bytes.size() % 2 != 0) return false;
  auto unitAt = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  out.clear();
  out.reserve(bytes.size());
  // Starts at 2 to skip the byte order mark.
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    unsigned unit = static_cast<unsigned>(unitAt(i));
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return false;
      const auto low = static_cast<unsigned>(unitAt(i + 2));
      if (low < 0xDC00 || low > 0xDFFF) return false;
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step of i then passes over the low half, which would be rejected if met on its own.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
    AppendUtf8(out, unit);
  }
  return true;
}

// write may take fewer bytes than offered, so the loop drops what was written and goes on with the
// rest; an interrupted call is repeated. Returns 0 or the errno value.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

std::string ErrnoText(int error) {
  std::string text = tellmar::SystemErrorText(error);
  // Numbers the system has no text for give an empty string, not "Unknown error".
  if (text.rfind("Unknown error", 0) == 0) return {};
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' || text.back() == '\t')) {
    text.pop_back();
  }
  return text;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x", so the result can be opened as
// a folder.
std::string FolderOf(const std::string& path) {
  const auto at = path.rfind('/');
  if (at == std::string::npos) return ".";
  return at == 0 ? "/" : path.substr(0, at);
}

}  // namespace

BOOL CreateDirectoryPath(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    errno = ENOENT;
    return FALSE;
  }
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return TRUE;
    errno = ENOTDIR;
    return FALSE;
  }
  fs::create_directories(path, ec);
  std::error_code check;
  // The folder's presence decides, not ec: another process may have made it in the meantime. If
  // neither holds and ec is clear, ENOTDIR is reported.
  if (fs::is_directory(path, check)) return TRUE;
  errno = ec ? ec.value() : ENOTDIR;
  return FALSE;
}

// `bytes` is assigned only after a complete read, so on failure the caller's string is untouched.
// A folder can be opened this way, but the read then fails with EISDIR.
DWORD ReadFileBytes(const std::string& path, std::string& bytes) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return static_cast<DWORD>(errno);
  std::string read;
  char block[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      return static_cast<DWORD>(errno);
    }
    if (n == 0) break;
    read.append(block, static_cast<std::size_t>(n));
  }
  bytes = std::move(read);
  return 0;
}

// Text with a UTF-16 byte order mark is converted to UTF-8; other content is passed on byte for
// byte, including a UTF-8 mark. Malformed UTF-16 gives EILSEQ and leaves `text` alone.
DWORD ReadFileText(const std::string& path, std::string& text) {
  std::string bytes;
  if (const DWORD error = ReadFileBytes(path, bytes); error != 0) return error;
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

// Replacing a file by rename needs write permission on the folder, not on the file, so a read-only
// file would be overwritten without this check. Only a file with no write bit for anyone is
// refused; a missing path or a folder passes.
DWORD RefuseReadOnlyTarget(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

// Until the rename the old file stays whole, and readers see either the old or the new content. A
// failure before or at the rename removes the temporary file. A link whose file is missing fails
// in realpath.
DWORD WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string target = path;
  struct stat linkStat {};
  if (::lstat(path.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode)) {
    // Write through a link: the link stays, its file gets the text.
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) == nullptr) return static_cast<DWORD>(errno);
    target = real;
  }
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return EISDIR;
  if (const DWORD refused = RefuseReadOnlyTarget(target); refused != 0) return refused;

  const std::string folder = FolderOf(target);
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fdValue = -1;
  for (int attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // The process id and the shared counter keep names apart between processes and threads; O_EXCL
    // catches a leftover, and the next attempt takes a new number.
    temp = folder + "/." + GetPathTail(target) + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
    fdValue = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fdValue < 0 && errno != EEXIST) return static_cast<DWORD>(errno);
  }
  if (fdValue < 0) return EEXIST;
  UniqueFd fd(fdValue);
  int error = WriteAll(fd.get(), bytes);
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  if (error == 0 && exists) {
    // Best effort: the new file keeps the old one's owner and permissions.
    if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
      // Not ours to give away: the file stays the writer's.
    }
    // Comes after fchown, which may clear the set-user-ID and set-group-ID bits.
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) error = errno;
  }
  // The file is closed even after an earlier error, but the first error is the one kept.
  if (const int closeError = fd.Close(); error == 0) error = closeError;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return static_cast<DWORD>(error);
  }
  // The rename itself reaches the disk with the folder.
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return 0;
}

// Line ends become CR LF: "a\nb\r\n" is written as "a\r\nb\r\n", since a line feed already
// preceded by a carriage return gets no second one.
DWORD WriteTextToFile(const std::string& path, const std::string& text) {
  if (!CreateDirectoryPath(GetPathHead(path, '/'))) return static_cast<DWORD>(errno);
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf.push_back('\r');
    crlf.push_back(text[i]);
  }
  return WriteFileAtomically(path, crlf);
}

DWORD SaveStreamToFile(tellmar::xml::Stream& stream, const std::string& path) {
  if (!CreateDirectoryPath(GetPathHead(path, '/'))) return static_cast<DWORD>(errno);
  // The stream may stand anywhere after earlier use, so it is rewound to save all of it. Stream
  // errors without a system number are reported as EIO.
  if (auto rewound = stream.Seek(0); !rewound.ok()) {
    return static_cast<DWORD>(rewound.sysError() ? rewound.sysError() : EIO);
  }
  auto bytes = tellmar::xml::ReadToEnd(stream);
  if (!bytes.ok()) return static_cast<DWORD>(bytes.status().sysError() ? bytes.status().sysError() : EIO);
  return WriteFileAtomically(path, *bytes);
}

std::string GetErrorText(DWORD code) {
  if (code == ERROR_INTERNET_EXTENDED_ERROR) {
    std::string text = tLastInternetResponse.substr(0, 1024);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    // The two spaces are as long as the CR LF they replace, so the search resumes right after
    // them.
    for (auto at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
      text.replace(at, 2, "  ");
    }
    return text;
  }
  // Codes with the high bit set are HRESULTs; lower ones are taken as errno values. A detail
  // stored for exactly this code wins over the general text.
  if (code & 0x80000000u) {
    if (tErrorDetail.code == static_cast<HRESULT>(code) && !tErrorDetail.text.empty()) return tErrorDetail.text;
    switch (static_cast<HRESULT>(code)) {
      case E_FAIL: return "Unspecified error";
      case E_POINTER: return "Invalid pointer";
      case E_INVALIDARG: return "The parameter is incorrect";
      // Must be handled before the 0x8007 test below: the low word of this code is 5, which is not
      // EACCES as an errno value.
      case E_ACCESSDENIED: return ErrnoText(EACCES);
      case E_OUTOFMEMORY: return ErrnoText(ENOMEM);
      default: break;
    }
    // Failure codes that carry a system error number.
    if ((code & 0xFFFF0000u) == 0x80070000u) return ErrnoText(static_cast<int>(code & 0xFFFFu));
    char number[32];
    std::snprintf(number, sizeof number, "Error 0x%08X", static_cast<unsigned>(code));
    return number;
  }
  return ErrnoText(static_cast<int>(code));
}

void SetLastInternetResponse(std::string response) { tLastInternetResponse = std::move(response); }

// There is one slot per thread, so a new detail replaces the previous one, whatever its code.
void SetErrorDetail(HRESULT code, std::string text) { tErrorDetail = ErrorDetail{code, std::move(text)}; }

HRESULT HResultFromErrno(int error) {
  switch (error) {
    case 0: return S_OK;
    case EACCES:
    case EPERM:
    case EROFS: return E_ACCESSDENIED;
    case ENOMEM: return E_OUTOFMEMORY;
    // Packs the number into the low word, where GetErrorText finds it again: 2 becomes 0x80070002
    // and is read back as 2.
    default: return HRESULT_FROM_WIN32(static_cast<LONG>(error));
  }
}

// The copy is made beside `to` and then given its name, so a failed copy never leaves a partial
// file there.
DWORD CopyFileWhole(const std::string& from, const std::string& to, bool failIfExists) {
  if (!failIfExists) {
    if (const DWORD refused = RefuseReadOnlyTarget(to); refused != 0) return refused;
  }
  std::string temporary = GetPathHead(to) + "/.tellmar-copy-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return static_cast<DWORD>(errno);
  ::close(fd);
  std::error_code error;
  std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, error);
  int result = error.value();
  if (result == 0) {
    // A hard link fails when something is there already; a rename replaces it.
    if (failIfExists) {
      result = ::link(temporary.c_str(), to.c_str()) == 0 ? 0 : errno;
    } else {
      result = ::rename(temporary.c_str(), to.c_str()) == 0 ? 0 : errno;
    }
  }
  // After a link the temporary name is a second name for the same file and has to go; after a
  // successful rename it no longer exists.
  if (failIfExists || result != 0) ::unlink(temporary.c_str());
  return static_cast<DWORD>(result);
}
