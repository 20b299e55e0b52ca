// The image-conversion component Vexlo: its interface and class id.
//
// One object reads an image file and writes it again in the format its destination's
// extension names, reduced to a number of colours:
//
//   ComPtr<IVexlo> vexlo;
//   HRESULT hr = CoCreateInstance(CLSID_Vexlo, nullptr, CLSCTX_INPROC_SERVER,
//                                 IID_PPV_ARGS(vexlo.ReleaseAndGetAddressOf()));
//   // a conversion
//   hr = vexlo->SetImageFile(Bstr(source).Get());
//   if (SUCCEEDED(hr)) hr = vexlo->ReadImage();
//   if (SUCCEEDED(hr)) hr = vexlo->SetImageFile(Bstr(destination).Get());   // "….wbmp"
//   if (SUCCEEDED(hr)) hr = vexlo->SetImageDepth(2);                         // optional
//   if (SUCCEEDED(hr)) hr = vexlo->WriteImage();
//
// Reads GIF, PNG, JPEG, BMP and WBMP (type 0), recognised by their content, never by the
// file name; writes GIF, PNG, JPEG, BMP or WBMP by the destination's extension. Paths are
// UTF-8 BSTRs. The object keeps the file name, the image and the depth between calls, so a
// call sequence shared by two threads needs the caller's own lock around it (or an object
// per thread); each single call is safe from any thread.
#pragma once

#include "com/Bstr.h"
#include "com/Unknown.h"

/// A colour depth is a number of colours: 2 for black and white, 16, 256, …, 16777216
/// for full colour.
struct IVexlo : IUnknown {
  static constexpr IID kIid = tellmar::com::GuidLiteral("{B624450F-5156-4BA9-B5CE-110501D15460}");

  /// Slot 3. Loads the image of the file last named by SetImageFile, dropping the one held
  /// before and any depth set for it. Failures hold no image afterwards:
  /// E_UNEXPECTED (no file named), the file's system error (ERROR_FILE_NOT_FOUND, …),
  /// HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) for content that is none of the five formats,
  /// HRESULT_FROM_WIN32(ERROR_INVALID_DATA) for an image that does not decode or exceeds the
  /// size limits (16384 pixels a side, 32 megapixels; files up to 64 MiB).
  virtual HRESULT ReadImage() = 0;

  /// Slot 4. Writes the loaded image to the file last named by SetImageFile, in the format
  /// of its extension (".gif", ".png", ".jpg"/".jpeg", ".bmp", ".wbmp", in any case), with
  /// the depth last set by SetImageDepth (then forgotten) or else the image's own. WBMP is
  /// always black and white; transparency becomes white where the result has no room for it
  /// (WBMP, JPEG, two colours). The file is replaced whole or not at all: a failure leaves
  /// an existing file as it was and no partial one. E_UNEXPECTED without a file or an
  /// image, HRESULT_FROM_WIN32(ERROR_BAD_FORMAT) for another extension, E_FAIL when the
  /// image cannot be encoded, else the system error of the write.
  virtual HRESULT WriteImage() = 0;

  /// Slot 5. The loaded image's depth: 2 for a two-colour palette, the next power of two
  /// at or above the palette size for other palette images, and for direct colour
  /// 2^(bits per pixel), 16777216 at most (256 for 8-bit grey). E_UNEXPECTED (and 0)
  /// without an image; E_POINTER for a NULL `colours`.
  virtual HRESULT GetImageDepth(LONG* colours) = 0;

  /// Slot 6. The depth the next WriteImage produces, in colours; E_INVALIDARG below 2.
  /// Formats hold what they can: GIF at most 256, JPEG only full colour or grey.
  virtual HRESULT SetImageDepth(LONG colours) = 0;

  /// Slot 7. Not used; E_NOTIMPL. It keeps SetImageFile in the slot callers expect.
  virtual HRESULT Reserved() = 0;

  /// Slot 8. Names the file the next ReadImage or WriteImage uses. E_INVALIDARG for NULL,
  /// empty, or text with an embedded NUL.
  virtual HRESULT SetImageFile(BSTR path) = 0;

 protected:
  ~IVexlo() = default;
};

/// The Vexlo component's class.
inline constexpr CLSID CLSID_Vexlo = tellmar::com::GuidLiteral("{C311A9DC-21E5-405A-AE7C-19D9C1144E89}");
