#include "SubsetCache.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/hash.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <mutex>
#include <optional>

#include "EntityLoader.h"
#include "ErrorCollector.h"

namespace tellmar::xml::detail {

// One declaration (or comment, or instruction) as the parser handed it to
// its handlers while it read the DTD.
struct SubsetDeclaration {
  enum class Kind { Entity, UnparsedEntity, Element, Attribute, Notation, Comment, Instruction };
  Kind kind = Kind::Comment;
  int type = 0;
  int def = 0;
  int line = 0;
  // Names and texts; a null one is absent (kept apart from an empty one).
  std::optional<std::string> a, b, c, d;
  xmlElementContentPtr content = nullptr;  // owned
  xmlEnumerationPtr values = nullptr;      // owned

  SubsetDeclaration() = default;
  SubsetDeclaration(const SubsetDeclaration&) = delete;
  SubsetDeclaration& operator=(const SubsetDeclaration&) = delete;
  ~SubsetDeclaration() {
    if (content != nullptr) xmlFreeDocElementContent(nullptr, content);
    if (values != nullptr) xmlFreeEnumeration(values);
  }
};

struct CachedSubset {
  std::string path;
  int options = 0;
  std::vector<ReadFile> files;  // every file the reading opened, the subset first
  bool usable = false;          // false: this DTD is read the ordinary way
  bool partial = false;         // true: its elements may be declared alone (AttachSubset)
  bool shared = false;          // true: its tables are given to parses as they are (AttachSubset)
  xmlDocPtr holder = nullptr;   // owns the subset as read, as its external subset
  std::vector<std::unique_ptr<SubsetDeclaration>> declarations;  // in the order read
  // The attributes whose values the parser normalises (not CDATA), as the
  // reading left them in the parser's table.
  struct Special {
    std::string element;
    std::string attribute;
    int type = 0;
  };
  std::vector<Special> special;
  // What the reading added to the parser's counters, and the flags it left.
  unsigned long entities = 0;
  unsigned long entitySize = 0;
  unsigned long entityCopies = 0;
  int inputIds = 0;
  int external = 0;
  int hasPErefs = 0;
  std::string directory;  // the parser's folder, when it had none before

  CachedSubset() = default;
  CachedSubset(const CachedSubset&) = delete;
  CachedSubset& operator=(const CachedSubset&) = delete;
  ~CachedSubset() {
    if (holder != nullptr) xmlFreeDoc(holder);
  }
};

namespace {

// A few DTDs (each with the options it was read with) cover a session.
constexpr std::size_t kMaxSubsets = 8;

// TELLMAR_DTD_CACHE=off reads every DTD the ordinary way: benchmarks set the
// two routes side by side in one build.
bool EnabledAtStart() {
  const char* setting = std::getenv("TELLMAR_DTD_CACHE");
  return setting == nullptr || std::strcmp(setting, "off") != 0;
}

std::atomic<bool> gEnabled{EnabledAtStart()};
std::atomic<std::size_t> gElementsDeclared{0};

// What a load of the external subset by these identifiers, mapped by the
// catalogues to `path`, found in the cache.
struct Remembered {
  std::optional<std::string> publicId;
  std::optional<std::string> systemId;
  std::string path;
  std::shared_ptr<const CachedSubset> subset;
};

struct Subsets {
  std::mutex mutex;
  std::vector<std::shared_ptr<const CachedSubset>> list;  // most recently used first
  std::vector<Remembered> remembered;                     // most recently noted first
};

// A document's hold on the cache's tables its external subset shares
// (the subset's _private).
struct SharedTables {
  std::shared_ptr<const CachedSubset> subset;
};

Subsets& TheSubsets() {
  static Subsets* subsets = new Subsets;  // used from parses on any thread until exit
  return *subsets;
}

bool SameStamp(const ReadFile& file, const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return st.st_dev == file.device && st.st_ino == file.inode && st.st_size == file.size &&
         st.st_mtim.tv_sec == file.modified.tv_sec && st.st_mtim.tv_nsec == file.modified.tv_nsec;
}

bool SameStamp(const ReadFile& file) { return SameStamp(file, file.path); }

std::optional<std::string> Held(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> Held(const xmlChar* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(text));
}

const xmlChar* Given(const std::optional<std::string>& text) { return text ? BAD_CAST text->c_str() : nullptr; }

// The parse that fills an entry: what its handlers are handed while the
// subset is read, and what the reading changes in the parser.
struct Recording {
  CachedSubset* entry = nullptr;
  bool reading = false;
  bool read = false;
  bool unusual = false;  // something a new declaring could not give again

  static Recording& Of(void* ctx) { return *static_cast<Recording*>(static_cast<xmlParserCtxtPtr>(ctx)->_private); }
  static SubsetDeclaration* Add(void* ctx, SubsetDeclaration::Kind kind) {
    Recording& r = Of(ctx);
    if (!r.reading) return nullptr;
    r.entry->declarations.push_back(std::make_unique<SubsetDeclaration>());
    SubsetDeclaration* d = r.entry->declarations.back().get();
    d->kind = kind;
    return d;
  }
};

void RecordEntity(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                  xmlChar* content) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::Entity)) {
    d->type = type;
    d->a = Held(name), d->b = Held(publicId), d->c = Held(systemId), d->d = Held(content);
  }
  xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
}

void RecordUnparsedEntity(void* ctx, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId,
                          const xmlChar* notation) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::UnparsedEntity)) {
    d->a = Held(name), d->b = Held(publicId), d->c = Held(systemId), d->d = Held(notation);
  }
  xmlSAX2UnparsedEntityDecl(ctx, name, publicId, systemId, notation);
}

// Gives each node of `copy` the parent its twin in `original` has: the node
// holding it, or none. xmlCopyDocElementContent points some elsewhere, and
// freeing a model follows these links. False when an original points
// elsewhere too.
bool MirrorParents(xmlElementContentPtr original, xmlElementContentPtr copy, xmlElementContentPtr originalHolder,
                   xmlElementContentPtr copyHolder) {
  if (original == nullptr || copy == nullptr) return original == copy;
  if (original->parent == originalHolder) {
    copy->parent = copyHolder;
  } else if (original->parent == nullptr) {
    copy->parent = nullptr;
  } else {
    return false;
  }
  return MirrorParents(original->c1, copy->c1, original, copy) && MirrorParents(original->c2, copy->c2, original, copy);
}

// A copy of a content model as the parser builds one, its names in `doc`'s
// dictionary; nullptr when it cannot be made so.
xmlElementContentPtr CopyContent(xmlDocPtr doc, xmlElementContentPtr content) {
  xmlElementContentPtr copy = xmlCopyDocElementContent(doc, content);
  if (copy != nullptr && !MirrorParents(content, copy, nullptr, nullptr)) {
    xmlFreeDocElementContent(doc, copy);
    return nullptr;
  }
  return copy;
}

void RecordElement(void* ctx, const xmlChar* name, int type, xmlElementContentPtr content) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::Element)) {
    d->type = type;
    d->a = Held(name);
    d->content = CopyContent(nullptr, content);
    if (content != nullptr && d->content == nullptr) Recording::Of(ctx).unusual = true;
  }
  xmlSAX2ElementDecl(ctx, name, type, content);
}

void RecordAttribute(void* ctx, const xmlChar* element, const xmlChar* name, int type, int def,
                     const xmlChar* defaultValue, xmlEnumerationPtr values) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::Attribute)) {
    d->type = type;
    d->def = def;
    d->a = Held(element), d->b = Held(name), d->c = Held(defaultValue);
    d->values = xmlCopyEnumeration(values);
  }
  xmlSAX2AttributeDecl(ctx, element, name, type, def, defaultValue, values);
}

void RecordNotation(void* ctx, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::Notation)) {
    d->a = Held(name), d->b = Held(publicId), d->c = Held(systemId);
  }
  xmlSAX2NotationDecl(ctx, name, publicId, systemId);
}

int LineOf(void* ctx) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  return ctxt->input != nullptr ? ctxt->input->line : 0;
}

void RecordComment(void* ctx, const xmlChar* text) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::Comment)) {
    d->a = Held(text);
    d->line = LineOf(ctx);
  }
  xmlSAX2Comment(ctx, text);
}

void RecordInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
  if (SubsetDeclaration* d = Recording::Add(ctx, SubsetDeclaration::Kind::Instruction)) {
    d->a = Held(target), d->b = Held(data);
    d->line = LineOf(ctx);
  }
  xmlSAX2ProcessingInstruction(ctx, target, data);
}

void RecordSubset(void* ctx, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  Recording& recording = Recording::Of(ctx);
  CachedSubset& entry = *recording.entry;
  const unsigned long entities = ctxt->nbentities;
  const unsigned long entitySize = ctxt->sizeentities;
  const unsigned long entityCopies = ctxt->sizeentcopy;
  const int inputIds = ctxt->input_id;
  const bool hadDirectory = ctxt->directory != nullptr;
  if (LoadScope* scope = LoadScope::Current()) scope->ExpectExternalSubset(true);
  recording.reading = true;
  xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
  recording.reading = false;
  if (LoadScope* scope = LoadScope::Current()) scope->ExpectExternalSubset(false);
  recording.read = ctxt->myDoc != nullptr && ctxt->myDoc->extSubset != nullptr;
  entry.entities = ctxt->nbentities - entities;
  entry.entitySize = ctxt->sizeentities - entitySize;
  entry.entityCopies = ctxt->sizeentcopy - entityCopies;
  entry.inputIds = ctxt->input_id - inputIds;
  entry.external = ctxt->external;
  entry.hasPErefs = ctxt->hasPErefs;
  if (!hadDirectory && ctxt->directory != nullptr) entry.directory = ctxt->directory;
  if (ctxt->attsSpecial != nullptr) {
    xmlHashScanFull(
        ctxt->attsSpecial,
        [](void* payload, void* data, const xmlChar* element, const xmlChar* attribute, const xmlChar*) {
          const int type = static_cast<int>(reinterpret_cast<std::ptrdiff_t>(payload));
          if (type == XML_ATTRIBUTE_CDATA) return;  // the parser drops these once the DTD is read
          static_cast<CachedSubset*>(data)->special.push_back(
              {reinterpret_cast<const char*>(element), reinterpret_cast<const char*>(attribute), type});
        },
        &entry);
  }
}

bool IsNamed(const xmlChar* text, const char* name) {
  return text != nullptr && std::strcmp(reinterpret_cast<const char*>(text), name) == 0;
}

// Whether the two are both absent or the same text.
bool IsNamed(const xmlChar* text, const std::optional<std::string>& name) {
  return text == nullptr ? !name : name && IsNamed(text, name->c_str());
}

// Whether declaring the DTD again stands for reading it: no entity already
// expanded into nodes, and no attribute default that the parser would apply
// without being asked to (namespace declarations) or check against a prefix.
bool ReplayCanStandFor(xmlDtdPtr dtd) {
  for (xmlNodePtr node = dtd->children; node != nullptr; node = node->next) {
    if (node->type == XML_ENTITY_DECL && node->children != nullptr) return false;
    if (node->type == XML_ATTRIBUTE_DECL) {
      auto* attribute = reinterpret_cast<xmlAttributePtr>(node);
      const bool defaulted = attribute->defaultValue != nullptr && attribute->def != XML_ATTRIBUTE_IMPLIED &&
                             attribute->def != XML_ATTRIBUTE_REQUIRED;
      if (defaulted &&
          (IsNamed(attribute->name, "xmlns") || (attribute->prefix != nullptr && !IsNamed(attribute->prefix, "xml")))) {
        return false;
      }
    }
  }
  return true;
}

// Whether the declarations of the subset read into `holder` pass
// validation's own checks of them: nothing a validation reports then comes
// from a declaration (and so from the document it belongs to).
bool PassesDtdChecks(xmlDocPtr holder) {
  std::unique_ptr<xmlValidCtxt, decltype(&xmlFreeValidCtxt)> valid(xmlNewValidCtxt(), &xmlFreeValidCtxt);
  return valid && xmlValidateDtdFinal(valid.get(), holder) == 1;
}

// Whether declaring some elements of the subset alone parses and validates a
// text that names no others as the whole subset does: no entity can put
// elements in (none is external or holds mark-up), and the declarations
// pass validation's own checks of them, which then cannot fail on those
// left out.
bool MayDeclarePart(const CachedSubset& entry, bool passesDtdChecks) {
  for (const auto& d : entry.declarations) {
    if (d->kind == SubsetDeclaration::Kind::UnparsedEntity) return false;
    if (d->kind == SubsetDeclaration::Kind::Entity &&
        (d->type != XML_INTERNAL_GENERAL_ENTITY && d->type != XML_INTERNAL_PARAMETER_ENTITY &&
         d->type != XML_INTERNAL_PREDEFINED_ENTITY)) {
      return false;
    }
    if (d->kind == SubsetDeclaration::Kind::Entity && d->d && d->d->find('<') != std::string::npos) return false;
  }
  return passesDtdChecks;
}

// Whether parses may share the subset's element, attribute and notation
// tables, read-only: validation builds a content model once, into its
// element's declaration, so every one is built now, and each must be
// deterministic (a model that is not is reported by each validation that
// builds it, from a copy of its own).
bool BuildForSharing(xmlDtdPtr dtd) {
  if (dtd->elements == nullptr) return true;
  std::unique_ptr<xmlValidCtxt, decltype(&xmlFreeValidCtxt)> valid(xmlNewValidCtxt(), &xmlFreeValidCtxt);
  if (!valid) return false;
  struct Building {
    xmlValidCtxtPtr valid;
    bool built = true;
  } building{valid.get()};
  xmlHashScan(
      static_cast<xmlHashTablePtr>(dtd->elements),
      [](void* payload, void* data, const xmlChar*) {
        auto& b = *static_cast<Building*>(data);
        if (xmlValidBuildContentModel(b.valid, static_cast<xmlElementPtr>(payload)) != 1) b.built = false;
      },
      &building);
  return building.built;
}

// Reads the DTD at `path` alone, in a parse of a document that has nothing
// but the document type, with the options of the parse that asks for it.
std::shared_ptr<CachedSubset> ReadSubset(const std::string& path, int options, const std::vector<std::string>& roots) {
  auto entry = std::make_shared<CachedSubset>();
  entry->path = path;
  entry->options = options;
  ErrorCollector errors;
  LoadScope scope(roots, errors);
  scope.ReadSubsetFrom(path, &entry->files);
  std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), &xmlFreeParserCtxt);
  if (!ctxt) return entry;
  Recording recording;
  recording.entry = entry.get();
  ctxt->_private = &recording;
  xmlSAXHandlerPtr sax = ctxt->sax;
  sax->externalSubset = &RecordSubset;
  sax->entityDecl = &RecordEntity;
  sax->unparsedEntityDecl = &RecordUnparsedEntity;
  sax->elementDecl = &RecordElement;
  sax->attributeDecl = &RecordAttribute;
  sax->notationDecl = &RecordNotation;
  sax->comment = &RecordComment;
  sax->processingInstruction = &RecordInstruction;
  scope.SetMainContext(ctxt.get());
  static const char kDocument[] = "<!DOCTYPE d SYSTEM \"d\"><d/>";
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), kDocument, sizeof kDocument - 1, nullptr, nullptr, options);
  ctxt->_private = nullptr;
  if (doc == nullptr) return entry;
  entry->holder = doc;
  entry->usable = recording.read && !recording.unusual && ctxt->wellFormed && ctxt->nsWellFormed &&
                  !scope.entityFailed() && errors.All().empty() && ctxt->lastError.code == XML_ERR_OK &&
                  !entry->files.empty() && ReplayCanStandFor(doc->extSubset);
  const bool passesDtdChecks = entry->usable && PassesDtdChecks(doc);
  entry->partial = entry->usable && MayDeclarePart(*entry, passesDtdChecks);
  entry->shared = passesDtdChecks && BuildForSharing(doc->extSubset) && errors.All().empty();
  return entry;
}

void Declare(xmlParserCtxtPtr ctxt, const SubsetDeclaration& d) {
  void* user = ctxt->userData;
  const xmlSAXHandler& sax = *ctxt->sax;
  switch (d.kind) {
    case SubsetDeclaration::Kind::Entity:
      xmlSAX2EntityDecl(ctxt, Given(d.a), d.type, Given(d.b), Given(d.c), const_cast<xmlChar*>(Given(d.d)));
      break;
    case SubsetDeclaration::Kind::UnparsedEntity:
      xmlSAX2UnparsedEntityDecl(ctxt, Given(d.a), Given(d.b), Given(d.c), Given(d.d));
      break;
    case SubsetDeclaration::Kind::Element: {
      // The handler keeps the model it is given, as from the parser, or
      // leaves it to the caller.
      xmlElementContentPtr content = CopyContent(ctxt->myDoc, d.content);
      xmlSAX2ElementDecl(ctxt, Given(d.a), d.type, content);
      if (content != nullptr && content->parent == nullptr) xmlFreeDocElementContent(ctxt->myDoc, content);
      break;
    }
    case SubsetDeclaration::Kind::Attribute:
      // The handler takes the list of values.
      xmlSAX2AttributeDecl(ctxt, Given(d.a), Given(d.b), d.type, d.def, Given(d.c), xmlCopyEnumeration(d.values));
      break;
    case SubsetDeclaration::Kind::Notation: xmlSAX2NotationDecl(ctxt, Given(d.a), Given(d.b), Given(d.c)); break;
    case SubsetDeclaration::Kind::Comment:
    case SubsetDeclaration::Kind::Instruction: {
      // Through the parse's own handlers, which may leave these out.
      const xmlDtdPtr dtd = ctxt->myDoc->extSubset;
      const xmlNodePtr last = dtd->last;
      if (d.kind == SubsetDeclaration::Kind::Comment && sax.comment != nullptr) sax.comment(user, Given(d.a));
      if (d.kind == SubsetDeclaration::Kind::Instruction && sax.processingInstruction != nullptr) {
        sax.processingInstruction(user, Given(d.a), Given(d.b));
      }
      // Their line is the DTD's, not the document's.
      if (dtd->last != last && dtd->last != nullptr && ctxt->linenumbers) {
        dtd->last->line = static_cast<unsigned short>(std::min(d.line, 65535));
      }
      break;
    }
  }
}

void SetText(xmlChar*& field, const xmlChar* value) {
  if (field != nullptr) xmlFree(field);
  field = value != nullptr ? xmlStrdup(value) : nullptr;
}

// What the parser sets on an entity around its declaration, and what later
// declarations of the DTD did to it: its text as written, where an external
// one lies (found from the DTD's own place), how far it has been checked.
void FinishEntity(void* payload, void* data, const xmlChar* name) {
  auto* read = static_cast<xmlEntityPtr>(payload);
  auto* dtd = static_cast<xmlDtdPtr>(data);
  const bool parameter = read->etype == XML_INTERNAL_PARAMETER_ENTITY || read->etype == XML_EXTERNAL_PARAMETER_ENTITY;
  auto* table = static_cast<xmlHashTablePtr>(parameter ? dtd->pentities : dtd->entities);
  auto* declared = static_cast<xmlEntityPtr>(table != nullptr ? xmlHashLookup(table, name) : nullptr);
  if (declared == nullptr) return;
  if (!xmlStrEqual(declared->orig, read->orig)) SetText(declared->orig, read->orig);
  if (!xmlStrEqual(declared->URI, read->URI)) SetText(const_cast<xmlChar*&>(declared->URI), read->URI);
  declared->checked = read->checked;
}

// Whether the files `subset` was read from are as they were (its own through
// `path`, the name it was reached by), and those it read in turn open to a
// parse in `scope`: mapped by a catalogue or inside its folders, as its own
// reading would find them.
bool StillServes(const CachedSubset& subset, const std::string& path, const LoadScope& scope) {
  if (subset.files.empty() || !SameStamp(subset.files[0], path)) return false;
  for (std::size_t i = 1; i < subset.files.size(); ++i) {
    if (!SameStamp(subset.files[i])) return false;
  }
  for (std::size_t i = 1; i < subset.files.size(); ++i) {
    if (!subset.files[i].trusted && !IsInsideAny(subset.files[i].path, scope.roots())) return false;
  }
  return true;
}

}  // namespace

bool SubsetMayComeFromCache(xmlParserCtxtPtr ctxt) {
  if (!gEnabled.load(std::memory_order_relaxed) || ctxt == nullptr || ctxt->sax == nullptr) return false;
  const xmlDocPtr doc = ctxt->myDoc;
  if (doc == nullptr || !ctxt->wellFormed || ctxt->loadsubset == 0 || ctxt->validate ||
      (ctxt->loadsubset & XML_COMPLETE_ATTRS) != 0 || ctxt->standalone == 1 || ctxt->attsDefault != nullptr ||
      ctxt->attsSpecial != nullptr || doc->extSubset != nullptr || ctxt->inputNr != 1) {
    return false;
  }
  const xmlDtdPtr internal = doc->intSubset;
  if (internal != nullptr &&
      (internal->children != nullptr || internal->entities != nullptr || internal->pentities != nullptr ||
       internal->elements != nullptr || internal->attributes != nullptr || internal->notations != nullptr)) {
    return false;
  }
  const xmlSAXHandler& sax = *ctxt->sax;
  return sax.entityDecl == &xmlSAX2EntityDecl && sax.attributeDecl == &xmlSAX2AttributeDecl &&
         sax.elementDecl == &xmlSAX2ElementDecl && sax.notationDecl == &xmlSAX2NotationDecl &&
         sax.unparsedEntityDecl == &xmlSAX2UnparsedEntityDecl && sax.getParameterEntity == &xmlSAX2GetParameterEntity &&
         sax.resolveEntity == &xmlSAX2ResolveEntity;
}

std::shared_ptr<const CachedSubset> FindSubset(const std::string& path, xmlParserCtxtPtr ctxt, const LoadScope& scope) {
  const int options = ctxt->options;
  Subsets& subsets = TheSubsets();
  std::shared_ptr<const CachedSubset> found;
  {
    std::lock_guard lock(subsets.mutex);
    for (auto it = subsets.list.begin(); it != subsets.list.end(); ++it) {
      if ((*it)->path == path && (*it)->options == options) {
        found = *it;
        subsets.list.erase(it);
        subsets.list.insert(subsets.list.begin(), found);
        break;
      }
    }
  }
  bool current = found != nullptr;
  for (std::size_t i = 0; current && i < found->files.size(); ++i) current = SameStamp(found->files[i]);
  if (!current) {
    std::shared_ptr<const CachedSubset> read = ReadSubset(path, options, scope.roots());
    std::lock_guard lock(subsets.mutex);
    for (auto it = subsets.list.begin(); it != subsets.list.end(); ++it) {
      if ((*it)->path == path && (*it)->options == options) {
        subsets.list.erase(it);
        break;
      }
    }
    subsets.list.insert(subsets.list.begin(), read);
    if (subsets.list.size() > kMaxSubsets) subsets.list.pop_back();
    found = std::move(read);
  }
  if (!found->usable) return nullptr;
  // The files the DTD reads in turn are open to this parse only as its own
  // reading would find them: mapped by a catalogue or inside its folders.
  for (std::size_t i = 1; i < found->files.size(); ++i) {
    if (!found->files[i].trusted && !IsInsideAny(found->files[i].path, scope.roots())) return nullptr;
  }
  return found;
}

void RememberSubset(const char* publicId, const char* systemId, const std::string& path,
                    const std::shared_ptr<const CachedSubset>& subset) {
  Remembered noted{Held(publicId), Held(systemId), path, subset};
  Subsets& subsets = TheSubsets();
  std::lock_guard lock(subsets.mutex);
  auto& list = subsets.remembered;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->publicId == noted.publicId && it->systemId == noted.systemId && it->subset->options == subset->options) {
      list.erase(it);
      break;
    }
  }
  list.insert(list.begin(), std::move(noted));
  if (list.size() > kMaxSubsets) list.pop_back();
}

std::shared_ptr<const CachedSubset> RememberedSubset(const char* publicId, const char* systemId, xmlParserCtxtPtr ctxt,
                                                     const LoadScope& scope) {
  if (publicId == nullptr && systemId == nullptr) return nullptr;
  std::shared_ptr<const CachedSubset> found;
  std::string path;
  {
    Subsets& subsets = TheSubsets();
    std::lock_guard lock(subsets.mutex);
    for (const Remembered& r : subsets.remembered) {
      if (r.subset->options == ctxt->options && IsNamed(BAD_CAST publicId, r.publicId) &&
          IsNamed(BAD_CAST systemId, r.systemId)) {
        found = r.subset;
        path = r.path;
        break;
      }
    }
  }
  if (found == nullptr || !StillServes(*found, path, scope)) return nullptr;
  return found;
}

bool AttachSubset(xmlParserCtxtPtr ctxt, const std::shared_ptr<const CachedSubset>& held, const xmlChar* name,
                  const xmlChar* externalId, const xmlChar* systemId, LoadScope& scope) {
  const CachedSubset& subset = *held;
  const xmlDocPtr doc = ctxt->myDoc;
  const xmlDtdPtr dtd = xmlNewDtd(doc, name, externalId, systemId);
  if (dtd == nullptr) return false;
  const xmlDtdPtr read = subset.holder->extSubset;
  // The tables of the file as read, or (short of memory for the hold on
  // them) copies.
  std::unique_ptr<SharedTables> shared(subset.shared ? new (std::nothrow) SharedTables{held} : nullptr);
  // The other declarations go to libxml2's own handlers once more, as the
  // parser gave them while reading the file: the same tables, built the same
  // way.
  const std::unordered_set<std::string_view>* elements = shared ? nullptr : scope.DeclaredOnly();
  const bool some = elements != nullptr && subset.partial;
  for (const auto& declaration : subset.declarations) {
    const bool ofElement = declaration->kind == SubsetDeclaration::Kind::Element ||
                           declaration->kind == SubsetDeclaration::Kind::Attribute;
    const bool parameter =
        declaration->kind == SubsetDeclaration::Kind::Entity &&
        (declaration->type == XML_INTERNAL_PARAMETER_ENTITY || declaration->type == XML_EXTERNAL_PARAMETER_ENTITY);
    if (shared && (ofElement || parameter || declaration->kind == SubsetDeclaration::Kind::Notation)) continue;
    if (some && ofElement && declaration->a && !elements->contains(*declaration->a)) continue;
    if (declaration->kind == SubsetDeclaration::Kind::Element)
      gElementsDeclared.fetch_add(1, std::memory_order_relaxed);
    Declare(ctxt, *declaration);
  }
  if (read->entities != nullptr) xmlHashScan(static_cast<xmlHashTablePtr>(read->entities), &FinishEntity, dtd);
  if (read->pentities != nullptr && !shared) {
    xmlHashScan(static_cast<xmlHashTablePtr>(read->pentities), &FinishEntity, dtd);
  }

  if (shared) {
    dtd->elements = read->elements;
    dtd->attributes = read->attributes;
    dtd->notations = read->notations;
    dtd->pentities = read->pentities;
    dtd->_private = shared.release();
  }

  ctxt->nbentities += subset.entities;
  ctxt->sizeentities += subset.entitySize;
  ctxt->sizeentcopy += subset.entityCopies;
  ctxt->input_id += subset.inputIds;
  ctxt->external = subset.external;
  ctxt->hasPErefs |= subset.hasPErefs;
  if (ctxt->directory == nullptr && !subset.directory.empty()) {
    ctxt->directory = reinterpret_cast<char*>(xmlStrdup(BAD_CAST subset.directory.c_str()));
  }
  if (!subset.special.empty()) {
    ctxt->attsSpecial = xmlHashCreateDict(10, ctxt->dict);
    if (ctxt->attsSpecial != nullptr) {
      for (const CachedSubset::Special& s : subset.special) {
        xmlHashAddEntry2(ctxt->attsSpecial, BAD_CAST s.element.c_str(), BAD_CAST s.attribute.c_str(),
                         reinterpret_cast<void*>(static_cast<std::ptrdiff_t>(s.type)));
      }
    }
  }
  return true;
}

std::optional<std::unordered_set<std::string_view>> ElementNamesIn(std::string_view data) {
  // UTF-16 and UTF-32 put a zero byte in the first four, mark or not.
  if (data.substr(0, 4).find('\0') != std::string_view::npos) return std::nullopt;
  std::unordered_set<std::string_view> names;
  for (std::size_t at = data.find('<'); at != std::string_view::npos; at = data.find('<', at + 1)) {
    const std::size_t begin = at + 1;
    if (begin >= data.size() || data[begin] == '/' || data[begin] == '!' || data[begin] == '?') continue;
    std::size_t end = begin;
    while (end < data.size() && data[end] != ' ' && data[end] != '\t' && data[end] != '\r' && data[end] != '\n' &&
           data[end] != '/' && data[end] != '>' && data[end] != '<') {
      ++end;
    }
    if (end > begin) names.insert(data.substr(begin, end - begin));
  }
  return names;
}

void FreeDocument(xmlDocPtr doc) {
  if (doc == nullptr) return;
  if (const xmlDtdPtr dtd = doc->extSubset; dtd != nullptr && dtd->_private != nullptr) {
    // Only AttachSubset sets it on an external subset.
    std::unique_ptr<SharedTables> shared(static_cast<SharedTables*>(dtd->_private));
    dtd->_private = nullptr;
    dtd->elements = nullptr;
    dtd->attributes = nullptr;
    dtd->notations = nullptr;
    dtd->pentities = nullptr;
  }
  xmlFreeDoc(doc);
}

std::size_t ElementsDeclared() { return gElementsDeclared.load(std::memory_order_relaxed); }

void ForgetSubsets() {
  Subsets& subsets = TheSubsets();
  std::lock_guard lock(subsets.mutex);
  subsets.list.clear();
  subsets.remembered.clear();
}

void SetSubsetCacheEnabled(bool enabled) { gEnabled.store(enabled, std::memory_order_relaxed); }

}  // namespace tellmar::xml::detail
