// The password cipher on Crypto++, in a module of its own loaded at the first password encrypted or decrypted: a
// project without saved passwords never loads the crypto library.
#pragma once

#include <optional>
#include <string>

#include "base/Result.h"

/// The module's one object.
class IPasswordCipher {
 public:
  /// `text` encrypted with `passphrase` (DefaultEncryptorWithMAC), in upper-case hexadecimal; nothing on failure.
  virtual std::optional<std::string> Encrypt(const std::string& passphrase, const std::string& text) = 0;
  /// The text of `hex` (hexadecimal digits only) decrypted with `passphrase`; nothing when it does not decrypt.
  virtual std::optional<std::string> Decrypt(const std::string& passphrase, const std::string& hex) = 0;

 protected:
  ~IPasswordCipher() = default;
};

/// The module's file in the install folder and the one name it exports.
inline constexpr char kPasswordCipherModule[] = "libtellmar_cipher.so";
inline constexpr char kPasswordCipherEntry[] = "TellmarPasswordCipher";
using PasswordCipherEntry = IPasswordCipher* (*)();

/// The cipher of the install folder's module, loaded at the first call; the error says why it did not load.
tellmar::Result<IPasswordCipher*> PasswordCipher();
