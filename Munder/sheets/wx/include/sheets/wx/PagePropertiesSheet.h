// The "Page Properties" sheet: General, WAP and Meta Data pages chosen by the platform.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include "base/WinTypes.h"
#include "sheets/PageHead.h"
#include "sheets/wx/GridListCtrl.h"

class IPrompter;

/// The PlatformUI bits that choose the pages and the "For UA?" column.
inline constexpr DWORD kPlatformUIGeneralPage = 0x2000;
inline constexpr DWORD kPlatformUIWapPage = 0x4000;
inline constexpr DWORD kPlatformUIForUA = 0x8000;

class CPagePropertiesSheet : public wxDialog {
 public:
  CPagePropertiesSheet(wxWindow* parent, DWORD platformUI, IPrompter& prompter);

  /// The working copy, filled before the run and read after OK.
  void SetData(const CPagePropertiesData& data);
  void GetData(CPagePropertiesData& data) const { data = data_; }
  /// Stores the pages' controls into the working copy (what OK does).
  void StoreRecord();
  wxNotebook* Pages() const { return pages_; }
  CGridListCtrl* HttpEquivGrid() const { return httpEquiv_; }
  CGridListCtrl* NameGrid() const { return names_; }

 private:
  CGridListCtrl* MakeGrid(wxWindow* page, const std::string& first);
  void LoadGrid(CGridListCtrl* grid, const CMetaTagArray& rows);
  CMetaTagArray StoreGrid(CGridListCtrl* grid) const;

  DWORD platformUI_;
  IPrompter& prompter_;
  CPagePropertiesData data_;
  wxNotebook* pages_ = nullptr;
  wxTextCtrl* title_ = nullptr;
  wxTextCtrl* base_ = nullptr;
  wxTextCtrl* domain_ = nullptr;
  wxTextCtrl* path_ = nullptr;
  CGridListCtrl* httpEquiv_ = nullptr;
  CGridListCtrl* names_ = nullptr;
};
