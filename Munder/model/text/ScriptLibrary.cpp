// Server-script blocks: the script kinds of "scripts.xml" and the markers that stand for scripts while a page is edited.
#include "model/text/ScriptLibrary.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <functional>
#include <utility>

#include "base/AppPaths.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"
#include "model/support/XmlSettingsDocument.h"
#include "model/text/ScriptBase64.h"

namespace {

constexpr size_t npos = std::string::npos;

constexpr std::string_view kCommentPrefix = "<!--ZORVEKSCRIPT ";
constexpr std::string_view kCommentSuffix = " ZORVEKSCRIPT-->";
constexpr std::string_view kBarePrefix = "ZORVEKSCRIPT ";
constexpr std::string_view kBareSuffix = " ZORVEKSCRIPT";
constexpr std::string_view kInTagPrefix = "ZORVEKSCRIPTSTART";
constexpr std::string_view kInTagSuffix = "ZORVEKSCRIPTEND";
constexpr std::string_view kTypePrefix = "type=\"";
constexpr std::string_view kTypeEnd = "\" ";
constexpr std::string_view kContentPrefix = "content=";
constexpr std::string_view kDeclaration = "<?xml ";

// The words that stand for what a comment cannot hold, all beginning with
// kEscape: each stands for the first `length` bytes of `match`.
constexpr std::string_view kEscape = "ZORVEKCOMMENT";
struct Escape {
  std::string_view word;  // after kEscape
  std::string_view match;
  size_t length;
};
constexpr Escape kEscapes[] = {{"START", "<!--", 4}, {"END", "-->", 3}, {"DASH", "--", 1}, {"WORD", kEscape, 13}};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// Copies `body`, replacing at each position what `rule` finds there: it
// returns the replacement (two parts) and how many bytes it stands for, or 0.
template <class Rule>
std::string Rewrite(std::string_view body, Rule rule) {
  std::string out;
  out.reserve(body.size());
  for (size_t i = 0; i < body.size();) {
    std::string_view first, second;
    const size_t consumed = rule(body.substr(i), first, second);
    if (consumed == 0) {
      out += body[i++];
    } else {
      out.append(first).append(second);
      i += consumed;
    }
  }
  return out;
}

// The script body made legal inside a comment (see the header).
std::string EscapeCommentBody(std::string_view body) {
  return Rewrite(body, [](std::string_view rest, std::string_view& first, std::string_view& second) -> size_t {
    for (const Escape& escape : kEscapes) {
      if (rest.starts_with(escape.match)) {
        first = kEscape;
        second = escape.word;
        return escape.length;
      }
    }
    return 0;
  });
}

std::string UnescapeCommentBody(std::string_view body) {
  return Rewrite(body, [](std::string_view rest, std::string_view& first, std::string_view&) -> size_t {
    if (!rest.starts_with(kEscape)) return 0;
    for (const Escape& escape : kEscapes) {
      if (rest.substr(kEscape.size()).starts_with(escape.word)) {
        first = escape.match.substr(0, escape.length);
        return kEscape.size() + escape.word.size();
      }
    }
    return 0;
  });
}

// Builds a copy of a text with some of its ranges replaced, left to right.
struct Splicer {
  explicit Splicer(const std::string& source) : text(source) {}

  const std::string& text;
  std::string out;
  size_t copied = 0;

  void Replace(size_t from, size_t to, std::string_view replacement) {
    out.append(text, copied, from - copied).append(replacement);
    copied = to;
  }
  // Puts the result in place of the text; true when anything was replaced.
  bool Finish(std::string& target) {
    if (copied == 0 && out.empty()) return false;
    out.append(text, copied, npos);
    target.swap(out);
    return true;
  }
};

// The k-th character before `at` (k = 1 the nearest) of the text being
// encoded: the part not copied yet, then what the copy already holds (where
// earlier scripts are markers already). -1 before the first.
int CharBefore(const Splicer& splice, size_t at, size_t k) {
  const size_t pending = at - splice.copied;
  if (k <= pending) return static_cast<unsigned char>(splice.text[at - k]);
  k -= pending;
  return k <= splice.out.size() ? static_cast<unsigned char>(splice.out[splice.out.size() - k]) : -1;
}

// In-tag form inside a tag (a '<' met before any '>' going back) and for a
// script that opens a quoted value after '=' (a '>' may stand in an earlier
// value); the comment form in element content.
int ChooseForm(const Splicer& splice, size_t at) {
  const int quote = CharBefore(splice, at, 1);
  if ((quote == '"' || quote == '\'') && CharBefore(splice, at, 2) == '=') {
    return CScriptLibrary::kInTagForm;
  }
  for (size_t k = 1;; ++k) {
    const int c = CharBefore(splice, at, k);
    if (c == '<') return CScriptLibrary::kInTagForm;
    if (c == '>' || c < 0) return CScriptLibrary::kCommentForm;
  }
}

std::string DefaultScriptsFile() {
  IApplication* app = GetTellmarApp();
  return JoinPath(app ? app->GetInstallPath() : tellmar::InstallFolder(), "scripts.xml");
}

}  // namespace

CScriptLibrary::CScriptLibrary() { Load(DefaultScriptsFile()); }

CScriptLibrary::CScriptLibrary(const std::string& path) { Load(path); }

bool CScriptLibrary::Load(const std::string& path) {
  kinds_.clear();
  CXmlSettingsDocument file;
  if (file.LoadFile(path, FALSE) != S_OK) return false;
  for (int n = 1;; ++n) {
    const std::string section = "Script" + std::to_string(n);
    auto kind = std::make_unique<CScriptInfo>();
    kind->m_strName = file.GetString(section, "Name", "");
    if (kind->m_strName.empty()) break;
    kind->m_strStart = file.GetString(section, "Start", "");
    kind->m_strEnd = file.GetString(section, "End", "");
    kind->m_strImage = ToNativeSeparators(file.GetString(section, "Image", ""));
    const std::string immediately = file.GetString(section, "StartImmediately", "");
    const bool startsImmediately =
        immediately.empty() || (immediately.size() == 3 && StartsWithNoCase(immediately, "yes"));
    kind->m_dwFlags = startsImmediately ? CScriptInfo::kStartImmediately : 0;
    // A kind without both delimiters would match everywhere or never end.
    if (kind->m_strStart.empty() || kind->m_strEnd.empty()) continue;
    kinds_.push_back(std::move(kind));
  }
  return true;
}

const CScriptInfo* CScriptLibrary::FindKind(std::string_view text) const {
  for (const auto& kind : kinds_) {
    if (StartsWithNoCase(text, kind->m_strStart)) return kind.get();
  }
  return nullptr;
}

const CScriptInfo* CScriptLibrary::FindKindByName(std::string_view type) const {
  if (type.empty()) return nullptr;
  for (const auto& kind : kinds_) {
    if (StartsWithNoCase(kind->m_strName, type)) return kind.get();
  }
  return nullptr;
}

std::string CScriptLibrary::FormatScriptBlock(const std::string& script, int form, const CScriptInfo* kind,
                                              BOOL commentForm) const {
  if (form != kCommentForm && form != kInTagForm) return {};
  if (kind == nullptr) {
    // A kind written with the same case first: its delimiter is what decoding writes back.
    for (const auto& candidate : kinds_) {
      if (std::string_view(script).starts_with(candidate->m_strStart)) {
        kind = candidate.get();
        break;
      }
    }
    if (kind == nullptr) kind = FindKind(script);
  }
  if (kind == nullptr || kind->m_strStart.empty() || !StartsWithNoCase(script, kind->m_strStart)) return {};
  const size_t bodyStart = kind->m_strStart.size();
  if (!kind->StartsImmediately() && (bodyStart >= script.size() || !IsBlank(script[bodyStart]))) return {};
  const size_t bodyEnd = kind->m_strEnd.empty() ? npos : script.find(kind->m_strEnd, bodyStart);
  if (bodyEnd == npos) return {};
  const std::string_view body(script.data() + bodyStart, bodyEnd - bodyStart);

  std::string head = "type=\"" + kind->m_strName + "\" image=\"" + kind->m_strImage + "\" content=";
  if (form == kInTagForm) {
    std::string encoded;
    CScriptBase64::Encode(head.append(body), encoded);
    return std::string(kInTagPrefix).append(encoded).append(kInTagSuffix);
  }
  const std::string_view prefix = commentForm ? kCommentPrefix : kBarePrefix;
  const std::string_view suffix = commentForm ? kCommentSuffix : kBareSuffix;
  return std::string(prefix).append(" ").append(head).append(EscapeCommentBody(body)).append(suffix);
}

std::string CScriptLibrary::ParseScriptBlock(const std::string& marker, CScriptInfo& kindOut, int& formOut) const {
  const std::string_view text(marker);
  const CScriptInfo* kind = nullptr;
  std::string body;
  size_t after = 0;
  int form = kNoScript;
  if (StartsWithNoCase(text, kCommentPrefix)) {
    const size_t from = kCommentPrefix.size();
    const size_t end = text.find(kCommentSuffix, from);
    const size_t type = text.find(kTypePrefix, from);
    const size_t content = text.find(kContentPrefix, from);
    if (end == npos || type == npos || content == npos || type >= end || content >= end) return {};
    const size_t typeEnd = text.find(kTypeEnd, type);
    if (typeEnd == npos || typeEnd >= end) return {};
    kind = FindKindByName(text.substr(type + kTypePrefix.size(), typeEnd - type - kTypePrefix.size()));
    const size_t bodyStart = content + kContentPrefix.size();
    body = UnescapeCommentBody(text.substr(bodyStart, end - bodyStart));
    after = end + kCommentSuffix.size();
    form = kCommentForm;
  } else if (StartsWithNoCase(text, kInTagPrefix)) {
    const size_t from = kInTagPrefix.size();
    const size_t end = text.find(kInTagSuffix, from);
    if (end == npos) return {};
    std::string decoded;
    CScriptBase64::Decode(text.substr(from, end - from), decoded);
    const size_t type = decoded.find(kTypePrefix);
    if (type == npos) return {};
    const size_t typeEnd = decoded.find(kTypeEnd, type);
    const size_t content = decoded.find(kContentPrefix, type);
    if (typeEnd == npos || content == npos) return {};
    kind = FindKindByName(
        std::string_view(decoded).substr(type + kTypePrefix.size(), typeEnd - type - kTypePrefix.size()));
    body = decoded.substr(content + kContentPrefix.size());
    after = end + kInTagSuffix.size();
    form = kInTagForm;
  }
  if (kind == nullptr) return {};
  kindOut = *kind;
  formOut = form;
  return kind->m_strStart + body + kind->m_strEnd + std::string(text.substr(after));
}

size_t CScriptLibrary::MarkerLength(std::string_view text) {
  for (const auto& [prefix, suffix] :
       {std::pair{kCommentPrefix, kCommentSuffix}, std::pair{kInTagPrefix, kInTagSuffix}}) {
    if (!StartsWithNoCase(text, prefix)) continue;
    const size_t end = text.find(suffix, prefix.size());
    return end == npos ? 0 : end + suffix.size();
  }
  return 0;
}

int CScriptLibrary::ClassifyScriptText(std::string_view text) {
  if (text.starts_with(kCommentPrefix)) return kCommentForm;
  if (text.starts_with(kInTagPrefix)) return kInTagForm;
  if (text.starts_with(kBarePrefix)) return kBareForm;
  return kNoScript;
}

size_t CScriptLibrary::EncodableScriptEnd(std::string_view text, size_t at, const CScriptInfo& kind) const {
  const size_t bodyStart = at + kind.m_strStart.size();
  const size_t end = text.find(kind.m_strEnd, bodyStart);
  if (end == npos) return npos;
  if (!kind.StartsImmediately() && (bodyStart >= text.size() || !IsBlank(text[bodyStart]))) return npos;
  return end + kind.m_strEnd.size();
}

bool CScriptLibrary::SplitPreDeclaration(std::string& text, std::string& preDeclScripts,
                                         std::string& preDeclSpace) const {
  // Only a declaration preceded by nothing but scripts and white space is
  // the page's own: "<?xml " inside a script or a comment is not.
  size_t at = 0;
  for (;;) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (std::string_view(text).substr(at).starts_with(kDeclaration)) break;
    const CScriptInfo* kind = nullptr;
    for (const auto& candidate : kinds_) {
      if (std::string_view(text).substr(at).starts_with(candidate->m_strStart)) {
        kind = candidate.get();
        break;
      }
    }
    const size_t scriptEnd = kind ? EncodableScriptEnd(text, at, *kind) : npos;
    if (scriptEnd == npos) return false;
    at = scriptEnd;
  }
  if (at == 0) return false;
  size_t spaceStart = at;
  while (spaceStart > 0 && IsBlank(text[spaceStart - 1])) --spaceStart;
  preDeclScripts.assign(text, 0, spaceStart);
  preDeclSpace.assign(text, spaceStart, at - spaceStart);
  text.erase(0, at);
  return true;
}

BOOL CScriptLibrary::EncodeScriptBlocks(std::string& text, std::string& preDeclScripts,
                                        std::string& preDeclSpace) const {
  preDeclScripts.clear();
  preDeclSpace.clear();
  bool changed = SplitPreDeclaration(text, preDeclScripts, preDeclSpace);

  // One pass from left to right over every kind at once, so that a script
  // is never looked for inside another one's marker. The kinds' first bytes
  // are looked for in one scan, and their first two bytes sift what it
  // finds: each kind starts with '<', which a page is full of, and a search
  // per kind would stop at every one of them.
  std::array<bool, 256> firstBytes{};
  std::array<bool, 256> startsAlone{};  // a kind of one byte starts there
  std::bitset<65536> firstPairs;
  bool emptyStart = false;
  for (const auto& kind : kinds_) {
    const std::string& start = kind->m_strStart;
    if (start.empty()) {
      emptyStart = true;
      continue;
    }
    const auto first = static_cast<unsigned char>(start[0]);
    firstBytes[first] = true;
    if (start.size() == 1) {
      startsAlone[first] = true;
    } else {
      firstPairs.set(first << 8 | static_cast<unsigned char>(start[1]));
    }
  }
  const auto isFirstByte = [&firstBytes](char c) { return firstBytes[static_cast<unsigned char>(c)]; };
  const auto mayStart = [&](size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    return emptyStart || startsAlone[first] ||
           (at + 1 < text.size() && firstPairs.test(first << 8 | static_cast<unsigned char>(text[at + 1])));
  };
  std::vector<char> exhausted(kinds_.size(), 0);
  Splicer splice(text);
  size_t pos = 0;
  for (;;) {
    size_t best = npos;
    size_t bestKind = 0;
    for (size_t at = pos; best == npos && at <= text.size(); ++at) {
      if (!emptyStart) {
        at = static_cast<size_t>(std::find_if(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), isFirstByte) -
                                 text.begin());
        if (at == text.size()) break;
      }
      if (at < text.size() && !mayStart(at)) continue;
      const std::string_view rest = std::string_view(text).substr(at);
      for (size_t k = 0; k < kinds_.size(); ++k) {
        if (!exhausted[k] && rest.starts_with(kinds_[k]->m_strStart)) {
          best = at;
          bestKind = k;
          break;
        }
      }
    }
    if (best == npos) break;
    const CScriptInfo& kind = *kinds_[bestKind];
    const size_t endDelimiter = text.find(kind.m_strEnd, best + kind.m_strStart.size());
    if (endDelimiter == npos) {
      // No later script of this kind can end either.
      exhausted[bestKind] = 1;
      continue;
    }
    const size_t scriptEnd = endDelimiter + kind.m_strEnd.size();
    const std::string marker =
        FormatScriptBlock(text.substr(best, scriptEnd - best), ChooseForm(splice, best), &kind, TRUE);
    if (!marker.empty()) splice.Replace(best, scriptEnd, marker);
    pos = scriptEnd;
  }
  return splice.Finish(text) || changed ? TRUE : FALSE;
}

BOOL CScriptLibrary::DecodeScriptMarkers(std::string& text, CScriptInfo* firstKind) const {
  struct Marker {
    std::string_view prefix, suffix;
    size_t next = 0;
    bool known = false;
    bool exhausted = false;
  } markers[] = {{kCommentPrefix, kCommentSuffix}, {kInTagPrefix, kInTagSuffix}};
  Splicer splice(text);
  size_t pos = 0;
  bool changed = false;
  for (;;) {
    Marker* found = nullptr;
    for (Marker& marker : markers) {
      if (marker.exhausted) continue;
      if (!marker.known || marker.next < pos) {
        // Skipping ahead by the prefix's length: a long page has a "<" at every tag.
        const std::boyer_moore_horspool_searcher searcher(marker.prefix.begin(), marker.prefix.end());
        const auto at =
            std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(pos, text.size())), text.end(), searcher);
        marker.next = at == text.end() ? npos : static_cast<size_t>(at - text.begin());
        marker.known = true;
      }
      if (marker.next == npos) {
        marker.exhausted = true;
      } else if (found == nullptr || marker.next < found->next) {
        found = &marker;
      }
    }
    if (found == nullptr) break;
    const size_t end = text.find(found->suffix, found->next + found->prefix.size());
    if (end == npos) {
      found->exhausted = true;
      continue;
    }
    const size_t markerEnd = end + found->suffix.size();
    CScriptInfo kind;
    int form = kNoScript;
    const std::string raw = ParseScriptBlock(text.substr(found->next, markerEnd - found->next), kind, form);
    if (!raw.empty()) {
      splice.Replace(found->next, markerEnd, raw);
      if (firstKind != nullptr && !changed) *firstKind = kind;
      changed = true;
    }
    pos = markerEnd;
  }
  return splice.Finish(text) ? TRUE : FALSE;
}

BOOL CScriptLibrary::DecodeScriptBlocks(std::string& text, const std::string& preDeclScripts,
                                        const std::string& preDeclSpace) const {
  BOOL changed = DecodeScriptMarkers(text);
  // The space goes back before the declaration of the page itself, found
  // before the scripts that stood ahead of it are put back.
  if (!preDeclSpace.empty()) {
    const size_t declaration = text.find(kDeclaration);
    text.insert(declaration == npos ? 0 : declaration, preDeclSpace);
    changed = TRUE;
  }
  if (!preDeclScripts.empty()) {
    text.insert(0, preDeclScripts);
    changed = TRUE;
  }
  return changed;
}
