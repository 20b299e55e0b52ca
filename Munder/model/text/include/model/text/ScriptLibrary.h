// Server-script blocks: the script kinds of "scripts.xml" and the markers that stand for scripts while a page is edited.
//
// Server-side script (ASP, JSP, PHP, ColdFusion, ...) sits between delimiters
// no XML parser accepts. While a page is edited each script is replaced by a
// marker that is legal XML and decoded again whenever raw text is needed:
//
//   comment form (script in element content)
//     <!--ZORVEKSCRIPT  type="NAME" image="IMAGE" content=BODY ZORVEKSCRIPT-->
//   in-tag form (script inside a tag, e.g. in an attribute value)
//     ZORVEKSCRIPTSTART<Base64 variant of: type="NAME" image="IMAGE" content=BODY>ZORVEKSCRIPTEND
//   bare form (the value of the comment-form comment)
//     ZORVEKSCRIPT  type="NAME" image="IMAGE" content=BODY ZORVEKSCRIPT
//
// BODY is the text between the script's delimiters. In the comment and bare
// forms it is kept readable but made legal inside a comment: "<!--" becomes
// "ZORVEKCOMMENTSTART", "-->" "ZORVEKCOMMENTEND", the first dash of any other
// "--" "ZORVEKCOMMENTDASH", and the word "ZORVEKCOMMENT" itself
// "ZORVEKCOMMENTWORD"; decoding turns each back. The in-tag form carries the
// body unchanged. A page encoded and decoded again is the same byte for byte.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/WinTypes.h"

/// One script kind (also the kind of one parsed block).
struct CScriptInfo {
  /// StartImmediately: the start delimiter needs no blank after it.
  static constexpr DWORD kStartImmediately = 0x1;

  int m_nStart = -1;  ///< copied along, not used
  int m_nEnd = -1;    ///< copied along, not used
  DWORD m_dwFlags = kStartImmediately;
  std::string m_strEnd;    ///< end delimiter
  std::string m_strName;   ///< kind name, written into markers as type
  std::string m_strStart;  ///< start delimiter
  std::string m_strImage;  ///< picture path (install-folder relative, '/'), written into markers as image

  bool StartsImmediately() const { return (m_dwFlags & kStartImmediately) != 0; }
};

/// The script kinds of "scripts.xml" in file order, and the encoding and
/// decoding of script blocks with them. Read-only once loaded: every const
/// operation may be called from several threads at once.
class CScriptLibrary {
 public:
  /// Marker classifications (ClassifyScriptText).
  enum Form { kCommentForm = 0, kInTagForm = 1, kNoScript = 2, kBareForm = 3 };

  /// Loads "scripts.xml" of the install folder (the application's, else
  /// tellmar::InstallFolder()).
  CScriptLibrary();
  /// Loads the given file.
  explicit CScriptLibrary(const std::string& path);
  CScriptLibrary(const CScriptLibrary&) = delete;
  CScriptLibrary& operator=(const CScriptLibrary&) = delete;

  /// Reads the sections Script1, Script2, ... of a settings document, each
  /// with Name, Start, End, Image and StartImmediately, up to the first
  /// section whose Name is missing or empty. StartImmediately is on when
  /// missing, empty or "yes" in any case. Kinds without both delimiters are
  /// skipped. A file that does not load leaves the library empty (false).
  bool Load(const std::string& path);

  const std::vector<std::unique_ptr<CScriptInfo>>& GetKinds() const { return kinds_; }
  bool IsEmpty() const { return kinds_.empty(); }

  /// The first kind whose start delimiter begins `text`, compared without
  /// case; nullptr when none does.
  const CScriptInfo* FindKind(std::string_view text) const;

  /// The marker for one whole script (delimiters included): form 0 the
  /// comment form (the bare form when `commentForm` is FALSE), form 1 the
  /// in-tag form, any other form "". Without a kind, the kind whose start
  /// delimiter begins the script with the same case, else FindKind. Empty
  /// when there is no kind, when the kind wants a blank (space, tab, CR, LF)
  /// after its start delimiter and there is none, or when no end delimiter
  /// follows. Text after the end delimiter is not part of the marker.
  std::string FormatScriptBlock(const std::string& script, int form, const CScriptInfo* kind, BOOL commentForm) const;

  /// The raw script of a comment-form or in-tag marker that begins `marker`
  /// (its prefix compared without case), followed by the text after the
  /// marker; "" when it does not parse or its type names no kind (the first
  /// whose name begins, without case, with the type text). `kindOut` gets a
  /// copy of the library's kind, `formOut` 0 or 1.
  std::string ParseScriptBlock(const std::string& marker, CScriptInfo& kindOut, int& formOut) const;

  /// The length of the comment-form or in-tag marker that begins `text`
  /// (its prefix compared without case, as ParseScriptBlock does), up to and
  /// with its closing text; 0 when none begins it.
  static size_t MarkerLength(std::string_view text);

  /// 0 for a text beginning "<!--ZORVEKSCRIPT ", 1 for "ZORVEKSCRIPTSTART",
  /// 3 for "ZORVEKSCRIPT ", else 2 (case-sensitive).
  static int ClassifyScriptText(std::string_view text);

  /// Replaces every script of the text by its marker (in-tag form when the
  /// nearest '<' or '>' before it is a '<', or when it opens a quoted value
  /// after '='; else the comment form). Scripts are found from left to right
  /// by their kind's delimiters, with the same case; a script whose marker
  /// cannot be made stays. When the XML declaration ("<?xml ") is preceded
  /// only by scripts and white space, that prefix is taken out: its trailing
  /// white space into `preDeclSpace`, the rest into `preDeclScripts`. True
  /// when the text changed.
  BOOL EncodeScriptBlocks(std::string& text, std::string& preDeclScripts, std::string& preDeclSpace) const;

  /// Replaces every marker that parses by its raw script (markers that do not
  /// stay as they are), puts `preDeclSpace` back before the XML declaration
  /// (at the start when there is none) and `preDeclScripts` in front of the
  /// whole text. True when the text changed.
  BOOL DecodeScriptBlocks(std::string& text, const std::string& preDeclScripts, const std::string& preDeclSpace) const;

  /// Replaces every marker of a text that parses by its raw script; `firstKind`
  /// (when given) gets the kind of the first one decoded. True when any was.
  BOOL DecodeScriptMarkers(std::string& text, CScriptInfo* firstKind = nullptr) const;

 private:
  const CScriptInfo* FindKindByName(std::string_view type) const;
  // Where the script of `kind` starting at `at` ends (past its end delimiter),
  // or npos when it has none or its marker could not be made.
  size_t EncodableScriptEnd(std::string_view text, size_t at, const CScriptInfo& kind) const;
  // Takes the scripts and white space before the XML declaration out of `text`.
  bool SplitPreDeclaration(std::string& text, std::string& preDeclScripts, std::string& preDeclSpace) const;

  std::vector<std::unique_ptr<CScriptInfo>> kinds_;
};
