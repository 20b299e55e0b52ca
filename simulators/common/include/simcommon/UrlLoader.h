// The simulators' URL loader: the host asked first, else the loader's own bounded fetch, through a hand-over cache.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "com/Stream.h"
#include "interfaces/MunderLib.h"
#include "net/BackgroundFetcher.h"
#include "net/UrlFetch.h"

/// The platform's code for data on its way and not there yet.
inline constexpr HRESULT E_PENDING = tellmar::com::detail::Code(0x8000000A);

/// One response between being stored and being taken.
struct CCacheEntry {
  std::string url;
  std::string mimeType;
  tellmar::com::ComPtr<IStream> stream;
};

/// Gets the bytes behind a URL for a simulator: the next deck of a go or
/// prev, a deck named to FetchURL, and the pictures of img elements. It asks
/// the host first (ISimulatorHost::ReqURL, which answers from the open
/// project with pages' unsaved text); only when the host has no answer does
/// it resolve the URL against the current one and fetch it itself: local
/// files and http or https only, within time and size limits. Every response
/// passes through a cache keyed by the response URL, from which the caller
/// takes it out again at once. Strings are UTF-8.
///
/// A fragment ("other.wml#card") is not part of what the host is asked for
/// or what is fetched; it is put back on the response URL, so that the
/// engine can still choose the card by it. A deck that came over http or
/// https cannot make the loader read local files.
class CUrlLoader {
 public:
  using DirectFetcher = std::function<tellmar::net::FetchResult(const std::string& url)>;

  CUrlLoader();
  CUrlLoader(const CUrlLoader&) = delete;
  CUrlLoader& operator=(const CUrlLoader&) = delete;
  ~CUrlLoader();

  /// Sets or replaces the host (the loader keeps a reference of its own); null: none.
  void SetHost(ISimulatorHost* host);
  ISimulatorHost* GetHost() const { return host_.Get(); }

  /// The fetch of a go and of a picture: host first, else resolve `url`
  /// against `base` and download. E_FAIL for an empty URL (the host is not asked).
  HRESULT FetchRelative(const std::string& url, const std::string& base, std::string& responseUrl,
                        std::string& mimeType, IStream** stream);
  /// The fetch of a picture: as FetchRelative, except that a picture the
  /// loader fetches itself (of the web, or a file the host does not serve)
  /// never makes the caller wait. It is fetched in the background and
  /// E_PENDING returned meanwhile; once DeliverPictures has taken it in, the
  /// next layout gets it at once (a failed one: E_FAIL). At most
  /// kBackgroundPictures of the web are fetched for one layout, each within
  /// the picture limits (the time a deck's pictures have to come); the rest fail.
  HRESULT FetchPicture(const std::string& url, const std::string& base, std::string& responseUrl, std::string& mimeType,
                       IStream** stream);
  /// A layout begins: what it asks FetchPicture for is what EndPictures
  /// keeps. A picture of the disk it asks for is read again (the file may
  /// have changed), what was read before standing in meanwhile.
  void BeginPictures();
  /// A layout ended: pictures it did not ask for are dropped, and their
  /// fetches stopped (a new deck does not wait for the old one's pictures).
  void EndPictures();
  /// Takes in the pictures that came since the last call (on the loader's
  /// thread). True when one of them came for the last layout, which should
  /// then be laid out again.
  bool DeliverPictures();
  /// Pictures still on their way.
  std::size_t PicturesPending() const;
  /// How many pictures the layout since the last BeginPictures asked for:
  /// a layout that asked for none read nothing but its deck.
  std::size_t PicturesAsked() const { return picturesAsked_; }
  /// The limits of background picture fetches (by default: 5 s to connect,
  /// 10 s in all, 1 MiB); for the next fetches started.
  void SetPictureLimits(const tellmar::net::FetchLimits& limits);
  static constexpr std::size_t kBackgroundPictures = 16;

  /// The fetch of a go's deck: as FetchRelative, except that a deck of the
  /// web never makes the caller wait. Its fetch is started (within the
  /// loader's limits) and E_PENDING returned with `responseUrl` set and no
  /// stream; TakeDeck hands it over once it came. A deck still on its way
  /// from an earlier call is dropped first.
  HRESULT FetchDeckRelative(const std::string& url, const std::string& base, std::string& responseUrl,
                            std::string& mimeType, IStream** stream);
  /// The fetch of a prev's deck: as Fetch, with a deck of the web left on
  /// its way as FetchDeckRelative leaves it.
  HRESULT FetchDeck(const std::string& url, std::string& mimeType, IStream** stream);
  /// The deck left on its way: E_PENDING while it is; then, once, its stream
  /// (S_OK) or the failure of its fetch (as FetchDirect's). E_FAIL when no
  /// deck is on its way; E_POINTER for a null stream.
  HRESULT TakeDeck(IStream** stream);
  /// Drops the deck on its way, if any, and stops its fetch.
  void CancelDeck();
  bool DeckPending() const { return pendingDeck_.has_value(); }

  /// The fetch of an absolute URL (prev, FetchURL): host first with an empty
  /// current URL, else download. The answer is taken from the cache under the
  /// URL asked for, so a host answer under another spelling fails with E_FAIL
  /// and stays in the cache.
  HRESULT Fetch(const std::string& url, std::string& mimeType, IStream** stream);
  /// One ReqURL call; a successful answer is stored under its response URL.
  /// E_POINTER without a host; else the host's result.
  HRESULT RequestFromHost(const std::string& url, const std::string& base, std::string& responseUrl);
  /// One download of `url`, stored under `url` with the MIME type its
  /// extension gives. E_FAIL for an empty URL; a failed download's code.
  HRESULT FetchDirect(const std::string& url);

  /// E_FAIL for an empty URL, E_POINTER for a null stream; else stores the
  /// entry (with a stream reference of its own), replacing one of the same URL.
  HRESULT AddToCache(const std::string& url, const std::string& mimeType, IStream* stream);
  /// Hands out and removes the entry of `url` (exact, case-sensitive): the
  /// stream with a reference of the caller's own, its position unchanged
  /// (with a lasting cache: kept, and rewound). E_FAIL when there is none.
  HRESULT GetFromCache(const std::string& url, std::string& mimeType, IStream** stream);
  /// E_FAIL for an empty URL; else removes the entry if there is one. S_OK.
  HRESULT RemoveFromCache(const std::string& url);

  /// The limits of the loader's own fetches (by default: 5 s to connect, 15 s
  /// in all, 1 MiB).
  void SetFetchLimits(const tellmar::net::FetchLimits& limits) { limits_ = limits; }
  /// The second simulator's cache: every entry is typed "bin/data", stays
  /// after it is handed out (rewound to its start each time, shared with the
  /// cache) until the loader goes, and a URL already in it is not
  /// downloaded again. A host answer still replaces the entry of its URL.
  void SetLastingCache(bool on) { lasting_ = on; }
  /// Replaces the download itself (tests); empty: the real one.
  void SetDirectFetcher(DirectFetcher fetcher) { fetcher_ = std::move(fetcher); }
  /// Entries waiting in the cache.
  std::size_t CacheSize() const { return cache_.size(); }

 private:
  static constexpr std::string_view kLastingMimeType = "bin/data";
  /// What tells a file of the disk changed: where it lies, its size and when it was written.
  struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, seconds = 0, nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static std::optional<FileStamp> StampOf(const std::string& url);
  /// A picture fetched in the background, by its URL.
  struct BackgroundPicture {
    enum class State { Pending, Arrived, Failed } state = State::Pending;
    tellmar::net::BackgroundFetcher::Id id = 0;
    std::string bytes;
    bool wanted = true;   ///< asked for by the current layout
    bool reading = true;  ///< fetch `id` is under way
    bool reread = false;  ///< a file of the disk, read again when a layout next asks for it
    /// The file as it was when its last reading began (none: a web picture, or no file
    /// there): a layout reads it again only when this has changed.
    std::optional<FileStamp> stamp;
  };

  /// A deck fetched in the background for a go or a prev.
  struct PendingDeck {
    tellmar::net::BackgroundFetcher::Id id = 0;
    std::string url;
    std::optional<tellmar::net::FetchResult> result;  ///< once it came
  };
  /// What a fetch is for: the caller waits for it, or a picture or a deck that may come later.
  enum class Use { Now, Picture, Deck };

  /// True when a lasting cache holds `url` already.
  bool Cached(const std::string& url) const;
  HRESULT FetchRelativeFor(Use use, const std::string& url, const std::string& base, std::string& responseUrl,
                           std::string& mimeType, IStream** stream);
  HRESULT FetchAbsolute(Use use, const std::string& url, std::string& mimeType, IStream** stream);
  /// The loader's own fetch of a resolved URL the host did not answer.
  HRESULT FetchOwn(Use use, const std::string& url, const std::string& fragment, std::string& responseUrl,
                   std::string& mimeType, IStream** stream);
  /// Stores a fetch's bytes in the cache under `url`; a failed fetch's code.
  HRESULT Store(const std::string& url, const tellmar::net::FetchResult& fetched);
  /// A picture the loader fetches itself: what has come of it, or its fetch started.
  HRESULT PictureInBackground(const std::string& url, std::string& mimeType, IStream** stream);
  HRESULT DeckInBackground(const std::string& url);
  tellmar::net::BackgroundFetcher& Background();
  /// Takes in what the background fetches finished: the deck, the pictures.
  void Collect();

  std::map<std::string, CCacheEntry> cache_;
  tellmar::com::ComPtr<ISimulatorHost> host_;
  tellmar::net::FetchLimits limits_;
  DirectFetcher fetcher_;
  bool lasting_ = false;
  tellmar::net::FetchLimits pictureLimits_{std::chrono::milliseconds(5'000), std::chrono::milliseconds(10'000)};
  std::map<std::string, BackgroundPicture> pictures_;
  std::size_t picturesStarted_ = 0;  ///< of the web, by the current layout
  std::size_t picturesAsked_ = 0;    ///< by the current layout
  bool pictureCame_ = false;         ///< for the last layout, since DeliverPictures last said
  std::optional<PendingDeck> pendingDeck_;
  std::unique_ptr<tellmar::net::BackgroundFetcher> background_;
};

/// Once the deck a go or prev waits for (`waiting`) is no longer on its way,
/// forgets the wait and calls `arrive` with the deck's stream (null when it
/// did not come) and what was to be done with it.
template <class Arrival, class Arrive>
void TakeArrival(CUrlLoader& loader, std::optional<Arrival>& waiting, Arrive&& arrive) {
  if (!waiting) return;
  tellmar::com::ComPtr<IStream> stream;
  const HRESULT hr = loader.TakeDeck(stream.GetAddressOf());
  if (hr == E_PENDING) return;
  const Arrival arrival = std::move(*waiting);
  waiting.reset();
  arrive(SUCCEEDED(hr) ? stream.Get() : nullptr, arrival);
}

/// The MIME type a downloaded file gets from its name: the text from the
/// last '.' to the end, compared without regard to case (".png" gives
/// "image/PNG", ".wbmp" "image/bitmap", anything else "text/ml").
std::string MimeTypeFromExtension(std::string_view url);
