// The per-user secret that keys the FTP password encryption, kept in the configuration folder.
#include "PasswordSecret.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "base/File.h"
#include "base/SysError.h"

namespace {

using tellmar::ErrorKind;
using tellmar::Result;
using tellmar::Status;
using tellmar::UniqueFd;

// Twice the passphrase length because PassphraseFrom folds two halves into one: 64 random bytes,
// stored as 128 hexadecimal digits.
constexpr std::size_t kSecretBytes = 2 * kPassphraseLength;

Status IoError(const std::string& what, const std::string& path, int error) {
  return Status::Error(ErrorKind::Io, what + " " + path + ": " + tellmar::SystemErrorText(error), error);
}

// Gives -1 for anything that is not a digit, which ReadSecret takes as a damaged file. Lower case
// is accepted too, though ToHex writes upper case.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string ToHex(const unsigned char* bytes, std::size_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0xF]);
  }
  return out;
}

// Writes a fresh secret beside `path` and links it into place: link() never
// replaces a file, so when another process got there first its secret wins.
Status CreateSecret(const std::string& folder, const std::string& path) {
  unsigned char random[kSecretBytes];
  // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
  // on from `got` until the buffer is full.
  for (std::size_t got = 0; got < kSecretBytes;) {
    const ssize_t n = ::getrandom(random + got, kSecretBytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError("Cannot make a secret for", path, errno);
    }
    got += static_cast<std::size_t>(n);
  }
  // The temporary file lies in the same folder because link() cannot cross file systems. mkostemp
  // replaces the six X's in place, so `temp` afterwards holds the real name.
  std::string temp = folder + "/." + kPasswordSecretFile + ".XXXXXX";
  UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));  // mode 0600
  if (!fd.valid()) return IoError("Cannot create", temp, errno);
  Status written = tellmar::WriteAll(fd.get(), ToHex(random, kSecretBytes) + "\n");
  // The data is flushed before link() gives it the final name, so that name does not appear ahead
  // of its contents. Only the first error is kept; the descriptor is closed in either case.
  if (written.ok() && ::fsync(fd.get()) != 0) written = IoError("Cannot write", temp, errno);
  if (const int error = fd.Close(); written.ok() && error != 0) written = IoError("Cannot write", temp, error);
  // EEXIST counts as success: the file of the other process stays, and the caller reads that one.
  if (written.ok() && ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    written = IoError("Cannot create", path, errno);
  }
  ::unlink(temp.c_str());
  return written;
}

Result<std::string> ReadSecret(const std::string& path) {
  // With O_NOFOLLOW a symbolic link in the last place of the path fails with ELOOP, not ENOENT. It
  // is reported as Io, so the caller does not try to create a secret there.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    const int error = errno;
    return Status::Error(error == ENOENT ? ErrorKind::NotFound : ErrorKind::Io,
                         "Cannot open " + path + ": " + tellmar::SystemErrorText(error), error);
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return IoError("Cannot read", path, errno);
  // Owner and type are asked of the open descriptor, not of the path, so they belong to the very
  // file read below.
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    return Status::Error(ErrorKind::AccessDenied, path + " is not a file of this user");
  }
  // A copy others could read is closed to them again rather than given up on.
  if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0600) != 0) return IoError("Cannot protect", path, errno);
  // 130 bytes: the 128 digits and two more for a line end, CR LF included. With 129 digits the
  // size after trimming is not 128, and the text is refused.
  char text[2 * kSecretBytes + 2];
  std::size_t size = 0;
  while (size < sizeof text) {
    const ssize_t n = ::read(fd.get(), text + size, sizeof text - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return IoError("Cannot read", path, errno);
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  while (size > 0 && (text[size - 1] == '\n' || text[size - 1] == '\r')) --size;
  if (size != 2 * kSecretBytes) return Status::Error(ErrorKind::Invalid, path + " does not hold a secret");
  std::string secret(kSecretBytes, '\0');
  for (std::size_t i = 0; i < kSecretBytes; ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return Status::Error(ErrorKind::Invalid, path + " does not hold a secret");
    // Two digits make one byte: "A3" gives 10 << 4 | 3 = 163.
    secret[i] = static_cast<char>(high << 4 | low);
  }
  return secret;
}

// Needs all 64 bytes of the secret, which ReadSecret guarantees on success. If bytes 4 and 36 are
// equal, their exclusive-or is 0 and passphrase byte 4 becomes 5, so the result never contains a
// zero byte.
std::string PassphraseFrom(const std::string& secret) {
  std::string passphrase(kPassphraseLength, '\0');
  for (std::size_t i = 0; i < kPassphraseLength; ++i) {
    auto byte = static_cast<unsigned char>(secret[i] ^ secret[i + kPassphraseLength]);
    if (byte == 0) byte = static_cast<unsigned char>(i + 1);
    passphrase[i] = static_cast<char>(byte);
  }
  return passphrase;
}

}  // namespace

Result<std::string> GetPasswordPassphrase(const std::string& folder) {
  // The publishing thread encrypts and decrypts too.
  static std::mutex mutex;
  // Keyed by the folder text as given. Only successes are stored, so a failed call tries the file
  // again next time. The lock is held through reading and creating, which keeps two threads from
  // doing either at once.
  static std::map<std::string, std::string> known;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto found = known.find(folder); found != known.end()) return found->second;

  const std::string path = folder + "/" + kPasswordSecretFile;
  Result<std::string> secret = ReadSecret(path);
  if (!secret.ok() && secret.status().kind() == ErrorKind::NotFound) {
    // Only the folders made here are private (0700); one that exists keeps its mode.
    if (Status made = tellmar::MakeFolders(folder, 0700); !made.ok()) return made;
    if (Status created = CreateSecret(folder, path); !created.ok()) return created;
    // Read back from the file instead of using the bytes just generated, since another process may
    // have linked its own secret first.
    secret = ReadSecret(path);
  }
  if (!secret.ok()) return secret.status();
  std::string passphrase = PassphraseFrom(*secret);
  known.emplace(folder, passphrase);
  return passphrase;
}
