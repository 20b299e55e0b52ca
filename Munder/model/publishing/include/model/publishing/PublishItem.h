// An entry as publishing sees it: its kind, paths and platform, and what publishing records on it.
#pragma once

#include <string>

#include "base/WinTypes.h"

class CPublishingInfo;

/// Publishing actions of an entry.
inline constexpr int kPublishActionNone = 0;     ///< not published
inline constexpr int kPublishActionPublish = 1;  ///< chosen, not yet verified (or chosen again)
inline constexpr int kPublishActionCreate = 2;   ///< the destination does not exist yet
inline constexpr int kPublishActionReplace = 3;  ///< a file at the destination is overwritten
inline constexpr int kPublishActionLeave = 4;    ///< the folder exists and is left as it is

/// Publishing results besides 0 (success) and system or FTP error codes.
inline constexpr int kPublishResultFailed = -1;  ///< cancelled, no FTP connection, no destination

/// An entry of the project as publishing uses it; project items take part
/// through CProjectPublishItem (model/publishing/ProjectPublishItems.h). Publishing reads the entry on its worker thread while the
/// user-interface thread waits in the progress dialog; the status is written
/// there and read by the summaries only after the pass.
class IPublishItem {
 public:
  /// The entry's Type flags (model/project/ProjectEntryTypes.h).
  virtual DWORD GetType() const = 0;
  /// The entry's name, with its extension.
  virtual std::string GetName() const = 0;
  /// The native full path of the entry's file or folder.
  virtual const std::string& GetFullPath() const = 0;
  /// For a linked entry: the path of the entry it is made from, absolute.
  virtual std::string GetAbsoluteLinkedPath() const = 0;
  /// The platform id of the entry's device node ("Unknown" outside any).
  virtual std::string GetPlatformID() const = 0;
  /// The device node that holds the entry (a node holds itself), or nullptr.
  virtual IPublishItem* GetOwner() = 0;
  /// A device node's own publishing settings; nullptr for other entries.
  virtual CPublishingInfo* GetPublishingInfo() = 0;
  /// The publishing members, written by publishing and read by the
  /// summaries after a pass: the full target path (a local path or an FTP
  /// path), the action, free text, and the result (0, kPublishResultFailed or
  /// an error code).
  virtual const std::string& GetPublishDestination() const = 0;
  virtual void SetPublishDestination(const std::string& destination) = 0;
  virtual int GetPublishAction() const = 0;
  virtual void SetPublishAction(int action) = 0;
  virtual const std::string& GetPublishMessage() const = 0;
  virtual void SetPublishMessage(const std::string& message) = 0;
  virtual int GetPublishResult() const = 0;
  virtual void SetPublishResult(int result) = 0;

 protected:
  ~IPublishItem() = default;
};

/// Sets the entry's publishing result and returns it.
inline int RecordPublishResult(IPublishItem& item, int result) {
  item.SetPublishResult(result);
  return result;
}
