// One XSL style sheet of the catalogue, compiled when first run, with its parameters and transform access functions.
#include "model/catalogue/XslTransform.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "CatalogueRegistry.h"
#include "model/catalogue/PlatformMap.h"
#include "model/catalogue/StyleSheetCache.h"
#include "model/catalogue/TransformAccessFunctions.h"
#include "model/catalogue/TransformerMap.h"
#include "model/services/ShellServices.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"
#include "model/text/PageText.h"

using tellmar::xml::StyleSheet;
using tellmar::xml::StyleSheetParameter;

namespace {

// Runs one catalogue style sheet over documents, with its parameters and extension functions. Load
// notes where the sheet is and sets up parameters and functions; Compile, or the first run,
// fetches the compiled sheet from a cache that several transforms may share. Each run gathers what
// it needs in TakeRun under the mutex and transforms after letting it go, so a long page does not
// hold up other threads. Output is either handed back as text or parsed into a document, and
// TransformThenToText feeds one sheet's result to another.
std::string GeneratorValue() {
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return {};
  const CVersionInfo& version = app->GetVersionInfo();
  return version.GetValue(CVersionInfo::CompanyName) + " " + version.GetValue(CVersionInfo::ProductName) + " " +
         version.GetFileVersion();
}

// Without an application object the answer is the same yes that is passed as the profile's
// default.
std::string CardScriptAttribsAsImages() {
  IApplication* app = GetTellmarApp();
  if (app == nullptr) return "yes";
  return app->GetUserProfile().GetProfileString("Settings", "CardScriptAttribsAsImages", "yes");
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

CXslTransform::CXslTransform() = default;

CXslTransform::~CXslTransform() { CXslTransform::Release(); }

void CXslTransform::Release() {
  std::lock_guard<std::mutex> lock(mutex_);
  compiled_ = StyleSheet();
  loaded_ = false;
  sheets_.reset();
}

bool CXslTransform::IsLoaded() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loaded_;
}

HRESULT CXslTransform::Load(const CTransformerInfo& info, const CTransformSetup& setup) {
  platformId_ = info.GetPlatformId();
  defaultExtension_ = info.GetDefaultExtension();
  xslTemplate_ = info.GetXslTemplate();
  displayName_ = info.GetDisplayName();

  // The platform's entity DTD goes into xsl:output unless the user turned
  // DTD switching off.
  std::string doctypeSystem;
  if (!DtdSwitchingOff() && setup.platforms != nullptr) {
    // When no platform has this id, doctypeSystem stays empty and the sheet's own xsl:output is
    // left as written.
    if (const CPlatformInfo* platform = setup.platforms->Find(platformId_)) doctypeSystem = platform->GetEntityDtd();
  }

  std::lock_guard<std::mutex> lock(mutex_);
  // The earlier sheet is dropped before anything is checked, so a Load that fails leaves the
  // transform unloaded instead of running the old sheet.
  compiled_ = StyleSheet();
  loaded_ = false;
  compileTried_ = false;
  sheets_.reset();
  try {
    // A missing sheet is told at once; one that does not parse or compile
    // when it is first needed.
    std::error_code error;
    // The error_code form returns false where the plain one would throw, so a path that cannot be
    // examined counts as a missing sheet and not as E_OUTOFMEMORY.
    if (!std::filesystem::is_regular_file(xslTemplate_, error)) return XSLT_E_NOTWELLFORMED;
    doctypeSystem_ = std::move(doctypeSystem);
    sheets_ = setup.sheets != nullptr ? setup.sheets : std::make_shared<CStyleSheetCache>();
    loaded_ = true;

    // The values set here are read once per Load: a profile setting changed later reaches no run
    // until the next one. The map is not cleared first, so page paths from earlier runs stay,
    // while ImgReplExt goes back to empty.
    parameters_["ProductInstallPath"] = tellmar::catalogue::InstallFolderPath();
    parameters_["ProductGeneratorValue"] = GeneratorValue();
    parameters_["ImgReplExt"] = "";
    parameters_["CardScriptAttribsAsImages"] = CardScriptAttribsAsImages();
    extensions_ = TransformAccessFunctions(setup.transformAccess);
    extensions_.insert(extensions_.end(), setup.extensions.begin(), setup.extensions.end());
    return S_OK;
  } catch (...) {
    loaded_ = false;
    return E_OUTOFMEMORY;
  }
}

HRESULT CXslTransform::Compile() {
  std::lock_guard<std::mutex> lock(mutex_);
  return CompileLocked();
}

HRESULT CXslTransform::CompileLocked() {
  // A failed compile also clears loaded_, so its stored error is repeated here. After Release of a
  // sheet that compiled well, the answer is E_FAIL.
  if (!loaded_ || sheets_ == nullptr) return compileTried_ && FAILED(compileResult_) ? compileResult_ : E_FAIL;
  if (compileTried_) return compileResult_;
  // Set before the attempt, so that a failure is final too: the sheet is not tried again until
  // another Load.
  compileTried_ = true;
  try {
    const CCompiledStyleSheet& sheet = sheets_->Get(xslTemplate_, doctypeSystem_);
    compileResult_ = sheet.result;
    if (sheet.result == S_OK) {
      compiled_ = sheet.sheet;
    } else {
      // IsLoaded can therefore be true after Load and turn false at the first run.
      loaded_ = false;
    }
  } catch (...) {
    compileResult_ = E_OUTOFMEMORY;
    loaded_ = false;
  }
  return compileResult_;
}

void CXslTransform::SetImgReplExt(const std::optional<std::string>& extension) {
  std::lock_guard<std::mutex> lock(mutex_);
  parameters_["ImgReplExt"] = extension.value_or("");
}

void CXslTransform::SetProjectPath(const std::optional<std::string>& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  projectPath_ = path.value_or("");
  // CurrentProjectPath depends on both paths. Without this mark, another run for the same page
  // would return early from SetPagePath and keep the old project's folder.
  pageParametersStale_ = true;
}

// An unknown name and an empty value look alike. CurrentPagePath and CurrentProjectPath appear
// only once a run has been prepared, and then tell of the latest one.
std::string CXslTransform::GetParameter(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = parameters_.find(name);
  return it == parameters_.end() ? std::string() : it->second;
}

// Takes no lock itself: mutex_ must already be held, as it is when TakeRun gets here through
// ParametersForRun. No page path counts as an empty one, which gives the project folder itself.
void CXslTransform::SetPagePath(const std::optional<std::string>& pagePath) {
  if (!pagePath) {
    currentPagePath_.clear();
  } else if (*pagePath == currentPagePath_ && !pageParametersStale_) {
    return;
  } else {
    currentPagePath_ = *pagePath;
  }
  pageParametersStale_ = false;
  parameters_["CurrentPagePath"] = currentPagePath_;

  // The device node's folder: the first level below the project folder that
  // the page lies in; the project folder itself for pages directly in it, for
  // pages elsewhere and when no project is open. Paths compare with case, as
  // the file system does.
  std::string projectFolder = projectPath_;
  const std::string& page = currentPagePath_;
  if (!projectPath_.empty() && page.size() > projectPath_.size() &&
      page.compare(0, projectPath_.size(), projectPath_) == 0) {
    // With project /work/site/ and page /work/site/phone/pages/a.xml, rest is phone/pages/a.xml,
    // the separator is at index 5 and phone is joined to the project path. For /work/site/a.xml
    // there is no separator and the project folder stays. This relies on the project path ending
    // in a separator; otherwise rest starts with one and the segment is empty.
    const std::string rest = page.substr(projectPath_.size());
    const auto separator = std::find_if(rest.begin(), rest.end(), IsSeparator);
    if (separator != rest.end()) {
      projectFolder = JoinPath(projectPath_, std::string(rest.begin(), separator));
    }
  }
  parameters_["CurrentProjectPath"] = projectFolder;
}

std::vector<StyleSheetParameter> CXslTransform::ParametersForRun(const std::optional<std::string>& pagePath,
                                                                 const std::string* imgReplExt) {
  // Has to come before the copying, since it writes both path parameters into the map that is
  // copied.
  SetPagePath(pagePath);
  std::vector<StyleSheetParameter> run;
  run.reserve(parameters_.size());
  for (const auto& [name, value] : parameters_) {
    // The given extension replaces the stored one in this list only; parameters_ keeps what
    // SetImgReplExt or Load put there, so the next run is not affected.
    run.push_back({name, imgReplExt != nullptr && name == "ImgReplExt" ? *imgReplExt : value});
  }
  return run;
}

std::optional<CXslTransform::PreparedRun> CXslTransform::TakeRun(const std::optional<std::string>& pagePath,
                                                                 const std::string* imgReplExt) {
  // One lock covers both compiling and setting the page paths, so two threads running different
  // pages cannot mix their parameters.
  std::lock_guard<std::mutex> lock(mutex_);
  if (CompileLocked() != S_OK) return std::nullopt;
  return PreparedRun{compiled_, ParametersForRun(pagePath, imgReplExt), extensions_};
}

HRESULT CXslTransform::RunToText(CXmlDocument& source, std::string& text, const std::optional<std::string>& pagePath,
                                 const std::string* imgReplExt) {
  try {
    std::optional<PreparedRun> run = TakeRun(pagePath, imgReplExt);
    // A sheet that failed to compile gives plain E_FAIL here; Compile returns the stored reason.
    if (!run || !source.IsCreated()) return E_FAIL;
    // The page itself is read: a copy of a long page would be made and
    // freed again on every run.
    auto output = run->sheet.ApplyInPlace(source.GetDomDocument(), run->parameters, run->extensions);
    if (!output.ok()) return E_FAIL;
    // Written only on success: after a failed run the caller's text is as it was.
    text = std::move(*output);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CXslTransform::ReadResult(const std::string& output, CXmlDocument& result) {
  // The style sheet lays its output out: its blank text stays as written.
  result.KeepAllBlankText();
  const HRESULT hr = result.LoadXml(output, FALSE);
  // S_FALSE passes the SUCCEEDED test although the text did not parse, so it is turned into a real
  // error with the parser's message.
  if (hr == S_FALSE) {
    SetErrorDetail(XSLT_E_NOTWELLFORMED, "The transformed page is not well-formed: " + result.GetParseErrorText());
    return XSLT_E_NOTWELLFORMED;
  }
  return hr;
}

HRESULT CXslTransform::Run(CXmlDocument& source, CXmlDocument& result, const std::optional<std::string>& pagePath,
                           const std::string* imgReplExt) {
  try {
    std::string output;
    if (const HRESULT hr = RunToText(source, output, pagePath, imgReplExt); hr != S_OK) return hr;
    return ReadResult(output, result);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CXslTransform::TransformThenToText(CXmlDocument& source, CXslTransform& next, std::string& text,
                                           const std::optional<std::string>& pagePath) {
  try {
    std::optional<PreparedRun> run = TakeRun(pagePath, nullptr);
    if (!run || !source.IsCreated()) return E_FAIL;
    auto between = run->sheet.ApplyToTree(source.GetDomDocument(), run->parameters, run->extensions);
    if (!between.ok()) return E_FAIL;
    // A null tree means that the first sheet's result came as text, which must be parsed before
    // the next sheet can read it.
    if (between->tree.IsNull()) {
      // Written out: it is read back as Transform reads it.
      CXmlDocument result;
      if (const HRESULT hr = ReadResult(between->text, result); hr != S_OK) return hr;
      return next.TransformToText(result, text, pagePath);
    }
    // This transform's lock was released when its own TakeRun returned, so the two mutexes are
    // never held together: opposite chains on two threads cannot deadlock, and next may be this
    // same object. A next sheet that does not compile is noticed only now, after the first has
    // run.
    std::optional<PreparedRun> then = next.TakeRun(pagePath, nullptr);
    if (!then) return E_FAIL;
    // No one else holds the tree in between: the run needs no copy of it.
    auto output = then->sheet.Apply(std::move(between->tree), then->parameters, then->extensions);
    if (!output.ok()) return E_FAIL;
    text = std::move(*output);
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT CXslTransform::Transform(CXmlDocument& source, CXmlDocument& result,
                                 const std::optional<std::string>& pagePath) {
  return Run(source, result, pagePath, nullptr);
}

HRESULT CXslTransform::TransformToText(CXmlDocument& source, std::string& text,
                                       const std::optional<std::string>& pagePath) {
  return RunToText(source, text, pagePath, nullptr);
}

HRESULT CXslTransform::TransformWithImgReplExt(CXmlDocument& source, CXmlDocument& result,
                                               const std::optional<std::string>& pagePath,
                                               const std::string& imgReplExt) {
  // Passing an address is what turns the override on: even an empty extension replaces the stored
  // one, which the null from Transform would keep.
  return Run(source, result, pagePath, &imgReplExt);
}
