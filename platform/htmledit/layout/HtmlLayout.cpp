// The layout of an editor's document: following changes, the viewport, and the questions it answers.
#include "htmledit/HtmlLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BlockLayout.h"
#include "BoxBuilder.h"
#include "Dump.h"
#include "Geometry.h"
#include "LayoutState.h"
#include "Painter.h"

namespace tellmar::htmledit {

std::optional<Rgba> ParseCssColor(std::string_view text) { return css::ParseColor(text); }

struct HtmlLayout::Impl final : IDocumentObserver {
  Impl(HtmlLayout& owner, HtmlEditor& editor, ITextBackend& text) : state(editor, text) {
    editor.SetLayout(&owner);
    state.doc->SetStyle(&state.ctx.styles);
    state.doc->AddObserver(this);
  }

  ~Impl() {
    if (!state.doc) return;
    state.doc->RemoveObserver(this);
    state.doc->SetStyle(nullptr);
    state.editor->SetLayout(nullptr);
  }

  void OnDocumentChanged(const DocumentChange& change) override {
    switch (change.kind) {
      case DocumentChange::Kind::Destroyed:
        state.root.reset();
        state.highlights.clear();
        state.doc = nullptr;
        return;
      case DocumentChange::Kind::Reset:
        state.full = true;
        state.changedAll = true;
        state.ctx.styles.Invalidate();
        return;
      default: MarkChanged(change); return;
    }
  }

  // Marks the nearest box that must make its content again, and every box
  // above it for layout.
  void MarkChanged(const DocumentChange& change) {
    if (state.full || !state.root) return;
    const Node* start = change.kind == DocumentChange::Kind::Text ? change.node->Parent() : change.node;
    if (change.kind == DocumentChange::Kind::Attribute) {
      auto it = state.ctx.index.find(change.node->AsElement());
      if (it != state.ctx.index.end()) it->second->reusable = false;  // its style may have changed
      start = change.node->Parent();
    }
    BlockBox* target = nullptr;
    for (const Element* e = start ? (start->IsElement() ? start->AsElement() : start->Parent()) : nullptr; e;
         e = e->Parent()) {
      if (e->IsRoot()) {
        target = state.root.get();
        break;
      }
      const std::string& name = e->LocalName();
      if (name == "head" || name == "style") {  // style sheets or the base changed: everything again
        state.full = true;
        state.changedAll = true;
        state.ctx.styles.Invalidate();
        return;
      }
      auto it = state.ctx.index.find(e);
      if (it != state.ctx.index.end() && !it->second->IsAtomic()) {
        target = it->second;
        break;
      }
    }
    if (!target) target = state.root.get();
    NoteMarked(*target);
    target->needsRebuild = true;
    for (BlockBox* b = target; b; b = b->parent) b->needsLayout = true;
  }

  // Where a block's child boxes show, in document coordinates.
  static std::vector<LayoutState::Band> ChildBands(const BlockBox& box) {
    std::vector<LayoutState::Band> bands;
    if (box.inlines) return bands;
    const double top = Origin(box).y;
    bands.reserve(box.children.size());
    for (const auto& child : box.children) {
      bands.push_back({child->element, child->serial, top + child->y, child->height});
    }
    return bands;
  }

  // Whether a block of a fixed height lies in `box` (its lines may show
  // below it, outside every box the band is made of).
  static bool HoldsFixedHeight(const BlockBox& box) {
    if (box.style && box.style->height) return true;
    for (const auto& child : box.children) {
      if (HoldsFixedHeight(*child)) return true;
    }
    return false;
  }

  // Keeps where a marked block showed before it is laid out again. A block
  // in a table or an inline block may move what is beside it, and one of a
  // fixed height may show its lines outside its box: all changes.
  void NoteMarked(const BlockBox& target) {
    if (state.changedAll) return;
    const auto all = [this] {
      state.changedAll = true;
      state.marked.clear();
    };
    if (!target.element || target.laidOutWidth < 0 || (state.ctx.fixedHeightMade && HoldsFixedHeight(target)))
      return all();
    for (const BlockBox* b = &target; b; b = b->parent) {
      if (b->kind == BlockBox::Kind::Root && b != &target) break;
      if ((b->kind != BlockBox::Kind::Block && b->kind != BlockBox::Kind::Anonymous) ||
          (b->style && b->style->height)) {
        return all();
      }
    }
    state.marked.push_back({target.element, Origin(target).y, target.height, ChildBands(target)});
  }

  // Brings the boxes up to date down to `to` (document coordinates): a
  // block that begins further down and is not laid out yet is left for
  // later, with a guessed height. By default, the whole page.
  bool Update(double to = std::numeric_limits<double>::infinity()) {
    if (!state.doc) return false;
    if (state.full || !state.root) {
      state.root.reset();
      state.ctx.styles.Invalidate();
      const auto bases = state.doc->ElementsByTagName("base");
      state.ctx.images.SetBase(bases.empty() ? std::string() : bases.front()->GetAttribute("href").value_or(""));
      state.root = MakeRoot(state.ctx);
      state.full = false;
      state.changedAll = true;
      state.marked.clear();
    }
    state.ctx.layOutTo = to;
    state.ctx.boxTop = 0;
    LayoutBlock(state.ctx, *state.root, std::max(1, state.viewportWidth));
    state.ctx.layOutTo = std::numeric_limits<double>::infinity();
    return true;
  }

  // What is shown and a window's height below it: a page that opens or
  // scrolls a little finds it laid out.
  bool UpdateShown(double clipBottom = 0) {
    return Update(state.scrollY + std::max(2.0 * state.viewportHeight, clipBottom));
  }

  // What is shown, and `cp` where it is exactly: a position in or after a
  // block left for later has every block above it laid out first (the
  // whole page, here).
  bool UpdateFor(long cp, double clipBottom = 0) {
    if (!UpdateShown(clipBottom)) return false;
    if (state.root->holdsLeftForLater && cp >= FirstLeftCp()) return Update();
    return true;
  }

  // Where the first block left for later begins.
  long FirstLeftCp() const {
    const BlockBox* box = state.root.get();
    while (box != nullptr) {
      const BlockBox* inside = nullptr;
      for (const auto& child : box->children) {
        if (child->leftForLater) return state.doc->BeginCp(*child->element);
        if (child->holdsLeftForLater) {
          inside = child.get();
          break;
        }
      }
      box = inside;
    }
    return state.doc->Length();
  }

  // Where the caret or the selection's active end is.
  long CaretCp() const {
    Selection& sel = state.editor->GetSelection();
    const SelectionType type = sel.GetType();
    if (type == SelectionType::Text) return sel.Active().Position();
    if (type == SelectionType::Control) {
      const auto el = sel.ControlElement();
      return el ? state.doc->EndCp(*el) : sel.CaretPosition();
    }
    return sel.CaretPosition();
  }

  double Extent() const { return state.root ? std::ceil(std::max(0.0, state.root->extent)) : 0; }

  void Clamp() {
    state.scrollX = std::clamp(state.scrollX, 0, std::max(0, static_cast<int>(Extent()) - state.viewportWidth));
    const int height = state.root ? static_cast<int>(std::ceil(state.root->height)) : 0;
    state.scrollY = std::clamp(state.scrollY, 0, std::max(0, height - state.viewportHeight));
  }

  LayoutState state;
};

HtmlLayout::HtmlLayout(HtmlEditor& editor, ITextBackend& text) : impl_(std::make_unique<Impl>(*this, editor, text)) {}
HtmlLayout::~HtmlLayout() = default;

void HtmlLayout::SetViewportSize(int width, int height) {
  LayoutState& s = impl_->state;
  if (std::max(1, width) != s.viewportWidth || std::max(1, height) != s.viewportHeight) s.changedAll = true;
  s.viewportWidth = std::max(1, width);
  s.viewportHeight = std::max(1, height);
}
int HtmlLayout::ViewportWidth() const { return impl_->state.viewportWidth; }
int HtmlLayout::ViewportHeight() const { return impl_->state.viewportHeight; }

void HtmlLayout::SetScrollPosition(int x, int y) {
  impl_->state.scrollX = x;
  impl_->state.scrollY = y;
  if (impl_->UpdateShown()) impl_->Clamp();
}
int HtmlLayout::ScrollX() const { return impl_->state.scrollX; }
int HtmlLayout::ScrollY() const { return impl_->state.scrollY; }

int HtmlLayout::ContentWidth() {
  if (!impl_->UpdateShown()) return 0;
  return static_cast<int>(impl_->Extent());
}

int HtmlLayout::ContentHeight() {
  if (!impl_->UpdateShown()) return 0;
  return static_cast<int>(std::ceil(impl_->state.root->height));
}

std::pair<int, int> HtmlLayout::ScrollPositionToShow(const ClientRect& rect) {
  const LayoutState& s = impl_->state;
  constexpr int kMargin = 4;
  int x = s.scrollX, y = s.scrollY;
  if (rect.top < 0) {
    y += rect.top - kMargin;
  } else if (rect.top + rect.height > s.viewportHeight) {
    y += std::min(rect.top, rect.top + rect.height - s.viewportHeight + kMargin);
  }
  if (rect.left < 0) {
    x += rect.left - kMargin;
  } else if (rect.left + rect.width > s.viewportWidth) {
    x += rect.left + rect.width - s.viewportWidth + kMargin;
  }
  return {std::max(0, x), std::max(0, y)};
}

bool HtmlLayout::ScrollCaretIntoView() {
  const auto rect = CaretRect();
  if (!rect) return false;
  const auto [x, y] = ScrollPositionToShow(*rect);
  const int oldX = impl_->state.scrollX, oldY = impl_->state.scrollY;
  SetScrollPosition(x, y);
  return oldX != impl_->state.scrollX || oldY != impl_->state.scrollY;
}

void HtmlLayout::SetImageFolders(std::vector<std::string> folders) {
  if (impl_->state.ctx.images.SetFolders(std::move(folders))) {
    impl_->state.full = true;
    impl_->state.changedAll = true;
  }
}

void HtmlLayout::Paint(cairo_t* cr, const ClientRect& clip, const PaintOptions& options) {
  // The caret is drawn where it is: never at a guessed place.
  impl_->UpdateFor(options.caret ? impl_->CaretCp() : -1, clip.top + clip.height);
  PaintPage(impl_->state, cr, clip, options);
}

namespace {

// A selection over text or an element is painted by the page; a caret is not.
bool SelectionShown(HtmlEditor& editor) {
  Selection& sel = editor.GetSelection();
  const SelectionType type = sel.GetType();
  return type == SelectionType::Control || (type == SelectionType::Text && sel.Start() != sel.End());
}

}  // namespace

std::optional<ClientRect> HtmlLayout::TakeChangedArea() {
  LayoutState& s = impl_->state;
  if (!impl_->UpdateShown()) return std::nullopt;
  const double height = s.root->height;
  const bool shown = SelectionShown(*s.editor);
  bool all =
      s.changedAll || shown || s.takenSelectionShown || s.scrollX != s.takenScrollX || s.scrollY != s.takenScrollY;
  double top = 0, bottom = 0;
  bool any = false;
  for (const LayoutState::MarkedBlock& m : s.marked) {
    if (all) break;
    auto it = s.ctx.index.find(m.element.get());
    if (it == s.ctx.index.end()) {
      all = true;
      break;
    }
    const double now = Origin(*it->second).y;
    double first = std::min(m.top, now);
    double end = std::max(m.top + m.height, now + it->second->height);
    // Of a block whose child boxes changed (a card replaced in the page),
    // the children from the first that differs to the last.
    const std::vector<LayoutState::Band> after = Impl::ChildBands(*it->second);
    if (!m.children.empty() && !after.empty()) {
      const auto same = [](const LayoutState::Band& a, const LayoutState::Band& b) {
        return a.element && a.element == b.element && a.serial == b.serial && a.top == b.top && a.height == b.height;
      };
      std::size_t lead = 0;
      while (lead < m.children.size() && lead < after.size() && same(m.children[lead], after[lead])) ++lead;
      std::size_t tail = 0;
      while (tail < m.children.size() - lead && tail < after.size() - lead &&
             same(m.children[m.children.size() - 1 - tail], after[after.size() - 1 - tail])) {
        ++tail;
      }
      double from = end, to = first;
      for (std::size_t i = lead; i < m.children.size() - tail; ++i) {
        from = std::min(from, m.children[i].top);
        to = std::max(to, m.children[i].top + m.children[i].height);
      }
      for (std::size_t i = lead; i < after.size() - tail; ++i) {
        from = std::min(from, after[i].top);
        to = std::max(to, after[i].top + after[i].height);
      }
      if (from > to) continue;  // the same boxes kept at the same places
      // The block's own edges stay where it neither moved nor changed its height.
      if (now == m.top) {
        first = from;
        if (it->second->height == m.height) end = to;
      }
    }
    // A block that grew or shrank moves everything under it.
    if (now != m.top || it->second->height != m.height || height != s.takenHeight) {
      end = std::max({end, height, s.takenHeight});
    }
    top = any ? std::min(top, first) : first;
    bottom = any ? std::max(bottom, end) : end;
    any = true;
  }
  if (!all && s.marked.empty() && height != s.takenHeight) all = true;
  s.marked.clear();
  s.changedAll = false;
  s.takenScrollX = s.scrollX;
  s.takenScrollY = s.scrollY;
  s.takenHeight = height;
  s.takenSelectionShown = shown;
  if (all) return std::nullopt;
  if (!any) return ClientRect{};
  // A few pixels round the band: glyphs may reach past their line box.
  constexpr int kBleed = 4;
  const int first = std::max(0, static_cast<int>(std::floor(top)) - s.scrollY - kBleed);
  const int end = std::min(s.viewportHeight, static_cast<int>(std::ceil(bottom)) - s.scrollY + kBleed);
  if (end <= first) return ClientRect{};
  return ClientRect{0, first, s.viewportWidth, end - first};
}

ClientRect CaretBox::Pixels() const {
  const int first = static_cast<int>(std::floor(top));
  const int end = static_cast<int>(std::ceil(top + height));
  return ClientRect{static_cast<int>(std::floor(x)), first, 1, end - first};
}

std::optional<CaretBox> HtmlLayout::CaretPlace() {
  if (!impl_->UpdateFor(impl_->CaretCp())) return std::nullopt;
  return CaretBoxOf(impl_->state);
}

std::optional<ClientRect> HtmlLayout::PositionRect(long cp) {
  if (cp < 0 || !impl_->UpdateFor(cp)) return std::nullopt;
  const auto place = Geometry(impl_->state).PlaceOf(cp);
  if (!place) return std::nullopt;
  const LayoutState& s = impl_->state;
  return ClientRect{static_cast<int>(std::round(place->x)) - s.scrollX,
                    static_cast<int>(std::round(place->top)) - s.scrollY, 1,
                    std::max(1, static_cast<int>(std::round(place->height)))};
}

std::optional<ClientRect> HtmlLayout::CaretRect() {
  if (!impl_->state.doc) return std::nullopt;
  Selection& sel = impl_->state.editor->GetSelection();
  const SelectionType type = sel.GetType();
  if (type == SelectionType::Text) return PositionRect(sel.Active().Position());
  if (type == SelectionType::Control) {
    const auto el = sel.ControlElement();
    return el ? PositionRect(impl_->state.doc->EndCp(*el)) : std::nullopt;
  }
  return PositionRect(sel.CaretPosition());
}

std::optional<LineInfo> HtmlLayout::GetLineInfo(long cp) {
  if (cp < 0 || !impl_->UpdateFor(cp)) return std::nullopt;
  const auto place = Geometry(impl_->state).PlaceOf(cp);
  if (!place) return std::nullopt;
  const LayoutState& s = impl_->state;
  LineInfo info;
  info.x = static_cast<int>(std::round(place->x)) - s.scrollX;
  info.baseLine = static_cast<int>(std::round(place->baseline)) - s.scrollY;
  info.textDescent = static_cast<int>(std::round(place->descent));
  info.textHeight = static_cast<int>(std::round(place->height));
  info.lineTop = static_cast<int>(std::round(place->lineTop)) - s.scrollY;
  info.lineHeight = static_cast<int>(std::round(place->lineHeight));
  return info;
}

int HtmlLayout::AddHighlight(const MarkupPointer& start, const MarkupPointer& end, const RenderStyle& style) {
  LayoutState& s = impl_->state;
  if (!s.doc || !start.IsPositioned() || !end.IsPositioned()) return 0;
  Highlight h{s.nextHighlight++, MarkupPointer(*s.doc), MarkupPointer(*s.doc), style};
  h.start.MoveToPointer(start);
  h.end.MoveToPointer(end);
  h.end.SetGravity(Gravity::Right);
  s.highlights.push_back(std::move(h));
  s.changedAll = true;
  return s.highlights.back().id;
}

bool HtmlLayout::RemoveHighlight(int id) {
  if (std::erase_if(impl_->state.highlights, [id](const Highlight& h) { return h.id == id; }) == 0) return false;
  impl_->state.changedAll = true;
  return true;
}

long HtmlLayout::PositionAtPoint(int clientX, int clientY) {
  if (!impl_->Update()) return -1;
  const LayoutState& s = impl_->state;
  return Geometry(impl_->state).PositionAt(clientX + s.scrollX, clientY + s.scrollY);
}

ElementPtr HtmlLayout::ElementAtPoint(int clientX, int clientY) {
  if (!impl_->Update()) return nullptr;
  const LayoutState& s = impl_->state;
  const Element* e = Geometry(impl_->state).ElementAt(clientX + s.scrollX, clientY + s.scrollY);
  if (!e || e->IsRoot()) return nullptr;
  return std::static_pointer_cast<Element>(const_cast<Element*>(e)->shared_from_this());
}

long HtmlLayout::MoveByLines(long cp, int lines) {
  if (!impl_->Update()) return -1;
  return Geometry(impl_->state).MoveLines(cp, lines);
}

int HtmlLayout::LinesPerPage() {
  if (!impl_->Update()) return 1;
  TextShaper& shaper = impl_->state.ctx.shaper;
  FontSpec font;
  font.sizePx = impl_->state.ctx.bodyFontPx;
  const FontMetrics& m = shaper.Metrics(shaper.FontId(font));
  const double line = std::max(1.0, m.ascent + m.descent);
  return std::max(1, static_cast<int>(impl_->state.viewportHeight / line) - 1);
}

long HtmlLayout::LineBoundary(long cp, bool end) {
  if (!impl_->Update()) return cp;
  return Geometry(impl_->state).LineEdge(cp, end);
}

ClientRect HtmlLayout::ElementClientRect(const Element& element) {
  if (!impl_->Update()) return {};
  return Geometry(impl_->state).ClientBox(element);
}

void HtmlLayout::Update() { impl_->Update(); }

std::string HtmlLayout::Dump() {
  impl_->Update();
  return DumpLayout(impl_->state);
}

const LayoutStats& HtmlLayout::Stats() const { return impl_->state.ctx.stats; }

}  // namespace tellmar::htmledit
