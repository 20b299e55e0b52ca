// The FTP side of a publishing pass: one session, the current connection, cached listings.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "model/project/PublishingInfo.h"
#include "net/FtpSession.h"

class IPublishDialogs;

/// What the FTP side of a pass needs from the pass that runs it.
struct CPublishFtpContext {
  /// The limits of every FTP call.
  tellmar::net::FtpTimeouts timeouts;
  /// The password of anonymous logins (an e-mail address).
  std::string anonymousEmail;
  /// True once the pass is cancelled; asked before and inside every FTP call.
  std::function<bool()> isCancelled;
  /// Cancels the whole pass (the user cancelled a password prompt).
  std::function<void()> cancel;
  /// Progress: a connection to the host is being made.
  std::function<void(const std::string& host)> connecting;
};

/// Lives for the engine; holds a session only from the first FTP need of a
/// pass to the end of the pass (Reset). A connection is kept while entries
/// use the same connection settings; a login that failed is not tried again
/// with the same settings in the same pass. Used by one worker at a time.
class CPublishFtp {
 public:
  explicit CPublishFtp(IPublishDialogs& dialogs);
  ~CPublishFtp();

  /// At the start of a pass, with the pass's context: the first FTP need of
  /// the pass reconnects.
  void StartPass(CPublishFtpContext context);
  /// At the end of a pass: connection, session and listings go.
  void Reset();

  /// Logs in with `settings` (anonymously, or with the node's user and the
  /// stored or asked-for password). False with the reason in `errorText`.
  bool Connect(CPublishingInfo& settings, std::string& errorText);
  /// The absolute remote path of a destination: relative ones are taken
  /// under the home directory; "." and empty components dropped.
  std::string RemotePath(const std::string& destination) const;
  /// The listing of `directory`, read once per pass.
  tellmar::net::FtpStatus Listing(const std::string& directory, const tellmar::net::FtpListing*& listing);
  /// Creates `directory` and every missing parent. A directory made or
  /// found earlier in the pass is not asked for again.
  tellmar::net::FtpStatus CreateDirectory(const std::string& directory);
  /// Sends a file; when its folder went away since it was made in this
  /// pass, the folder is made again and the file sent once more.
  tellmar::net::FtpStatus Upload(const std::string& localPath, const std::string& remotePath);

 private:
  /// The encrypted password of the record, asking for it when there is none.
  std::string GetFtpPassword(CPublishingInfo& settings, bool& cancelled);

  IPublishDialogs& dialogs_;
  CPublishFtpContext context_;
  std::unique_ptr<tellmar::net::FtpSession> session_;
  bool connectionTried_ = false;
  bool freshConnection_ = true;
  bool haveCurrent_ = false;
  CPublishingInfo current_;
  std::string lastError_;
  std::string home_ = "/";
  std::map<std::string, tellmar::net::FtpListing> listings_;
  std::set<std::string> knownDirectories_;  // made or found in this pass, on this connection
};
