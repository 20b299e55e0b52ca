// The editing component's Pango font map, and fonts loaded into it ahead of a first layout on a thread of its own.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "htmledit/TextBackend.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;

namespace tellmar::htmledit {

/// A Pango font map with the lock its users take. Pango's objects may be used
/// from one thread at a time: every use of the map, its contexts and the
/// fonts it holds is made with `lock` held. The map is not the toolkit's, so
/// that fonts can be loaded into it while the toolkit draws.
class PangoFonts {
 public:
  PangoFonts();
  ~PangoFonts();
  PangoFonts(const PangoFonts&) = delete;
  PangoFonts& operator=(const PangoFonts&) = delete;

  /// A context on the map, set up as the layout measures and draws: 96 dpi,
  /// grey antialiasing, no hinting of outlines or metrics, glyph positions
  /// not rounded. The caller holds `lock`.
  PangoContext* NewContext();

  std::mutex lock;

 private:
  PangoFontMap* map_;
};

/// The map every editing window shares: a font one window loaded is not
/// looked up and opened again for the next.
std::shared_ptr<PangoFonts> SharedPangoFonts();

/// Text measured and drawn with the fonts of `fonts` (MakePangoTextBackend
/// takes the shared map).
std::unique_ptr<ITextBackend> MakePangoTextBackend(std::shared_ptr<PangoFonts> fonts);

/// Loads fonts into a map on a thread of its own while the caller goes on
/// with other work: fontconfig's set-up and sort, the font files, and the
/// glyphs of a sample text each font shapes, so that the first layout finds
/// them ready. The fonts load one at a time, with the map's lock held, in
/// the order asked for: a layout that needs a font meanwhile waits at most
/// for the one being loaded. The map is made at once (Pango starts reading
/// the font configuration then). The destructor drops the fonts not yet
/// begun and joins the thread.
class FontPreload {
 public:
  explicit FontPreload(std::shared_ptr<PangoFonts> fonts = SharedPangoFonts());
  ~FontPreload();
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;

  /// Adds fonts to load, after those already asked for.
  void Load(const std::vector<FontSpec>& fonts);
  /// Returns once every font asked for is loaded; the thread is joined.
  void Finish();

 private:
  void Run();
  void Stop(bool dropPending);

  std::shared_ptr<PangoFonts> fonts_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<FontSpec> queue_;
  bool stop_ = false;
  bool drop_ = false;
  std::thread thread_;  // last: it starts once the rest is made
};

}  // namespace tellmar::htmledit
