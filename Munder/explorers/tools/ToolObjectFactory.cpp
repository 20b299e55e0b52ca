// Creating tool objects: a tool's own class, or the generic tool over its definition file.
#include "explorers/ToolObjectFactory.h"

#include "base/AppPaths.h"
#include "com/Activation.h"
#include "com/Bstr.h"
#include "explorers/ToolInfo.h"
#include "interfaces/MunderLib.h"
#include "model/services/Application.h"
#include "model/services/ShellServices.h"
#include "model/support/PathHelpers.h"
#include "mundertools/MunderTools.h"

namespace {

using tellmar::com::Bstr;
using tellmar::com::ComPtr;

// Creates the object behind a tool id from the tool's registry record. A tool that is not generic
// is created directly from its own class id; a generic one gets a proxy object that is told the
// tool's id and the path of its definition file. The install folder comes from the running
// application when there is one, and it anchors relative definition paths.
std::string InstallPath() {
  IApplication* app = GetTellmarApp();
  return app ? app->GetInstallPath() : tellmar::InstallFolder();
}

}  // namespace

std::string ToolDefinitionPath(const std::string& xmlFile) {
  std::string path = ToNativeSeparators(xmlFile);
  return IsAbsolutePath(path) ? path : InstallPath() + "/Tools/" + path;
}

BOOL CToolObjectFactory::CreateToolObject(const std::string& toolId, IMunderTool** tool) {
  if (!tool) return FALSE;
  *tool = nullptr;
  const CToolInfo info = CToolInfo::FromKeyName(toolId);
  if (!info.IsGeneric()) {
    return SUCCEEDED(CoCreateInstance(info.m_clsidObject, nullptr, CLSCTX_INPROC_SERVER, IID_IMunderTool,
                                      reinterpret_cast<void**>(tool))) &&
                   *tool
               ? TRUE
               : FALSE;
  }
  ComPtr<ISimpleToolProxy> proxy;
  if (FAILED(CoCreateInstance(CLSID_SimpleToolProxy, nullptr, CLSCTX_INPROC_SERVER, IID_ISimpleToolProxy,
                              reinterpret_cast<void**>(proxy.ReleaseAndGetAddressOf()))) ||
      !proxy) {
    return FALSE;
  }
  // The proxy gets its id and definition before the caller can see it; if it refuses them, the
  // caller's pointer stays null.
  if (FAILED(proxy->SetToolInfo(info.m_guidTool, Bstr(ToolDefinitionPath(info.m_strXMLFile)).Get()))) return FALSE;
  // The query takes a reference of its own for the caller, so the object outlives `proxy`, which
  // releases its reference on return.
  if (FAILED(proxy->QueryInterface(IID_IMunderTool, reinterpret_cast<void**>(tool)))) *tool = nullptr;
  return *tool ? TRUE : FALSE;
}
