// Page files read and written whole, in the encoding and line ends each keeps.
#include "model/text/PageFile.h"

#include "base/File.h"
#include "model/support/FileHelpers.h"

DWORD ReadPageFile(const std::string& path, std::string& text, PageTextFormat& format) {
  // What a save killed half-way left beside the page goes with its next load.
  tellmar::RemoveStaleTemporaries(path);
  std::string bytes;
  if (const DWORD error = ReadFileBytes(path, bytes); error != 0) return error;
  return DecodePageText(bytes, text, format);
}

DWORD WritePageFile(const std::string& path, const std::string& text, const PageTextFormat& format) {
  std::string bytes;
  if (const DWORD error = EncodePageText(text, format, bytes); error != 0) return error;
  return WriteFileAtomically(path, bytes);
}
