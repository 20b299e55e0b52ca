// Where entries go: verifying and writing destinations in folders and on FTP servers.
#include "model/publishing/PublishingEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

#include "PublishFolderWrites.h"
#include "PublishFtp.h"
#include "model/project/ProjectEntryTypes.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"

using tellmar::net::FtpEntryKind;
using tellmar::net::FtpFailure;
using tellmar::net::FtpListing;
using tellmar::net::FtpStatus;

namespace {

std::string LastModifiedText(std::optional<std::time_t> when) {
  // Stays "unknown" when there is no time, when it cannot be converted, or when the formatted text
  // is empty or does not fit the buffer.
  std::string text = "unknown";
  if (when) {
    std::tm local{};
    char buffer[128];
    if (localtime_r(&*when, &local) && std::strftime(buffer, sizeof buffer, "%x %X", &local) > 0) text = buffer;
  }
  return "Last Time Modified: " + text;
}

// What verification decides for an entry whose destination exists.
int ApplyExisting(IPublishItem& item, bool isDirectory, bool isOther, std::optional<std::time_t> modified,
                  int neitherResult) {
  // The file bit is tested first, so an entry with both bits is handled as a file. An entry with
  // neither bit gets the caller's `neitherResult`, and its message and action stay as they were.
  const DWORD type = item.GetType();
  if ((type & kTypeFile) != 0) {
    if (isDirectory) {
      item.SetPublishMessage("The specified page path is a directory.");
      return 1;
    }
    item.SetPublishMessage(LastModifiedText(modified));
    item.SetPublishAction(kPublishActionReplace);
    return 0;
  }
  if ((type & kTypeContainer) != 0) {
    if (!isDirectory || isOther) {
      item.SetPublishMessage("The specified path is not a directory.");
      return 1;
    }
    item.SetPublishMessage(LastModifiedText(modified));
    item.SetPublishAction(kPublishActionLeave);
    return 0;
  }
  return neitherResult;
}

int Finish(IPublishItem& item, int result) {
  item.SetPublishResult(result);
  // PublishItems skips entries whose action is none and RunPublishing leaves them out of its
  // total, so a failed verification keeps the entry from being sent.
  if (result != 0) item.SetPublishAction(kPublishActionNone);
  return result;
}

// An FTP failure as the entry's result: the server's or the library's text
// as the internet client's extended error.
int FailFtp(IPublishItem& item, const FtpStatus& failure) {
  if (failure.failure() == FtpFailure::Cancelled) {
    item.SetPublishMessage("Publishing canceled.");
    return RecordPublishResult(item, kPublishResultFailed);
  }
  // ERROR_INTERNET_EXTENDED_ERROR refers to the last server response for its details, so the
  // response is recorded before the error text is fetched.
  SetLastInternetResponse(failure.message());
  item.SetPublishMessage(GetErrorText(ERROR_INTERNET_EXTENDED_ERROR));
  return RecordPublishResult(item, static_cast<int>(ERROR_INTERNET_EXTENDED_ERROR));
}

}  // namespace

int CPublishingEngine::VerifyInFolder(IPublishItem& item, const CPublishingInfo&) {
  Post(WM_PUBLISH_VERIFYING, 0, item.GetName());
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  if (::stat(item.GetPublishDestination().c_str(), &info) == 0) {
    const bool isDirectory = S_ISDIR(info.st_mode);
    return Finish(item, ApplyExisting(item, isDirectory, false, info.st_mtime, 1));
  }
  // Read at once, before another call can change errno.
  const int error = errno;
  // Nothing exists at the destination, either because a name is missing or because a parent is not
  // a folder. Other errors, such as a denied search permission, are recorded as the entry's
  // failure.
  if (error == ENOENT || error == ENOTDIR) {
    item.SetPublishAction(kPublishActionCreate);
    return Finish(item, 0);
  }
  return Finish(item, RecordLocalFailure(item, error));
}

int CPublishingEngine::VerifyOnFtp(IPublishItem& item, CPublishingInfo& settings) {
  std::string error;
  if (!ftp_->Connect(settings, error)) {
    item.SetPublishMessage(error);
    return Finish(item, kPublishResultFailed);
  }
  Post(WM_PUBLISH_VERIFYING, 0, item.GetName());
  const std::string remote = ftp_->RemotePath(item.GetPublishDestination());
  const FtpListing* listing = nullptr;
  // The entry is looked up in the listing of its parent folder, so 200 files in one remote folder
  // cost one directory request.
  FtpStatus listed = ftp_->Listing(GetPathHead(remote), listing);
  if (!listed.ok()) return Finish(item, FailFtp(item, listed));
  // A parent folder that does not exist yet is no failure: the entry is marked for creation, and
  // UploadFile makes the folder before sending.
  const auto* entry = listing->exists ? listing->Find(GetPathTail(remote)) : nullptr;
  if (!entry) {
    item.SetPublishAction(kPublishActionCreate);
    return Finish(item, 0);
  }
  std::optional<std::time_t> modified;
  if (entry->modified) modified = std::chrono::system_clock::to_time_t(*entry->modified);
  return Finish(item, ApplyExisting(item, entry->kind == FtpEntryKind::Directory, entry->kind == FtpEntryKind::Other,
                                    modified, kPublishResultFailed));
}

template <class Write>
int CPublishingEngine::WithFolderWrites(IPublishItem& item, Write write) {
  // During the publishing pass the write joins the shared batch, and a result of 0 can still turn
  // into a failure when CommitFolderWrites runs. Outside it a batch of its own is committed at
  // once, and the result is read from the item afterwards because the commit comes after `write`
  // has answered.
  if (folderWrites_) return write(*folderWrites_);
  CPublishFolderWrites own;
  write(own);
  own.Commit();
  return item.GetPublishResult();
}

int CPublishingEngine::CopyToFolder(IPublishItem& item, const CPublishingInfo&, const std::string& source) {
  return WithFolderWrites(item, [&](CPublishFolderWrites& writes) { return writes.Copy(item, source); });
}

int CPublishingEngine::WriteTextToFolder(IPublishItem& item, const CPublishingInfo&, const std::string& text) {
  return WithFolderWrites(item, [&](CPublishFolderWrites& writes) { return writes.WriteText(item, text); });
}

int CPublishingEngine::UploadFile(IPublishItem& item, CPublishingInfo& settings, const std::string& source) {
  std::string error;
  // Called for each entry; with unchanged settings and a live connection it returns at once.
  if (!ftp_->Connect(settings, error)) {
    item.SetPublishMessage(error);
    return RecordPublishResult(item, kPublishResultFailed);
  }
  const std::string remote = ftp_->RemotePath(item.GetPublishDestination());
  if ((item.GetType() & kTypeFile) != 0) {
    FtpStatus made = ftp_->CreateDirectory(GetPathHead(remote));
    if (!made.ok()) return FailFtp(item, made);
    FtpStatus sent = ftp_->Upload(source, remote);
    if (!sent.ok()) return FailFtp(item, sent);
  } else {
    // An entry that is not a file is itself the folder to make, so the whole path is created and
    // nothing is sent.
    FtpStatus made = ftp_->CreateDirectory(remote);
    if (!made.ok()) return FailFtp(item, made);
  }
  // Clears what verification left there, such as the "Last Time Modified" text.
  item.SetPublishMessage({});
  return RecordPublishResult(item, 0);
}

int CPublishingEngine::UploadText(IPublishItem& item, CPublishingInfo& settings, const std::string& text) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  // mkstemp replaces the six X characters in place, so `name` holds the real path afterwards and
  // serves both the upload and the unlink.
  std::string name = (folder / "TLMXXXXXX").string();
  // Made and written through one descriptor: no one can slip another file
  // in under the name between creating and writing it.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return RecordLocalFailure(item, errno);
  tellmar::UniqueFd file(fd);
  int writeError = tellmar::WriteAll(file.get(), WithCrLfLineEnds(text)).sysError();
  // Some write errors show up only on closing, so the close counts too, but it does not hide an
  // earlier write error. The file is closed before UploadFile gets it by name.
  if (const int closed = file.Close(); writeError == 0) writeError = closed;
  // The result is held back so that the temporary file is removed after a failure as well as after
  // a success.
  int result = writeError != 0 ? RecordLocalFailure(item, writeError) : UploadFile(item, settings, name);
  ::unlink(name.c_str());
  return result;
}
