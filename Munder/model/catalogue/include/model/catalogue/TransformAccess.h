// The transform access object: the picture and the raw text of a server script for the XSL style sheets.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "com/Unknown.h"
#include "interfaces/MunderLib.h"
#include "model/text/ScriptLibrary.h"

/// The namespace URI under which every XSL transform finds the functions
/// GetScriptImage and GetScriptContents (see model/catalogue/TransformAccessFunctions.h):
///   xmlns:ta="urn:zorvek:tellmar:transform-access" ... ta:GetScriptImage(@href)
inline constexpr char kTransformAccessNamespace[] = "urn:zorvek:tellmar:transform-access";
/// What GetScriptImage gives when the argument holds no script (install-folder relative).
inline constexpr char kDefaultScriptImage[] = "Images/g_asp.gif";
/// What GetScriptContents gives when the argument holds no script.
inline constexpr char kDefaultScriptContents[] = "(Failed to get script contents)";

/// Answers, for a value that holds a server-script marker, the picture of
/// the script's kind and the raw script. One instance lives as long as the
/// application and serves every XSL transform, from the user-interface
/// thread and the publishing threads at once: after Init nothing in it
/// changes. Its reference count never frees it.
///
/// A value holds a script when it is a comment-form or in-tag marker, or the
/// bare form a comment node's value has, or text with in-tag markers inside
/// (an attribute such as "page.asp?id=ZORVEKSCRIPTSTART...ZORVEKSCRIPTEND").
/// The picture is the first marker's kind's; the contents are the value with
/// every marker turned back into its script.
class CTransformAccess : public ITellmarTransformAccess {
 public:
  CTransformAccess() = default;
  CTransformAccess(const CTransformAccess&) = delete;
  CTransformAccess& operator=(const CTransformAccess&) = delete;
  virtual ~CTransformAccess();

  /// Creates the dispatch face and loads the script library ("scripts.xml"
  /// of the install folder, or `scriptsFile`), then becomes the
  /// application's instance. Called once, before any transform runs. A
  /// failure leaves the object without library (every answer the default).
  HRESULT Init(const std::string& scriptsFile = {});

  /// IUnknown and ITellmarTransformAccess give this object, IDispatch the
  /// standard dispatch face (after Init); anything else E_NOINTERFACE.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  /// Never frees the object.
  ULONG Release() override;
  /// `pDomNodeListDispatch` is a node list reached by name ("nextNode" and
  /// the node's "nodeValue"); its first node's value is looked at. A NULL
  /// output pointer does nothing. Always S_OK.
  HRESULT GetScriptImage(IDispatch* pDomNodeListDispatch, BSTR* pstrImagePath) override;
  HRESULT GetScriptContents(IDispatch* pDomNodeListDispatch, BSTR* pstrContents) override;

  /// The answer for one value (none: no value could be had): the kind's
  /// picture with `wantImage`, else the raw script. Only a value that is one
  /// whole marker answers (the comment form, the in-tag form, or the bare
  /// form a comment node's value has); a marker inside a longer value, or a
  /// kind the library does not know, gives the default text.
  std::string GetScriptValue(const std::optional<std::string>& value, bool wantImage) const;

  /// The instance whose Init succeeded last and that still exists, or nullptr.
  static CTransformAccess* GetApplicationInstance();

 private:
  std::atomic<LONG> m_nRef{1};
  std::unique_ptr<CScriptLibrary> m_pScripts;
  tellmar::com::ComPtr<IUnknown> m_pDispatch;  // the standard dispatch object's own unknown
};
