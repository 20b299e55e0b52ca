// The design view's editing rules as answers over the editing component's DOM: where text may go, where a paragraph is needed, atomic units, the last card, and where pointers snap.
#pragma once

#include "htmledit/Document.h"
#include "htmledit/MarkupPointer.h"
#include "htmledit/Node.h"

/// Every rule only reads the DOM; the ones that snap move the pointers they
/// are handed and nothing else. What the view does with an answer (a beep,
/// a message, a new paragraph, a caret move) stays the view's.
namespace design_rules {

using tellmar::htmledit::Adjacency;
using tellmar::htmledit::Document;
using tellmar::htmledit::Element;
using tellmar::htmledit::ElementPtr;
using tellmar::htmledit::MarkupPointer;

/// The atomic unit `element` belongs to: itself when marked
/// atomicselection="master", else the nearest "master" above it when it is
/// marked "slave"; null otherwise (the marks are compared exactly).
ElementPtr AtomicMasterOf(const ElementPtr& element);
/// The atomic unit the pointer stands in (the unit of its scope); null when
/// none or when the pointer is not positioned.
ElementPtr AtomicMasterAt(const MarkupPointer& pointer);

/// Text may be typed between `start` and `end`: both positioned, not in the
/// deck's template, not in content that is not editable nor inside an
/// atomic unit (hit-testing also puts the caret into labels and between a
/// unit's blocks), and not in an IML page outside its editable areas.
bool CanEditAt(const MarkupPointer& start, const MarkupPointer& end);
/// The IML part of CanEditAt: false only directly in an "i-iml-document".
bool CanEditInImlDocument(const MarkupPointer& start, const MarkupPointer& end);
/// Typing at the pointer makes a paragraph first: at the end of an editable
/// area, before a paragraph, or directly in a card's content (WML keeps
/// text in paragraphs).
bool NeedsParagraphAt(const MarkupPointer& pointer);

/// `element` is a card (its id "i-wml-card") and the only one of the document.
bool IsLastCard(const Document& document, const Element* element);

/// Moves the pointer beside the atomic unit it stands in; false (pointer
/// unmoved) when it stands in none.
bool MovePointerOutOfAtomic(MarkupPointer& pointer, Adjacency adjacency);
/// Moves a pointer that stands in an atomic unit beside it, to the nearer
/// side (before it on a tie): where a caret that a move or a click beside
/// the unit put inside it belongs. False (pointer unmoved) when it stands in
/// none.
bool MovePointerBesideAtomic(MarkupPointer& pointer);
/// Widens a range so that no atomic unit is cut: the start before the unit
/// it stands in, the end after its own. True when either moved.
bool SnapPointersOutOfAtomic(MarkupPointer& start, MarkupPointer& end);
/// The range touches an atomic unit: it starts in one, or (when not empty)
/// a unit's start tag lies inside it. An end inside a run of text counts
/// that whole run.
bool RangeTouchesAtomicMaster(MarkupPointer start, MarkupPointer end);

/// The atomic unit a Backspace (`forward` false) or a Delete at the caret
/// takes whole, with `start` and `end` set around it; null when the key is
/// the component's own (text beside the caret, or no unit).
ElementPtr AtomicUnitBesideCaret(const MarkupPointer& caret, bool forward, MarkupPointer& start, MarkupPointer& end);
/// The atomic unit a selection from `start` opens with (a selection's
/// Delete takes exactly that unit); null when it opens with anything else.
ElementPtr AtomicUnitOpening(const MarkupPointer& start);

/// Where a plain Left arrow puts the caret to skip an atomic unit: the
/// pointer (at the caret) moved, true; false when the component's own move
/// stands.
bool LeftArrowPastAtomic(MarkupPointer& pointer);
/// The same for the Right arrow.
bool RightArrowPastAtomic(MarkupPointer& pointer);

/// Where a plain Left (or Right) arrow at the very start (or end) of a
/// card's content goes: to the end of the nearest paragraph before the card
/// (or the start of the nearest one after it), never into the card's frame,
/// which stands for the whole card. True when the pointer (at the caret)
/// stands at such an edge: moved there, or left where it was when no
/// paragraph lies that way; false when the component's own move stands.
bool ArrowPastCardEdge(MarkupPointer& pointer, bool left);

/// A selection whose ends stand just outside paragraphs' start tags is
/// drawn into them: both moved and still a range, true (the view selects
/// it again); otherwise the pointers may have moved but the selection stands.
bool ShrinkSelectionToParagraph(MarkupPointer& start, MarkupPointer& end);

/// Moves the pointer to the end of the content of the nearest paragraph
/// whose start tag lies before it (where a click beside the paragraphs puts
/// the caret); false when there is none.
bool MoveToParagraphEndBefore(MarkupPointer& pointer);
/// Moves the pointer to the start of the content of the nearest paragraph
/// whose start tag lies after it; false when there is none.
bool MoveToParagraphStartAfter(MarkupPointer& pointer);
/// The first paragraph inside `card`; null when it has none.
ElementPtr FirstParagraphIn(const Document& document, const Element& card);

}  // namespace design_rules
