// The external DTD subsets of the process, read once and declared again in every later parse.
#pragma once

#include <libxml/parser.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tellmar::xml::detail {

/// One DTD file (with the files it reads in turn) as libxml2 read it: the
/// declarations its handlers were given, in order, and what the reading did
/// to the parser beyond them.
struct CachedSubset;
class LoadScope;

/// Whether the external subset of the parse in `ctxt` may come from the
/// cache: a document whose internal subset declares nothing, read with
/// libxml2's own DTD handlers and no attribute defaulting or validation.
/// Anything else reads the DTD the ordinary way.
bool SubsetMayComeFromCache(xmlParserCtxtPtr ctxt);

/// The subset read from `path` (resolved through the catalogues) with the
/// options of `ctxt`, read now if it is not cached or its files changed.
/// nullptr when it must be read the ordinary way: it reports anything, reads
/// a file outside the roots of `scope`, or holds what declaring it again
/// cannot give.
std::shared_ptr<const CachedSubset> FindSubset(const std::string& path, xmlParserCtxtPtr ctxt, const LoadScope& scope);

/// What an earlier load of the external subset named by these identifiers,
/// resolved to `path` (before links are followed) and open to every parse,
/// found in the cache: a later load finds it by RememberedSubset.
void RememberSubset(const char* publicId, const char* systemId, const std::string& path,
                    const std::shared_ptr<const CachedSubset>& subset);

/// The subset RememberSubset noted for these identifiers and the options of
/// `ctxt`, when its files are unchanged (one stat each) and open to `scope`;
/// nullptr otherwise, and the loader then resolves the path the long way.
std::shared_ptr<const CachedSubset> RememberedSubset(const char* publicId, const char* systemId, xmlParserCtxtPtr ctxt,
                                                     const LoadScope& scope);

/// Gives the document of `ctxt` the external subset `subset` holds, named as
/// the document names it, and leaves the parser as reading the file would
/// have. Its element, attribute, notation and parameter entity tables (no
/// later part of the document can refer to a parameter entity: it has no
/// internal subset) are the cache's own,
/// shared read-only by every document that has them (FreeDocument lets go
/// of them), where no parse or validation writes to them or reports from
/// them: every content model is built beforehand and deterministic, and the
/// declarations pass validation's own checks of them. Otherwise those
/// declarations are handed to libxml2's handlers again, and with names from
/// `scope` (LoadScope::DeclaredOnly) only those elements are declared with
/// their attributes, where that parses a text naming no others as the whole
/// DTD does: none of the subset's entities holds mark-up, and the subset's
/// own declarations pass validation. General entities, comments and
/// instructions are always the document's own (a parse marks an entity as
/// it expands it).
/// false (nothing changed) when out of memory.
bool AttachSubset(xmlParserCtxtPtr ctxt, const std::shared_ptr<const CachedSubset>& subset, const xmlChar* name,
                  const xmlChar* externalId, const xmlChar* systemId, LoadScope& scope);

/// Frees `doc` (which may be null), first letting go of the tables its
/// external subset shares with the cache. Every document a parse of this
/// layer made is freed so.
void FreeDocument(xmlDocPtr doc);

/// Every name that follows a "<" as a tag's would: the elements a text can
/// hold, and perhaps a few more (in comments, character data). Nothing for
/// UTF-16 or UTF-32 bytes, whose names cannot be read off them as ASCII.
std::optional<std::unordered_set<std::string_view>> ElementNamesIn(std::string_view data);

/// How many element declarations AttachSubset has copied into documents in
/// this process; tests tell a shared DTD, a part and the whole apart by it.
std::size_t ElementsDeclared();

/// Drops every cached subset: the catalogues changed.
void ForgetSubsets();

/// Turns the cache off and on (on unless the environment variable
/// TELLMAR_DTD_CACHE is "off"); tests compare both routes.
void SetSubsetCacheEnabled(bool enabled);

}  // namespace tellmar::xml::detail
