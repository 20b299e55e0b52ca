// The Vexlo component's in-process server: the conversion object, which keeps a file name,
// a loaded image and a depth between calls.
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "ImageCodec.h"
#include "ImageFormat.h"
#include "com/InprocServer.h"
#include "base/File.h"
#include "base/NoThrow.h"
#include "vexlo/Vexlo.h"

namespace {

using tellmar::components::DecodedImage;
using tellmar::components::ImageFormat;

// Implements the conversion object and registers it with the in-process server. SetImageFile
// stores a name, ReadImage turns that file into a held image, and WriteImage encodes the held
// image to whichever name is stored by then. The format comes from the content on reading and from
// the extension on writing. The public methods that touch this state do so inside Guard, which
// takes the object's lock.
constexpr LONG kErrorBadFormat = 11;
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

class CVexlo final : public tellmar::com::ComObject<IVexlo> {
 public:
  HRESULT ReadImage() override {
    return Guard([&] {
      // The old image and depth go before the first check, so even a call that fails for want of a
      // file name leaves nothing loaded.
      image_.reset();
      depth_ = 0;
      if (file_.empty()) return E_UNEXPECTED;
      auto bytes = tellmar::ReadWholeFile(file_, {.maxBytes = kMaxFileBytes});
      if (!bytes.ok()) return tellmar::HResultFromStatus(bytes.status());
      std::optional<ImageFormat> format = tellmar::components::FormatOfContent(*bytes);
      if (!format) return HRESULT_FROM_WIN32(kErrorBadFormat);
      return DecodedImage::Decode(*bytes, *format, &image_);
    });
  }

  HRESULT WriteImage() override {
    return Guard([&] {
      // Taken before the checks, so a write that fails also uses the depth up. After
      // SetImageDepth(2) and two writes, the first encodes with 2 and the second with 0.
      LONG depth = std::exchange(depth_, 0);  // the depth holds for one write
      if (file_.empty() || !image_) return E_UNEXPECTED;
      std::optional<ImageFormat> format = tellmar::components::FormatOfFileName(file_);
      if (!format) return HRESULT_FROM_WIN32(kErrorBadFormat);
      std::string bytes;
      HRESULT hr = image_->Encode(*format, depth, &bytes);
      if (FAILED(hr)) return hr;
      const tellmar::Status written = tellmar::ReplaceFile(file_, bytes);
      // The only file a replace needs is the folder's: missing, it is the path that is wrong.
      if (written.sysError() == ENOENT) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
      return tellmar::HResultFromStatus(written);
    });
  }

  HRESULT GetImageDepth(LONG* colours) override {
    if (!colours) return E_POINTER;
    *colours = 0;
    return Guard([&] {
      if (!image_) return E_UNEXPECTED;
      *colours = static_cast<LONG>(image_->Colours());
      return S_OK;
    });
  }

  HRESULT SetImageDepth(LONG colours) override {
    if (colours < 2) return E_INVALIDARG;
    return Guard([&] {
      depth_ = colours;
      return S_OK;
    });
  }

  HRESULT Reserved() override { return E_NOTIMPL; }

  HRESULT SetImageFile(BSTR path) override {
    std::string_view text = tellmar::com::BstrView(path);
    if (text.empty() || text.find('\0') != std::string_view::npos) return E_INVALIDARG;
    return Guard([&] {
      // Only the name changes here: the image and depth stay, which lets a conversion name its
      // destination after reading the source.
      file_.assign(text);
      return S_OK;
    });
  }

 private:
  // One call at a time on the object's state.
  template <class Work>
  HRESULT Guard(Work work) {
    // The lock is taken inside the callable, so an exception from the work releases it while
    // unwinding. The mutex is not recursive: work must not call another method that goes through
    // Guard.
    return tellmar::NoThrow([&] {
      std::lock_guard<std::mutex> hold(lock_);
      return work();
    });
  }

  std::mutex lock_;
  std::string file_;
  std::unique_ptr<DecodedImage> image_;
  LONG depth_ = 0;  // 0: the image's own
};

const tellmar::com::ServerClass kClasses[] = {{
    .clsid = CLSID_Vexlo,
    .description = "Vexlo Class",
    .progId = nullptr,
    .versionIndependentProgId = nullptr,
    .curVer = false,
    .threadingModel = "Both",
    .create = &tellmar::com::CreateInstance<CVexlo>,
    .extraKeys = {},
}};

}  // namespace

TELLMAR_COM_SERVER(kClasses)
