// How much memory a deck costs the simulators: bytes allocated while a large deck is loaded and shown, counted.
//
// The test binary counts every allocation of operator new (the card model,
// the bitmaps, the deck's text); the bound is on the peak of live bytes over
// what was live before the load, through the real control on the bundled skin.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "Decks.h"
#include "FakeSimulatorHost.h"
#include "SimulatorTestSupport.h"
#include "com/Bstr.h"
#include "olduin/Nokia.h"
#include "vexmir/Openwave.h"

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

[[maybe_unused]] void* Counted(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  const long long live = g_live += static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load();
  while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
  }
  return p;
}

[[maybe_unused]] void Uncounted(void* p) {
  if (!p) return;
  g_live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

// The address sanitizer keeps its own books of every allocation: there the counts are not taken.
#if defined(__SANITIZE_ADDRESS__)
#define TELLMAR_COUNTS_BYTES 0
#else
#define TELLMAR_COUNTS_BYTES 1
void* operator new(std::size_t size) { return Counted(size); }
void* operator new[](std::size_t size) { return Counted(size); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }
#endif

namespace {

constexpr long long kMiB = 1024 * 1024;

// Peak bytes live while `work` runs, over what was live before it; printed for the record.
template <class Work>
long long PeakDuring(const char* what, Work&& work) {
  const long long before = g_live.load();
  g_peak = before;
  work();
  const long long peak = g_peak.load() - before;
  std::printf("%s: %.1f MB at most\n", what, static_cast<double>(peak) / (1024.0 * 1024.0));
  return peak;
}

// A deck of `bytes` made of nothing but empty cards.
std::string EmptyCards(std::size_t bytes) {
  std::string deck = "<?xml version=\"1.0\"?><wml>";
  while (deck.size() + 13 < bytes) deck += "<card/>";
  return deck + "</wml>";
}

template <class Control>
struct Shown {
  explicit Shown(const char* skin) {
    control->SetHost(host.Get());
    EXPECT_EQ(control->InitFromFile(tellmar::com::Bstr(std::string(TELLMAR_BINARY_DIR "/stage/skins/") + skin).Get()),
              S_OK);
  }
  // Peak bytes of loading `deck`, over what the control holds with a deck of one empty card.
  long long Cost(const char* what, const std::string& deck) {
    Load("<?xml version=\"1.0\"?><wml><card/></wml>");
    return PeakDuring(what, [&] { Load(deck); });
  }
  void Load(const std::string& deck) {
    EXPECT_EQ(control->LoadStream(simtest::TextStream(deck).Get(), tellmar::com::Bstr("/site/page.wml").Get()), S_OK);
  }
  tellmar::com::ComPtr<Control> control = tellmar::com::Make<Control>();
  tellmar::com::ComPtr<tellmar::testing::FakeSimulatorHost> host =
      tellmar::com::Make<tellmar::testing::FakeSimulatorHost>();
};

TEST(DeckMemory, TheSecondSimulatorKeepsALargeDeckWithinBounds) {
  if (!TELLMAR_COUNTS_BYTES) GTEST_SKIP() << "bytes are not counted under the address sanitizer";
  Shown<CNokia> phone("nokia.xml");
  const std::string emptyCards = EmptyCards(980 * 1024);
  const long long cards = phone.Cost("980 KB of empty cards", emptyCards);
  EXPECT_EQ(phone.control->Browser().Deck().CardCount(), static_cast<int>((emptyCards.size() - 32) / 7));
  EXPECT_LT(cards, 64 * kMiB);

  const std::string page = bench::MakeDeck(500 * 1024);
  const long long text = phone.Cost("a 500 KB page", page);
  EXPECT_NE(phone.control->Browser().Screen().CurrentCard(), nullptr);
  EXPECT_LT(text, 32 * kMiB);

  // One card of a megabyte of line breaks: every line is kept, its pixels only as far as a card holds.
  std::string breaks = "<?xml version=\"1.0\"?><wml><card><p>";
  while (breaks.size() < 1024 * 1024 - 32) breaks += "x<br/>";
  breaks += "</p></card></wml>";
  const long long lines = phone.Cost("one card of 1 MiB of lines", breaks);
  EXPECT_LT(lines, 64 * kMiB);

  // One word of a megabyte, cut row by row: each row measures only what it holds.
  const std::string word =
      "<?xml version=\"1.0\"?><wml><card><p>" + std::string(1024 * 1024, 'w') + "</p></card></wml>";
  const long long rows = phone.Cost("one word of 1 MiB", word);
  EXPECT_LT(rows, 64 * kMiB);
}

TEST(DeckMemory, TheFirstSimulatorKeepsItsLargestDeckSmall) {
  if (!TELLMAR_COUNTS_BYTES) GTEST_SKIP() << "bytes are not counted under the address sanitizer";
  Shown<COpenwave> phone("openwave.xml");
  const long long cards = phone.Cost("8 KB of empty cards", EmptyCards(8192));
  EXPECT_LT(cards, 4 * kMiB);
}

}  // namespace
