// The simulator host bar's ISimulatorHost: further URLs a simulator asks for, served from the open project.
#pragma once

#include "com/ComObject.h"
#include "interfaces/MunderLib.h"

/// Answers a simulator's requests from the project: a project page as its
/// current mark-up (the open document's, unsaved edits included; a linked
/// page generated for its platform; else the file), with its script blocks
/// wrapped as the active page's library wraps them and parsed again (never
/// transformed), and a linked converted image regenerated and read from its
/// file. Everything else fails, and the simulator fetches it itself. The
/// project is reached through the main frame of the shell services.
class CSimulatorHost final : public tellmar::com::ComEmbeddedObject<ISimulatorHost> {
 public:
  CSimulatorHost() = default;

  /// S_OK; the output is left untouched.
  HRESULT GetCaps(BSTR strKey, BSTR* pstrValue) override;
  /// S_OK with the three outputs set, or E_FAIL with none written.
  HRESULT ReqURL(BSTR strNewURL, BSTR strCurrentURL, BSTR* pstrResponseURL, BSTR* pstrMimeType,
                 IStream** ppstreamResponse) override;
};
