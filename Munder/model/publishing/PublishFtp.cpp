// The FTP side of a publishing pass.
#include "PublishFtp.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/project/PasswordCrypt.h"
#include "model/publishing/PublishDialogs.h"
#include "model/publishing/PublishMessages.h"

using tellmar::net::FtpFailure;
using tellmar::net::FtpListing;
using tellmar::net::FtpLogin;
using tellmar::net::FtpSession;
using tellmar::net::FtpStatus;

CPublishFtp::CPublishFtp(IPublishDialogs& dialogs) : dialogs_(dialogs) {}

CPublishFtp::~CPublishFtp() = default;

void CPublishFtp::StartPass(CPublishFtpContext context) {
  context_ = std::move(context);
  // Reset leaves current_ and haveCurrent_ from the pass before, so this flag makes the first
  // Connect of the new pass skip the comparison with them and log in.
  freshConnection_ = true;
}

void CPublishFtp::Reset() {
  session_.reset();
  connectionTried_ = false;
  listings_.clear();
  knownDirectories_.clear();
  home_ = "/";
}

std::string CPublishFtp::GetFtpPassword(CPublishingInfo& settings, bool& cancelled) {
  cancelled = false;
  std::string encrypted = settings.GetPassword();
  // Both ways out with a password return it encrypted; Connect decrypts it for the login. An empty
  // return can mean a cancelled prompt, so the caller looks at `cancelled` and not at the text.
  if (!encrypted.empty()) return encrypted;
  CFtpPasswordAnswer answer = dialogs_.AskFtpPassword(settings);
  if (!answer.ok) {
    // Cancelling the prompt cancels the whole pass.
    if (context_.cancel) context_.cancel();
    cancelled = true;
    return {};
  }
  settings.StorePassword(EncryptPassword(answer.password), answer.savePassword ? TRUE : FALSE);
  return settings.GetPassword();
}

bool CPublishFtp::Connect(CPublishingInfo& settings, std::string& errorText) {
  if (!session_) {
    session_ = std::make_unique<FtpSession>(context_.timeouts);
    session_->SetCancelCheck([this] { return context_.isCancelled && context_.isCancelled(); });
  }
  // A password saved for this user, host and port is part of what makes two
  // records the same connection: take it into the record before comparing.
  if (!settings.useAnonymous) (void)settings.GetPassword();
  // With the same settings, a live connection is reused and a failed login is answered from
  // lastError_. If a host refuses the login of the first of five entries, the other four get the
  // same text without another attempt.
  if (!freshConnection_ && haveCurrent_ && settings.IsSameConnection(&current_)) {
    if (session_->IsConnected()) return true;
    if (connectionTried_) {
      errorText = lastError_;
      return false;
    }
  }
  freshConnection_ = false;
  connectionTried_ = true;
  session_->Disconnect();
  // Both caches describe the server of the old connection; the same path may be missing or
  // different on the next one.
  listings_.clear();
  knownDirectories_.clear();

  // Ports outside 1 to 65535 become 21. Without the range test the cast would wrap, turning 70000
  // into 4464.
  const auto port =
      static_cast<std::uint16_t>(settings.ftpPort > 0 && settings.ftpPort < 65536 ? settings.ftpPort : 21);
  FtpLogin login;
  if (settings.useAnonymous) {
    login = FtpLogin::Anonymous(settings.ftpHost, port, context_.anonymousEmail);
  } else {
    bool cancelled = false;
    std::string encrypted = GetFtpPassword(settings, cancelled);
    if (cancelled) {
      // Not a failed login: the next pass may ask again.
      connectionTried_ = false;
      // current_ still holds the connection before this one, which is now closed, so it must not
      // be matched.
      haveCurrent_ = false;
      errorText = "Publishing canceled.";
      return false;
    }
    login = FtpLogin{settings.ftpHost, port, settings.ftpUsername, DecryptPassword(encrypted)};
  }
  // Taken after the password is known, so that the next entry of the node
  // matches this connection and is not logged in again.
  current_ = settings;
  haveCurrent_ = true;

  if (context_.connecting) context_.connecting(settings.ftpHost);
  FtpStatus status = session_->Connect(login);
  if (!status.ok()) {
    lastError_ = status.message().empty() ? "Unable to connect to FTP Server" : status.message();
    errorText = lastError_;
    return false;
  }
  home_ = session_->HomeDirectory().empty() ? "/" : session_->HomeDirectory();
  return true;
}

// Relative destinations need home_, so Connect has to succeed first. With home_ "/users/web",
// "./site//a.htm" becomes "/users/web/site/a.htm". A ".." component is passed on as it is, and a
// path with no components left becomes "/".
std::string CPublishFtp::RemotePath(const std::string& destination) const {
  std::string full = (!destination.empty() && destination[0] == '/') ? destination : home_ + "/" + destination;
  std::string result;
  std::size_t start = 0;
  while (start <= full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(start, end - start);
    if (!part.empty() && part != ".") result += "/" + part;
    start = end + 1;
  }
  return result.empty() ? "/" : result;
}

// Needs a session, so Connect comes first. The pointer handed out stays valid while other listings
// are added, since map nodes do not move, but ends when a new login or Reset clears the map. A
// failed listing is not kept, so the next entry asks again.
FtpStatus CPublishFtp::Listing(const std::string& directory, const FtpListing*& listing) {
  listing = nullptr;
  auto found = listings_.find(directory);
  if (found == listings_.end()) {
    FtpListing fresh;
    FtpStatus status = session_->ListDirectory(directory, fresh);
    if (!status.ok()) return status;
    found = listings_.emplace(directory, std::move(fresh)).first;
  }
  listing = &found->second;
  return FtpStatus::Ok();
}

FtpStatus CPublishFtp::CreateDirectory(const std::string& directory) {
  if (!session_ || directory.empty()) {
    return FtpStatus::Error(FtpFailure::InvalidArgument, "Invalid parameters passed to CreateFTPDir() function.");
  }
  if (knownDirectories_.count(directory) != 0) return FtpStatus::Ok();
  FtpStatus status = session_->CreateDirectoryPath(directory);
  if (status.ok()) {
    // The parents exist as well: the walk made or found each of them.
    for (std::string path = directory; path.size() > 1; path = path.substr(0, path.rfind('/'))) {
      // For "/site/img" this records "/site/img" and then "/site". A failed creation records
      // nothing, so a later entry tries it again.
      knownDirectories_.insert(path);
      if (path.rfind('/') == 0) break;
    }
  }
  return status;
}

FtpStatus CPublishFtp::Upload(const std::string& localPath, const std::string& remotePath) {
  FtpStatus status = session_->UploadFile(localPath, remotePath);
  // The minimum of 1 keeps the root for a file directly below it: "/a.htm" gives "/", while
  // "/site/a.htm" gives "/site".
  const std::string directory = remotePath.substr(0, std::max<std::size_t>(remotePath.rfind('/'), 1));
  // Only a folder this pass had recorded is worth a second try; otherwise NotFound goes back to
  // the caller. Erasing the record also lets CreateDirectory reach the server again instead of
  // answering from the set.
  if (status.failure() == FtpFailure::NotFound && knownDirectories_.erase(directory) != 0) {
    // If one folder went away, its parents or neighbours may have gone too, so none of the records
    // is relied on any longer.
    knownDirectories_.clear();
    FtpStatus made = CreateDirectory(directory);
    if (!made.ok()) return made;
    status = session_->UploadFile(localPath, remotePath);
  }
  return status;
}
