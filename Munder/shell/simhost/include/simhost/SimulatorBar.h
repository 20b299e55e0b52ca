// The simulator host bar without its window: the control it holds, the page it feeds it, keys and draw modes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "com/ControlHosting.h"
#include "model/support/XmlDocument.h"
#include "simhost/SimulatorHost.h"
#include "simhost/SimulatorWrapper.h"

class CMunderDoc;
class CSimulatorInfo;
class CTransformerInfo;

/// A page's mark-up as the simulators read it: its DOM's text with the
/// page's own DOCTYPE, or the deck its platform's publisher makes of it,
/// each made once for all the bars that show the page at one refresh (on a
/// long page the writing costs more than a simulator's load, and the
/// publisher's transform more than both).
class CPageFeed {
 public:
  explicit CPageFeed(CMunderDoc& document) : document_(document) {}
  /// A new stream over the text; null when the text cannot be had.
  tellmar::com::ComPtr<IStream> Stream();
  /// Sets `stream` to a new stream over the deck `publisher` makes of the
  /// page for the node folder `folder`, transformed into `output` when this
  /// feed has not transformed the page so yet (null when its text cannot be
  /// had). The transform's failure, else S_OK.
  HRESULT Published(CTransformerInfo& publisher, const std::string& folder, CXmlDocument& output,
                    tellmar::com::ComPtr<IStream>& stream);
  /// How many times the page was transformed for this feed.
  int Transforms() const { return transforms_; }

 private:
  struct PublishedDeck {
    const CTransformerInfo* publisher = nullptr;
    std::string folder;
    std::string xml;
  };

  CMunderDoc& document_;
  std::optional<std::string> xml_;
  std::optional<PublishedDeck> published_;
  int transforms_ = 0;
};

/// What the bar's core asks of its window.
class ISimulatorBarWindow {
 public:
  virtual ~ISimulatorBarWindow() = default;
  /// Part of the control's picture (null: all of it) must be drawn again.
  virtual void InvalidateControl(const ControlRect* rect) = 0;
  /// The control's draw area became `cx` x `cy`: the bar fits itself to it.
  virtual void DrawAreaChanged(int cx, int cy) = 0;
  /// The control has work on its way in the background: the window calls
  /// CSimulatorBar::DeliverFinishedWork now and then until it returns false.
  virtual void WatchBackgroundWork() = 0;
};

/// One simulator of the catalogue in a docking bar: creates and initialises
/// its control from the description's skin, hosts it (answering its URL
/// requests from the project), feeds it the active page, forwards keys and
/// switches between the whole device and the screen only.
class CSimulatorBar {
 public:
  static constexpr int kDrawScreen = 0;
  static constexpr int kDrawDevice = 1;

  /// `description` is the catalogue's and outlives the bar; `commandId` is
  /// the number of its menu command.
  CSimulatorBar(const CSimulatorInfo* description, int commandId);
  CSimulatorBar(const CSimulatorBar&) = delete;
  CSimulatorBar& operator=(const CSimulatorBar&) = delete;
  ~CSimulatorBar();

  /// Creates and initialises the control (through the prompter, only an
  /// empty parameter file is told: "Couldn't find simulator config file: %s"),
  /// hosts it and shows the whole device. FALSE when the bar has a control
  /// already or the control cannot be created or initialised.
  BOOL LoadSimulator(ISimulatorBarWindow* window);
  /// Hands `document` to the simulator: when it is loaded and its DOM
  /// parsed, the page's DOM (for a page of the all-devices node, transformed
  /// by its platform's publisher first) under the page's path; else the
  /// simulator is only deactivated and keeps what it shows.
  /// `feed`, when given, holds the page's text for every bar of one refresh.
  void ShowDocument(CMunderDoc* document, CPageFeed* feed = nullptr);
  /// Selects the draw mode and tells the window the new draw area.
  void SetDrawMode(int mode);
  void ClearDisplay() { (void)wrapper_.ClearDisplay(); }
  /// The project closed: nothing of it stays on the screen, also in a
  /// simulator that keeps its deck when cleared (it is given an empty one).
  void ClearClosedProject();

  /// A key message passing through the bar on its way to the focused
  /// control: sent to the control first. True when it took the message (it
  /// then goes no further).
  bool PreTranslateKey(UINT message, WPARAM wParam, LPARAM lParam);
  /// A mouse message in the control's coordinates.
  void MouseMessage(UINT message, WPARAM wParam, int x, int y);
  /// Draws the control into `surface` within `bounds`.
  void Draw(const ControlSurface& surface, const ControlRect& bounds);
  /// Lets the control show what came in the background (pictures). True
  /// while more is on its way.
  bool DeliverFinishedWork();

  bool HasControl() const { return loaded_; }
  int DrawAreaWidth() { return wrapper_.GetDrawAreaWidth(); }
  int DrawAreaHeight() { return wrapper_.GetDrawAreaHeight(); }
  int GetDrawMode() const { return drawMode_; }
  bool IsWanted() const { return wanted_; }
  void SetWanted(bool wanted) { wanted_ = wanted; }
  int CommandId() const { return commandId_; }
  const CSimulatorInfo* Description() const { return description_; }
  CSimulatorWrapper& Wrapper() { return wrapper_; }
  ISimulatorHost* Host() { return &host_; }

 private:
  class Site;
  /// After a call that may have started work in the background.
  void WatchBackgroundWork();

  const CSimulatorInfo* description_;
  int commandId_;
  bool loaded_ = false;
  bool wanted_ = false;
  int drawMode_ = kDrawDevice;
  ISimulatorBarWindow* window_ = nullptr;
  std::unique_ptr<Site> site_;
  CSimulatorHost host_;
  CSimulatorWrapper wrapper_;
  CXmlDocument transformOutput_;
};
