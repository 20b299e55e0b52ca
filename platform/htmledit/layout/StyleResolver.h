// The cascade of the built-in sheet, the page's style elements, presentational attributes and inline styles.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ComputedStyle.h"
#include "Css.h"
#include "htmledit/Document.h"
#include "htmledit/ElementStyle.h"

namespace tellmar::htmledit {

/// Computes element styles for the layout and answers the editing core's
/// rendering questions from the same rules. Precedence, lowest first: the
/// built-in sheet, presentational attributes (align, bgcolor, font size and
/// colour, image sizes), the page's `<style>` rules, the style attribute;
/// within one level the more specific selector (id, class, tag), then the
/// later rule wins.
class StyleResolver final : public IElementStyle {
 public:
  explicit StyleResolver(const Document& document);

  /// The page's `<style>` elements changed (or a new page was loaded):
  /// they are read again before the next answer.
  void Invalidate() { stale_ = true; }

  /// The style of `element`, whose parent has `parent`. `bodyFontPx` is the
  /// body's font size, which `<font size>` is relative to.
  StylePtr Compute(const Element& element, const ComputedStyle& parent, double bodyFontPx) const;
  /// The style above the root element: the initial values.
  StylePtr Initial() const { return initial_; }
  /// `style` as one shared object: equal styles come back as the same one.
  StylePtr Shared(const ComputedStyle& style) const;

  Display GetDisplay(const Element& element) const override;
  bool PreservesWhiteSpace(const Element& element) const override;
  /// The layout's display kind of an element (cascade only, no inheritance needed).
  BoxDisplay DisplayOf(const Element& element) const;

 private:
  struct Entry {
    css::Rule rule;
    int origin;  // 0 built-in, 2 author
    int order;
  };
  using Values = std::array<const std::string*, css::kPropCount>;
  void Add(std::vector<css::Rule> rules, int origin) const;
  void ReadSheets() const;
  /// The winning declared value of every property (null when none).
  void Cascade(const Element& element, Values& values, std::vector<css::Declaration>& scratch) const;
  std::vector<int> Candidates(const Element& element) const;
  static bool Matches(const css::Selector& selector, const Element& element);

  const Document& doc_;
  // The rules are read lazily from the page, hence mutable.
  mutable bool stale_ = true;
  mutable std::vector<Entry> entries_;
  std::size_t builtIn_ = 0;
  mutable std::unordered_map<std::string, std::vector<int>> byId_;
  mutable std::unordered_map<std::string, std::vector<int>> byClass_;
  mutable std::unordered_map<std::string, std::vector<int>> byTag_;
  mutable std::vector<int> universal_;
  StylePtr initial_;
  struct StyleHash {
    std::size_t operator()(const ComputedStyle& style) const;
  };
  mutable std::unordered_map<ComputedStyle, StylePtr, StyleHash> shared_;
};

}  // namespace tellmar::htmledit
