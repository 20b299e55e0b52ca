// Encryption of FTP passwords: the only form in which a password is kept or stored.
#include "model/project/PasswordCrypt.h"

#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include <optional>

#include "PasswordSecret.h"
#include "base/AppPaths.h"

namespace {

std::optional<std::string> Passphrase() {
  tellmar::Result<std::string> passphrase = GetPasswordPassphrase(tellmar::ConfigFolder());
  if (!passphrase.ok()) return std::nullopt;
  return std::move(passphrase).value();
}

const CryptoPP::byte* Bytes(const std::string& text) {
  return reinterpret_cast<const CryptoPP::byte*>(text.data());
}

// HexDecoder skips what is not a digit; a stored text must be digits only.
bool IsHexText(const std::string& text) {
  if (text.empty() || text.size() % 2 != 0) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<std::string> Decrypt(const std::string& encrypted) {
  if (!IsHexText(encrypted)) return std::nullopt;
  std::optional<std::string> passphrase = Passphrase();
  if (!passphrase) return std::nullopt;
  std::string password;
  try {
    CryptoPP::StringSource source(
        encrypted, true,
        new CryptoPP::HexDecoder(new CryptoPP::DefaultDecryptorWithMAC(
            Bytes(*passphrase), passphrase->size(), new CryptoPP::StringSink(password))));
  } catch (...) {
    // A wrong secret, a changed text or a short one: all read as no password.
    return std::nullopt;
  }
  return password;
}

}  // namespace

std::string EncryptPassword(const std::string& password) {
  std::optional<std::string> passphrase = Passphrase();
  if (!passphrase) return {};
  std::string encrypted;
  try {
    CryptoPP::StringSource source(
        password, true,
        new CryptoPP::DefaultEncryptorWithMAC(Bytes(*passphrase), passphrase->size(),
                                              new CryptoPP::HexEncoder(new CryptoPP::StringSink(encrypted))));
  } catch (...) {
    return {};
  }
  return encrypted;
}

std::string DecryptPassword(const std::string& encrypted) { return Decrypt(encrypted).value_or(std::string()); }

bool CanDecryptPassword(const std::string& encrypted) { return Decrypt(encrypted).has_value(); }
