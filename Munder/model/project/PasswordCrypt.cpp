// Encryption of FTP passwords: the only form in which a password is kept or stored.
#include "model/project/PasswordCrypt.h"

#include <optional>

#include "PasswordCipher.h"
#include "PasswordSecret.h"
#include "base/AppPaths.h"
#include "base/Module.h"

namespace {

// A failure to get the passphrase loses its reason here: callers learn only that there is none.
std::optional<std::string> Passphrase() {
  tellmar::Result<std::string> passphrase = GetPasswordPassphrase(tellmar::ConfigFolder());
  if (!passphrase.ok()) return std::nullopt;
  return std::move(passphrase).value();
}

// The hexadecimal decoder skips what is not a digit; a stored text must be digits only.
bool IsHexText(const std::string& text) {
  // Two digits make one byte, so "4A7F" passes, while "4A7" and an empty text are refused.
  if (text.empty() || text.size() % 2 != 0) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// The digit check comes first, so malformed text neither asks for the passphrase nor loads the
// cipher module. Nothing means failure; an empty string is a successful result.
std::optional<std::string> Decrypt(const std::string& encrypted) {
  if (!IsHexText(encrypted)) return std::nullopt;
  std::optional<std::string> passphrase = Passphrase();
  if (!passphrase) return std::nullopt;
  tellmar::Result<IPasswordCipher*> cipher = PasswordCipher();
  if (!cipher.ok()) return std::nullopt;
  return cipher.value()->Decrypt(*passphrase, encrypted);
}

}  // namespace

// A load error is passed on to the caller. The object belongs to the module, and its protected
// destructor keeps callers from deleting it.
tellmar::Result<IPasswordCipher*> PasswordCipher() {
  auto entry = tellmar::LoadModuleFunction<PasswordCipherEntry>(tellmar::InstallModulePath(kPasswordCipherModule),
                                                                kPasswordCipherEntry, "The password cipher");
  if (!entry.ok()) return entry.status();
  return entry.value()();
}

// An empty result means encryption failed; the plain password is never returned in its place.
std::string EncryptPassword(const std::string& password) {
  std::optional<std::string> passphrase = Passphrase();
  if (!passphrase) return {};
  tellmar::Result<IPasswordCipher*> cipher = PasswordCipher();
  if (!cipher.ok()) return {};
  return cipher.value()->Encrypt(*passphrase, password).value_or(std::string());
}

// Failure also gives an empty string, so only CanDecryptPassword tells it from an empty password.
std::string DecryptPassword(const std::string& encrypted) { return Decrypt(encrypted).value_or(std::string()); }

// Runs the whole decryption and discards the text.
bool CanDecryptPassword(const std::string& encrypted) { return Decrypt(encrypted).has_value(); }
