// Encryption of FTP passwords: the only form in which a password is kept or stored.
#pragma once

#include <string>

/// The password encrypted with passphrase-based authenticated encryption
/// (Crypto++'s DefaultEncryptorWithMAC), written as upper-case hexadecimal
/// without separators. The passphrase comes from the user's own secret in the
/// configuration folder (tellmar::ConfigFolder()), made on first use; no key
/// ships with the program. Empty when the secret cannot be had (the password
/// is then not kept, and is asked for again when it is needed).
std::string EncryptPassword(const std::string& password);

/// The password from its encrypted text; empty on any failure (a character
/// that is not hexadecimal, a text too short, another user's or another
/// secret's text, a code that does not match). Nothing is reported.
std::string DecryptPassword(const std::string& encrypted);

/// True when `encrypted` decrypts with this user's secret (an empty password
/// included): what tells a saved empty password from one that is unusable.
bool CanDecryptPassword(const std::string& encrypted);
