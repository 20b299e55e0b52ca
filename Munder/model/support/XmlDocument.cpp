// The XML document wrapper: one DOM with parse-status flags, a current node and error texts.
#include "model/support/XmlDocument.h"

#include <atomic>
#include <cerrno>
#include <optional>
#include <utility>

#include "model/services/ShellServices.h"
#include "model/support/DomNodeHelpers.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"

using tellmar::ErrorKind;
using tellmar::Result;
using tellmar::xml::Document;
using tellmar::xml::Node;
using tellmar::xml::ParseError;
using tellmar::xml::ParseOptions;

namespace {

std::string WithLine(const std::string& reason, int line) { return reason + "  Line: " + std::to_string(line) + "."; }

// Counted for the tests (TextsParsed, TextsWritten).
std::atomic<std::size_t> gXmlDocumentTextsParsed{0};
std::atomic<std::size_t> gXmlDocumentTextsWritten{0};

}  // namespace

// Every operation below catches what our own code could throw (an allocation
// failure): no exception leaves the wrapper.

HRESULT CXmlDocument::Create() {
  // An existing DOM is kept, so the load functions can call this merely to make sure that there is
  // one.
  if (m_bCreated) return S_OK;
  try {
    m_pDoc = Document::CreateEmpty();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  if (m_pDoc.IsNull()) return E_OUTOFMEMORY;
  parseError_.reset();
  m_bCreated = true;
  return S_OK;
}

HRESULT CXmlDocument::SaveAs(const std::string& path) {
  try {
    // errno is read straight after the failed call, before anything else can change it. The path
    // is not stored in m_vSource, so a later Save still writes to the earlier target.
    if (!CreateDirectoryPath(GetPathHead(path, '/'))) return HResultFromErrno(errno);
    return WriteBytesTo(path);
  } catch (...) {
    return E_FAIL;
  }
}

// Returns S_OK for a valid document, S_FALSE for one that breaks its rules and a negative code
// when the check itself could not be done. In that last case m_bValid and the error fields keep
// their earlier values.
HRESULT CXmlDocument::Validate() {
  if (!m_bCreated) return E_POINTER;
  try {
    ParseError error;
    const tellmar::Status status = m_pDoc.Validate(&error);
    if (status.ok()) {
      m_strValidationError.clear();
      m_nErrorFilePos = m_nErrorLine = m_nErrorLinePos = 0;
      m_bValid = true;
      return S_OK;
    }
    if (status.kind() != ErrorKind::Invalid) return E_FAIL;
    m_strValidationError = WithLine(error.reason, error.line);
    m_nErrorFilePos = error.filePos;
    m_nErrorLine = error.line;
    m_nErrorLinePos = error.linePos;
    m_bValid = false;
    return S_FALSE;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CXmlDocument::CreateNew() {
  if (m_bRootLoaded) Reset();
  // After the Reset above, m_bCreated is false, so a document with a loaded root is simply
  // replaced. One that was created but has no root yet is cleared and reported as a failure.
  if (m_bCreated) {
    Reset();
    return E_FAIL;
  }
  const HRESULT hr = Create();
  if (hr < 0) Reset();
  return hr;
}

HRESULT CXmlDocument::CreateNewStream(std::shared_ptr<tellmar::xml::Stream> stream) {
  // The stream is only remembered here and gets its content with Save. Reset leaves m_vSource
  // alone, so it can be set before CreateNew.
  m_vSource = std::move(stream);
  return CreateNew();
}

HRESULT CXmlDocument::CreateNewFile(const std::string& path) {
  m_vSource = path;
  return CreateNew();
}

HRESULT CXmlDocument::Load(const XmlSource& source, BOOL validate) {
  try {
    if (m_bRootLoaded) Reset();
    HRESULT hr = Create();
    if (hr < 0) return hr;
    m_vSource = source;
    parseError_.reset();

    ParseError error;
    Result<Document> parsed = tellmar::Status::Error(ErrorKind::Invalid, "No source.");
    // A file is parsed with its own path as the base URL; a stream has no path, so baseUrl_ serves
    // instead.
    if (const auto* path = std::get_if<std::string>(&source)) {
      parsed = Document::ParseFile(*path, ParseOptionsFor(*path), &error);
    } else if (const auto* stream = std::get_if<std::shared_ptr<tellmar::xml::Stream>>(&source);
               stream != nullptr && *stream) {
      parsed = Document::ParseStream(**stream, ParseOptionsFor(baseUrl_), &error);
    } else {
      Reset();
      return E_INVALIDARG;
    }
    if (!parsed.ok()) {
      const ErrorKind kind = parsed.status().kind();
      // A stream that cannot be read is a hard failure, unlike a file that cannot be read, which
      // goes on to the S_FALSE below.
      if (kind == ErrorKind::Internal || (kind == ErrorKind::Io && !std::holds_alternative<std::string>(source))) {
        Reset();
        return kind == ErrorKind::Internal ? E_OUTOFMEMORY : E_FAIL;
      }
      // Not well-formed, or a file that cannot be read: a parse failure, and
      // nothing more happens (no root is read from a document that failed).
      parseError_ = error;
      // There is no Reset on this way out: it would clear parseError_ and m_bCreated, and
      // GetParseErrorText needs both to give the reason.
      return S_FALSE;
    }
    m_pDoc = *parsed;

    hr = S_OK;
    if (validate) {
      hr = Validate();
    } else {
      m_bValid = true;
    }
    // An invalid document gives S_FALSE, which is not negative, so its root is still loaded and
    // the result of that replaces hr. The verdict itself stays in m_bValid.
    if (hr >= 0) hr = LoadRootElement();
    if (hr < 0) Reset();
    return hr;
  } catch (...) {
    Reset();
    return E_FAIL;
  }
}

HRESULT CXmlDocument::LoadStream(std::shared_ptr<tellmar::xml::Stream> stream, BOOL validate) {
  if (!stream) return E_POINTER;
  // The stream is rewound so that it is parsed from its start, wherever earlier reads or writes
  // left it.
  if (!stream->Seek(0).ok()) return E_FAIL;
  return Load(XmlSource(std::move(stream)), validate);
}

HRESULT CXmlDocument::LoadFile(const std::string& path, BOOL validate) { return Load(XmlSource(path), validate); }

// Tries to bring the DOM up to date with a slightly changed text instead of parsing all of it.
// False means that the caller has to do the whole parse. It rests on parsedText_ being the very
// text the present DOM was parsed from, which is why InsertNode, RemoveNode and Reset drop that
// text.
bool CXmlDocument::ReparseChange(const std::string& text, BOOL validate) {
  if (!parsedText_ || !m_bCreated || !m_bRootLoaded || !m_bParsed || !m_bValid) return false;
  // The flags must come from the same check; and every so often the whole
  // text is parsed, which lets go of the children the splices replaced.
  if (parsedValidated_ != (validate != FALSE) || reparses_ >= kMaxReparses) return false;
  if (!m_pDoc.ReparseChange(*parsedText_, text, validate != FALSE, ParseOptionsFor(baseUrl_))) return false;
  *parsedText_ = text;
  // Counted towards kMaxReparses; a whole parse in LoadXml sets it back to 0.
  ++reparses_;
  // What a whole parse leaves behind.
  m_pCurrent = Node();
  parseError_.reset();
  m_strValidationError.clear();
  m_nErrorFilePos = m_nErrorLine = m_nErrorLinePos = 0;
  return true;
}

HRESULT CXmlDocument::LoadXml(const std::string& text, BOOL validate) {
  // Counted before the shortcut below, so texts handled by ReparseChange are included.
  gXmlDocumentTextsParsed.fetch_add(1, std::memory_order_relaxed);
  try {
    if (reuseParses_ && ReparseChange(text, validate)) return S_OK;
    // From here on the old text no longer stands for the DOM. Dropping it first means that a load
    // that ends early leaves nothing for ReparseChange to build on.
    parsedText_.reset();
    if (m_bRootLoaded) Reset();
    HRESULT hr = Create();
    if (hr < 0) return hr;
    parseError_.reset();

    ParseError error;
    Result<Document> parsed = Document::Parse(text, ParseOptionsFor(baseUrl_), &error);
    if (!parsed.ok()) {
      if (parsed.status().kind() == ErrorKind::Internal) return E_OUTOFMEMORY;
      parseError_ = error;
      return S_FALSE;
    }
    m_pDoc = *parsed;
    // IsNodeOfDocument and ReparseChange both require this flag, so without it nodes could not be
    // selected or removed.
    m_bParsed = true;
    hr = LoadRootElement();
    // Unlike Load, this returns the verdict of the check: a text that parses but is not valid
    // gives S_FALSE, with its root loaded and m_bValid false.
    if (validate) {
      hr = Validate();
      m_bValid = (hr == S_OK);
    } else {
      m_bValid = true;
    }
    // The text is kept only after a complete success, because ReparseChange may splice only into a
    // document that was parsed, has its root and is valid.
    if (reuseParses_ && hr == S_OK && m_bRootLoaded && m_bValid) {
      parsedText_ = text;
      parsedValidated_ = validate != FALSE;
      reparses_ = 0;
    }
    return hr;
  } catch (...) {
    parsedText_.reset();
    return E_FAIL;
  }
}

// Counts the elements of the document, the root included. The count below each child of the root
// is kept for the next call and taken again when the same node is met, so a kept count is right
// only while the subtree under that node is unchanged.
std::size_t CXmlDocument::CountElements() {
  const Node root = m_bCreated ? m_pDoc.Root() : Node();
  if (!root) {
    childCounts_.clear();
    return 0;
  }
  std::vector<std::pair<Node, std::size_t>> counts;
  std::size_t total = root.Type() == tellmar::xml::NodeType::Element ? 1 : 0;
  // A re-parse keeps the children's order: the old ones are met in turn,
  // a few replaced, added or removed between them.
  constexpr std::size_t kLookAhead = 4;
  std::size_t next = 0;
  for (Node child = root.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
    std::optional<std::size_t> known;
    // With A, B, C, D known and A, X, C, D present now, A matches at 0 and next becomes 1. X is
    // not found and is counted, and next stays 1. C is then found at 2. The short window keeps the
    // work proportional to the number of children, even when many are new.
    for (std::size_t k = next; k < childCounts_.size() && k < next + kLookAhead; ++k) {
      if (childCounts_[k].first == child) {
        known = childCounts_[k].second;
        next = k + 1;
        break;
      }
    }
    const std::size_t count = known ? *known : child.CountElements(static_cast<std::size_t>(-1));
    total += count;
    counts.emplace_back(child, count);
  }
  // Replacing the list also lets go of nodes that are no longer children of the root.
  childCounts_ = std::move(counts);
  return total;
}

HRESULT CXmlDocument::SaveToStream(tellmar::xml::Stream& stream) {
  if (!m_bCreated) return E_POINTER;
  try {
    return m_pDoc.SaveToStream(stream).ok() ? S_OK : E_FAIL;
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CXmlDocument::Save() {
  // Without a loaded root nothing is written and the result is still S_OK, so success alone does
  // not prove that the target has content.
  if (!m_bRootLoaded) return S_OK;
  try {
    return WriteBytesTo(m_vSource);
  } catch (...) {
    return E_FAIL;
  }
}

// Clears the document and what was derived from it. The source, the base URL, the allowed roots
// and the parse options stay, because Load and CreateNew call this and then go on working with
// them. The texts and positions of the last validation stay as well.
HRESULT CXmlDocument::Reset() {
  parsedText_.reset();
  childCounts_.clear();
  m_pRoot = Node();
  m_pCurrent = Node();
  m_strRootName.clear();
  m_bRootLoaded = false;
  m_bValid = false;
  m_bParsed = false;
  return ReleaseDocument();
}

// Exchanges two documents without copying nodes. The source and the parse options go along with
// the DOM, so a later Save writes to the target that came with it.
void CXmlDocument::SwapDocument(CXmlDocument& other) noexcept {
  using std::swap;
  swap(m_bRootLoaded, other.m_bRootLoaded);
  swap(m_bCreated, other.m_bCreated);
  swap(m_bParsed, other.m_bParsed);
  swap(m_bValid, other.m_bValid);
  swap(m_strRootName, other.m_strRootName);
  swap(m_strValidationError, other.m_strValidationError);
  swap(m_nErrorFilePos, other.m_nErrorFilePos);
  swap(m_nErrorLinePos, other.m_nErrorLinePos);
  swap(m_nErrorLine, other.m_nErrorLine);
  swap(m_vSource, other.m_vSource);
  swap(m_pDoc, other.m_pDoc);
  swap(m_pRoot, other.m_pRoot);
  swap(m_pCurrent, other.m_pCurrent);
  swap(parseError_, other.parseError_);
  swap(allowedRoots_, other.allowedRoots_);
  swap(baseUrl_, other.baseUrl_);
  swap(dropIgnorableBlanks_, other.dropIgnorableBlanks_);
  swap(keepAllBlankText_, other.keepAllBlankText_);
  swap(declareNamedElementsOnly_, other.declareNamedElementsOnly_);
  swap(reuseParses_, other.reuseParses_);
  // These must move together with m_pDoc, since ReparseChange takes the text to be what that DOM
  // was parsed from.
  swap(parsedText_, other.parsedText_);
  swap(parsedValidated_, other.parsedValidated_);
  swap(reparses_, other.reparses_);
}

// Lets go of the DOM but leaves the root, the current node and their flags, which Reset clears
// before it calls this.
HRESULT CXmlDocument::ReleaseDocument() {
  parsedText_.reset();
  m_pDoc = Document();
  // They would keep the old document's nodes alive.
  xmlPieces_ = {};
  parseError_.reset();
  m_bCreated = false;
  return S_OK;
}

HRESULT CXmlDocument::GetText(std::string& out) {
  if (!m_bCreated) return E_POINTER;
  try {
    return GetDomNodeText(m_pDoc.AsNode(), out);
  } catch (...) {
    return E_FAIL;
  }
}

// Relaxed order is enough, because the counters guard no other data.
std::size_t CXmlDocument::TextsParsed() { return gXmlDocumentTextsParsed.load(std::memory_order_relaxed); }
std::size_t CXmlDocument::TextsWritten() { return gXmlDocumentTextsWritten.load(std::memory_order_relaxed); }

HRESULT CXmlDocument::GetXml(std::string& out) {
  if (!m_bCreated) return E_POINTER;
  // Counts attempts, including those that then fail. GetXmlReusing does not add to this number.
  gXmlDocumentTextsWritten.fetch_add(1, std::memory_order_relaxed);
  try {
    return GetDomNodeXml(m_pDoc.AsNode(), out);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT CXmlDocument::GetXmlReusing(std::string& out) {
  if (!m_bCreated) return E_POINTER;
  try {
    // xmlPieces_ stays between calls and is handed in again each time, until ReleaseDocument
    // empties it along with the DOM.
    out = m_pDoc.XmlReusing(xmlPieces_);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// A null node clears the selection and counts as success. A node that does not belong to this
// document is refused, and the current one stays selected.
bool CXmlDocument::SetCurrentNode(const Node& node) {
  if (node.IsNull()) {
    m_pCurrent = Node();
    return true;
  }
  if (!IsNodeOfDocument(node)) return false;
  m_pCurrent = node;
  return true;
}

// The value of where places node relative to ref: 0 before it, 1 as its first child, 2 as its last
// child, 3 after it. Cases 0 and 3 need ref to have a parent; any other value is refused.
bool CXmlDocument::InsertNode(int where, const Node& ref, const Node& node) {
  parsedText_.reset();  // the DOM is no longer the parse of a text
  if (ref.IsNull() || node.IsNull()) return false;
  try {
    switch (where) {
      case 0: {
        Node parent = ref.Parent();
        return !parent.IsNull() && parent.InsertBefore(node, ref).ok();
      }
      case 1: {
        // ref is const, so the changing call goes through a copy of the handle, which refers to
        // the same DOM node.
        Node target = ref;
        return target.InsertBefore(node, ref.FirstChild()).ok();
      }
      case 2: {
        Node target = ref;
        return target.AppendChild(node).ok();
      }
      case 3: {
        Node parent = ref.Parent();
        // When ref is the last child, NextSibling is null and InsertBefore gets no reference node;
        // case 1 does the same for a ref without children.
        return !parent.IsNull() && parent.InsertBefore(node, ref.NextSibling()).ok();
      }
      default: return false;
    }
  } catch (...) {
    return false;
  }
}

bool CXmlDocument::RemoveNode(const Node& node) {
  // Dropped even if the removal is then refused; the only cost is that the next LoadXml parses its
  // whole text.
  parsedText_.reset();
  if (!IsNodeOfDocument(node)) return false;
  Node parent = node.Parent();
  if (parent.IsNull() || !parent.RemoveChild(node).ok()) return false;
  // Otherwise the selection would stay on a node that is no longer in the tree.
  if (m_pCurrent == node) m_pCurrent = Node();
  return true;
}

HRESULT CXmlDocument::LoadRootElement() {
  if (!m_bCreated) return E_POINTER;
  Node root = m_pDoc.Root();
  // A document without an element (a new one, or one that did not parse)
  // has no root to report.
  if (root.IsNull()) return S_FALSE;
  try {
    // The name is read before the root is stored, so if this throws, m_pRoot and m_bRootLoaded
    // keep their earlier values.
    m_strRootName = root.Name();
  } catch (...) {
    return E_FAIL;
  }
  m_pRoot = root;
  m_bRootLoaded = true;
  return S_OK;
}

bool CXmlDocument::IsNodeOfDocument(const Node& node) const {
  return m_bCreated && m_bRootLoaded && m_bParsed && !node.IsNull() && m_pDoc.Owns(node);
}

// Gives the parse error if there is one, else the validation error of an invalid document, else
// empty text. For a parse error it also copies the position into the m_nError fields, so it has to
// be called before GetErrorPosition; until then those fields do not hold the position of that
// error.
std::string CXmlDocument::GetParseErrorText() {
  if (!m_bCreated) return "Document not loaded.";
  if (parseError_) {
    m_nErrorLine = parseError_->line;
    m_nErrorLinePos = parseError_->linePos;
    m_nErrorFilePos = parseError_->filePos;
    return WithLine(parseError_->reason, parseError_->line);
  }
  if (!m_bValid) return m_strValidationError;
  return {};
}

void CXmlDocument::GetErrorPosition(int* filePos, int* line, int* linePos) const {
  // A caller passes null for each part of the position it does not need.
  if (filePos != nullptr) *filePos = m_nErrorFilePos;
  if (line != nullptr) *line = m_nErrorLine;
  if (linePos != nullptr) *linePos = m_nErrorLinePos;
}

ParseOptions CXmlDocument::ParseOptionsFor(const std::string& baseUrl) const {
  ParseOptions options;
  options.baseUrl = baseUrl;
  options.preserveWhiteSpace = keepAllBlankText_;
  options.declareNamedElementsOnly = declareNamedElementsOnly_;
  // With either flag set the list of element-only names stays empty.
  if (!dropIgnorableBlanks_ && !keepAllBlankText_) {
    // Elements of WML and of the design view's HTML whose content is
    // elements alone, for texts without a DTD that says so.
    options.elementOnly = {"wml",   "card",  "template", "head", "select", "optgroup", "table",
                           "tr",    "do",    "onevent",  "go",   "prev",   "refresh",  "html",
                           "thead", "tbody", "tfoot",    "ul",   "ol",     "dl",       "colgroup"};
  }
  options.allowedRoots = allowedRoots_;
  // The project folder is asked for at each parse and added only to this copy, so allowedRoots_
  // does not grow and a change of project takes effect with the next parse.
  if (IApplication* app = GetTellmarApp()) {
    const std::string projectFolder = app->GetProjectPath(true);
    if (!projectFolder.empty()) options.allowedRoots.push_back(projectFolder);
  }
  return options;
}

HRESULT CXmlDocument::WriteBytesTo(const XmlSource& target) {
  if (!m_bCreated) return E_POINTER;
  if (const auto* stream = std::get_if<std::shared_ptr<tellmar::xml::Stream>>(&target)) {
    if (!*stream) return E_INVALIDARG;
    // The size is cut to 0 because a shorter document would otherwise leave the tail of the old
    // content behind it.
    if (!(*stream)->Seek(0).ok() || !(*stream)->SetSize(0).ok()) return E_FAIL;
    return SaveToStream(**stream);
  }
  const auto* path = std::get_if<std::string>(&target);
  if (path == nullptr) return E_INVALIDARG;
  // All bytes are produced before the file is touched, so a document that cannot be serialized
  // leaves the old file as it was.
  auto bytes = m_pDoc.SaveBytes();
  if (!bytes.ok()) return E_FAIL;
  return HResultFromErrno(static_cast<int>(WriteFileAtomically(*path, *bytes)));
}
