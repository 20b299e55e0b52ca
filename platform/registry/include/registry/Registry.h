// The registry calls the program uses, over our own file-backed hives.
//
// Keys and values behave as the program expects of a registry: names are
// case-insensitive and keep their case, subkeys enumerate in case-insensitive
// order, results are system error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ...). A NULL or empty value name is the
// key's default value. String data is UTF-8 and its byte size counts the
// terminating NUL.
//
// Every change is written to the hive's file at once, under a lock that other
// programs using the same hives respect. Keys may be used from several
// threads. A handle names its key by path: once the key is deleted, calls on
// it give ERROR_KEY_DELETED. Last-write times and class names are not kept.
#pragma once

#include "base/WinTypes.h"

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;
using PHKEY = HKEY*;
using REGSAM = DWORD;

/// The three predefined hives.
extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access rights (checked: a key opened for reading refuses writes).
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Create dispositions.
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM access,
                    void* security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY key);

/// Reads a value. With `data` NULL only the type and size are reported; with
/// a buffer too small, ERROR_MORE_DATA and the size needed in `*cbData`.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD cbData);
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD cbData);

/// The subkey at `index` in case-insensitive order; `*cchName` is the buffer
/// size in characters on entry and the name length (without NUL) on return.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD cchName, LPDWORD reserved, LPSTR className,
                  LPDWORD cchClass, void* lastWriteTime);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD cchValueName, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD cbData);
/// Counts of subkeys and values and the longest names, for sizing buffers.
LONG RegQueryInfoKey(HKEY key, LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD values, LPDWORD maxValueNameLen,
                     LPDWORD maxValueLen);

LONG RegDeleteValue(HKEY key, LPCSTR valueName);
// Deleting keys needs KEY_SET_VALUE or KEY_CREATE_SUB_KEY on `key`.

/// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
/// Deletes a subkey and everything below it; with `subKey` NULL, everything below `key`.
LONG RegDeleteTree(HKEY key, LPCSTR subKey);
