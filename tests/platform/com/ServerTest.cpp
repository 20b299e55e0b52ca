/*
 * Takes an in-process server through its life: a tool registers it, activation finds its library
 * by class id or ProgID, a class factory makes objects, a count tells whether it may be unloaded,
 * and the tool removes its keys again. Registration runs in a child process and reaches the tests
 * through the registry, so tests that create objects must register first. Failure cases are set up
 * by writing InprocServer32 values by hand. Small helpers read and write the keys under
 * HKEY_CLASSES_ROOT.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempFolder.h"
#include "TestServerApi.h"
#include "com/Activation.h"
#include "com/InprocServer.h"
#include "com/ServerSetup.h"
#include "com/Stream.h"
#include "registry/Registry.h"
#include "registry/RegistryHives.h"

using tellmar::com::BstrView;
using tellmar::com::ComPtr;
using tellmar::com::FormatGuid;

namespace {

// A class the test server does not make. It stands for an unregistered class until a test writes
// an InprocServer32 key for it, and from then on for one whose registration leads nowhere useful.
constexpr CLSID kUnknownClass = tellmar::com::GuidLiteral("{6B1E0C2D-3A4F-4E5D-8C7B-9A0F1E2D3C4D}");

// Registered paths are compared as text with symbolic links resolved, so the expected path must be
// resolved too. realpath allocates with malloc, hence free as the deleter. A path that cannot be
// resolved gives an empty string.
std::string RealPath(const char* path) {
  std::unique_ptr<char, decltype(&::free)> p(::realpath(path, nullptr), &::free);
  return p ? p.get() : "";
}

// A string value under HKEY_CLASSES_ROOT, or nothing when the key or value is missing.
std::optional<std::string> ClassesValue(const std::string& path, const char* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  // A value that does not fit into these 1024 bytes makes the query fail and counts as missing.
  // The zero fill ends shorter data that was stored without a terminator.
  char data[1024] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  LONG err = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(data), &size);
  // Closed before err is examined, so the handle is released on both ways out.
  RegCloseKey(key);
  if (err != ERROR_SUCCESS) return std::nullopt;
  return std::string(data);
}

// Needed beside ClassesValue, which returns nothing both for a missing key and for a key without a
// default value.
bool ClassesKeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void SetClassesValue(const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  // Opens the key if it exists and creates it otherwise. A fatal failure leaves only this helper;
  // the calling test goes on.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The size of REG_SZ data includes the terminating zero, hence the + 1.
  EXPECT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// An export of the test server, which stays loaded for the run like every server.
template <class Fn>
Fn ServerExport(const char* name) {
  // For a library that is already loaded, dlopen returns the same copy, so the function found here
  // works on the counters of the objects that activation made.
  void* handle = ::dlopen(TELLMAR_TEST_SERVER, RTLD_NOW | RTLD_LOCAL);
  // Not an ASSERT, because a fatal assertion can only be used in a function returning void.
  // Callers get null and must check for it.
  EXPECT_NE(handle, nullptr) << ::dlerror();
  return handle ? reinterpret_cast<Fn>(::dlsym(handle, name)) : nullptr;
}

// Each test gets a registry of its own.
class Server : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(config_.Path().empty());
    ::setenv("TELLMAR_CONFIG_DIR", config_.Path().c_str(), 1);
    // The reset comes after the variable is set, so that the registry starts from this test's
    // folder. Child processes inherit the variable, which makes the registration tool write to the
    // same registry.
    tellmar::RegistryReset();
    serverPath_ = RealPath(TELLMAR_TEST_SERVER);
  }
  // Runs before the fixture's members are destroyed, so the folder still exists during this reset.
  void TearDown() override { tellmar::RegistryReset(); }

  // Returns the tool's exit code, or -1 if it could not be started and -2 if it had not ended
  // after 30 seconds. Both lie outside the codes the tests expect. The arguments are taken by
  // value because the program's path is inserted in front.
  static int Regsvr(std::vector<std::string> args) {
    args.insert(args.begin(), TELLMAR_REGSVR);
    tellmar::test::ChildProcess child;
    if (!child.Start(args)) return -1;
    return child.Wait(std::chrono::seconds(30)).value_or(-2);
  }

  tellmar::test::TempFolder config_;
  std::string serverPath_;
};

TEST_F(Server, RegistrationWritesTheClassesKeys) {
  ASSERT_EQ(Regsvr({"-s", TELLMAR_TEST_SERVER}), 0);
  const std::string key = "CLSID\\" + FormatGuid(CLSID_TestCounter);
  EXPECT_EQ(ClassesValue(key), "TestCounter Class");
  EXPECT_EQ(ClassesValue(key + "\\InprocServer32"), serverPath_);
  EXPECT_EQ(ClassesValue(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(ClassesValue(key + "\\ProgID"), "Tellmar.TestCounter.1");
  EXPECT_EQ(ClassesValue(key + "\\VersionIndependentProgID"), "Tellmar.TestCounter");
  EXPECT_EQ(ClassesValue(key + "\\ToolboxBitmap32"), serverPath_ + ", 101");
  EXPECT_EQ(ClassesValue(key + "\\MiscStatus"), "0");
  EXPECT_EQ(ClassesValue(key + "\\MiscStatus\\1"), "131473");
  EXPECT_TRUE(ClassesKeyExists(key + "\\Control"));
  EXPECT_EQ(ClassesValue(key + "\\Control"), std::nullopt);  // a key without a value

  EXPECT_EQ(ClassesValue("Tellmar.TestCounter.1"), "TestCounter Class");
  EXPECT_EQ(ClassesValue("Tellmar.TestCounter.1\\CLSID"), FormatGuid(CLSID_TestCounter));
  EXPECT_EQ(ClassesValue("Tellmar.TestCounter\\CLSID"), FormatGuid(CLSID_TestCounter));
  EXPECT_EQ(ClassesValue("Tellmar.TestCounter\\CurVer"), "Tellmar.TestCounter.1");

  const std::string other = "CLSID\\" + FormatGuid(CLSID_TestOther);
  EXPECT_EQ(ClassesValue(other + "\\InprocServer32", "ThreadingModel"), "Both");
  // Without CurVer this ProgID can only be resolved through its own CLSID key, which the next test
  // relies on.
  EXPECT_FALSE(ClassesKeyExists("Tellmar.TestOther\\CurVer"));
}

TEST_F(Server, CreatesObjectsByClassIdAndProgId) {
  ASSERT_EQ(Regsvr({"-s", TELLMAR_TEST_SERVER}), 0);

  // Stays alive to the end of the test, so the final check of the program's own object count runs
  // while a server object exists that must not appear in it.
  ComPtr<ITestCounter> byId;
  ASSERT_EQ(
      CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(byId.ReleaseAndGetAddressOf())),
      S_OK)
      << tellmar::com::LastServerLoadError();
  LONG n = 0;
  ASSERT_EQ(byId->Next(&n), S_OK);
  ASSERT_EQ(byId->Next(&n), S_OK);
  EXPECT_EQ(n, 2);
  // A string the server allocated, freed here through the one shared allocator.
  tellmar::com::Bstr prefix("count");
  tellmar::com::Bstr text;
  ASSERT_EQ(byId->Describe(prefix.Get(), text.Out()), S_OK);
  EXPECT_EQ(text.View(), "count-2");

  for (const char* progId : {"Tellmar.TestCounter", "Tellmar.TestCounter.1", "Tellmar.TestOther"}) {
    SCOPED_TRACE(progId);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    ComPtr<ITestCounter> byProgId;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(byProgId.ReleaseAndGetAddressOf())), S_OK);
    ASSERT_EQ(byProgId->Next(&n), S_OK);
    EXPECT_EQ(n, 1);  // a new object
  }
  // CLSIDFromString takes both forms: a ProgID, looked up in the registry, and a braced class id,
  // as in the second call.
  CLSID viaString{};
  ASSERT_EQ(CLSIDFromString("Tellmar.TestCounter", &viaString), S_OK);
  EXPECT_EQ(viaString, CLSID_TestCounter);
  ASSERT_EQ(CLSIDFromString(FormatGuid(CLSID_TestOther).c_str(), &viaString), S_OK);
  EXPECT_EQ(viaString, CLSID_TestOther);

  // A version-independent ProgID that names its class only through CurVer.
  ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Tellmar.TestCounter\\CLSID"), ERROR_SUCCESS);
  CLSID clsid{};
  // The way now leads from Tellmar.TestCounter over CurVer to Tellmar.TestCounter.1 and the CLSID
  // key there.
  ASSERT_EQ(CLSIDFromProgID("Tellmar.TestCounter", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestCounter);

  // The server's objects count in the server's own module, not in the program's.
  EXPECT_EQ(tellmar::com::ModuleObjectCount(), 0u);
}

TEST_F(Server, ReportsWhyAnObjectCannotBeMade) {
  ASSERT_EQ(Regsvr({"-s", TELLMAR_TEST_SERVER}), 0);
  // Starts as a non-null value, so the null checks below prove that a failing call clears its
  // output.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IStream, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  ComPtr<IUnknown> outer;
  ASSERT_EQ(tellmar::com::CreateMemoryStream(nullptr, 0, reinterpret_cast<IStream**>(outer.ReleaseAndGetAddressOf())),
            S_OK);
  // Asks for IID_IUnknown, the one interface COM allows when aggregating, so the refusal can only
  // concern the aggregation itself. The stream merely provides some living object as the outer
  // unknown.
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, outer.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);

  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  // The class is registered, but only with an in-process server, so a request for a local server
  // finds no registration to use.
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_INVALIDARG);

  // A class the registry sends to the server but the server does not make.
  SetClassesValue("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", nullptr, serverPath_);
  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  // Server files that are missing, not absolute, or no server at all.
  SetClassesValue("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", nullptr, config_.File("gone.so"));
  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
  SetClassesValue("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", nullptr, "com_test_server.so");
  // A bare file name is not searched for on the library path; it gives the same code as a missing
  // file.
  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
  std::ofstream(config_.File("text.so")) << "not a library";
  SetClassesValue("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", nullptr, config_.File("text.so"));
  // The file exists, but the loader refuses it. The case after the next one does load and lacks
  // the server's entry points; both end in the same code. Each step rewrites the same registry
  // value, so activation has to read it anew for every call.
  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_ERRORINDLL);
  EXPECT_FALSE(tellmar::com::LastServerLoadError().empty());
  SetClassesValue("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", nullptr, RealPath(TELLMAR_OLEAUT));
  EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_ERRORINDLL);

  // Starts as a real class id, so that the null id afterwards shows the failed lookup cleared it.
  CLSID clsid = CLSID_TestOther;
  EXPECT_EQ(CLSIDFromProgID("Tellmar.Nothing", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, CLSID_NULL);
  EXPECT_EQ(CLSIDFromProgID("CLSID\\Tellmar.TestCounter", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);
  // Opens with a brace but is cut short, so it is neither a class id nor a registered ProgID.
  EXPECT_EQ(CLSIDFromString("{6B1E0C2D-3A4F", &clsid), CO_E_CLASSSTRING);
  SetClassesValue("Tellmar.Broken\\CLSID", nullptr, "not a class id");
  EXPECT_EQ(CLSIDFromProgID("Tellmar.Broken", &clsid), CO_E_CLASSSTRING);
}

TEST_F(Server, CountsObjectsAndLocksForUnloading) {
  ASSERT_EQ(Regsvr({"-s", TELLMAR_TEST_SERVER}), 0);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr,
                             IID_PPV_ARGS(factory.ReleaseAndGetAddressOf())),
            S_OK);
  auto canUnload = ServerExport<tellmar::com::DllCanUnloadNowFn>("DllCanUnloadNow");
  ASSERT_NE(canUnload, nullptr);
  EXPECT_EQ(canUnload(), S_OK);  // holding a class factory does not keep a server in use

  ComPtr<ITestCounter> first;
  ComPtr<ITestCounter> second;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(first.ReleaseAndGetAddressOf())), S_OK);
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(second.ReleaseAndGetAddressOf())), S_OK);
  // The count goes from two objects to one to none, and only the last step lets the server be
  // unloaded.
  EXPECT_EQ(canUnload(), S_FALSE);
  first.Reset();
  EXPECT_EQ(canUnload(), S_FALSE);
  second.Reset();
  EXPECT_EQ(canUnload(), S_OK);

  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnload(), S_FALSE);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(canUnload(), S_OK);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);  // one unlock too many does not wrap the count
  EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(Server, ExportsOnlyTheFourEntryPoints) {
  void* handle = ::dlopen(TELLMAR_TEST_SERVER, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"}) {
    EXPECT_NE(::dlsym(handle, name), nullptr) << name;
  }
  // The server's own copy of the layer stays its own.
  EXPECT_EQ(::dlsym(handle, "_ZN7tellmar3com17ModuleObjectCountEv"), nullptr);
  // This and the symbol above are mangled C++ names, of CoCreateInstance and of ModuleObjectCount.
  // They encode the parameter types, so a change of name or signature must be repeated here: an
  // outdated name is never found, and the check would pass without testing anything.
  EXPECT_EQ(::dlsym(handle, "_Z16CoCreateInstanceRK4GUIDP8IUnknownjS1_PPv"), nullptr);

  // Nothing is registered in this test. The entry point is called directly, so the codes below
  // come from the server itself and not from activation.
  auto getClassObject = ServerExport<tellmar::com::DllGetClassObjectFn>("DllGetClassObject");
  ASSERT_NE(getClassObject, nullptr);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(kUnknownClass, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID_TestCounter, IID_IStream, &object), E_NOINTERFACE);
}

TEST_F(Server, UnregistrationRemovesItsKeysOnly) {
  ASSERT_EQ(Regsvr({"-s", TELLMAR_TEST_SERVER}), 0);
  // Meanwhile another class took over one of the ProgIDs: that one stays.
  SetClassesValue("Tellmar.TestOther\\CLSID", nullptr, FormatGuid(kUnknownClass));
  SetClassesValue("CLSID\\Unrelated", nullptr, "kept");

  ASSERT_EQ(Regsvr({"-u", "-s", TELLMAR_TEST_SERVER}), 0);
  EXPECT_FALSE(ClassesKeyExists("CLSID\\" + FormatGuid(CLSID_TestCounter)));
  EXPECT_FALSE(ClassesKeyExists("CLSID\\" + FormatGuid(CLSID_TestOther)));
  EXPECT_FALSE(ClassesKeyExists("Tellmar.TestCounter"));
  EXPECT_FALSE(ClassesKeyExists("Tellmar.TestCounter.1"));
  // This ProgID still named the server's own class and is removed, while Tellmar.TestOther now
  // names another class and is kept.
  EXPECT_FALSE(ClassesKeyExists("Tellmar.TestOther.1"));
  EXPECT_EQ(ClassesValue("Tellmar.TestOther\\CLSID"), FormatGuid(kUnknownClass));
  EXPECT_EQ(ClassesValue("CLSID\\Unrelated"), "kept");

  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID("Tellmar.TestCounter", &clsid), CO_E_CLASSSTRING);

  // Unregistering again finds nothing to do and still succeeds.
  EXPECT_EQ(Regsvr({"-u", "-s", TELLMAR_TEST_SERVER}), 0);
}

TEST_F(Server, RegistrationToolChecksItsArguments) {
  // The tool answers 2 when its arguments are wrong, here none, an unknown switch or two files,
  // and 1 when the one file given cannot be registered.
  EXPECT_EQ(Regsvr({}), 2);
  EXPECT_EQ(Regsvr({"-x", TELLMAR_TEST_SERVER}), 2);
  EXPECT_EQ(Regsvr({TELLMAR_TEST_SERVER, TELLMAR_TEST_SERVER}), 2);
  EXPECT_EQ(Regsvr({"-s", config_.File("missing.so")}), 1);
  EXPECT_EQ(Regsvr({"-s", TELLMAR_OLEAUT}), 1);  // loads, but is no server
  // Not even the parent key exists, so none of the failed runs wrote a class.
  EXPECT_FALSE(ClassesKeyExists("CLSID"));
}

TEST_F(Server, TheServersOfAnInstallFolderAreRegisteredWhenNoClassNamesThem) {
  namespace fs = std::filesystem;
  const fs::path folder = config_.Path() / "install";
  fs::create_directories(folder);
  // The link has a name of its own, but registration stores the resolved file. The checks below
  // therefore expect serverPath_ and not a path in this folder.
  fs::create_symlink(TELLMAR_TEST_SERVER, folder / "TestServer.so");
  std::ofstream(folder / "Broken.so") << "not a library";
  std::ofstream(folder / "libhelper.so") << "a library of the program, not a server";
  std::ofstream(folder / "notes.txt") << "";

  // The code reports Broken.so, yet the next line finds TestServer.so registered: one failing file
  // does not keep the others from being handled.
  EXPECT_EQ(tellmar::com::RegisterUnknownServers(folder.string(), TELLMAR_REGSVR), SELFREG_E_CLASS)
      << "the broken file's failure is told";
  EXPECT_EQ(tellmar::com::RegisteredServerFile(CLSID_TestCounter), serverPath_);
  fs::remove(folder / "Broken.so");
  // S_FALSE means there was nothing to do: TestServer.so is registered by now. libhelper.so is
  // still in the folder and is no library either, so the missing error shows that it is not tried.
  EXPECT_EQ(tellmar::com::RegisterUnknownServers(folder.string(), TELLMAR_REGSVR), S_FALSE);

  // A class that names another file is registered again from this folder; then it is left alone.
  const std::string server = (folder / "TestServer.so").string();
  SetClassesValue("CLSID\\" + FormatGuid(CLSID_TestCounter) + "\\InprocServer32", nullptr, "/opt/old/TestServer.so");
  EXPECT_EQ(tellmar::com::EnsureClassServer(CLSID_TestCounter, server, TELLMAR_REGSVR), S_OK);
  EXPECT_EQ(tellmar::com::RegisteredServerFile(CLSID_TestCounter), serverPath_);
  // The registry holds the resolved path and server is the link, so the two must be recognised as
  // the same file for this to be S_FALSE.
  EXPECT_EQ(tellmar::com::EnsureClassServer(CLSID_TestCounter, server, TELLMAR_REGSVR), S_FALSE);
  // A missing file is an error even though the class has a working registration at this point.
  EXPECT_EQ(tellmar::com::EnsureClassServer(CLSID_TestCounter, (folder / "Missing.so").string(), TELLMAR_REGSVR),
            CO_E_DLLNOTFOUND);
  // A server that does not make the class asked for is no answer.
  EXPECT_EQ(tellmar::com::EnsureClassServer(kUnknownClass, server, TELLMAR_REGSVR), E_FAIL);
}

}  // namespace
