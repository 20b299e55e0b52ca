// The per-user secret that keys the FTP password encryption, kept in the configuration folder.
#pragma once

#include <string>

#include "base/Result.h"

/// The name of the secret's file in the configuration folder.
inline constexpr const char* kPasswordSecretFile = "ftp-password.key";
/// The passphrase's length in bytes, and the length of each stored piece.
inline constexpr std::size_t kPassphraseLength = 32;

/// The 32-byte passphrase for the password encryption of the user whose
/// configuration folder is `folder`. The file "ftp-password.key" there holds
/// two random pieces of 32 bytes (hexadecimal text); it is created on first
/// use, private to the user (0600, its folder 0700 when created), in one step
/// so that two processes never end up with different secrets. The passphrase
/// is the two pieces combined byte by byte with exclusive-or, every zero byte
/// replaced by its one-based position. Read once per folder and process.
/// Fails when the file cannot be read or made, is not the user's own, or does
/// not hold two pieces.
tellmar::Result<std::string> GetPasswordPassphrase(const std::string& folder);
