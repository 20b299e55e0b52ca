// Linked entries made again from their sources on use: pages transformed for a platform, images converted, files copied.
#include "model/project/LinkedEntries.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "com/Bstr.h"
#include "model/catalogue/Catalogue.h"
#include "model/catalogue/XslTransform.h"
#include "model/project/ProjectItem.h"
#include "model/project/ProjectPaths.h"
#include "model/project/ProjectTree.h"
#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "model/support/XmlDocument.h"
#include "model/text/PageEncoding.h"
#include "model/text/PageFile.h"
#include "model/text/PageText.h"
#include "model/text/ScriptLibrary.h"
#include "vexlo/Vexlo.h"

using tellmar::com::Bstr;

namespace {

// The component keeps the file, image and depth of the last call: one
// sequence at a time, whichever thread runs it.
std::mutex& ConverterLock() {
  static std::mutex lock;
  return lock;
}

IVexlo* Converter() {
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetImageConverter() : nullptr;
}

CCatalogue* Catalogue() {
  IApplication* app = GetTellmarApp();
  return app != nullptr ? app->GetCatalogue() : nullptr;
}

const CPlatformInfo* FindPlatform(const std::string& platformId) {
  const CCatalogue* catalogue = Catalogue();
  return catalogue != nullptr ? catalogue->GetPlatforms().Find(platformId) : nullptr;
}

// The project tree's entry at the item's linked path, when an all-devices node
// is known and the entry has every bit of `kind`; else nullptr.
CProjectItem* FindLinkedSource(const CProjectItem& item, DWORD kind) {
  IProjectTree* tree = AppGetProjectTree();
  if (tree == nullptr || tree->GetAllDevicesNode() == nullptr) return nullptr;
  CProjectItem* source = tree->FindItem(item.GetAbsoluteLinkedPath());
  return source != nullptr && (source->GetType() & kind) == kind ? source : nullptr;
}

}  // namespace

HRESULT TransformPageForPlatform(CProjectItem& item, CXmlDocument& result, std::string& preDeclScripts,
                                 std::string& preDeclSpace) {
  const CProjectItem* source = FindLinkedSource(item, kTypePage);
  if (source == nullptr) return LINKED_E_SOURCENOTFOUND;
  // The source is decoded as the page document decodes it (its encoding
  // and line ends); the generated page is UTF-8.
  std::string text;
  PageTextFormat format;
  if (const DWORD error = ReadPageFile(source->GetFullPath(), text, format); error != 0) {
    return HResultFromErrno(static_cast<int>(error));
  }
  const CScriptLibrary scripts;
  scripts.EncodeScriptBlocks(text, preDeclScripts, preDeclSpace);

  // The source parses against its platform's local DTD, switched in as the
  // page document does it: on the text with its scripts encoded.
  if (const CPlatformInfo* platform = FindPlatform(source->GetPlatformID()); platform != nullptr) {
    std::string ownDecl;
    std::string localDecl = EditingDocTypeDeclaration(platform->GetDocumentElement(), platform->GetEntityDtd());
    SwitchDocType(text, true, ownDecl, localDecl);
  }

  CXmlDocument page;
  page.SetBaseUrl(source->GetFullPath());
  const HRESULT parsed = page.LoadXml(text, FALSE);
  if (FAILED(parsed)) return parsed;
  if (!page.IsCreated() || !page.IsRootLoaded() || !page.IsParsed() || !page.IsValid()) {
    SetErrorDetail(XSLT_E_NOTWELLFORMED, source->GetFullPath() + ": " + page.GetParseErrorText());
    return XSLT_E_NOTWELLFORMED;
  }

  result.Create();
  CCatalogue* catalogue = Catalogue();
  CTransformerInfo* publisher = catalogue != nullptr ? catalogue->GetPublishers().Find(item.GetPlatformID()) : nullptr;
  if (publisher == nullptr) return E_FAIL;
  const CPlatformInfo* platform = FindPlatform(item.GetPlatformID());
  const std::string imageExtension = platform != nullptr ? platform->GetPreferredImageExtension() : std::string();
  // The extension is this run's own: a transform on another thread never sees it.
  return publisher->GetTransform().TransformWithImgReplExt(page, result, item.GetParentPathWithSlash(), imageExtension);
}

namespace {

// The generated mark-up of a linked page; with `published`, as it is sent:
// no-break spaces and soft hyphens as entities and the platform's own
// DOCTYPE in place of the local one, both done before the scripts come back
// so that no script is touched.
HRESULT GenerateMarkup(CProjectItem& item, std::string& text, bool published) {
  CXmlDocument result;
  std::string preDeclScripts;
  std::string preDeclSpace;
  HRESULT hr = TransformPageForPlatform(item, result, preDeclScripts, preDeclSpace);
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  std::string markup;
  hr = result.GetXml(markup);
  if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  if (published) {
    markup = EncodeSpecialChars(markup);
    if (const CPlatformInfo* platform = FindPlatform(item.GetPlatformID()); platform != nullptr) {
      std::string docType = platform->GetDocType();
      std::string generated;
      SwitchDocType(markup, false, docType, generated);
    }
  }
  const CScriptLibrary scripts;
  scripts.DecodeScriptBlocks(markup, preDeclScripts, preDeclSpace);
  text = std::move(markup);
  return S_OK;
}

}  // namespace

HRESULT GenerateLinkedPageMarkup(CProjectItem& item, std::string& text) { return GenerateMarkup(item, text, false); }

HRESULT GeneratePublishedPageMarkup(CProjectItem& item, std::string& text) { return GenerateMarkup(item, text, true); }

HRESULT ConvertImageItem(CProjectItem& item) {
  const CProjectItem* source = FindLinkedSource(item, kTypeConvertedImage);
  if (source == nullptr) return LINKED_E_SOURCENOTFOUND;
  if (!item.IsInsideProject(item.GetFullPath())) return E_ACCESSDENIED;
  const CPlatformInfo* platform = FindPlatform(item.GetPlatformID());
  return ConvertImageFile(source->GetFullPath(), item.GetFullPath(),
                          platform != nullptr ? platform->GetImageDepth() : std::string());
}

HRESULT ConvertImageFile(const std::string& source, const std::string& destination, const std::string& depth) {
  IApplication* app = GetTellmarApp();
  if (app == nullptr || !IsPathInsideFolder(destination, app->GetProjectPath(true))) return E_ACCESSDENIED;
  std::lock_guard<std::mutex> hold(ConverterLock());
  IVexlo* converter = Converter();
  if (converter == nullptr) return E_FAIL;
  HRESULT hr = converter->SetImageFile(Bstr(source).Get());
  if (SUCCEEDED(hr)) hr = converter->ReadImage();
  if (SUCCEEDED(hr)) hr = converter->SetImageFile(Bstr(destination).Get());
  if (SUCCEEDED(hr) && !depth.empty()) {
    hr = converter->SetImageDepth(static_cast<LONG>(std::strtol(depth.c_str(), nullptr, 10)));
  }
  if (SUCCEEDED(hr)) hr = converter->WriteImage();
  return hr;
}

LONG QueryImageFileInfo(const std::string& path) {
  std::lock_guard<std::mutex> hold(ConverterLock());
  IVexlo* converter = Converter();
  if (converter == nullptr) return 0;
  LONG colours = 0;
  HRESULT hr = converter->SetImageFile(Bstr(path).Get());
  if (SUCCEEDED(hr)) hr = converter->ReadImage();
  if (SUCCEEDED(hr)) hr = converter->GetImageDepth(&colours);
  return SUCCEEDED(hr) ? colours : 0;
}

HRESULT CopyLinkedFile(CProjectItem& item) {
  // The source may lie anywhere (it is only read); the copy never goes outside.
  const std::string source = item.GetAbsoluteLinkedPath();
  if (!item.IsInsideProject(item.GetFullPath())) return E_ACCESSDENIED;
  std::error_code error;
  if (!std::filesystem::is_regular_file(source, error)) return LINKED_E_SOURCENOTFOUND;
  return HResultFromErrno(static_cast<int>(CopyFileWhole(source, item.GetFullPath(), false)));
}
