// The editing component's Pango font map and the fonts loaded into it ahead of a layout.
#include "htmledit/PangoFonts.h"

#include <pango/pangocairo.h>

#include <utility>

namespace tellmar::htmledit {

namespace {

// Each letter of the Latin alphabet in both cases, the digits and the common
// marks: a first screen of a page mostly shapes these.
constexpr std::string_view kSample =
    "The quick brown fox jumps over the lazy dog. THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! 0123456789 "
    "(\"#$%&'*+,-/:;<=>?@[]_{|}~)";

}  // namespace

PangoFonts::PangoFonts() : map_(pango_cairo_font_map_new()) {}

PangoFonts::~PangoFonts() { g_object_unref(map_); }

PangoContext* PangoFonts::NewContext() {
  PangoContext* context = pango_font_map_create_context(map_);
  pango_cairo_context_set_resolution(context, 96);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  return context;
}

std::shared_ptr<PangoFonts> SharedPangoFonts() {
  // Made once and kept to the end of the process: Pango's own threads may
  // still use the map while static objects go.
  static auto* const shared = new std::shared_ptr<PangoFonts>(std::make_shared<PangoFonts>());
  return *shared;
}

FontPreload::FontPreload(std::shared_ptr<PangoFonts> fonts) : fonts_(std::move(fonts)), thread_([this] { Run(); }) {}

FontPreload::~FontPreload() { Stop(true); }

void FontPreload::Finish() { Stop(false); }

void FontPreload::Stop(bool dropPending) {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
    drop_ = dropPending;
  }
  wake_.notify_one();
  thread_.join();
}

void FontPreload::Load(const std::vector<FontSpec>& fonts) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    queue_.insert(queue_.end(), fonts.begin(), fonts.end());
  }
  wake_.notify_one();
}

void FontPreload::Run() {
  // The backend the layout uses, so that what is loaded is what it asks for.
  std::unique_ptr<ITextBackend> text;
  std::vector<float> advances;
  for (;;) {
    FontSpec font;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty() || drop_) break;
      font = std::move(queue_.front());
      queue_.pop_front();
    }
    if (!text) text = MakePangoTextBackend(fonts_);
    (void)text->Metrics(font);
    text->Advances(font, kSample, advances);
  }
}

}  // namespace tellmar::htmledit
