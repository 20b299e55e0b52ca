// Making boxes from the document tree.
#include "BoxBuilder.h"

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// U+00A0 is not in the list, so no-break blanks never collapse and count as visible content.
bool IsCollapsible(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f'; }

// Whatever is no table part falls to Block, including an inline element that Classify made a block
// because it holds one.
BlockBox::Kind KindFor(BoxDisplay display) {
  switch (display) {
    case BoxDisplay::Table: return BlockBox::Kind::Table;
    case BoxDisplay::TableRow: return BlockBox::Kind::Row;
    case BoxDisplay::TableCell: return BlockBox::Kind::Cell;
    default: return BlockBox::Kind::Block;
  }
}

// The style of an anonymous block: inherited properties only.
StylePtr AnonymousStyle(const LayoutContext& ctx, const ComputedStyle& parent) {
  ComputedStyle s = ComputedStyle::Inheriting(parent);
  s.display = BoxDisplay::Block;
  return ctx.styles.Shared(s);
}

// Flattens a run of nodes into items, depth first. The two flags at the end carry over from node
// to node, so white space collapses across element borders: "a " followed by a bold " b" gives "a
// " and "b".
class InlineCollector {
 public:
  InlineCollector(LayoutContext& ctx, BlockBox& owner, InlineContent& out) : ctx_(ctx), owner_(owner), out_(out) {}

  void Node(const NodePtr& node, const StylePtr& style, const std::optional<Rgba>& background) {
    if (node->IsText()) {
      Text(node, style, background);
      return;
    }
    if (!node->IsElement()) return;  // comments and processing instructions take no room
    const auto el = std::static_pointer_cast<Element>(node);
    StylePtr s = ctx_.styles.Compute(*el, *style, ctx_.bodyFontPx);
    if (s->display == BoxDisplay::None) return;
    const std::string& name = el->LocalName();
    InlineItem item;
    item.node = el;
    item.style = s;
    item.fontId = ctx_.shaper.FontId(s->font);
    item.background = background;
    if (name == "br") {
      item.kind = InlineItem::Kind::Break;
      // Counts as a blank so that white space after the break is dropped at the start of the next
      // line.
      lastSpace_ = true;
    } else if (name == "img") {
      item.kind = InlineItem::Kind::Image;
      item.image = ctx_.images.Load(el->GetAttribute("src").value_or(""));
      item.label = el->GetAttribute("alt").value_or("");
      lastSpace_ = false;
    } else if (IsControlName(name)) {
      item.kind = InlineItem::Kind::Control;
      item.label = ControlLabel(*el);
      lastSpace_ = false;
    } else if (s->display != BoxDisplay::Inline) {
      item.kind = InlineItem::Kind::InlineBlock;
      // Only the empty box is made here; its content is built when it is laid out or measured.
      item.block = MakeBlock(ctx_, el, s, &owner_, BlockBox::Kind::InlineBlock);
      lastSpace_ = false;
    } else {
      const std::optional<Rgba> inner = s->background ? s->background : background;
      // An inline element adds no item of its own, only its descendants do, so itemOf has no entry
      // for it. Its background reaches them as an argument, unless a nearer one replaces it.
      for (const NodePtr& child : el->Children()) Node(child, s, inner);
      return;
    }
    Add(std::move(item));
  }

  // Trailing blanks hang at the end of the last line; nothing to do here.
  bool OnlyBlanks() const { return !visible_; }

 private:
  // Records for each shown character the offset it stands for, counted in characters and not in
  // UTF-8 bytes. When no blank precedes it, "a  b" becomes "a b" with offsets 0, 1, 3.
  void Text(const NodePtr& node, const StylePtr& style, const std::optional<Rgba>& background) {
    InlineItem item;
    item.kind = InlineItem::Kind::Text;
    item.node = node;
    item.style = style;
    item.fontId = ctx_.shaper.FontId(style->font);
    item.background = background;
    const std::string& data = node->Data();
    const bool pre = style->whiteSpace == WhiteSpace::Pre;
    item.text.reserve(data.size());
    item.domOffset.reserve(data.size());
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < data.size(); ++offset) {
      const char32_t c = utf8::Next(data, i);
      if (pre) {
        // The skipped CR still advances offset in the loop header, so later offsets keep matching
        // the node's data.
        if (c == U'\r') continue;
        item.text += c == U'\f' ? U' ' : c;
        item.domOffset.push_back(offset);
        // In preformatted text even a blank is content, so such a run is not dropped as blanks
        // only.
        visible_ = true;
        lastSpace_ = c == U'\n';
        continue;
      }
      if (IsCollapsible(c)) {
        if (lastSpace_) continue;
        item.text += U' ';
        lastSpace_ = true;
      } else {
        item.text += c;
        lastSpace_ = false;
        visible_ = true;
      }
      item.domOffset.push_back(offset);
    }
    const std::vector<float>& advances = ctx_.shaper.Advances(item.fontId, item.text);
    item.advance.assign(advances.begin(), advances.end());
    // Added even when every character collapsed away, so the text node can still be found in
    // itemOf.
    Add(std::move(item));
  }

  void Add(InlineItem item) {
    if (item.kind != InlineItem::Kind::Text) visible_ = true;
    out_.itemOf.emplace(item.node.get(), static_cast<int>(out_.items.size()));
    out_.items.push_back(std::move(item));
  }

  // A button-like input without a value attribute shows its type as caption, such as "submit"; an
  // input without a type counts as "text" and gets none.
  static std::string ControlLabel(const Element& el) {
    if (el.LocalName() == "input") {
      const std::string type = el.GetAttribute("type").value_or("text");
      if (type == "submit" || type == "button" || type == "reset") return el.GetAttribute("value").value_or(type);
      return {};
    }
    if (el.LocalName() == "button") return el.InnerText();
    return {};
  }

  LayoutContext& ctx_;
  BlockBox& owner_;
  InlineContent& out_;
  bool lastSpace_ = true;  // a block's leading blanks collapse away
  bool visible_ = false;
};

// A child of the box being made: block-level, or a node of inline content.
struct Child {
  NodePtr node;
  StylePtr style;  // elements only
  bool block = false;
};

// True when an inline element holds a block-level child: it is then laid
// out as a block so that its blocks stay blocks.
bool HoldsBlock(LayoutContext& ctx, const Element& el) {
  for (const NodePtr& child : el.Children()) {
    if (!child->IsElement()) continue;
    const BoxDisplay d = ctx.styles.DisplayOf(*child->AsElement());
    if (d != BoxDisplay::None && d != BoxDisplay::Inline && d != BoxDisplay::InlineBlock) return true;
  }
  return false;
}

// Sorts the children of `source` into block and inline ones, in document order, leaving out those
// not displayed. It only looks into `keep`; BuildContent takes the boxes out afterwards.
void Classify(LayoutContext& ctx, const BlockBox& box, const Element& source,
              std::unordered_map<const Element*, std::unique_ptr<BlockBox>>& keep, std::vector<Child>& out) {
  for (const NodePtr& node : source.Children()) {
    if (!node->IsElement()) {
      out.push_back({node, nullptr, false});
      continue;
    }
    const Element& el = *node->AsElement();
    StylePtr style;
    // A kept box has an unchanged style, since boxes whose own style changed are not reusable, so
    // it need not be computed again.
    if (auto it = keep.find(&el); it != keep.end()) {
      style = it->second->style;
    } else {
      style = ctx.styles.Compute(el, *box.style, ctx.bodyFontPx);
    }
    if (style->display == BoxDisplay::None) continue;
    if (style->display == BoxDisplay::TableRowGroup && box.kind == BlockBox::Kind::Table) {
      // Row groups lend their rows to the table.
      BlockBox group;
      // The temporary group passes as a table so that groups nested in it are flattened too, and
      // its style is the one the rows inherit from. It has no element or index, so its end leaves
      // the element index alone.
      group.kind = BlockBox::Kind::Table;
      group.style = style;
      Classify(ctx, group, el, keep, out);
      continue;
    }
    // A control stays one inline item even with blocks inside, as a button holding a div does.
    const bool block = style->IsBlockLevel() ||
                       (style->display == BoxDisplay::Inline && !IsControlName(el.LocalName()) && HoldsBlock(ctx, el));
    out.push_back({node, style, block});
  }
}

std::unique_ptr<InlineContent> CollectInlines(LayoutContext& ctx, BlockBox& owner, const std::vector<Child>& nodes,
                                              std::size_t from, std::size_t to, bool* onlyBlanks) {
  auto content = std::make_unique<InlineContent>();
  InlineCollector collector(ctx, owner, *content);
  for (std::size_t i = from; i < to; ++i) {
    const Child& c = nodes[i];
    collector.Node(c.node, owner.style, std::nullopt);
  }
  if (onlyBlanks) *onlyBlanks = collector.OnlyBlanks();
  return content;
}

}  // namespace

// Boxes without an element, anonymous ones and the root, never keep an empty line. The digit test
// admits h1 to h6 but not hr.
bool KeepsEmptyLine(const BlockBox& box) {
  if (!box.element) return false;
  const std::string& n = box.element->LocalName();
  return n == "p" || n == "pre" || n == "li" || n == "body" || n == "td" || n == "th" ||
         (n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6');
}

bool IsControlName(std::string_view n) { return n == "input" || n == "select" || n == "textarea" || n == "button"; }

// Registers the box but makes no content: needsRebuild starts true, and BuildContent does the rest
// later. A newer box for the same element takes over the index entry.
std::unique_ptr<BlockBox> MakeBlock(LayoutContext& ctx, ElementPtr element, StylePtr style, BlockBox* parent,
                                    BlockBox::Kind kind) {
  auto box = std::make_unique<BlockBox>();
  box->kind = kind;
  box->parent = parent;
  box->style = std::move(style);
  if (box->style && box->style->height) ctx.fixedHeightMade = true;
  box->element = std::move(element);
  if (box->element) {
    box->index = &ctx.index;
    ctx.index[box->element.get()] = box.get();
    // Must be known before the body's content is built, because the styles of its descendants are
    // computed with it.
    if (box->element->LocalName() == "body") ctx.bodyFontPx = box->style->font.sizePx;
  }
  return box;
}

std::unique_ptr<BlockBox> MakeRoot(LayoutContext& ctx) {
  ++ctx.stats.fullBuilds;
  ctx.fixedHeightMade = false;  // every box is made again under the new root
  return MakeBlock(ctx, nullptr, ctx.styles.Initial(), nullptr, BlockBox::Kind::Root);
}

// Leaves the box with either inlines or children, never both. Text, a bold word, a div and more
// text give three children: an anonymous box, the div's block and another anonymous box. Callers
// clear needsRebuild themselves.
void BuildContent(LayoutContext& ctx, BlockBox& box) {
  ++ctx.stats.blocksBuilt;
  if (!box.element && box.kind != BlockBox::Kind::Root) return;  // anonymous: made with its content by its parent
  const Element& source = box.kind == BlockBox::Kind::Root ? ctx.doc.Root() : *box.element;
  // Boxes of children that did not change are kept with their layout.
  std::unordered_map<const Element*, std::unique_ptr<BlockBox>> keep;
  for (auto& child : box.children) {
    // Anonymous boxes have no element to be found by, so they are always made again.
    if (child->element && child->reusable && !child->needsRebuild) keep.emplace(child->element.get(), std::move(child));
  }
  box.children.clear();
  box.inlines.reset();

  std::vector<Child> children;
  Classify(ctx, box, source, keep, children);
  bool anyBlock = false;
  for (const Child& c : children) anyBlock = anyBlock || c.block;

  if (!anyBlock) {
    bool blanks = false;
    box.inlines = CollectInlines(ctx, box, children, 0, children.size(), &blanks);
    // Both go together, as itemOf holds indexes into items. The inlines object itself stays, so
    // LayoutBlock still takes the inline path.
    if (blanks && !KeepsEmptyLine(box)) box.inlines->items.clear(), box.inlines->itemOf.clear();
    return;
  }
  std::size_t i = 0;
  while (i < children.size()) {
    if (!children[i].block) {
      std::size_t j = i;
      while (j < children.size() && !children[j].block) ++j;
      auto anon = std::make_unique<BlockBox>();
      // A row lays out each child as a cell, so loose text in it gets a cell of its own.
      anon->kind = box.kind == BlockBox::Kind::Row ? BlockBox::Kind::Cell : BlockBox::Kind::Anonymous;
      anon->parent = &box;
      anon->style = AnonymousStyle(ctx, *box.style);
      bool blanks = false;
      anon->inlines = CollectInlines(ctx, *anon, children, i, j, &blanks);
      anon->needsRebuild = false;
      // Drops white space between blocks, such as the line break between two divs.
      if (!blanks) box.children.push_back(std::move(anon));
      i = j;
      continue;
    }
    const Child& c = children[i++];
    const auto el = std::static_pointer_cast<Element>(c.node);
    BlockBox::Kind kind = KindFor(c.style->display);
    if (box.kind == BlockBox::Kind::Row && kind != BlockBox::Kind::Cell) kind = BlockBox::Kind::Cell;
    // When the kind differs, the old box lives on in `keep` until the function returns. Its
    // destructor erases the index entry only if that still points to it, so the new box's entry
    // survives.
    if (auto it = keep.find(el.get()); it != keep.end() && it->second->kind == kind) {
      box.children.push_back(std::move(it->second));
      keep.erase(it);
      continue;
    }
    box.children.push_back(MakeBlock(ctx, el, c.style, &box, kind));
  }
}

}  // namespace tellmar::htmledit
