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

/// Gives the document of `ctxt` the external subset `subset` holds, named as
/// the document names it, by handing its declarations to libxml2's handlers
/// again, and leaves the parser as reading the file would have. false
/// (nothing changed) when out of memory. With `elements`, only those
/// elements are declared with their attributes (every entity, notation and
/// the rest still are), where that parses a text naming no others as the
/// whole DTD does: none of the subset's entities holds mark-up, and the
/// subset's own declarations pass validation.
bool AttachSubset(xmlParserCtxtPtr ctxt, const CachedSubset& subset, const xmlChar* name, const xmlChar* externalId,
                  const xmlChar* systemId, const std::unordered_set<std::string_view>* elements = nullptr);

/// Every name that follows a "<" as a tag's would: the elements a text can
/// hold, and perhaps a few more (in comments, character data). Nothing for
/// UTF-16 or UTF-32 bytes, whose names cannot be read off them as ASCII.
std::optional<std::unordered_set<std::string_view>> ElementNamesIn(std::string_view data);

/// How many element declarations AttachSubset has handed over in this
/// process; tests tell a part of the DTD from the whole by it.
std::size_t ElementsDeclared();

/// Drops every cached subset: the catalogues changed.
void ForgetSubsets();

/// Turns the cache off and on (on unless the environment variable
/// TELLMAR_DTD_CACHE is "off"); tests compare both routes.
void SetSubsetCacheEnabled(bool enabled);

}  // namespace tellmar::xml::detail
