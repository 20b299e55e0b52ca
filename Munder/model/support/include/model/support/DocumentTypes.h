// Which files the program opens as pages: the extensions of the DocTypes setting.
#pragma once

#include <string>

/// The DocTypes list of a new user.
inline constexpr const char* kDefaultDocTypes = ".wml;.all;.asp;.jsp;.php;.cfm";

/// True when the extension of `path` (with its dot; empty when the last dot
/// lies before the last separator) equals, ignoring case, the whole of
/// `docTypes` or one of its ';'-separated entries. An empty list accepts nothing.
bool IsDocumentExtension(const std::string& docTypes, const std::string& path);
