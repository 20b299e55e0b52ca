// The generic tool: a tool that a tool-definition file describes, handed to the program
// through IMunderTool for one insertion.
#pragma once

#include <optional>

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "interfaces/MunderLib.h"
#include "mundertools/MunderTools.h"
#include "mundertools/ScriptHost.h"
#include "mundertools/ToolDefinition.h"

namespace tellmar::mundertools {

/// What GetInsertionExpression returns past the last insertion point: a success code other
/// than S_OK, which ends the caller's enumeration.
inline constexpr HRESULT kNoMoreInsertionPoints = 1413;

/// `SimpleToolProxy`. Usable once SetToolInfo has succeeded; before that it has no mark-up
/// for any platform. The loaded definition changes in memory as the tool is used (the
/// selected text goes into its placeholders, an activation result replaces a MARKUP's
/// content), so later calls on the same object see those changes.
class CSimpleToolProxy final : public com::ComObject<ISimpleToolProxy, IMunderTool> {
 public:
  CSimpleToolProxy() = default;

  /// The limits of the activation script (tests shorten them).
  void SetScriptLimits(const ScriptLimits& limits) { scriptLimits_ = limits; }

  // ISimpleToolProxy
  HRESULT SetToolInfo(GUID guidTool, BSTR strXMLFile) override;

  // IMunderTool
  HRESULT GetMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) override;
  HRESULT GetFinalMarkup(BSTR* strPlatformID, IMunderDoc* pMunderDoc, BSTR* pstrMarkup) override;
  HRESULT IsPlatformSupported(BSTR strPlatformID) override;
  HRESULT GetInsertionExpression(BSTR strPlatformID, int iIndex, IMunderDoc* pMunderDoc, BSTR* pstrExpression,
                                 MunderToolInsertHow* pInsertHow) override;
  HRESULT ActivateTool(IMunderDoc* pMunderDoc, VARIANT_BOOL* pbDetatchMe) override;
  HRESULT ShowPropertyDialog(IMunderDoc* pMunderDoc) override;
  HRESULT get_DisplayName(BSTR* pVal) override;
  HRESULT get_ToolTip(BSTR* pVal) override;
  HRESULT get_BitmapFile(BSTR* pVal) override;

  /// Runs the script file at `path` and returns in `*result` what its global function
  /// ActivateTool returned. E_INVALIDARG when the file cannot be read; E_FAIL when the
  /// script does not compile, fails or runs past its limits; DISP_E_MEMBERNOTFOUND when it
  /// defines no ActivateTool.
  HRESULT RunScript(const std::string& path, VARIANT* result);

 private:
  ~CSimpleToolProxy() override = default;

  /// The activation's result into the MARKUP found first for the platforms tried.
  void StoreActivationResult(std::string_view markup, std::initializer_list<std::string_view> platforms);
  HRESULT ActivateWithDialog(const std::string& dialog, BSTR* result);

  GUID toolGuid_{};
  std::optional<ToolDefinition> tool_;
  com::ComPtr<IMunderDoc> document_;
  com::Bstr selectedText_;
  ScriptLimits scriptLimits_;
};

}  // namespace tellmar::mundertools
