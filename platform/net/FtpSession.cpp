// FTP sessions handed on to the network module, loaded at the first session; without it every call says why.
#include "net/FtpSession.h"

#include "NetworkModule.h"

namespace tellmar::net {

// Holds either a connection or the reason the module did not load. The forwarding calls test
// connection first and hand out the reason as an Internal failure.
struct FtpSession::Impl {
  std::unique_ptr<IFtpConnection> connection;
  std::string unavailable;  // why there is no connection
};

namespace {

// HomeDirectory returns a reference, so the fallback must outlive the call; a static string does.
const std::string& RootHome() {
  static const std::string root = "/";
  return root;
}

}  // namespace

// The module is asked for once per session. A failure here does not throw and lasts as long as
// this object; a later session asks again.
FtpSession::FtpSession(FtpTimeouts timeouts) : impl_(std::make_unique<Impl>()) {
  Result<INetwork*> network = Network();
  if (network.ok()) impl_->connection = network.value()->NewFtpConnection(timeouts);
  else impl_->unavailable = network.status().message();
}

// Defined here because Impl is complete only in this file, and unique_ptr needs that to delete it.
FtpSession::~FtpSession() = default;

FtpStatus FtpSession::Connect(const FtpLogin& login) {
  if (!impl_->connection) return FtpStatus::Error(FtpFailure::Internal, impl_->unavailable);
  return impl_->connection->Connect(login);
}

void FtpSession::Disconnect() {
  // Without a connection there is nothing to close, so the call does nothing and reports no error.
  if (impl_->connection) impl_->connection->Disconnect();
}

bool FtpSession::IsConnected() const { return impl_->connection && impl_->connection->IsConnected(); }

const std::string& FtpSession::HomeDirectory() const {
  return impl_->connection ? impl_->connection->HomeDirectory() : RootHome();
}

void FtpSession::SetCancelCheck(std::function<bool()> cancelled) {
  // Without a connection the check is dropped, not kept for later.
  if (impl_->connection) impl_->connection->SetCancelCheck(std::move(cancelled));
}

// exists is left untouched when there is no connection, so read it only after the returned status
// has been looked at.
FtpStatus FtpSession::DirectoryExists(const std::string& path, bool& exists) {
  if (!impl_->connection) return FtpStatus::Error(FtpFailure::Internal, impl_->unavailable);
  return impl_->connection->DirectoryExists(path, exists);
}

// The same holds for listing: without a connection it keeps what the caller had in it.
FtpStatus FtpSession::ListDirectory(const std::string& path, FtpListing& listing) {
  if (!impl_->connection) return FtpStatus::Error(FtpFailure::Internal, impl_->unavailable);
  return impl_->connection->ListDirectory(path, listing);
}

FtpStatus FtpSession::CreateDirectory(const std::string& path) {
  if (!impl_->connection) return FtpStatus::Error(FtpFailure::Internal, impl_->unavailable);
  return impl_->connection->CreateDirectory(path);
}

FtpStatus FtpSession::CreateDirectoryPath(const std::string& path) {
  if (!impl_->connection) return FtpStatus::Error(FtpFailure::Internal, impl_->unavailable);
  return impl_->connection->CreateDirectoryPath(path);
}

FtpStatus FtpSession::UploadFile(const std::filesystem::path& localPath, const std::string& remotePath) {
  if (!impl_->connection) return FtpStatus::Error(FtpFailure::Internal, impl_->unavailable);
  return impl_->connection->UploadFile(localPath, remotePath);
}

}  // namespace tellmar::net
