// The laid-out page as text.
#include "Dump.h"

#include <cmath>
#include <cstdio>

#include "Utf8.h"

namespace tellmar::htmledit {

namespace {

// Writes the box tree as indented text, one line per box, text line or inline item. Run starts at
// the root; Box adds each child's offset to its parent's position, so the printed places are in
// page coordinates, and calls Lines for inline content. Lines calls Box again for inline blocks,
// and both append to the shared out_, so the order of calls is the order of the output.
std::string Num(double v) {
  char buf[32];
  if (std::abs(v - std::round(v)) < 0.005) {
    // Adding 0.0 turns a negative zero into a plain one, so -0.001 prints as "0" and not "-0".
    std::snprintf(buf, sizeof buf, "%.0f", std::round(v) + 0.0);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", v);
  }
  return buf;
}

std::string Label(const Element& el) {
  std::string out = el.TagName();
  if (const std::string id = el.Id(); !id.empty()) out += "#" + id;
  std::string classes = el.ClassName();
  std::size_t i = 0;
  while (i < classes.size()) {
    const std::size_t j = classes.find(' ', i);
    const std::string one = classes.substr(i, j == std::string::npos ? std::string::npos : j - i);
    // Two spaces in a row give an empty piece, which would otherwise leave a lone dot in the
    // label.
    if (!one.empty()) out += "." + one;
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

class Dumper {
 public:
  std::string Run(const BlockBox& root) {
    Box(root, root.x, root.y, 0);
    return out_;
  }

 private:
  void Indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, ' '); }

  static const char* KindName(const BlockBox& b) {
    switch (b.kind) {
      case BlockBox::Kind::Root: return "root";
      case BlockBox::Kind::Anonymous: return "anon";
      case BlockBox::Kind::Table: return "table";
      case BlockBox::Kind::Row: return "row";
      case BlockBox::Kind::Cell: return "cell";
      case BlockBox::Kind::InlineBlock: return "inline-block";
      default: return "block";
    }
  }

  void Box(const BlockBox& b, double x, double y, int depth) {
    Indent(depth);
    out_ += KindName(b);
    if (b.element) out_ += " " + Label(*b.element);
    out_ += " " + Num(x) + " " + Num(y) + " " + Num(b.width) + " " + Num(b.height) + "\n";
    if (b.inlines) {
      // Line and fragment offsets count from the content box, so its left and top are added before
      // going down.
      for (const Line& line : b.inlines->lines) Lines(b, line, x + b.ContentLeft(), y + b.ContentTop(), depth + 1);
    }
    for (const auto& child : b.children) Box(*child, x + child->x, y + child->y, depth + 1);
  }

  void Lines(const BlockBox& b, const Line& line, double cx, double cy, int depth) {
    Indent(depth);
    out_ += "line " + Num(cy + line.y) + " " + Num(line.height) + " " + Num(line.baseline) + "\n";
    for (const Fragment& f : line.fragments) {
      const InlineItem& item = b.inlines->items[static_cast<std::size_t>(f.item)];
      Indent(depth + 1);
      switch (item.kind) {
        case InlineItem::Kind::Text: {
          std::string shown;
          for (int k = f.from; k < f.to; ++k) {
            const char32_t c = item.text[static_cast<std::size_t>(k)];
            if (c == U'\n') {
              shown += "\\n";
            } else {
              utf8::Append(shown, c);
            }
          }
          out_ += "text \"" + shown + "\" " + Num(cx + f.x) + " " + Num(f.width) + "\n";
          break;
        }
        case InlineItem::Kind::Break: out_ += "br " + Num(cx + f.x) + "\n"; break;
        case InlineItem::Kind::InlineBlock:
          out_ += "atom\n";
          // The block's x and y count from the outer corner of b, while cx and cy already include
          // the content offset, which is taken off again. With b at 100, a content left of 10 and
          // a block x of 30, cx is 110 and the block prints at 130.
          Box(*item.block, cx + item.block->x - b.ContentLeft(), cy + item.block->y - b.ContentTop(), depth + 2);
          break;
        default:
          // Images and controls hang from the baseline, so their top is the baseline less the
          // fragment's ascent.
          out_ += (item.kind == InlineItem::Kind::Image ? "img " : "control ") + Label(*item.node->AsElement()) + " " +
                  Num(cx + f.x) + " " + Num(cy + line.y + line.baseline - f.ascent) + " " + Num(item.width) + " " +
                  Num(item.height) + "\n";
          break;
      }
    }
  }

  std::string out_;
};

}  // namespace

std::string DumpLayout(const LayoutState& state) { return state.root ? Dumper().Run(*state.root) : std::string(); }

}  // namespace tellmar::htmledit
