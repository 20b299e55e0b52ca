// The open page as tools see it: the page document's IMunderDoc object and what it reads of its document.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "com/Unknown.h"
#include "interfaces/MunderLib.h"

class CXmlDocument;
class CXslTransform;

/// What the IMunderDoc object reads of its page document. The page document
/// implements it; tests give a fake. Called on the user-interface thread only,
/// and only while the object is attached.
class IMunderDocHost {
 public:
  virtual ~IMunderDocHost() = default;

  /// The page text in its editing form: script blocks as their markers, and
  /// the caret or selection markers of the last commit.
  virtual const std::string& GetToolMarkup() = 0;
  /// The DOM parsed from the page text (whatever its parse status).
  virtual CXmlDocument& GetToolDom() = 0;
  /// The page window's title; it ends in " *" while the page has unsaved changes.
  virtual std::string GetToolTitle() = 0;
  /// The page's file; empty when the document has no project entry.
  virtual std::string GetToolFileName() = 0;
  /// The name, with its extension, of the device node that holds the page's
  /// entry; empty without an entry or device node.
  virtual std::string GetToolDeviceNodeName() = 0;
  /// The platform id of the page's entry ("Unknown" for an entry in no
  /// device node); empty without an entry.
  virtual std::string GetToolPlatformId() = 0;
  /// The folder of the page's file with a trailing separator, the base path
  /// of every transform of the page; empty without an entry.
  virtual std::string GetToolPageFolder() = 0;
  /// The publisher registered for `platformId`, or else for its nearest
  /// parent id (the id cut before its last '|', and so on); nullptr when the
  /// catalogue has none.
  virtual CXslTransform* FindToolPublisher(const std::string& platformId) = 0;
};

/// The page document's IMunderDoc object, handed to tools, their scripts and
/// their HTML dialogs (by name through IDispatch, names without regard to
/// case). Its reference count starts at 1, the document's own reference.
///
/// A tool may keep the object after its page has closed: the document
/// detaches it when it closes, and from then on every operation fails with
/// E_FAIL without touching the document. The object itself lives until the
/// document has detached it and the last reference is released; while the
/// document holds it, a count released down to 0 leaves it usable (tools are
/// handed the pointer without a reference being added).
///
/// Every string handed out is a new BSTR that the caller frees. Used on the
/// user-interface thread; only the reference count is atomic.
class XMunderDoc final : public IMunderDoc {
 public:
  /// A new object over `host` with a count of 1, or nullptr when its
  /// dispatch face cannot be built.
  static XMunderDoc* Create(IMunderDocHost& host);

  XMunderDoc(const XMunderDoc&) = delete;
  XMunderDoc& operator=(const XMunderDoc&) = delete;

  /// The document is going away: the object forgets it and gives back the
  /// document's reference, so the document's pointer may be gone afterwards
  /// (XMunderDocPtr calls this once).
  void Detach();
  /// True while the object still answers for a document.
  bool IsAttached() const { return host_.load() != nullptr; }

  /// IUnknown and IMunderDoc give this object, IDispatch the standard
  /// dispatch face over MunderLib's table; anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  /// Frees the object only once the document has detached it.
  ULONG Release() override;

  /// The page as `strPlatformID` receives it: the DOM run through the
  /// platform's publisher (or its nearest parent's) with the page's folder as
  /// page path. S_OK with NULL when there is no publisher, the page does not
  /// parse or the transform fails.
  HRESULT GetMarkup(BSTR strPlatformID, BSTR* pstrMarkup) override;
  HRESULT get_DocumentTitle(BSTR* pVal) override;
  /// The text between the selection's start and end markers, as the page
  /// text holds it. S_OK with NULL when the text has a caret marker (nothing
  /// selected); S_FALSE with NULL when it has no whole selection (no
  /// markers, only one, or the end before the start).
  HRESULT get_SelectedText(BSTR* pVal) override;
  HRESULT get_FileName(BSTR* pVal) override;
  HRESULT get_DeviceNodeName(BSTR* pVal) override;
  /// The open project's name; empty when no project is open.
  HRESULT get_ProjectName(BSTR* pVal) override;
  HRESULT get_PlatformID(BSTR* pVal) override;
  /// Runs the application's HTML dialog at `strUrl` modally. The page's
  /// script sees a copy of `*vtArgIn` as dialogArguments (unset when
  /// `vtArgIn` is NULL or empty), and what it puts in dialogReturnValue lands
  /// in `*vtRetVal` (dropped when `vtRetVal` is NULL; left alone when it puts
  /// nothing). Values cross as JSON (com/VariantJson.h). S_OK however the
  /// dialog ended; E_FAIL when the shell offers no HTML dialog.
  HRESULT ShowHtmlDialog(BSTR strUrl, VARIANT* vtArgIn, VARIANT* vtRetVal) override;
  /// The program's install folder, without a trailing separator.
  HRESULT get_ProductInstallPath(BSTR* pVal) override;

 private:
  explicit XMunderDoc(IMunderDocHost& host) : host_(&host) {}
  ~XMunderDoc();

  // A property get: E_POINTER for a NULL slot; else `*pVal` = NULL, E_FAIL
  // once detached, or S_OK with what `read` gives of the host.
  template <class Read>
  HRESULT AnswerText(BSTR* pVal, Read read);

  std::atomic<LONG> m_nRef{1};
  std::atomic<bool> freed_{false};
  std::atomic<IMunderDocHost*> host_;
  tellmar::com::ComPtr<IUnknown> m_pDispatch;  // the standard dispatch object's own unknown
};

/// The page document's hold on its IMunderDoc object: detaches it when reset
/// or destroyed.
struct XMunderDocDetacher {
  void operator()(XMunderDoc* face) const { face->Detach(); }
};
using XMunderDocPtr = std::unique_ptr<XMunderDoc, XMunderDocDetacher>;
