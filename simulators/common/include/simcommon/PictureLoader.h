// Pictures from streams: the general picture loader (BMP, GIF, JPEG), then WBMP.
#pragma once

#include "canvas/Picture.h"
#include "com/Stream.h"

/// Size limits of every picture the simulators decode: a phone picture is
/// far smaller, and a damaged header must not make the loader allocate much.
inline constexpr int kMaxPictureSide = 2048;
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;

/// A picture from the stream's current position: BMP, GIF or JPEG, else
/// (from the stream's start) a WBMP. A picture already in `*picture` is
/// released first. E_POINTER for a null stream or out-parameter; S_OK with
/// a new picture, else a failure and no picture.
HRESULT LoadPictureFromStream(IStream* stream, IPicture** picture);

/// Decodes a type 0 WBMP from the stream's start into a monochrome picture
/// (0 bits in the destination's text colour, 1 bits in its background
/// colour). Rows the stream does not hold stay black. E_POINTER for a null
/// stream or out-parameter; E_UNEXPECTED unless `iid` is IPicture's; E_FAIL
/// for a stream that is no type 0 WBMP (a type other than 0 also writes
/// "LoadWBMP - Not a valid WBMP" to the debug output), or one wider or
/// taller than kMaxPictureSide. `size` and `runMode` are not read.
HRESULT LoadWbmp(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** picture);

/// The next WBMP multi-byte integer of the stream, or -1 when a byte cannot
/// be read (or the number runs past four bytes).
int ReadWbmpInt(IStream* stream);
