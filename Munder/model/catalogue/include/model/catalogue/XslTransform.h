// One XSL style sheet of the catalogue, compiled when first run, with its parameters and transform access functions.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/HResult.h"
#include "model/support/XmlDocument.h"
#include "xml/StyleSheet.h"

class CPlatformMap;
class CStyleSheetCache;
class CTransformAccess;
class CTransformerInfo;

/// The failure code for XML that does not parse where a transformer needs it:
/// its style sheet file, or the output of a transform (the result
/// document's GetParseErrorText then says why).
inline constexpr HRESULT XSLT_E_NOTWELLFORMED = tellmar::com::detail::Code(0x80040A01);

/// What loading a transformer needs from the rest of the program.
struct CTransformSetup {
  /// The platform catalogue, for DTD switching; null: no switching.
  const CPlatformMap* platforms = nullptr;
  /// Whose GetScriptImage and GetScriptContents every run offers, under
  /// kTransformAccessNamespace (model/catalogue/TransformAccess.h); null: the
  /// application's instance as it is at each run.
  const CTransformAccess* transformAccess = nullptr;
  /// Further extension functions registered on every run; empty: none.
  tellmar::xml::ExtensionFunctions extensions;
  /// The sheets of this catalogue, shared by the transformers that name the
  /// same file; null: each transformer reads and compiles its own.
  std::shared_ptr<CStyleSheetCache> sheets;
};

/// One registered transformer's style sheet, compiled when it is first run
/// (most pages need only one or two of the catalogue's sheets) and kept for
/// the whole session. Each run gets the parameters ProductInstallPath,
/// ProductGeneratorValue, ImgReplExt, CardScriptAttribsAsImages,
/// CurrentPagePath and CurrentProjectPath as plain strings (never read as
/// expressions), and the transform access functions GetScriptImage and
/// GetScriptContents.
///
/// The user-interface thread and the publishing thread may run one transform
/// at the same time: the kept parameters are guarded and each run takes its
/// own copy of them; the compiled sheet itself is never changed by a run.
class CXslTransform {
 public:
  CXslTransform();
  virtual ~CXslTransform();
  CXslTransform(const CXslTransform&) = delete;
  CXslTransform& operator=(const CXslTransform&) = delete;

  /// Releases the compiled sheet and the style sheet document and clears the
  /// loaded flag; the sheet is not compiled again. A run already going on
  /// finishes with what it took.
  virtual void Release();

  /// Copies the transformer's fields, works out the platform's entity DTD
  /// for xsl:output's doctype-system (none when the user turned DTD
  /// switching off, or the platform has none) and sets the fixed parameters;
  /// the style sheet is read and compiled by Compile, at the first run at the
  /// latest. S_OK when the style sheet file is there; XSLT_E_NOTWELLFORMED
  /// when it cannot be read.
  HRESULT Load(const CTransformerInfo& info, const CTransformSetup& setup);

  /// Reads the style sheet (not validated), points xsl:output's
  /// doctype-system at the DTD Load found and compiles it (or takes the sheet
  /// compiled for the same file and DTD from the setup's cache), the first
  /// time it is called; later calls give the same answer. S_OK when it can
  /// transform; XSLT_E_NOTWELLFORMED when the file cannot be read or does not
  /// parse, E_FAIL when it does not compile, was never loaded or was released.
  HRESULT Compile();

  // Each run reads `source` itself, not a copy, and puts back what it marks
  // on its nodes: no other thread may use `source` while a run goes on.

  /// Transforms `source` into `result` (parsed without validation, its DTD
  /// read). `pagePath` is the folder of the page being transformed, with a
  /// trailing separator, or none. E_FAIL when not loaded or the run fails;
  /// XSLT_E_NOTWELLFORMED when the output does not parse.
  HRESULT Transform(CXmlDocument& source, CXmlDocument& result,
                    const std::optional<std::string>& pagePath = std::nullopt);
  /// Transforms `source` into the output text as the style sheet writes it
  /// (UTF-8), not parsed: for a caller that parses it anyway. E_FAIL when
  /// not loaded or the run fails.
  HRESULT TransformToText(CXmlDocument& source, std::string& text,
                          const std::optional<std::string>& pagePath = std::nullopt);
  /// Transforms `source`, then runs `next` on the result, giving `next`'s
  /// output text as TransformToText does: what Transform and then `next`'s
  /// TransformToText give, without writing the result in between out and
  /// parsing it again where its tree is the one that parse would give.
  HRESULT TransformThenToText(CXmlDocument& source, CXslTransform& next, std::string& text,
                              const std::optional<std::string>& pagePath = std::nullopt);
  /// Transform with `imgReplExt` as ImgReplExt for this run alone; the kept
  /// value is untouched, so a run on another thread never sees it.
  HRESULT TransformWithImgReplExt(CXmlDocument& source, CXmlDocument& result,
                                  const std::optional<std::string>& pagePath, const std::string& imgReplExt);

  /// Sets the kept ImgReplExt (none: empty).
  void SetImgReplExt(const std::optional<std::string>& extension);
  /// Keeps the project's folder (with its trailing separator; none: empty)
  /// for CurrentProjectPath; the next run works the page parameters out anew.
  void SetProjectPath(const std::optional<std::string>& path);

  /// True after a Load that succeeded, until Release or a Compile that failed.
  bool IsLoaded() const;
  const std::string& GetPlatformId() const { return platformId_; }
  const std::string& GetDefaultExtension() const { return defaultExtension_; }
  const std::string& GetXslTemplate() const { return xslTemplate_; }
  const std::string& GetDisplayName() const { return displayName_; }
  /// The value a parameter has for the next run without page path change
  /// (empty when it is not set).
  std::string GetParameter(const std::string& name) const;

 private:
  // Takes the parameters for one run, the page parameters brought up to date.
  std::vector<tellmar::xml::StyleSheetParameter> ParametersForRun(const std::optional<std::string>& pagePath,
                                                                  const std::string* imgReplExt);
  void SetPagePath(const std::optional<std::string>& pagePath);
  HRESULT CompileLocked();
  // The compiled sheet with one run's parameters and functions; none when it does not compile.
  struct PreparedRun {
    tellmar::xml::StyleSheet sheet;
    std::vector<tellmar::xml::StyleSheetParameter> parameters;
    tellmar::xml::ExtensionFunctions extensions;
  };
  std::optional<PreparedRun> TakeRun(const std::optional<std::string>& pagePath, const std::string* imgReplExt);
  // Parses a run's output text into `result` as Transform gives it.
  static HRESULT ReadResult(const std::string& output, CXmlDocument& result);
  HRESULT RunToText(CXmlDocument& source, std::string& text, const std::optional<std::string>& pagePath,
                    const std::string* imgReplExt);
  HRESULT Run(CXmlDocument& source, CXmlDocument& result, const std::optional<std::string>& pagePath,
              const std::string* imgReplExt);

  std::string platformId_;
  std::string defaultExtension_;
  std::string xslTemplate_;
  std::string displayName_;

  mutable std::mutex mutex_;  // guards everything below
  std::string projectPath_;
  std::string currentPagePath_;
  bool pageParametersStale_ = true;
  bool loaded_ = false;
  bool compileTried_ = false;
  HRESULT compileResult_ = E_FAIL;
  std::string doctypeSystem_;
  std::shared_ptr<CStyleSheetCache> sheets_;
  tellmar::xml::StyleSheet compiled_;
  tellmar::xml::ExtensionFunctions extensions_;
  std::map<std::string, std::string> parameters_;
};
