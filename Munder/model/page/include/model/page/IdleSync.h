// Idle work of one page: its views' pending changes committed, then its previews refreshed once the text settles.
#pragma once

#include <cstdint>
#include <optional>

#include "base/WinTypes.h"
#include "xml/Node.h"

class CMunderDoc;
class CXmlDocument;
class IMonotonicClock;
class IMunderView;

/// What the idle work needs of its page document.
class IIdleSyncPage {
 public:
  virtual ~IIdleSyncPage() = default;
  virtual IMunderView* GetSourceView() const = 0;
  virtual IMunderView* GetDesignView() const = 0;
  /// The page's DOM: its parse flags and its current node.
  virtual CXmlDocument& GetXmlDocument() = 0;
  virtual bool IsLoaded() const = 0;
  /// A linked page: generated, never edited, never shown in the Properties Explorer.
  virtual bool IsReadOnly() const = 0;
  /// The document the Properties Explorer and the simulators are given.
  virtual CMunderDoc* GetDocument() = 0;
};

/// The application's idle processing runs each page's idle step. Views only
/// raise flags; a page commits them once it has been idle past its deadline
/// (the source view first), and every commit that parses moves the deadline
/// 100 ms on. While a refresh waits for its deadline the application does not
/// poll: it sleeps until the moment GetIdleWait names. The Properties Explorer and the visible simulators
/// are refreshed once a deadline passes with no new commit, so steady typing
/// commits about every 100 ms and refreshes once, after the last key.
class CIdleSync {
 public:
  static constexpr std::uint64_t kDelayMilliseconds = 100;

  CIdleSync(IIdleSyncPage& page, IMonotonicClock& clock) : page_(page), clock_(&clock) {}

  /// The idle step of the page; TRUE while a refresh is still pending (the
  /// application keeps the idle period going while any page says so).
  BOOL OnIdleSync();
  /// Marks a refresh pending 100 ms from now and, when the page parsed, sets
  /// the DOM's current node from the markers.
  void ScheduleRefresh();
  /// Sets the DOM's current node from the markers when the page parsed,
  /// else clears it.
  void FindCurrentNode();
  /// A view of this page became active after another page's: the page shows
  /// in the simulators and the Properties Explorer 100 ms later, and the
  /// formatting bar's font sizes follow a valid page.
  void OnActivate(BOOL activate);
  /// Shows `node` (null allowed) in the Properties Explorer; a linked page empties it.
  void ShowNodeProperties(const tellmar::xml::Node& node);
  /// Empties the Properties Explorer.
  static void ClearPropertiesExplorer();

  /// Milliseconds from now until the idle step has work (0: it has work now),
  /// or none while nothing is pending.
  std::optional<std::uint64_t> GetIdleWait();

  bool IsRefreshPending() const { return m_bRefreshPending; }
  std::uint64_t GetDeadline() const { return deadline_; }
  void SetClock(IMonotonicClock& clock) { clock_ = &clock; }

 private:
  bool PastDeadline();
  bool IsParsed();

  IIdleSyncPage& page_;
  IMonotonicClock* clock_;
  std::uint64_t deadline_ = 0;
  bool m_bRefreshPending = true;
};
