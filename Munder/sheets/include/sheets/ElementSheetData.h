// The records the anchor, key, event and timer sheets edit, read from and written to their element.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "sheets/WmlTaskHelper.h"
#include "xml/Node.h"

/// What every task-bearing sheet edits: the task and its two row lists.
struct CTaskSheetData {
  virtual ~CTaskSheetData() = default;
  /// Fills the record from `element`; FALSE when the element carries no task
  /// (its own fields are read all the same).
  virtual BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) = 0;
  /// Writes the record into `element`, in place: the attributes the sheet
  /// edits are set or removed and the task child replaced; every other
  /// attribute and child stays.
  virtual BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const = 0;

  CTaskRecord task;
  CGridRowList m_setVars;     ///< rows (name, value) of setvar
  CGridRowList m_postFields;  ///< rows (name, value) of postfield
};

/// An `anchor`: title and access key.
struct CAnchorData : CTaskSheetData {
  BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) override;
  BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const override;
  std::string m_strTitle;
  std::string m_strAccessKey;
};

/// An `onevent`: its event type.
struct CAssignEventData : CTaskSheetData {
  BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) override;
  BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const override;
  std::string m_strType;
};

/// A `do`: key type, label, name and the optional flag.
struct CAssignKeyData : CTaskSheetData {
  BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) override;
  BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const override;
  std::string m_strType;
  std::string m_strLabel;
  std::string m_strName;
  BOOL m_bOptional = FALSE;
};

/// A `timer`, with the task of its card's ontimer `onevent`.
struct CTimerData : CTaskSheetData {
  BOOL ReadElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) override;
  BOOL WriteElement(tellmar::xml::Node element, const CWmlTaskHelper& helper) const override;
  std::string m_strName;
  std::string m_strValue;

  /// The ontimer `onevent` that belongs to the timer: a direct child of the
  /// timer's own parent (its card or template), so that every card's timer
  /// keeps its own; null when there is none.
  static tellmar::xml::Node FindTimerEvent(tellmar::xml::Node timer);
};

/// The entries the sheets' drop-down lists offer.
inline constexpr const char* kAccessKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"};
inline constexpr const char* kKeyTypes[] = {"accept", "prev", "help", "reset", "options", "delete", "unknown"};
inline constexpr const char* kEventTypes[] = {"onenterforward", "onenterbackward", "ontimer"};
inline constexpr const char* kSubmitMethods[] = {"get", "post"};
