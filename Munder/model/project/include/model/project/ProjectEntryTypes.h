// The Type flags of a project file's entries.
#pragma once

#include "base/WinTypes.h"

/// Bits of an entry's Type value; combined.
inline constexpr DWORD kTypeFile = 0x1;
/// The entry has a Folder element of its own, with the entry's id.
inline constexpr DWORD kTypeContainer = 0x2;
inline constexpr DWORD kTypeFolder = 0x10;
inline constexpr DWORD kTypePage = 0x20;
/// Generated from the entry its LinkedPath names; read-only, regenerated on use.
inline constexpr DWORD kTypeLinked = 0x40;
inline constexpr DWORD kTypeDeviceNode = 0x100;
/// The all-devices node: pages in the common form, not published.
inline constexpr DWORD kTypeAllDevices = 0x200;
/// Read and written back unchanged.
inline constexpr DWORD kTypeKept = 0x1000;
/// An image converted for the node's platform.
inline constexpr DWORD kTypeConvertedImage = 0x2000;

/// The usual combinations.
inline constexpr DWORD kTypePageEntry = kTypePage | kTypeFile;                         // 0x21
inline constexpr DWORD kTypeLinkedPage = kTypePageEntry | kTypeLinked;                 // 0x61
inline constexpr DWORD kTypeLinkedFile = kTypeFile | kTypeLinked;                      // 0x41
inline constexpr DWORD kTypeImageEntry = kTypeConvertedImage | kTypeFile;              // 0x2001
inline constexpr DWORD kTypeLinkedImage = kTypeImageEntry | kTypeLinked;               // 0x2041
inline constexpr DWORD kTypeFolderEntry = kTypeFolder | kTypeContainer;                // 0x12
inline constexpr DWORD kTypeDeviceNodeEntry = kTypeDeviceNode | kTypeFolderEntry;      // 0x112
inline constexpr DWORD kTypeAllDevicesEntry = kTypeAllDevices | kTypeDeviceNodeEntry;  // 0x312
