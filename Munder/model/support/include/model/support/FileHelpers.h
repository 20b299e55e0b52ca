// Creating folders, reading and writing whole files, and the text of an error code.
//
// The file operations return 0 on success or the system's error number
// (errno), never throw, and close whatever they opened.
#pragma once

#include <string>
#include <string_view>

#include "base/File.h"
#include "base/HResult.h"
#include "base/WinTypes.h"
#include "xml/Stream.h"

/// The internet client's "extended error": its text is the server's last
/// response on this thread (SetLastInternetResponse).
inline constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;

/// Creates every missing folder of `path`. TRUE when the path then is a
/// folder; FALSE otherwise with errno set (ENOTDIR when something other than
/// a folder is in the way).
BOOL CreateDirectoryPath(const std::string& path);

/// Reads the whole file into `bytes`, unchanged; `bytes` is untouched on failure.
DWORD ReadFileBytes(const std::string& path, std::string& bytes);

/// Reads the whole file into `text`, every byte kept (a NUL byte included).
/// A file that starts with a UTF-16 byte order mark is decoded to UTF-8
/// (EILSEQ when it is not valid UTF-16). `text` is untouched on failure.
DWORD ReadFileText(const std::string& path, std::string& text);

/// Writes `bytes` to `path` so that the file is either the old one or the
/// whole new one (tellmar::ReplaceFile: a temporary file beside it, flushed
/// to disk, then renamed over it, keeping the old file's permissions; a link
/// is followed). The folder must exist. A file whose permissions grant
/// writing to nobody is read-only and kept: EACCES.
DWORD WriteFileAtomically(const std::string& path, std::string_view bytes);

/// `text` with CR LF line ends: a line feed gets a carriage return before it,
/// unless it has one already.
std::string WithCrLfLineEnds(const std::string& text);

/// Creates the missing folders of `path`, then writes `text` atomically with
/// CR LF line ends (WithCrLfLineEnds).
DWORD WriteTextToFile(const std::string& path, const std::string& text);

/// Copies the stream from its start to `path` (folders created, written
/// atomically). The stream stays the caller's.
DWORD SaveStreamToFile(tellmar::xml::Stream& stream, const std::string& path);

/// Copies the file `from` to `to`, byte for byte, through a temporary file
/// beside `to`: the destination is the old file or the whole copy, never a
/// part. With `failIfExists` an existing destination is kept (EEXIST);
/// without, the copy replaces as WriteFileAtomically does (a read-only
/// destination is kept: EACCES). The folder must exist.
DWORD CopyFileWhole(const std::string& from, const std::string& to, bool failIfExists);

/// The text for an error code: an errno value, a failure code (HRESULT) of
/// our layers, or ERROR_INTERNET_EXTENDED_ERROR; trailing white space cut.
/// A failure code whose last failure on this thread left a detail
/// (SetErrorDetail) gives that detail; one without a text of its own gives
/// its number ("Error 0x80040A01"). Empty only for an errno value the system
/// has no text for.
std::string GetErrorText(DWORD code);

/// Records why the failure `code` just happened on this thread (a parser's
/// text, say): GetErrorText(code) gives it until another detail is recorded.
void SetErrorDetail(HRESULT code, std::string text);

/// Records the server's last response on this thread, for GetErrorText of
/// ERROR_INTERNET_EXTENDED_ERROR. The internet layer calls it.
void SetLastInternetResponse(std::string response);

/// The failure code for an errno value (the base layer's one mapping; S_OK for 0).
using tellmar::HResultFromErrno;
