// Page files read and written whole, in the encoding and line ends each keeps.
#pragma once

#include <string>

#include "base/WinTypes.h"
#include "model/text/PageEncoding.h"

/// Reads and decodes a page file (ReadFile, then DecodePageText): 0 or the
/// error number of the read or of the decoding. Temporary files that a save
/// killed half-way left beside the page are removed first.
DWORD ReadPageFile(const std::string& path, std::string& text, PageTextFormat& format);

/// Encodes the text and writes it atomically over `path` (the old file stays
/// whole when the write fails): 0 or the error number.
DWORD WritePageFile(const std::string& path, const std::string& text, const PageTextFormat& format);
