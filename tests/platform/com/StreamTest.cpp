/*
 * Exercises the memory and file streams through IStream itself, checking bytes, positions and
 * result codes. Small helpers carry the expected HRESULT of a call, so a test reads as a run of
 * moves on one stream. The stream's position carries over from statement to statement, so
 * inserting or reordering a read, write or seek changes what later lines see. Pointers and counts
 * that a call should overwrite are often seeded with odd values first, which makes a forgotten
 * output show up as a failure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "com/ComObject.h"
#include "com/Stream.h"

using tellmar::com::ComPtr;
using tellmar::com::CreateFileStream;
using tellmar::com::CreateMemoryStream;
using tellmar::com::ReadStreamToEnd;

namespace {

// Passes the view's own length, so zero bytes in the text would count as content. EXPECT is used
// because gtest's ASSERT macros work only in functions that return void.
ComPtr<IStream> Memory(std::string_view bytes) {
  ComPtr<IStream> s;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), s.ReleaseAndGetAddressOf()), S_OK);
  return s;
}

std::string Read(IStream* s, ULONG n, HRESULT expect) {
  std::string out(n, '\0');
  // A Read that never stores its count leaves 12345 here, and the string then has the wrong length
  // instead of passing for an empty one.
  ULONG got = 12345;
  EXPECT_EQ(s->Read(out.data(), n, &got), expect);
  out.resize(got);
  return out;
}

ULONGLONG Seek(IStream* s, LONGLONG move, DWORD origin, HRESULT expect = S_OK) {
  LARGE_INTEGER m{};
  m.QuadPart = move;
  // Starts at zero, so a refused seek gives 0 whether the stream writes zero or nothing. That 0 is
  // not the real position; a later read has to show it.
  ULARGE_INTEGER at{};
  EXPECT_EQ(s->Seek(m, origin, &at), expect);
  return at.QuadPart;
}

ULONGLONG Size(IStream* s) {
  STATSTG st{};
  // STATFLAG_NONAME asks for no name string, which the caller would otherwise have to free.
  EXPECT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.type, STGTY_STREAM);
  return st.cbSize.QuadPart;
}

TEST(MemoryStream, ReadsPastTheEndShort) {
  auto s = Memory("hello world");
  EXPECT_EQ(Read(s.Get(), 5, S_OK), "hello");
  // Six bytes are left of the eleven, so a request for 100 is cut short and answers S_FALSE, not
  // an error.
  EXPECT_EQ(Read(s.Get(), 100, S_FALSE), " world");
  EXPECT_EQ(Read(s.Get(), 10, S_FALSE), "");
  EXPECT_EQ(Size(s.Get()), 11u);
}

TEST(MemoryStream, SeeksFromEachOriginAndRefusesBeforeTheStart) {
  auto s = Memory("hello world");
  EXPECT_EQ(Seek(s.Get(), 6, STREAM_SEEK_SET), 6u);
  EXPECT_EQ(Read(s.Get(), 5, S_OK), "world");
  EXPECT_EQ(Seek(s.Get(), -5, STREAM_SEEK_CUR), 6u);
  // The end is 11, so -11 lands exactly on the start, the lowest position accepted.
  EXPECT_EQ(Seek(s.Get(), -11, STREAM_SEEK_END), 0u);
  EXPECT_EQ(Seek(s.Get(), -1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION), 0u);
  // An origin of 7 is none of the three STREAM_SEEK values.
  EXPECT_EQ(Seek(s.Get(), 0, 7, STG_E_INVALIDFUNCTION), 0u);
  EXPECT_EQ(Read(s.Get(), 5, S_OK), "hello");  // the failed seeks left the position alone

  // Past the end: reading finds nothing, writing fills the gap with zeros.
  EXPECT_EQ(Seek(s.Get(), 2, STREAM_SEEK_END), 13u);
  EXPECT_EQ(Read(s.Get(), 1, S_FALSE), "");
  ULONG written = 0;
  // One byte at position 13 makes the size 14: eleven of text, two zeros and the mark.
  ASSERT_EQ(s->Write("!", 1, &written), S_OK);
  EXPECT_EQ(written, 1u);
  Seek(s.Get(), 0, STREAM_SEEK_SET);
  std::string all;
  ASSERT_EQ(ReadStreamToEnd(s.Get(), &all), S_OK);
  // The explicit 14 is needed because a plain literal would end at its first zero byte.
  EXPECT_EQ(all, std::string("hello world\0\0!", 14));
}

TEST(MemoryStream, ResizesAndClonesShareTheBytes) {
  auto s = Memory("abcdef");
  // Puts the position at 4, beyond the size of 2 set next, to see whether shrinking moves it.
  Seek(s.Get(), 4, STREAM_SEEK_SET);
  ULARGE_INTEGER size{};
  size.QuadPart = 2;
  ASSERT_EQ(s->SetSize(size), S_OK);
  EXPECT_EQ(Size(s.Get()), 2u);
  EXPECT_EQ(Seek(s.Get(), 0, STREAM_SEEK_CUR), 4u);  // SetSize keeps the position
  size.QuadPart = 4;
  ASSERT_EQ(s->SetSize(size), S_OK);
  Seek(s.Get(), 0, STREAM_SEEK_SET);
  // Growing from 2 back to 4 must show zeros; the old "cd" may not reappear.
  EXPECT_EQ(Read(s.Get(), 4, S_OK), std::string("ab\0\0", 4));

  ComPtr<IStream> clone;
  ASSERT_EQ(s->Clone(clone.ReleaseAndGetAddressOf()), S_OK);
  // The clone starts where the original stood, at 4 after the read above. From then on the two
  // move apart, though a write through one is seen by the other.
  EXPECT_EQ(Seek(clone.Get(), 0, STREAM_SEEK_CUR), 4u);
  Seek(clone.Get(), 0, STREAM_SEEK_SET);
  ASSERT_EQ(clone->Write("XY", 2, nullptr), S_OK);
  Seek(s.Get(), 0, STREAM_SEEK_SET);
  EXPECT_EQ(Read(s.Get(), 2, S_OK), "XY");
}

TEST(MemoryStream, AnswersForItsInterfacesOnly) {
  auto s = Memory("x");
  ComPtr<ISequentialStream> sequential;
  EXPECT_EQ(s.As(&sequential), S_OK);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(s.As(&unknown), S_OK);
  ComPtr<IUnknown> again;
  // COM requires one IUnknown pointer per object, which is how callers tell whether two interfaces
  // belong together.
  EXPECT_EQ(sequential.As(&again), S_OK);
  EXPECT_EQ(unknown.Get(), again.Get());  // one identity whatever was asked
  // A non-null marker that is never dereferenced; it shows that a refused query sets the output to
  // null.
  void* other = reinterpret_cast<void*>(1);
  EXPECT_EQ(s->QueryInterface(tellmar::com::GuidLiteral("{00020400-0000-0000-C000-000000000046}"), &other),
            E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(s->QueryInterface(IID_IStream, nullptr), E_POINTER);
}

TEST(MemoryStream, CopiesToAnotherStream) {
  auto from = Memory("0123456789");
  auto to = Memory("");
  ULARGE_INTEGER cb{};
  cb.QuadPart = 4;
  ULARGE_INTEGER read{};
  ULARGE_INTEGER written{};
  ASSERT_EQ(from->CopyTo(to.Get(), cb, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 4u);
  EXPECT_EQ(written.QuadPart, 4u);
  // Six bytes remain, so asking for 100 copies six. Unlike a short Read, reaching the end here is
  // still S_OK.
  cb.QuadPart = 100;
  ASSERT_EQ(from->CopyTo(to.Get(), cb, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 6u);
  Seek(to.Get(), 0, STREAM_SEEK_SET);
  std::string all;
  ASSERT_EQ(ReadStreamToEnd(to.Get(), &all), S_OK);
  EXPECT_EQ(all, "0123456789");
}

TEST(FileStream, WritesReadsAndRefusesWritesWhenReadOnly) {
  tellmar::test::TempFolder dir;
  std::string path = dir.File("page.wml");
  {
    // The inner scope releases the writing stream before the file is opened again for reading.
    ComPtr<IStream> out;
    ASSERT_EQ(CreateFileStream(path.c_str(), STGM_CREATE | STGM_READWRITE, out.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(out->Write("<wml/>\n", 7, nullptr), S_OK);
    EXPECT_EQ(out->Commit(STGC_DEFAULT), S_OK);
  }
  ComPtr<IStream> in;
  ASSERT_EQ(CreateFileStream(path.c_str(), STGM_READ, in.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(Size(in.Get()), 7u);
  // Two back from the end of 7 bytes is 5, which leaves ">\n" for the next read.
  EXPECT_EQ(Seek(in.Get(), -2, STREAM_SEEK_END), 5u);
  EXPECT_EQ(Read(in.Get(), 10, S_FALSE), ">\n");
  // Seeded with 9 to prove that a refused write reports zero bytes written.
  ULONG written = 9;
  EXPECT_EQ(in->Write("x", 1, &written), STG_E_ACCESSDENIED);
  EXPECT_EQ(written, 0u);
  ULARGE_INTEGER size{};
  EXPECT_EQ(in->SetSize(size), STG_E_ACCESSDENIED);

  ComPtr<IStream> clone;
  ASSERT_EQ(in->Clone(clone.ReleaseAndGetAddressOf()), S_OK);
  Seek(clone.Get(), 0, STREAM_SEEK_SET);
  EXPECT_EQ(Read(clone.Get(), 4, S_OK), "<wml");
  EXPECT_EQ(Read(in.Get(), 1, S_FALSE), "");  // its own position stayed at the end
}

TEST(FileStream, ReportsWhyItCannotOpen) {
  tellmar::test::TempFolder dir;
  IStream* s = reinterpret_cast<IStream*>(1);
  EXPECT_EQ(CreateFileStream(dir.File("missing").c_str(), STGM_READ, &s), STG_E_FILENOTFOUND);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(CreateFileStream(dir.Path().c_str(), STGM_READ, &s), STG_E_ACCESSDENIED);
  // STGM_READ is zero, so these flags amount to create without write access. The refusal has to
  // come before the file is made, as the next check shows.
  EXPECT_EQ(CreateFileStream(dir.File("new").c_str(), STGM_READ | STGM_CREATE, &s), STG_E_INVALIDFLAG);
  EXPECT_FALSE(std::filesystem::exists(dir.File("new")));
  EXPECT_EQ(CreateFileStream(nullptr, STGM_READ, &s), STG_E_INVALIDPOINTER);

  // The unnamed stream closes at the end of the statement, so the file exists before the next line
  // uses it as if it were a folder.
  std::ofstream(dir.File("plain")) << "x";
  EXPECT_EQ(CreateFileStream((dir.File("plain") + "/below").c_str(), STGM_READ, &s), STG_E_PATHNOTFOUND);
}

}  // namespace
