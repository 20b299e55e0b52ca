// Linked entries made again from their sources on use: pages transformed for a platform, images converted, files copied.
//
// A linked entry (Type bit 0x40) holds no content of its own: its file is made
// from the entry its LinkedPath names, for the platform of its device node.
// The page document (when it opens an entry), publishing (for each linked
// entry it sends), the simulator host and the Project Explorer call these
// operations; every use of the image-conversion component goes through them.
//
// Every failure is a failure code (FAILED), never S_FALSE and never an empty
// result: a missing source, a missing all-devices node or a source of the
// wrong kind gives LINKED_E_SOURCENOTFOUND, so a caller reports it instead
// of showing an empty page. Nothing is written and an out text is left as it
// was on failure.
//
// Safe on the publishing thread while the user-interface thread runs its own
// calls: each call builds its own documents, the transforms take their
// parameters per run, and one lock is held around each whole call sequence
// on the image-conversion component (it keeps the file, image and depth of
// the last call). The project tree's lookups must be safe there too (the
// Project Explorer keeps a model-side index for that).
#pragma once

#include <string>

#include "base/HResult.h"
#include "base/WinTypes.h"

class CProjectItem;
class CXmlDocument;

/// The source of a linked entry is not in the project (or no all-devices
/// node is known, or the source is of the wrong kind).
inline constexpr HRESULT LINKED_E_SOURCENOTFOUND = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

/// Transforms the source of the linked page `item` (Type 0x61) for the
/// item's platform into `result`: the source is the project tree's entry at
/// the linked path made absolute, which must be a page (bit 0x20); it is read
/// whole and decoded as the page document decodes pages, its server-script
/// blocks encoded (what stood before the XML declaration goes to the two out
/// texts), its DOCTYPE pointed at its own platform's local DTD, parsed, and
/// transformed by the publisher of the item's platform (or of its nearest
/// parent platform) with ImgReplExt the platform's preferred image extension
/// and the item's folder as page path. S_OK; LINKED_E_SOURCENOTFOUND; the
/// read's error; XSLT_E_NOTWELLFORMED when the source or the output does not
/// parse (GetErrorText of it then says why); E_FAIL without a publisher;
/// else the transform's failure.
HRESULT TransformPageForPlatform(CProjectItem& item, CXmlDocument& result, std::string& preDeclScripts,
                                 std::string& preDeclSpace);

/// The mark-up of the linked page `item` for its platform: the transform's
/// output as text with the server-script blocks and what stood before the
/// XML declaration put back. S_OK with `text` set; else a failure code of
/// TransformPageForPlatform (or of taking the text) and `text` unchanged.
HRESULT GenerateLinkedPageMarkup(CProjectItem& item, std::string& text);

/// GenerateLinkedPageMarkup as publishing sends it: no-break spaces and soft
/// hyphens written "&nbsp;" and "&shy;", and the platform's own DOCTYPE in
/// place of the generated one (removed when the platform names none).
HRESULT GeneratePublishedPageMarkup(CProjectItem& item, std::string& text);

/// Converts the linked converted image `item` (Type 0x2041) again: its source
/// (the project tree's entry at the linked path made absolute, which must be
/// a converted image itself, Type bit 0x2000) is read and written to the
/// item's own file in the format of its extension, at the DefaultImageDepth of
/// the item's platform (no depth when the platform names none or is not in
/// the catalogue). S_OK; LINKED_E_SOURCENOTFOUND; E_ACCESSDENIED for a file
/// outside the project folder; else the component's failure. A failed
/// conversion leaves the item's file as it was.
HRESULT ConvertImageItem(CProjectItem& item);

/// The image conversion: `source` read, written to `destination` in the
/// format its extension names, with `depth` colours when `depth` is not empty
/// (decimal text). The Project Explorer converts added images with it. S_OK
/// or the first failing step's result (E_FAIL without a component,
/// E_ACCESSDENIED for a destination outside the open project's folder).
HRESULT ConvertImageFile(const std::string& source, const std::string& destination, const std::string& depth);

/// The colour depth of an image file in colours (the unit of
/// DefaultImageDepth); 0 when the component cannot read it.
LONG QueryImageFileInfo(const std::string& path);

/// Copies the source of the linked file `item` (Type 0x41; the linked path
/// made absolute) over the item's own file, whole or not at all. S_OK;
/// LINKED_E_SOURCENOTFOUND when the source is missing; E_ACCESSDENIED when
/// the item's file lies outside the project folder (the source may lie
/// anywhere); else the copy's error.
HRESULT CopyLinkedFile(CProjectItem& item);
