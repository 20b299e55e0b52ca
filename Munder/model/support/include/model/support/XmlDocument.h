// The XML document wrapper: one DOM with parse-status flags, a current node and error texts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/HResult.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Stream.h"

/// Where a document was loaded from and is saved to: nothing, a path or a stream.
using XmlSource = std::variant<std::monostate, std::string, std::shared_ptr<tellmar::xml::Stream>>;

/// Every XML text and file of the program passes through this wrapper: pages,
/// the design view's HTML, the project file, settings and description files.
/// It parses with the XML layer's fixed, safe settings (no network, entities
/// replaced, DTDs read through the catalogs and from the install and project
/// folders, no DTD attribute defaults). Blank text is dropped only between
/// the children of elements whose content is elements alone (as the DTD
/// declares them, else the page and design elements of that kind: wml,
/// card, template, head, select, tr, ...); in mixed content such as
/// "<b>Hot</b> <i>dog</i>" it stays. Settings documents drop the blank
/// text the parser judges ignorable (CXmlSettingsDocument).
/// selects nodes by XPath, validates, saves, keeps a current node, and turns
/// every failure into a result code: S_FALSE for a text that does not parse or
/// validate (the reason through GetParseErrorText), failure codes otherwise.
/// Nothing is thrown.
///
/// Node handles taken from it stay valid after a re-parse or Reset: they keep
/// the old DOM alive (and IsNodeOfDocument then tells them apart).
///
/// Used by one thread at a time.
class CXmlDocument {
 public:
  CXmlDocument() = default;
  virtual ~CXmlDocument() = default;
  CXmlDocument(const CXmlDocument&) = delete;
  CXmlDocument& operator=(const CXmlDocument&) = delete;

  /// Creates the DOM (an empty document) unless it exists; sets m_bCreated.
  virtual HRESULT Create();
  /// Creates every missing folder of `path`, then writes the document there
  /// (atomically). Failure codes: HResultFromErrno of the system error.
  virtual HRESULT SaveAs(const std::string& path);
  /// Validates the DOM against its DTD: S_OK valid, S_FALSE invalid (the first
  /// error in m_strValidationError and the error positions), a failure code
  /// only when validation could not run.
  virtual HRESULT Validate();
  /// A new, empty document: Reset when a root was loaded; E_FAIL when a DOM
  /// still exists (after a failed parse or an earlier CreateNew: use a fresh
  /// object or Reset first); else Create. Any failure resets.
  virtual HRESULT CreateNew();
  /// m_vSource := the stream, then CreateNew.
  virtual HRESULT CreateNewStream(std::shared_ptr<tellmar::xml::Stream> stream);
  /// m_vSource := the path, then CreateNew.
  virtual HRESULT CreateNewFile(const std::string& path);
  /// Loads from a path or stream (m_vSource := source). S_FALSE when it does
  /// not parse or the file cannot be read (nothing else is set). With
  /// `validate`, a document that parses but does not validate still gives
  /// S_OK with its root loaded and m_bValid clear. Does not set m_bParsed.
  /// A failure code resets the document.
  virtual HRESULT Load(const XmlSource& source, BOOL validate);
  /// Rewinds the stream and loads from it.
  virtual HRESULT LoadStream(std::shared_ptr<tellmar::xml::Stream> stream, BOOL validate);
  virtual HRESULT LoadFile(const std::string& path, BOOL validate);
  /// Parses a UTF-8 text: S_FALSE when it does not parse (m_bCreated stays
  /// set, the other flags clear) or, with `validate`, does not validate
  /// (m_bParsed set, m_bValid clear).
  virtual HRESULT LoadXml(const std::string& text, BOOL validate);
  /// Writes the document at the stream's current position.
  virtual HRESULT SaveToStream(tellmar::xml::Stream& stream);
  /// Writes the document back to m_vSource (a stream is rewound and emptied
  /// first; a path is written atomically). S_OK without doing anything when
  /// no root was loaded; E_INVALIDARG when there is no source.
  virtual HRESULT Save();
  /// Drops root, current node, root name and the parsed, valid and
  /// root-loaded flags, then releases the DOM.
  virtual HRESULT Reset();
  /// Releases the DOM and clears m_bCreated.
  virtual HRESULT ReleaseDocument();
  /// The text content of the whole document; E_POINTER without a DOM.
  virtual HRESULT GetText(std::string& out);
  /// The XML text of the whole document (its XML declaration only when it
  /// has one); E_POINTER without a DOM.
  virtual HRESULT GetXml(std::string& out);
  /// The same text, with the text of each child of the document element kept
  /// for the next call, so that a page changed by a partial parse is written
  /// again only where it changed. For a DOM that changes only by parses
  /// between two calls (tellmar::xml::Document::XmlReusing), as a page's DOM
  /// does: whoever changes it in place commits the change as a new text.
  HRESULT GetXmlReusing(std::string& out);
  /// How many texts the documents of this process were given to parse
  /// (LoadXml) and how many they wrote out whole (GetXml): for the tests
  /// that hold a path to the parses and writes it needs.
  static std::size_t TextsParsed();
  static std::size_t TextsWritten();
  virtual tellmar::xml::Document& GetDomDocument() { return m_pDoc; }
  virtual tellmar::xml::Node& GetRootElement() { return m_pRoot; }
  /// The current node (a null handle when there is none).
  virtual void GetCurrentNode(tellmar::xml::Node& out) { out = m_pCurrent; }
  /// A null node clears the current node; another becomes current only when
  /// IsNodeOfDocument, else false and nothing changes.
  virtual bool SetCurrentNode(const tellmar::xml::Node& node);
  /// Inserts `node` (of this document): where 0 before `ref`, 1 as first
  /// child of `ref` (appended when it has none), 2 as last child of `ref`,
  /// 3 after `ref`; any other value fails.
  virtual bool InsertNode(int where, const tellmar::xml::Node& ref, const tellmar::xml::Node& node);
  /// Removes a node of this document from its parent; clears the current
  /// node when it was that node.
  virtual bool RemoveNode(const tellmar::xml::Node& node);
  /// Reads the document element and its name; S_FALSE (flag left clear) when
  /// the document has none.
  virtual HRESULT LoadRootElement();

  /// True only when the DOM is created, a root loaded, m_bParsed set, and
  /// `node` belongs to this DOM.
  bool IsNodeOfDocument(const tellmar::xml::Node& node) const;
  /// "Document not loaded." without a DOM; "%s  Line: %d." for the last
  /// parse error (storing its positions); else, when not valid, the
  /// validation error; else empty.
  std::string GetParseErrorText();
  /// The positions of the last parse or validation error; null pointers are skipped.
  void GetErrorPosition(int* filePos, int* line, int* linePos) const;

  /// Folders besides the install folder and the open project's folder from
  /// which DTDs and external entities may be read.
  void SetAllowedRoots(std::vector<std::string> roots) { allowedRoots_ = std::move(roots); }
  /// The location relative references of a text given to LoadXml resolve
  /// against (a path); loads from a file use the file's path.
  void SetBaseUrl(std::string baseUrl) { baseUrl_ = std::move(baseUrl); }

  bool IsCreated() const { return m_bCreated; }
  bool IsRootLoaded() const { return m_bRootLoaded; }
  bool IsParsed() const { return m_bParsed; }
  bool IsValid() const { return m_bValid; }
  const std::string& GetRootName() const { return m_strRootName; }
  /// Texts loaded from now on keep all their blank text, between elements
  /// too: a transform's output is laid out by its style sheet.
  void KeepAllBlankText() { keepAllBlankText_ = true; }
  /// Texts loaded from now on get from a DTD the process keeps read only
  /// the declarations of the elements they name (ParseOptions::
  /// declareNamedElementsOnly): for a part of a page, read on its own.
  void DeclareNamedElementsOnly() { declareNamedElementsOnly_ = true; }
  /// LoadXml of a text that differs from the text last parsed inside one
  /// child of the document element parses only that child again (see
  /// tellmar::xml::Document::ReparseChange); the result equals a whole
  /// parse. For a document that takes one changed text after another (a
  /// page being edited); it keeps a copy of the text last parsed.
  void ReuseParses() { reuseParses_ = true; }
  /// The DOM no longer stands for the text parsed last (it was changed
  /// through its nodes): the next LoadXml parses its text whole, also when
  /// it is that same text.
  void ForgetParsedText() { parsedText_.reset(); }
  /// The text the DOM is the parse of (ReuseParses), or null when it was
  /// not kept or the DOM was changed since.
  const std::string* ParsedText() const { return parsedText_ ? &*parsedText_ : nullptr; }
  /// How many elements the document element's tree holds (none without
  /// one). After a parse that replaced only some children of the document
  /// element (ReuseParses), only the new children are counted again.
  std::size_t CountElements();

 protected:
  /// Blank text between elements is dropped where the parser judges it
  /// ignorable, not only in element content (for settings documents, whose
  /// files are indented).
  void DropIgnorableBlanks() { dropIgnorableBlanks_ = true; }
  /// Exchanges the whole document, its source and state, with `other`'s (a
  /// document made the same way).
  void SwapDocument(CXmlDocument& other) noexcept;

  bool m_bRootLoaded = false;
  bool m_bCreated = false;
  bool m_bParsed = false;
  bool m_bValid = false;
  std::string m_strRootName;
  std::string m_strValidationError;
  int m_nErrorFilePos = 0;
  int m_nErrorLinePos = 0;
  int m_nErrorLine = 0;
  XmlSource m_vSource;
  tellmar::xml::Document m_pDoc;
  tellmar::xml::Node m_pRoot;
  tellmar::xml::Node m_pCurrent;

 private:
  tellmar::xml::ParseOptions ParseOptionsFor(const std::string& baseUrl) const;
  HRESULT AfterParse(tellmar::Result<tellmar::xml::Document> parsed, const tellmar::xml::ParseError& error);
  HRESULT WriteBytesTo(const XmlSource& target);
  bool ReparseChange(const std::string& text, BOOL validate);

  // Whole parses between two runs of splices at most.
  static constexpr int kMaxReparses = 64;

  /// The last parse error of the DOM (the parser's reason and position).
  std::optional<tellmar::xml::ParseError> parseError_;
  std::vector<std::string> allowedRoots_;
  std::string baseUrl_;
  bool dropIgnorableBlanks_ = false;
  bool keepAllBlankText_ = false;
  bool declareNamedElementsOnly_ = false;
  bool reuseParses_ = false;
  tellmar::xml::XmlPieces xmlPieces_;
  // The text the DOM is the parse of, while nothing else changed it.
  std::optional<std::string> parsedText_;
  bool parsedValidated_ = false;
  int reparses_ = 0;
  // Each child of the document element with its element count, as the last
  // CountElements found them; a handle keeps its node, so an equal handle is
  // that same node.
  std::vector<std::pair<tellmar::xml::Node, std::size_t>> childCounts_;
};
