// The Base64 decoder of skin pictures: lengths, skipped characters and the '=' stop.
#include "simcommon/Base64Decoder.h"

#include <gtest/gtest.h>

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

std::string DecodeThroughStream(const std::string& text) {
  CBase64Decoder decoder;
  Bstr b(text);
  ComPtr<IStream> stream;
  EXPECT_EQ(decoder.Decode(b.Get(), stream.GetAddressOf()), S_OK);
  std::string out;
  EXPECT_EQ(tellmar::com::ReadStreamToEnd(stream.Get(), &out), S_OK);
  return out;
}

TEST(Base64, DecodesGroupsAndSkipsWhatIsNotInTheAlphabet) {
  struct Case {
    const char* text;
    std::string bytes;
    ULONG length;  // GetDecodedLength: counts every character before '='
  } cases[] = {
      {"TWFu", "Man", 3},
      {"TWE=", "Ma", 2},
      {"TQ==", "M", 1},
      {"TW\r\nFu", "Man", 4},  // line breaks are skipped (the length counts them)
      {" T W F u ", "Man", 6},
      {"TWFu\xC3\xA9", "Man", 4},  // non-ASCII bytes are outside the alphabet
      {"TQ==TWFu", "M", 1},        // nothing after the first '='
      {"+/+/", std::string("\xFB\xFF\xBF", 3), 3},
      {"", "", 0},
      {"T", "", 0},  // six bits make no byte
  };
  CBase64Decoder decoder;
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeThroughStream(c.text), c.bytes) << c.text;
    ULONG length = 99;
    Bstr b(c.text);
    EXPECT_EQ(decoder.GetDecodedLength(b.Get(), &length), S_OK);
    EXPECT_EQ(length, c.length) << c.text;
  }
}

TEST(Base64, NullArguments) {
  CBase64Decoder decoder;
  EXPECT_EQ(decoder.Decode(nullptr, nullptr), E_POINTER);
  ComPtr<IStream> stream;
  EXPECT_EQ(decoder.Decode(nullptr, stream.GetAddressOf()), S_OK);  // a NULL text is empty
  ULONG length = 1;
  EXPECT_EQ(decoder.GetDecodedLength(nullptr, &length), S_OK);
  EXPECT_EQ(length, 0u);
}

}  // namespace
