// Text dumps of the simulators' models (display section, cards, decks, screen state) for tests and traces.
#pragma once

#include <string>

#include "simcommon/Deck.h"
#include "simcommon/DisplaySection.h"
#include "simcommon/Screen.h"

namespace tellmar::sim {

/// The display section, one area a line.
std::string DumpDisplaySection(const DisplaySection& display);
/// A task in one short phrase: `go "href"`, `prev`, with its variable settings.
std::string DumpTask(const CTask* task);
/// A card: its id, title, soft keys, bindings and access keys, then one
/// line a line of the card with its kind, geometry, flags, text and task.
std::string DumpCard(const CCardCanvas& card);
/// A deck: its URL, its template and its cards in order.
std::string DumpDeck(const CDeck& deck);
/// The screen's window, focus, flags and labels on one line.
std::string DumpScreenState(const CScreen& screen);

}  // namespace tellmar::sim
