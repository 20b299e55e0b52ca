// The dispatch name tables of the MunderLib interfaces, one per interface, each pairing the
// descriptor's members with the interface's methods in slot order.
#include "interfaces/MunderLib.h"
#include "interfaces/MunderLibInfo.h"

namespace tellmar::munderlib {
namespace {

using com::DispatchTable;

// Builds one dispatch table for each interface and finds it by interface id. DispatchTableOf picks
// a builder, which on its first call asks InfoOf for the interface's descriptor and pairs it with
// a list of method pointers. InfoOf dereferences what the lookup returns, so an id used here must
// be listed in the library's descriptor. The lists must follow the member order in
// MunderLibInfo.cpp: a change to one needs the same change in the other.
const com::InterfaceInfo& InfoOf(REFIID iid) { return *Library().FindInterface(iid); }

const DispatchTable& ToolTable() {
  // A function-local static is built once, on the first call, even when threads race for it, and
  // later calls return the same object.
  static const DispatchTable table = DispatchTable::Of<IMunderTool>(
      InfoOf(IID_IMunderTool), &IMunderTool::GetMarkup, &IMunderTool::GetFinalMarkup, &IMunderTool::IsPlatformSupported,
      &IMunderTool::GetInsertionExpression, &IMunderTool::ActivateTool, &IMunderTool::ShowPropertyDialog,
      &IMunderTool::get_DisplayName, &IMunderTool::get_ToolTip, &IMunderTool::get_BitmapFile);
  return table;
}

const DispatchTable& DocTable() {
  // ShowHtmlDialog sits between two property getters, as it does in kDocMembers, so the methods
  // must not be grouped by kind.
  static const DispatchTable table = DispatchTable::Of<IMunderDoc>(
      InfoOf(IID_IMunderDoc), &IMunderDoc::GetMarkup, &IMunderDoc::get_DocumentTitle, &IMunderDoc::get_SelectedText,
      &IMunderDoc::get_FileName, &IMunderDoc::get_DeviceNodeName, &IMunderDoc::get_ProjectName,
      &IMunderDoc::get_PlatformID, &IMunderDoc::ShowHtmlDialog, &IMunderDoc::get_ProductInstallPath);
  return table;
}

const DispatchTable& ExternalTable() {
  static const DispatchTable table = DispatchTable::Of<IMunderHtmlDlgExternal>(
      InfoOf(IID_IMunderHtmlDlgExternal), &IMunderHtmlDlgExternal::Close, &IMunderHtmlDlgExternal::get_dialogArguments,
      &IMunderHtmlDlgExternal::put_dialogReturnValue);
  return table;
}

const DispatchTable& OpenwaveHostTable() {
  // ReqURL comes first here but second in HostTable, so the two lists are not interchangeable.
  static const DispatchTable table =
      DispatchTable::Of<IOpenwaveHost>(InfoOf(IID_IOpenwaveHost), &IOpenwaveHost::ReqURL, &IOpenwaveHost::DBPingEvent);
  return table;
}

const DispatchTable& TransformTable() {
  static const DispatchTable table = DispatchTable::Of<ITellmarTransformAccess>(
      InfoOf(IID_ITellmarTransformAccess), &ITellmarTransformAccess::GetScriptImage,
      &ITellmarTransformAccess::GetScriptContents);
  return table;
}

const DispatchTable& HostTable() {
  static const DispatchTable table =
      DispatchTable::Of<ISimulatorHost>(InfoOf(IID_ISimulatorHost), &ISimulatorHost::GetCaps, &ISimulatorHost::ReqURL);
  return table;
}

const DispatchTable& SimulatorTable() {
  // Eighteen pointers match the eighteen rows of kSimulatorMembers. Several of these methods take
  // similar arguments, so compare names and not just signatures when inserting one.
  static const DispatchTable table = DispatchTable::Of<ISimulator>(
      InfoOf(IID_ISimulator), &ISimulator::InitFromStream, &ISimulator::InitFromFile, &ISimulator::InitFromXML,
      &ISimulator::SetHost, &ISimulator::GetPlatformId, &ISimulator::GetCaps, &ISimulator::GetStatus,
      &ISimulator::GetComponent, &ISimulator::GetDrawArea, &ISimulator::SetActive, &ISimulator::SelectDrawMode,
      &ISimulator::ClearDisplay, &ISimulator::LoadStream, &ISimulator::LoadSource, &ISimulator::FetchURL,
      &ISimulator::ButtonDown, &ISimulator::ButtonUp, &ISimulator::Reset);
  return table;
}

}  // namespace

// The result points to a static table, so callers neither free it nor need to copy it. Only the
// table asked for is built. An interface added to the library also needs a builder and a line
// here, or its id ends at the null return.
const com::DispatchTable* DispatchTableOf(REFIID iid) {
  if (iid == IID_IMunderTool) return &ToolTable();
  if (iid == IID_IMunderDoc) return &DocTable();
  if (iid == IID_IMunderHtmlDlgExternal) return &ExternalTable();
  if (iid == IID_IOpenwaveHost) return &OpenwaveHostTable();
  if (iid == IID_ITellmarTransformAccess) return &TransformTable();
  if (iid == IID_ISimulatorHost) return &HostTable();
  if (iid == IID_ISimulator) return &SimulatorTable();
  return nullptr;
}

}  // namespace tellmar::munderlib
