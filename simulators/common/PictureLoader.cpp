// Loading pictures from streams: the general decoders first, then the WBMP decoder.
#include "simcommon/PictureLoader.h"

#include <string>

#include "canvas/Wbmp.h"
#include "simcommon/DebugOutput.h"

using tellmar::com::ComPtr;

namespace {

// An IStream as the WBMP decoder's byte source.
class StreamSource final : public tellmar::canvas::ByteSource {
 public:
  // Borrows the stream without adding a reference, so the source must not outlive the caller's
  // pointer.
  explicit StreamSource(IStream* stream) : stream_(stream) {}
  std::size_t Read(void* into, std::size_t count) override {
    ULONG got = 0;
    const HRESULT hr = stream_->Read(into, static_cast<ULONG>(count), &got);
    // The decoder sees a failed read as the end of the data, since both give 0 bytes.
    return FAILED(hr) ? 0 : got;
  }

 private:
  IStream* stream_;
};

HRESULT Rewind(IStream* stream) {
  LARGE_INTEGER zero{};
  return stream->Seek(zero, STREAM_SEEK_SET, nullptr);
}

// The rest of the stream, or false when it runs past `limit` or fails.
bool ReadRest(IStream* stream, std::size_t limit, std::string& out) {
  char buffer[16384];
  for (;;) {
    ULONG got = 0;
    if (FAILED(stream->Read(buffer, sizeof buffer, &got))) return false;
    if (got == 0) return true;
    // Tested before appending, so out cannot grow past the limit; a stream of exactly `limit`
    // bytes still passes.
    if (out.size() + got > limit) return false;
    out.append(buffer, got);
  }
}

}  // namespace

// Reads from the stream's current position, without rewinding.
int ReadWbmpInt(IStream* stream) {
  if (!stream) return -1;
  StreamSource source(stream);
  return static_cast<int>(tellmar::canvas::ReadWbmpInt(source));
}

HRESULT LoadWbmp(IStream* stream, LONG /*size*/, BOOL /*runMode*/, REFIID iid, void** picture) {
  if (!stream || !picture) return E_POINTER;
  *picture = nullptr;
  // Other interface ids are refused before the stream is moved or read.
  if (iid != IID_IPicture) return E_UNEXPECTED;
  (void)Rewind(stream);
  StreamSource source(stream);
  tellmar::canvas::WbmpImage image;
  const tellmar::canvas::WbmpLimits limits{kMaxPictureSide, static_cast<long>(kMaxPictureSide) * kMaxPictureSide, true};
  const tellmar::canvas::WbmpError error = tellmar::canvas::DecodeWbmp(source, limits, image);
  if (error == tellmar::canvas::WbmpError::NotType0) {
    tellmar::sim::DebugOutput("LoadWBMP - Not a valid WBMP\n");
    return E_FAIL;
  }
  if (error != tellmar::canvas::WbmpError::None) return E_FAIL;
  ComPtr<IPicture> created;
  const HRESULT hr = tellmar::canvas::CreatePicture(tellmar::canvas::WbmpPicture(image), created.GetAddressOf());
  if (FAILED(hr)) return hr;
  // The query gives the caller a reference of its own; the one held by `created` is dropped on
  // return.
  return created->QueryInterface(iid, picture);
}

// On entry *picture must be null or a valid reference, because an old picture is released before
// loading starts, whether or not the load then succeeds.
HRESULT LoadPictureFromStream(IStream* stream, IPicture** picture) {
  if (!stream || !picture) return E_POINTER;
  if (*picture) {
    (*picture)->Release();
    *picture = nullptr;
  }
  std::string bytes;
  if (ReadRest(stream, kMaxPictureBytes, bytes)) {
    const tellmar::canvas::PictureLimits limits{kMaxPictureSide, static_cast<long>(kMaxPictureSide) * kMaxPictureSide,
                                                kMaxPictureBytes};
    using tellmar::canvas::PictureFormat;
    auto decoded = tellmar::canvas::DecodePicture(
        bytes, tellmar::canvas::FormatSet({PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Jpeg}), limits);
    // Once the general decoders accept the bytes, the outcome of CreatePicture is final: the WBMP
    // decoder is not tried even if it fails.
    if (decoded) return tellmar::canvas::CreatePicture(std::move(decoded.value()), picture);
  }
  // ReadRest has moved the stream, so the WBMP attempt must go back to the beginning. Streams over
  // the byte limit also arrive here.
  if (FAILED(Rewind(stream))) return E_FAIL;
  void* loaded = nullptr;
  const HRESULT hr = LoadWbmp(stream, 0, FALSE, IID_IPicture, &loaded);
  // LoadWbmp clears its out pointer before doing any work, so null covers its failures, and their
  // separate codes all become E_FAIL.
  if (!loaded) return E_FAIL;
  *picture = static_cast<IPicture*>(loaded);
  return hr;
}
