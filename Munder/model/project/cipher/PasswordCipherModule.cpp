// The password cipher module's one export: passphrase-based authenticated encryption with Crypto++.
#include <crypto++/default.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>

#include "PasswordCipher.h"

namespace {

// Reinterprets the characters without copying, so the pointer lasts only as long as the string is
// unchanged; callers pass the length separately.
const CryptoPP::byte* Bytes(const std::string& text) { return reinterpret_cast<const CryptoPP::byte*>(text.data()); }

class CPasswordCipher final : public IPasswordCipher {
 public:
  std::optional<std::string> Encrypt(const std::string& passphrase, const std::string& text) override {
    std::string encrypted;
    try {
      // Passing true pumps the whole text through within the constructor, so the hexadecimal is
      // complete in the local string afterwards. Each filter owns and deletes the one attached to
      // it.
      CryptoPP::StringSource source(
          text, true,
          new CryptoPP::DefaultEncryptorWithMAC(Bytes(passphrase), passphrase.size(),
                                                new CryptoPP::HexEncoder(new CryptoPP::StringSink(encrypted))));
    } catch (...) {
      return std::nullopt;
    }
    return encrypted;
  }

  std::optional<std::string> Decrypt(const std::string& passphrase, const std::string& hex) override {
    std::string text;
    try {
      // The chain runs in reverse: hexadecimal to bytes, then decryption. Plaintext may reach the
      // local string before the authentication code is checked; a mismatch throws, so that partial
      // text is dropped.
      CryptoPP::StringSource source(hex, true,
                                    new CryptoPP::HexDecoder(new CryptoPP::DefaultDecryptorWithMAC(
                                        Bytes(passphrase), passphrase.size(), new CryptoPP::StringSink(text))));
    } catch (...) {
      // A wrong secret, a changed text or a short one: all read as no password.
      return std::nullopt;
    }
    return text;
  }
};

}  // namespace

// C linkage keeps the exported name unmangled. The static object is shared by callers and stays
// owned here, so they must not delete it.
extern "C" __attribute__((visibility("default"))) IPasswordCipher* TellmarPasswordCipher() {
  static CPasswordCipher cipher;
  return &cipher;
}
