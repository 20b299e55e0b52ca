// Environment variables in paths: $NAME, ${NAME} and %NAME%.
#pragma once

#include <cstddef>
#include <string>

/// `text` with every $NAME, ${NAME} and %NAME% replaced by the variable's
/// value. A name that is not set stays as written; nothing else is
/// interpreted (no shell is involved). False, with `expanded` untouched, when
/// the result would be longer than `maxLength` characters.
bool ExpandEnvironmentText(const std::string& text, std::string& expanded, std::size_t maxLength = 4096);
