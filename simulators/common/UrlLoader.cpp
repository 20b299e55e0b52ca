// The URL loader: host first, then a resolved and bounded fetch, with the hand-over cache.
#include "simcommon/UrlLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "com/Bstr.h"
#include "net/Url.h"

using tellmar::com::Bstr;
using tellmar::com::BstrView;
using tellmar::com::ComPtr;

namespace {

// Gets decks and pictures by URL, asking the host first and fetching on its own only if the host
// declines. FetchRelativeFor and FetchAbsolute lead to FetchOwn, which chooses between an
// immediate and a background fetch. Immediate results and host answers pass through cache_;
// without lasting_ a stream leaves it on first use. Background results wait until Collect picks
// them up, called by DeliverPictures and TakeDeck. A page's picture requests belong between
// BeginPictures, which resets the marks and the budget, and EndPictures, which drops what was not
// asked for again.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A URL without its fragment, and the fragment ("#card", or "") to put back.
// A URL that is nothing but a fragment keeps it: it names the current deck's card.
std::pair<std::string, std::string> WithoutFragment(const std::string& url) {
  auto [rest, fragment] = tellmar::net::SplitFragment(url);
  // "deck#card" splits into "deck" and "#card", while "#card" alone comes back whole with an empty
  // fragment.
  if (rest.empty()) return {url, std::string()};
  return {std::string(rest), std::string(fragment)};
}

bool IsWebUrl(std::string_view url) {
  const std::string scheme = tellmar::net::UrlScheme(url);
  return scheme == "http" || scheme == "https";
}

// FetchOwn reduces all of these to E_FAIL, whereas TakeDeck passes them on to its caller.
HRESULT ResultOf(const tellmar::net::FetchResult& r) {
  switch (r.failure()) {
    case tellmar::net::FetchFailure::None: return S_OK;
    case tellmar::net::FetchFailure::NotFound: return STG_E_FILENOTFOUND;
    case tellmar::net::FetchFailure::AccessDenied: return E_ACCESSDENIED;
    case tellmar::net::FetchFailure::BadUrl: return E_INVALIDARG;
    default: return E_FAIL;
  }
}

}  // namespace

std::string MimeTypeFromExtension(std::string_view url) {
  const std::size_t dot = url.rfind('.');
  if (dot == std::string_view::npos) return "text/ml";
  // The extension keeps its dot and is compared whole, ignoring case, so "a.JPG" is a JPEG.
  // Whatever matches nothing counts as a deck.
  const std::string_view ext = url.substr(dot);
  if (EqualsNoCase(ext, ".jpg") || EqualsNoCase(ext, ".jpeg")) return "image/jpeg";
  if (EqualsNoCase(ext, ".png")) return "image/PNG";
  if (EqualsNoCase(ext, ".gif")) return "image/GIF";
  if (EqualsNoCase(ext, ".bmp") || EqualsNoCase(ext, ".wbmp")) return "image/bitmap";
  return "text/ml";
}

CUrlLoader::CUrlLoader() = default;
CUrlLoader::~CUrlLoader() = default;

void CUrlLoader::SetHost(ISimulatorHost* host) { host_ = ComPtr<ISimulatorHost>(host); }

HRESULT CUrlLoader::FetchRelative(const std::string& url, const std::string& base, std::string& responseUrl,
                                  std::string& mimeType, IStream** stream) {
  return FetchRelativeFor(Use::Now, url, base, responseUrl, mimeType, stream);
}

HRESULT CUrlLoader::FetchPicture(const std::string& url, const std::string& base, std::string& responseUrl,
                                 std::string& mimeType, IStream** stream) {
  // Counted before the outcome is known, so pictures that fail are included.
  ++picturesAsked_;
  return FetchRelativeFor(Use::Picture, url, base, responseUrl, mimeType, stream);
}

HRESULT CUrlLoader::FetchDeckRelative(const std::string& url, const std::string& base, std::string& responseUrl,
                                      std::string& mimeType, IStream** stream) {
  // At most one deck is awaited. The old one is dropped even if the host answers the new request
  // at once, so it cannot arrive later and replace it.
  CancelDeck();
  return FetchRelativeFor(Use::Deck, url, base, responseUrl, mimeType, stream);
}

HRESULT CUrlLoader::FetchRelativeFor(Use use, const std::string& url, const std::string& base, std::string& responseUrl,
                                     std::string& mimeType, IStream** stream) {
  if (url.empty()) return E_FAIL;
  const auto [target, fragment] = WithoutFragment(url);
  const std::string current(tellmar::net::SplitFragment(base).first);
  std::string hostUrl;
  if (SUCCEEDED(RequestFromHost(target, current, hostUrl))) {
    // RequestFromHost has just stored the answer under the host's URL. If nothing is found there
    // the request fails; once the host has accepted, there is no fetch of our own.
    const HRESULT hr = GetFromCache(hostUrl, mimeType, stream);
    if (SUCCEEDED(hr)) responseUrl = hostUrl + fragment;
    return hr;
  }
  // A card of the current deck ("#card") is no resource of its own: only the host may know one.
  if (target.starts_with('#')) return E_FAIL;
  const std::optional<std::string> combined = tellmar::net::CombineUrl(current, target);
  if (!combined) return E_FAIL;
  // A deck from the web reaches the web only, never the disk.
  if (IsWebUrl(current) && !IsWebUrl(*combined)) return E_FAIL;
  return FetchOwn(use, *combined, fragment, responseUrl, mimeType, stream);
}

HRESULT CUrlLoader::FetchOwn(Use use, const std::string& url, const std::string& fragment, std::string& responseUrl,
                             std::string& mimeType, IStream** stream) {
  // Background work is used only without a custom fetcher_ and when the cache has no lasting
  // entry; otherwise the answer is given within this call.
  if (!fetcher_ && !Cached(url)) {
    if (use == Use::Picture) {
      const HRESULT hr = PictureInBackground(url, mimeType, stream);
      if (SUCCEEDED(hr)) responseUrl = url + fragment;
      return hr;
    }
    // Only a deck from the web is awaited; one from the disk falls through and is read at once.
    if (use == Use::Deck && IsWebUrl(url)) {
      if (!stream) return E_POINTER;
      *stream = nullptr;
      // Set before anything has arrived, because TakeDeck later returns the stream but no URL.
      responseUrl = url + fragment;
      return DeckInBackground(url);
    }
  }
  // FetchDirect puts its result into the cache, and GetFromCache below takes it out again under
  // the same URL.
  if (!Cached(url) && FAILED(FetchDirect(url))) return E_FAIL;
  const HRESULT hr = GetFromCache(url, mimeType, stream);
  if (SUCCEEDED(hr)) responseUrl = url + fragment;
  return hr;
}

HRESULT CUrlLoader::Fetch(const std::string& url, std::string& mimeType, IStream** stream) {
  return FetchAbsolute(Use::Now, url, mimeType, stream);
}

HRESULT CUrlLoader::FetchDeck(const std::string& url, std::string& mimeType, IStream** stream) {
  CancelDeck();
  return FetchAbsolute(Use::Deck, url, mimeType, stream);
}

HRESULT CUrlLoader::FetchAbsolute(Use use, const std::string& url, std::string& mimeType, IStream** stream) {
  const std::string target = WithoutFragment(url).first;
  std::string hostUrl;
  if (SUCCEEDED(RequestFromHost(target, std::string(), hostUrl))) return GetFromCache(target, mimeType, stream);
  // Filled by FetchOwn and then discarded: this path has no response URL to report, so the
  // fragment is not needed either.
  std::string responseUrl;
  return FetchOwn(use, target, std::string(), responseUrl, mimeType, stream);
}

HRESULT CUrlLoader::RequestFromHost(const std::string& url, const std::string& base, std::string& responseUrl) {
  // Callers treat this like a refusal and go on to fetch by themselves.
  if (!host_) return E_POINTER;
  Bstr newUrl(url);
  Bstr currentUrl(base);
  Bstr response;
  Bstr mime;
  ComPtr<IStream> answer;
  const HRESULT hr = host_->ReqURL(newUrl.Get(), currentUrl.Get(), response.Out(), mime.Out(), answer.GetAddressOf());
  if (FAILED(hr)) return hr;
  responseUrl = std::string(BstrView(response.Get()));
  (void)AddToCache(responseUrl, std::string(BstrView(mime.Get())), answer.Get());
  return hr;
}

HRESULT CUrlLoader::FetchDirect(const std::string& url) {
  if (url.empty()) return E_FAIL;
  // A fetcher_ that has been set replaces the network fetch, and limits_ is not passed to it.
  return Store(url, fetcher_ ? fetcher_(url) : tellmar::net::FetchUrl(url, limits_));
}

HRESULT CUrlLoader::Store(const std::string& url, const tellmar::net::FetchResult& fetched) {
  if (!fetched) return ResultOf(fetched);
  ComPtr<IStream> stream;
  const HRESULT hr =
      tellmar::com::CreateMemoryStream(fetched.body().data(), fetched.body().size(), stream.GetAddressOf());
  if (FAILED(hr)) return hr;
  // The type comes from the URL's extension, not from what the server said.
  return AddToCache(url, MimeTypeFromExtension(url), stream.Get());
}

HRESULT CUrlLoader::AddToCache(const std::string& url, const std::string& mimeType, IStream* stream) {
  if (url.empty()) return E_FAIL;
  if (!stream) return E_POINTER;
  // An earlier entry for the same URL is replaced and its stream released. A lasting cache gives
  // all entries one fixed type.
  cache_[url] = CCacheEntry{url, lasting_ ? std::string(kLastingMimeType) : mimeType, ComPtr<IStream>(stream)};
  return S_OK;
}

HRESULT CUrlLoader::GetFromCache(const std::string& url, std::string& mimeType, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  auto it = cache_.find(url);
  if (it == cache_.end() || !it->second.stream) return E_FAIL;
  mimeType = it->second.mimeType;
  if (lasting_) {
    // The kept stream is shared by its users, and the last one may have read it to the end, so it
    // is rewound before it is handed out.
    LARGE_INTEGER start{};
    (void)it->second.stream->Seek(start, STREAM_SEEK_SET, nullptr);
    *stream = ComPtr<IStream>(it->second.stream).Detach();
    return S_OK;
  }
  *stream = it->second.stream.Detach();
  // The stream has moved to the caller, so the empty entry goes too, and the next request for this
  // URL has to fetch again.
  cache_.erase(it);
  return S_OK;
}

// Entries meant for a single use do not count, so without lasting_ this is false even while one is
// waiting.
bool CUrlLoader::Cached(const std::string& url) const { return lasting_ && cache_.count(url) != 0; }

HRESULT CUrlLoader::RemoveFromCache(const std::string& url) {
  if (url.empty()) return E_FAIL;
  // Removing a URL that is not cached is a success as well.
  cache_.erase(url);
  return S_OK;
}

// The first request for a picture starts a fetch and answers E_PENDING; requests made after
// Collect has stored the outcome are answered from the entry. The entry survives from one layout
// to the next as long as the picture stays wanted.
HRESULT CUrlLoader::PictureInBackground(const std::string& url, std::string& mimeType, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  auto it = pictures_.find(url);
  if (it == pictures_.end()) {
    // The budget is for the web's pictures; the project's own files are only read on the side.
    const bool web = IsWebUrl(url);
    // Over the budget no entry is made, so the picture can still be started after the next
    // BeginPictures resets the count.
    if (web && picturesStarted_ >= kBackgroundPictures) return E_FAIL;
    picturesStarted_ += web ? 1 : 0;
    it = pictures_.emplace(url, BackgroundPicture{}).first;
    // Taken before the read starts, so a file changed during the read has a different stamp at the
    // next layout.
    if (!web) it->second.stamp = StampOf(url);
    it->second.id = Background().Start(url, pictureLimits_);
  }
  BackgroundPicture& entry = it->second;
  entry.wanted = true;
  // The mark is cleared at once, so a picture used several times on a page is checked once per
  // layout. A read under way is left alone, since its id is what Collect matches.
  if (entry.reread && !entry.reading) {
    entry.reread = false;
    // Each commit lays the page out again: a file as it was read last time
    // (or still not there) would give what it gave, so it is not read again.
    std::optional<FileStamp> now = StampOf(url);
    if (now != entry.stamp) {
      entry.stamp = std::move(now);
      // The state is not set back to pending: the old bytes keep being shown until the new ones
      // are collected.
      entry.reading = true;
      entry.id = Background().Start(url, pictureLimits_);
    }
  }
  switch (entry.state) {
    case BackgroundPicture::State::Pending: return E_PENDING;
    case BackgroundPicture::State::Failed: return E_FAIL;
    case BackgroundPicture::State::Arrived: break;
  }
  mimeType = lasting_ ? std::string(kLastingMimeType) : MimeTypeFromExtension(url);
  // Each request gets a new stream, so two uses of one picture do not share a read position.
  return tellmar::com::CreateMemoryStream(entry.bytes.data(), entry.bytes.size(), stream);
}

std::optional<CUrlLoader::FileStamp> CUrlLoader::StampOf(const std::string& url) {
  const std::optional<std::string> path = tellmar::net::LocalPathFromUrl(url);
  struct stat st {};
  if (!path || ::stat(path->c_str(), &st) != 0) return std::nullopt;
  // Device and inode are included so that a file replaced by another of the same size and time is
  // noticed too.
  return FileStamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                   static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                   static_cast<long long>(st.st_mtim.tv_nsec)};
}

void CUrlLoader::BeginPictures() {
  picturesStarted_ = 0;
  picturesAsked_ = 0;
  for (auto& [url, picture] : pictures_) {
    picture.wanted = false;
    // Only local files are looked at again; a web picture keeps its outcome for as long as its
    // entry lives.
    picture.reread = !picture.reading && !IsWebUrl(url);
  }
}

void CUrlLoader::EndPictures() {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.wanted) {
      ++it;
      continue;
    }
    if (it->second.reading && background_) background_->Cancel(it->second.id);
    // erase returns the next entry, so the loop steps forward itself only for entries it keeps.
    it = pictures_.erase(it);
  }
}

tellmar::net::BackgroundFetcher& CUrlLoader::Background() {
  // Created at the first background fetch; other methods must allow for background_ being null.
  if (!background_) background_ = std::make_unique<tellmar::net::BackgroundFetcher>(pictureLimits_);
  return *background_;
}

void CUrlLoader::Collect() {
  if (!background_) return;
  for (tellmar::net::BackgroundFetcher::Finished& done : background_->TakeFinished()) {
    // Decks and pictures share one fetcher, so the id decides where a result belongs. One that
    // matches neither, such as a picture dropped meanwhile, is ignored.
    if (pendingDeck_ && pendingDeck_->id == done.id) {
      pendingDeck_->result = std::move(done.result);
      continue;
    }
    const auto it = std::find_if(pictures_.begin(), pictures_.end(),
                                 [&done](const auto& entry) { return entry.second.id == done.id; });
    if (it == pictures_.end()) continue;
    BackgroundPicture& picture = it->second;
    picture.reading = false;
    if (!done.result) {
      // Shown as missing, as it already is unless a file read before is gone.
      const bool gone = picture.state == BackgroundPicture::State::Arrived;
      picture.state = BackgroundPicture::State::Failed;
      picture.bytes.clear();
      // Signals a change only if a picture that was there has gone and is still wanted; a first
      // failure looks the same as waiting did. The flag is only ever added to until
      // DeliverPictures resets it.
      pictureCame_ = pictureCame_ || (gone && picture.wanted);
      continue;
    }
    // A file read again as it was changes nothing.
    if (picture.state == BackgroundPicture::State::Arrived && picture.bytes == done.result.body()) continue;
    picture.state = BackgroundPicture::State::Arrived;
    picture.bytes = std::move(done.result.body());
    pictureCame_ = pictureCame_ || picture.wanted;
    if (lasting_) {
      // The second simulator keeps what it fetched for its whole life.
      ComPtr<IStream> kept;
      if (SUCCEEDED(
              tellmar::com::CreateMemoryStream(picture.bytes.data(), picture.bytes.size(), kept.GetAddressOf()))) {
        (void)AddToCache(it->first, std::string(kLastingMimeType), kept.Get());
      }
    }
  }
}

bool CUrlLoader::DeliverPictures() {
  Collect();
  const bool came = pictureCame_;
  // Reset on reading, so each change is reported once, however many pictures came together.
  pictureCame_ = false;
  return came;
}

HRESULT CUrlLoader::DeckInBackground(const std::string& url) {
  // Overwrites a deck already awaited without cancelling its fetch, so callers go through
  // CancelDeck first, as FetchDeck and FetchDeckRelative do.
  pendingDeck_ = PendingDeck{Background().Start(url, limits_), url, std::nullopt};
  return E_PENDING;
}

HRESULT CUrlLoader::TakeDeck(IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  if (!pendingDeck_) return E_FAIL;
  // This may also bring in pictures; pictureCame_ keeps that news for the next DeliverPictures.
  Collect();
  if (!pendingDeck_->result) return E_PENDING;
  const PendingDeck deck = std::move(*pendingDeck_);
  // Forgotten before the result is examined, so a failed deck is reported once and a further call
  // gives E_FAIL.
  pendingDeck_.reset();
  const HRESULT hr = Store(deck.url, *deck.result);
  if (FAILED(hr)) return hr;
  std::string mimeType;
  return GetFromCache(deck.url, mimeType, stream);
}

void CUrlLoader::CancelDeck() {
  if (!pendingDeck_) return;
  if (background_) background_->Cancel(pendingDeck_->id);
  // Even if the fetch still finishes, Collect finds no deck with its id.
  pendingDeck_.reset();
}

std::size_t CUrlLoader::PicturesPending() const {
  // Counts reads under way, not entries in the pending state, so a file being read again is
  // included although its old picture is still shown.
  return static_cast<std::size_t>(
      std::count_if(pictures_.begin(), pictures_.end(), [](const auto& entry) { return entry.second.reading; }));
}

void CUrlLoader::SetPictureLimits(const tellmar::net::FetchLimits& limits) {
  pictureLimits_ = limits;
  // Fetches under way keep the limits they started with.
  if (background_) background_->SetLimits(limits);
}
