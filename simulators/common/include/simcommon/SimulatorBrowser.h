// What a simulator control and its device frame ask of a simulator's browser engine.
#pragma once

#include <functional>
#include <string>

#include "com/Stream.h"
#include "interfaces/MunderLib.h"
#include "simcommon/Screen.h"
#include "simcommon/Task.h"
#include "simcommon/UrlLoader.h"
#include "xml/Node.h"

/// The browser engine of one simulator, as the control and the device frame
/// drive it; each simulator has its own engine behind it.
class CSimulatorBrowser {
 public:
  virtual ~CSimulatorBrowser() = default;

  /// Makes the parser and the reader and lets the parser read its settings
  /// from the skin's parser section.
  virtual HRESULT SetupParser(const tellmar::xml::Node& parserSection) = 0;
  /// Loads the deck under `url` (the host's refresh).
  virtual HRESULT LoadStream(IStream* stream, const std::string& url) = 0;
  /// Goes or goes back.
  virtual HRESULT RunTask(const CTask* task) = 0;
  /// The host, for the engine and its loader.
  virtual void SetHost(ISimulatorHost* host) = 0;
  /// Called whenever the screen's rectangle needs drawing again.
  virtual void SetScreenInvalidator(std::function<void()> invalidate) = 0;
  virtual CScreen& Screen() = 0;
  virtual CUrlLoader& Loader() = 0;
  /// Takes in what came in the background since the last call (pictures),
  /// on the control's thread, and shows it.
  virtual void DeliverBackgroundWork() = 0;
  /// True while something is still coming in the background.
  virtual bool BackgroundWorkPending() const = 0;
};
