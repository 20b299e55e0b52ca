// FTP sessions on libcurl: one kept-alive connection, log in, remote folders, fresh listings, binary uploads.
#include "CurlNetwork.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "CurlSupport.h"
#include "FtpListParser.h"
#include "FtpPath.h"
#include "base/SysError.h"

namespace tellmar::net {

namespace {

// A listing bigger than this is not a web site's folder; refuse it rather
// than let a server fill the memory.
constexpr std::size_t kMaxListingBytes = 16u * 1024 * 1024;
constexpr std::size_t kMaxReplyChars = 512;

struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

struct FileClose {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// What the caller asked for; chooses the wording of a failure and how some
// of curl's codes read.
enum class Request { Login, ChangeDirectory, List, CreateDirectory, Upload };

int ReplyCode(const std::string& reply) {
  if (reply.size() < 3) return 0;
  for (int i = 0; i < 3; ++i) {
    if (reply[i] < '0' || reply[i] > '9') return 0;
  }
  return (reply[0] - '0') * 100 + (reply[1] - '0') * 10 + (reply[2] - '0');
}

// A server may quote back what it was sent; no message leaves this layer
// with the password in it.
void Scrub(std::string& text, const std::string& secret) {
  if (secret.empty()) return;
  for (std::size_t pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos)) {
    text.replace(pos, secret.size(), "****");
    pos += 4;
  }
}

void Wipe(std::string& secret) {
  volatile char* p = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) p[i] = '\0';
  secret.clear();
}

long Millis(std::chrono::milliseconds ms) { return static_cast<long>(std::max<std::int64_t>(ms.count(), 1)); }

FtpStatus InvalidName(const std::string& what) {
  return FtpStatus::Error(FtpFailure::InvalidArgument, what + " contains a line break or another control character.");
}

FtpStatus NoSession() { return FtpStatus::Error(FtpFailure::InvalidArgument, "No FTP session is open."); }

}  // namespace

struct CurlFtpSession::Impl {
  FtpTimeouts timeouts;
  CurlHandle curl;
  FtpLogin login;
  std::string baseUrl;
  std::string home = "/";
  bool connected = false;
  bool mlsdRefused = false;  // the server answered MLSD with "not understood"
  std::function<bool()> cancelled;

  // State of the request under way, read by the callbacks.
  char errorText[CURL_ERROR_SIZE] = {};
  std::string lastReply;
  std::string body;
  bool bodyTooLarge = false;
  std::FILE* source = nullptr;
  int sourceError = 0;

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  bool Open();
  void Prepare(const std::string& url);
  CURLcode Perform() { return curl_easy_perform(curl.get()); }
  CURLcode Command(const std::string& command);
  CURLcode ReadListing(const std::string& directory, bool useMlsd);
  FtpStatus Resolve(const std::string& path, std::string& full) const;
  FtpStatus CheckDirectory(const std::string& full, bool& exists);
  FtpStatus MakeDirectory(const std::string& full);
  FtpStatus Failure(CURLcode code, Request request, const std::string& target);
  FtpStatus Error(FtpFailure failure, std::string message) const;
};

std::size_t CurlFtpSession::Impl::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* impl = static_cast<Impl*>(self);
  std::string line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Only the server's replies ("550 ..."); curl also reports file facts here.
  // The text ends up in messages: no control characters from the server.
  if (ReplyCode(line) != 0) {
    impl->lastReply = line.substr(0, kMaxReplyChars);
    for (char& c : impl->lastReply) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
  }
  return size * count;
}

std::size_t CurlFtpSession::Impl::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* impl = static_cast<Impl*>(self);
  const std::size_t bytes = size * count;
  if (impl->body.size() + bytes > kMaxListingBytes) {
    impl->bodyTooLarge = true;
    return 0;
  }
  impl->body.append(data, bytes);
  return bytes;
}

std::size_t CurlFtpSession::Impl::OnRead(char* buffer, std::size_t size, std::size_t count, void* self) {
  auto* impl = static_cast<Impl*>(self);
  const std::size_t got = std::fread(buffer, size, count, impl->source);
  if (got < count && std::ferror(impl->source)) {
    impl->sourceError = errno != 0 ? errno : EIO;
    return CURL_READFUNC_ABORT;
  }
  return got;
}

int CurlFtpSession::Impl::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* impl = static_cast<Impl*>(self);
  return impl->cancelled && impl->cancelled() ? 1 : 0;
}

// The options that hold for the whole session: every limit, binary active
// mode, FTP only, and callbacks that keep the server's last reply.
//
// Every request names its full path and curl never changes directory for
// us (NOCWD): curl's memory of the current directory survives a failed MKD,
// and a later request would then act in whatever folder the server is in.
bool CurlFtpSession::Impl::Open() {
  InitCurlOnce();
  curl.reset(curl_easy_init());
  CURL* h = curl.get();
  if (!h) return false;
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(h, CURLOPT_USERNAME, login.user.c_str());
  curl_easy_setopt(h, CURLOPT_PASSWORD, login.password.c_str());
  curl_easy_setopt(h, CURLOPT_FTPPORT, "-");      // active mode, on the control connection's address
  curl_easy_setopt(h, CURLOPT_TRANSFERTEXT, 0L);  // binary: bytes arrive as they left
  curl_easy_setopt(h, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(h, CURLOPT_MAXCONNECTS, 1L);
  curl_easy_setopt(h, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, Millis(timeouts.connect));
  curl_easy_setopt(h, CURLOPT_ACCEPTTIMEOUT_MS, Millis(timeouts.response));
  const long responseSeconds = std::max<long>(1, static_cast<long>((timeouts.response.count() + 999) / 1000));
  curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, Millis(timeouts.transfer));
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT,
                   static_cast<long>(std::max<std::size_t>(timeouts.lowSpeedBytesPerSecond, 1)));
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max<long>(1, static_cast<long>(timeouts.lowSpeedTime.count())));
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, &Impl::OnRead);
  curl_easy_setopt(h, CURLOPT_READDATA, this);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  return true;
}

// Every request starts from the same defaults, so nothing of the previous
// one (an upload, a custom command) carries over.
void CurlFtpSession::Impl::Prepare(const std::string& url) {
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 0L);
  curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(h, CURLOPT_QUOTE, nullptr);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
  errorText[0] = '\0';
  lastReply.clear();
  body.clear();
  bodyTooLarge = false;
  sourceError = 0;
}

// One command on its own, on the kept connection (logging in again first if
// the server closed it). The '*' lets curl carry on when the server says no:
// the caller reads the reply, and a "no" does not cost the connection.
CURLcode CurlFtpSession::Impl::Command(const std::string& command) {
  Prepare(baseUrl + "/%2F");
  Slist quote(curl_slist_append(nullptr, ("*" + command).c_str()));
  if (!quote) return CURLE_OUT_OF_MEMORY;
  curl_easy_setopt(curl.get(), CURLOPT_QUOTE, quote.get());
  const CURLcode code = Perform();
  curl_easy_setopt(curl.get(), CURLOPT_QUOTE, nullptr);
  return code;
}

CURLcode CurlFtpSession::Impl::ReadListing(const std::string& directory, bool useMlsd) {
  Prepare(detail::DirectoryUrl(baseUrl, detail::SplitRemotePath(directory)));
  curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, useMlsd ? "MLSD" : nullptr);
  return Perform();
}

FtpStatus CurlFtpSession::Impl::Resolve(const std::string& path, std::string& full) const {
  if (!connected) return NoSession();
  if (detail::HasControlCharacter(path)) return InvalidName("The remote path");
  full = detail::AbsoluteRemotePath(home, path);
  return FtpStatus::Ok();
}

// A directory exists when the server lets us change into it.
FtpStatus CurlFtpSession::Impl::CheckDirectory(const std::string& full, bool& exists) {
  exists = false;
  const CURLcode code = Command("CWD " + full);
  if (code != CURLE_OK) return Failure(code, Request::ChangeDirectory, full);
  const int reply = ReplyCode(lastReply);
  if (reply / 100 == 2) {
    exists = true;
  } else if (reply / 100 != 5) {
    return Error(FtpFailure::Refused, "Cannot open the remote folder " + full + ": " + lastReply);
  }
  return FtpStatus::Ok();
}

FtpStatus CurlFtpSession::Impl::MakeDirectory(const std::string& full) {
  const CURLcode code = Command("MKD " + full);
  if (code != CURLE_OK) return Failure(code, Request::CreateDirectory, full);
  if (ReplyCode(lastReply) / 100 == 2) return FtpStatus::Ok();
  const std::string refusal = lastReply;
  // Already there (made by someone else in the meantime) is what was wanted.
  bool exists = false;
  if (FtpStatus check = CheckDirectory(full, exists); !check.ok() || exists) return check;
  return Error(FtpFailure::Refused, "Cannot create the remote folder " + full + ": " + refusal);
}

FtpStatus CurlFtpSession::Impl::Error(FtpFailure failure, std::string message) const {
  Scrub(message, login.password);
  return FtpStatus::Error(failure, std::move(message), ReplyCode(lastReply));
}

FtpStatus CurlFtpSession::Impl::Failure(CURLcode code, Request request, const std::string& target) {
  const std::string curlText = errorText[0] ? errorText : curl_easy_strerror(code);
  const std::string serverText = lastReply.empty() ? curlText : lastReply;
  std::string context;
  switch (request) {
    case Request::Login: context = "Cannot log in to " + login.host; break;
    case Request::ChangeDirectory: context = "Cannot open the remote folder " + target; break;
    case Request::List: context = "Cannot list the remote folder " + target; break;
    case Request::CreateDirectory: context = "Cannot create the remote folder " + target; break;
    case Request::Upload: context = "Cannot upload to " + target; break;
  }

  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      // Within an open session the connection was there and has gone.
      if (connected) {
        return Error(FtpFailure::ConnectionLost, "The connection to " + login.host + " was lost: " + curlText);
      }
      return Error(FtpFailure::CouldNotConnect, "Cannot connect to the FTP server " + login.host + ": " + curlText);
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
      return Error(FtpFailure::TimedOut, context + ": the FTP server did not answer in time (" + curlText + ")");
    case CURLE_LOGIN_DENIED: return Error(FtpFailure::LoginRefused, login.host + " refused the login: " + serverText);
    case CURLE_FTP_WEIRD_SERVER_REPLY:
      // A plain "no" where curl expected another answer ("421 Too many
      // users" instead of a greeting) is a refusal, not a broken line.
      if (ReplyCode(lastReply) >= 400) return Error(FtpFailure::Refused, context + ": " + lastReply);
      [[fallthrough]];
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
      return Error(FtpFailure::ConnectionLost, "The connection to " + login.host + " was lost: " + curlText);
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_READ_ERROR:
      if (sourceError != 0 || code == CURLE_READ_ERROR) {
        return Error(FtpFailure::LocalFile, context + ": reading the local file failed (" +
                                                SystemErrorText(sourceError != 0 ? sourceError : EIO) + ")");
      }
      return Error(FtpFailure::Cancelled, context + ": cancelled.");
    case CURLE_WRITE_ERROR:
      return Error(FtpFailure::Refused,
                   context + (bodyTooLarge ? ": the listing is larger than 16 MB." : ": " + curlText));
    case CURLE_REMOTE_FILE_NOT_FOUND: return Error(FtpFailure::NotFound, context + ": " + serverText);
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_PORT_FAILED:
    case CURLE_FTP_ACCEPT_FAILED: return Error(FtpFailure::Refused, context + ": " + serverText);
    case CURLE_URL_MALFORMAT: return Error(FtpFailure::InvalidArgument, context + ": " + curlText);
    default: return Error(FtpFailure::Internal, context + ": " + curlText);
  }
}

CurlFtpSession::CurlFtpSession(FtpTimeouts timeouts) : impl_(std::make_unique<Impl>()) { impl_->timeouts = timeouts; }

CurlFtpSession::~CurlFtpSession() { Disconnect(); }

FtpStatus CurlFtpSession::Connect(const FtpLogin& login) {
  Disconnect();
  const std::string base = detail::BaseUrl(login.host, login.port);
  if (base.empty()) {
    return FtpStatus::Error(FtpFailure::InvalidArgument, "\"" + login.host + "\" is not a valid FTP host name.");
  }
  if (detail::HasControlCharacter(login.user)) return InvalidName("The FTP user name");
  if (detail::HasControlCharacter(login.password)) return InvalidName("The FTP password");

  Impl& s = *impl_;
  s.login = login;
  s.baseUrl = base;
  if (!s.Open()) {
    Disconnect();
    return FtpStatus::Error(FtpFailure::Internal, "The network library could not be started.");
  }
  // Logging in is a request for the root with no transfer: curl connects,
  // sends the login and asks the server where it landed.
  s.Prepare(base + "/%2F");
  const CURLcode code = s.Perform();
  if (code != CURLE_OK) {
    FtpStatus status = s.Failure(code, Request::Login, login.host);
    Disconnect();
    return status;
  }
  char* entry = nullptr;
  curl_easy_getinfo(s.curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry);
  s.home = entry && entry[0] == '/' ? entry : "/";
  s.connected = true;
  s.mlsdRefused = false;
  return FtpStatus::Ok();
}

void CurlFtpSession::Disconnect() {
  Impl& s = *impl_;
  s.curl.reset();
  s.connected = false;
  s.home = "/";
  Wipe(s.login.password);
}

bool CurlFtpSession::IsConnected() const { return impl_->connected; }

const std::string& CurlFtpSession::HomeDirectory() const { return impl_->home; }

void CurlFtpSession::SetCancelCheck(std::function<bool()> cancelled) { impl_->cancelled = std::move(cancelled); }

FtpStatus CurlFtpSession::DirectoryExists(const std::string& path, bool& exists) {
  exists = false;
  std::string full;
  if (FtpStatus status = impl_->Resolve(path, full); !status.ok()) return status;
  return impl_->CheckDirectory(full, exists);
}

FtpStatus CurlFtpSession::ListDirectory(const std::string& path, FtpListing& listing) {
  listing = FtpListing{};
  Impl& s = *impl_;
  std::string full;
  if (FtpStatus status = s.Resolve(path, full); !status.ok()) return status;
  bool exists = false;
  if (FtpStatus status = s.CheckDirectory(full, exists); !status.ok() || !exists) return status;

  // MLSD says plainly what is a file and when it changed; servers without
  // it get LIST, read in the forms servers commonly use.
  bool useMlsd = !s.mlsdRefused;
  CURLcode code = s.ReadListing(full, useMlsd);
  const int reply = ReplyCode(s.lastReply);
  if (useMlsd && code == CURLE_FTP_COULDNT_RETR_FILE &&
      (reply == 500 || reply == 501 || reply == 502 || reply == 504)) {
    s.mlsdRefused = true;
    useMlsd = false;
    code = s.ReadListing(full, useMlsd);
  }
  if (code != CURLE_OK) return s.Failure(code, Request::List, full);

  listing.exists = true;
  listing.entries =
      useMlsd ? detail::ParseMlsd(s.body)
              : detail::ParseList(s.body, std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
  s.body.clear();
  return FtpStatus::Ok();
}

FtpStatus CurlFtpSession::CreateDirectory(const std::string& path) {
  std::string full;
  if (FtpStatus status = impl_->Resolve(path, full); !status.ok()) return status;
  if (detail::SplitRemotePath(full).empty()) return FtpStatus::Ok();  // the root is always there
  return impl_->MakeDirectory(full);
}

FtpStatus CurlFtpSession::CreateDirectoryPath(const std::string& path) {
  Impl& s = *impl_;
  std::string full;
  if (FtpStatus status = s.Resolve(path, full); !status.ok()) return status;
  bool exists = false;
  if (FtpStatus status = s.CheckDirectory(full, exists); !status.ok() || exists) return status;

  // Walk down from the root: test each level while the ones above existed,
  // and from the first missing one on, make every level.
  const auto parts = detail::SplitRemotePath(full);
  std::string prefix;
  bool testing = true;
  for (const auto& part : parts) {
    prefix += "/" + part;
    if (testing) {
      if (FtpStatus status = s.CheckDirectory(prefix, exists); !status.ok()) return status;
      if (exists) continue;
      testing = false;
    }
    if (FtpStatus status = s.MakeDirectory(prefix); !status.ok()) return status;
  }
  return FtpStatus::Ok();
}

FtpStatus CurlFtpSession::UploadFile(const std::filesystem::path& localPath, const std::string& remotePath) {
  Impl& s = *impl_;
  std::string full;
  if (FtpStatus status = s.Resolve(remotePath, full); !status.ok()) return status;
  const auto parts = detail::SplitRemotePath(full);
  if (parts.empty() || full.back() == '/') {
    return FtpStatus::Error(FtpFailure::InvalidArgument, "The remote path " + full + " names no file.");
  }

  File file(std::fopen(localPath.c_str(), "rbe"));
  struct stat info {};
  int err = 0;
  if (!file) {
    err = errno;
  } else if (::fstat(::fileno(file.get()), &info) != 0) {
    err = errno;
  } else if (!S_ISREG(info.st_mode)) {
    err = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  }
  if (err != 0) {
    return FtpStatus::Error(FtpFailure::LocalFile, "Cannot read " + localPath.string() + ": " + SystemErrorText(err));
  }

  s.Prepare(detail::FileUrl(s.baseUrl, parts));
  s.source = file.get();
  curl_easy_setopt(s.curl.get(), CURLOPT_NOBODY, 0L);
  curl_easy_setopt(s.curl.get(), CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(s.curl.get(), CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
  const CURLcode code = s.Perform();
  s.source = nullptr;
  if (code == CURLE_OK) return FtpStatus::Ok();

  FtpStatus failure = s.Failure(code, Request::Upload, full);
  if (failure.failure() == FtpFailure::Refused && failure.replyCode() / 100 == 5) {
    // Say so plainly when the folder is missing, rather than "550".
    const std::string refusal = s.lastReply;
    const std::string folder = full.substr(0, full.rfind('/'));
    bool exists = true;
    if (s.CheckDirectory(folder.empty() ? "/" : folder, exists).ok() && !exists) {
      s.lastReply = refusal;
      return s.Error(FtpFailure::NotFound, "Cannot upload to " + full + ": the remote folder " +
                                               (folder.empty() ? "/" : folder) + " does not exist (" + refusal + ")");
    }
  }
  return failure;
}

}  // namespace tellmar::net
