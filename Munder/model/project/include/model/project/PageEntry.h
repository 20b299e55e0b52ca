// The project entry of an open page, as the page document uses it.
#pragma once

#include <string>

#include "base/HResult.h"
#include "base/WinTypes.h"

class CMunderDoc;
class CProjectItem;

/// What the page document needs of the project entry it opens: its kind,
/// platform and paths, the open-document link, and the regeneration of a
/// linked entry. The project items provide it over a CProjectItem; tests
/// give a fake.
class IPageEntry {
 public:
  virtual ~IPageEntry() = default;

  /// The project item itself (for the callers that need the item), or nullptr.
  virtual CProjectItem* GetItem() = 0;
  /// The entry's Type flags (model/project/ProjectEntryTypes.h).
  virtual DWORD GetType() = 0;
  /// The platform id of the device node that holds the entry.
  virtual std::string GetPlatformID() = 0;
  /// True when the entry lies in the all-devices node (pages in the common form).
  virtual BOOL IsInUnpublishedDeviceNode() = 0;
  /// The entry's file.
  virtual std::string GetFullPath() = 0;
  /// The file's path below the project folder (the page window's title).
  virtual std::string GetProjectRelativePath() = 0;
  /// The folder that holds the file, with a trailing separator (the base
  /// path of every transform of the page).
  virtual std::string GetParentPathWithSlash() = 0;
  /// The linked entry's source, an absolute path.
  virtual std::string GetAbsoluteLinkedPath() = 0;
  /// Links the entry to the page document that has it open (its document
  /// pointer and open flag), or unlinks it with nullptr.
  virtual void SetOpenDocument(CMunderDoc* document) = 0;
  /// A linked page's mark-up, generated from its source for the entry's
  /// platform: S_OK with the text, a failure code otherwise (`text` unchanged).
  virtual HRESULT GenerateLinkedPageMarkup(std::string& text) = 0;
  /// Converts a linked image's source into the entry's file: S_OK or a failure code.
  virtual HRESULT ConvertImage() = 0;
  /// Copies a linked file's source over the entry's file, whole or not at
  /// all: S_OK or a failure code.
  virtual HRESULT CopyLinkedFile() = 0;
};
