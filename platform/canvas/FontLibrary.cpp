// The face-name map of the bundled fonts and the making of fonts from it.
#include "canvas/FontLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <utility>

#include "FontFace.h"
#include "base/AppPaths.h"
#include "base/File.h"

namespace tellmar::canvas {

namespace {

// Turns a requested face, weight, slant and height into a Font by way of a text map that gives
// each face name up to four files. FileFor and CreateFont first run Load, which reads the map once
// and remembers the outcome. CreateFont then goes through Find to OpenFace, which keeps recently
// used faces, and ReadFace, which keeps file contents across sizes. Find, OpenFace and ReadFace
// take no lock themselves: their callers hold mutex_.
constexpr std::size_t kMaxFontFileBytes = 32u << 20;
constexpr int kMaxPixelHeight = 400;  // far above any phone font; bounds glyph bitmaps

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result is a view into the caller's characters and must not outlive them, so Load copies the
// names it stores.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Only plain file names: the map never reaches outside its folder.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library(InstallFolder() + "/fonts");
  return library;
}

FontLibrary::FontLibrary(std::string folder) : folder_(std::move(folder)) {}

FontLibrary::~FontLibrary() = default;

Status FontLibrary::Load() {
  std::lock_guard lock(mutex_);
  if (loaded_) return loadStatus_;
  // Set before any work, so that a failed load is remembered too and later calls return its status
  // without reading again.
  loaded_ = true;
  const std::string mapPath = folder_ + "/fonts.map";
  std::ifstream in(mapPath);
  if (!in) {
    loadStatus_ = Status::Error(ErrorKind::NotFound, "The font map " + mapPath + " cannot be read.");
    return loadStatus_;
  }
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    // A line without '=' or without a usable regular file names nothing.
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) continue;
    Entry entry;
    std::string_view files = text.substr(eq + 1);
    // The position between bars is the style: 0 regular, 1 bold, 2 italic, 3 both. "Sans = a.ttf |
    // - | b.ttf" sets files 0 and 2 and leaves 1 and 3 empty.
    for (int style = 0; style < 4 && !files.empty(); ++style) {
      const std::size_t bar = files.find('|');
      const std::string_view file = Trim(files.substr(0, bar));
      if (file != "-" && IsPlainFileName(file)) entry.files[style] = std::string(file);
      files = bar == std::string_view::npos ? std::string_view() : files.substr(bar + 1);
    }
    // Without a regular file the entry is dropped, so the last choice in CreateFont has a file
    // name in every entry.
    if (entry.files[0].empty()) continue;
    faces_[Lower(Trim(text.substr(0, eq)))] = std::move(entry);
  }
  if (!faces_.count("*")) {
    loadStatus_ = Status::Error(ErrorKind::Invalid, mapPath + " names no default face (\"*\").");
    return loadStatus_;
  }
  engine_ = std::make_shared<FontEngine>();
  if (!engine_->ok()) loadStatus_ = Status::Error(ErrorKind::Internal, "FreeType cannot be started.");
  return loadStatus_;
}

const FontLibrary::Entry* FontLibrary::Find(std::string_view face) const {
  auto it = faces_.find(Lower(Trim(face)));
  // A blank name means the default face, even if a map line with nothing before '=' was stored
  // under the empty key.
  if (it == faces_.end() || Trim(face).empty()) it = faces_.find("*");
  return it == faces_.end() ? nullptr : &it->second;
}

std::string FontLibrary::FileFor(std::string_view face, bool bold, bool italic) {
  if (!Load()) return {};
  std::lock_guard lock(mutex_);
  const Entry* entry = Find(face);
  return entry ? entry->files[(bold ? 1 : 0) + (italic ? 2 : 0)] : std::string();
}

std::shared_ptr<FontFace> FontLibrary::OpenFace(const std::string& file, int pixelHeight, bool cellHeight) {
  for (auto kept = keptFaces_.begin(); kept != keptFaces_.end(); ++kept) {
    if (kept->file != file || kept->pixelHeight != pixelHeight || kept->cellHeight != cellHeight) continue;
    // A hit moves to the back, so the front is the least recently used: hitting A turns [A, B, C]
    // into [B, C, A].
    std::rotate(kept, kept + 1, keptFaces_.end());
    return keptFaces_.back().face;
  }
  auto face = ReadFace(file, pixelHeight, cellHeight);
  if (!face) return nullptr;
  if (keptFaces_.size() == kKeptFaces) keptFaces_.erase(keptFaces_.begin());
  keptFaces_.push_back({file, pixelHeight, cellHeight, face});
  return face;
}

std::shared_ptr<FontFace> FontLibrary::ReadFace(const std::string& file, int pixelHeight, bool cellHeight) {
  auto it = fileBytes_.find(file);
  if (it == fileBytes_.end()) {
    std::shared_ptr<const std::string> bytes;
    if (auto data = ReadWholeFile(folder_ + "/" + file, {.maxBytes = kMaxFontFileBytes}); data.ok()) {
      bytes = std::make_shared<const std::string>(std::move(*data));
    }
    it = fileBytes_.emplace(file, bytes).first;  // a file that cannot be read is not tried again
  }
  return FontFace::Open(engine_, it->second, pixelHeight, cellHeight);
}

std::unique_ptr<Font> FontLibrary::CreateFont(const FontDesc& desc) {
  if (!Load()) return nullptr;
  // Taken after Load, which locks the same mutex itself.
  std::lock_guard lock(mutex_);
  const bool cellHeight = desc.height > 0;
  // A positive height is a cell height, a negative one a character height, and 0 means 12 pixels
  // of character height. So -16 gives 16, and 1000 is cut to 400.
  const int pixelHeight =
      std::clamp(desc.height == 0 ? 12 : (desc.height < 0 ? -desc.height : desc.height), 1, kMaxPixelHeight);
  const bool bold = desc.weight >= 600;
  const bool italic = desc.italic;
  const Entry* entry = Find(desc.face);
  // The file of the exact style, else the nearest one with the rest made up.
  struct Choice {
    int style;
    bool embolden;
    bool slant;
  };
  // Bold is given up last but one: for bold italic with no file 3, the bold file is slanted, else
  // the italic one emboldened, else the regular one gets both.
  const Choice choices[] = {
      {(bold ? 1 : 0) + (italic ? 2 : 0), false, false},
      {bold ? 1 : 0, false, italic},
      {italic ? 2 : 0, bold, false},
      {0, bold, italic},
  };
  // The default face is the second resort, for when no file of the requested face opens.
  for (const Entry* e : {entry, Find("")}) {
    if (!e) continue;
    for (const Choice& c : choices) {
      if (e->files[c.style].empty()) continue;
      if (auto face = OpenFace(e->files[c.style], pixelHeight, cellHeight)) {
        return std::make_unique<Font>(std::move(face), desc, c.embolden, c.slant);
      }
    }
  }
  return nullptr;
}

const Font* FontLibrary::StockFont() {
  // Made once; if that fails, the null result stays and later calls return it as well.
  std::call_once(stockOnce_, [this] { stock_ = CreateFont(FontDesc{"", -12, FW_NORMAL, false, false}); });
  return stock_.get();
}

}  // namespace tellmar::canvas
