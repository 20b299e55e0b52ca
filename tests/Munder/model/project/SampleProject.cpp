/*
 * Builds a small project folder on disk by driving CProjectDocument, and writes the matching page
 * and image files beside it. Build first fills the all-devices node from Pages and Images, then
 * repeats the same content under each device node as linked entries with .wml and .wbmp names.
 * Pictures are drawn as text rows and encoded by the small GIF and WBMP writers here. Entry ids
 * join the project tree to the disk: folders_ maps a container's id to its relative path, so a
 * parent must be added before its children. The first failure is kept in status_ and returned to
 * the caller.
 */
#include "SampleProject.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "model/project/ProjectDocument.h"
#include "model/support/FileHelpers.h"
#include "model/support/PathHelpers.h"

namespace sample_project {
namespace {

using tellmar::ErrorKind;
using tellmar::Status;
using tellmar::xml::Node;

// Pictures as rows of '#' (black) and '.' (white).
using Bitmap = std::vector<std::string>;

// 32 pixels wide and 16 high. The encoders take the width from the first row, so all rows must
// have the same length; the tests check this size in the published WBMP.
const Bitmap kLogo = {
    "................................", ".##############################.", ".#............................#.",
    ".#..########...##.......##....#.", ".#.....##......###.....###....#.", ".#.....##......####...####....#.",
    ".#.....##......##.##.##.##....#.", ".#.....##......##..###..##....#.", ".#.....##......##...#...##....#.",
    ".#.....##......##.......##....#.", ".#.....##......##.......##....#.", ".#.....##......##.......##....#.",
    ".#............................#.", ".##############################.", "................................",
    "................................",
};

// 8 by 8 pixels, so each row fills exactly one WBMP byte.
const Bitmap kArrow = {
    "........", "....#...", "....##..", "#######.", "########", "#######.", "....##..", "....#...",
};

// GIF stores its sizes low byte first: a width of 32 becomes the bytes 20 00. Values above 65535
// do not fit and would lose their upper bits.
void PutLittleEndian16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// A two-colour GIF. The LZW stream starts over (a clear code) after every
// two pixels, so every code stays three bits wide: larger than a packed
// picture, but tiny pictures need no real compressor.
std::string Gif(const Bitmap& bitmap) {
  // Needs at least one row, since the width is read from the first.
  const unsigned width = static_cast<unsigned>(bitmap[0].size());
  const unsigned height = static_cast<unsigned>(bitmap.size());
  std::string out = "GIF89a";
  PutLittleEndian16(out, width);
  PutLittleEndian16(out, height);
  // The explicit lengths are needed because the literals contain zero bytes; without them the
  // strings would end at the first one.
  out += std::string("\x80\x00\x00", 3);              // a global table of two colours
  out += std::string("\xFF\xFF\xFF\x00\x00\x00", 6);  // 0 white, 1 black
  out.push_back(',');
  // The picture sits at the top left corner and covers the whole screen, so the position is 0, 0
  // and the size is written a second time.
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, 0);
  PutLittleEndian16(out, width);
  PutLittleEndian16(out, height);
  out.push_back('\0');
  out.push_back('\x02');  // the smallest code size GIF allows

  // With a smallest code size of 2, codes 0 to 3 stand for colours, 4 clears the table, 5 ends the
  // data and new table entries start at 6. A pair of pixels adds only entry 6, so the table never
  // reaches the point where codes grow to four bits.
  constexpr unsigned kClear = 4, kEnd = 5, kBits = 3;
  std::string data;
  std::uint32_t buffer = 0;
  unsigned filled = 0;
  // Packs codes from the lowest bit up, as GIF requires. A clear, a black and a white pixel are
  // the codes 4, 1, 0: the buffer holds 4 | 1 << 3 | 0 << 6 = 12, the byte 0C goes out and one of
  // the nine bits waits for the next code.
  auto emit = [&](unsigned code) {
    buffer |= code << filled;
    filled += kBits;
    while (filled >= 8) {
      data.push_back(static_cast<char>(buffer & 0xFF));
      buffer >>= 8;
      filled -= 8;
    }
  };
  // Counts on across row ends, because the code stream knows nothing of rows.
  unsigned inGroup = 0;
  for (const std::string& row : bitmap) {
    for (char pixel : row) {
      if (inGroup == 0) emit(kClear);
      emit(pixel == '#' ? 1 : 0);
      inGroup = (inGroup + 1) % 2;
    }
  }
  emit(kEnd);
  // The last bits rarely fill a byte; what is left goes out with zeros above it, or the end code
  // could be cut off.
  if (filled > 0) data.push_back(static_cast<char>(buffer & 0xFF));
  // GIF data is split into blocks led by a length byte, so a block holds at most 255 bytes. The
  // logo has 512 pixels and 256 clear codes; with the end code that is 769 codes or 2307 bits,
  // which makes 289 bytes in blocks of 255 and 34.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    out.push_back(static_cast<char>(block.size()));
    out += block;
  }
  // An empty block closes the image data, and the semicolon closes the file.
  out.push_back('\0');
  out.push_back(';');
  return out;
}

// Writes seven bits a byte, highest group first, with the top bit set on all but the last byte. 32
// is the single byte 20, while 200 becomes 81 48. Zero still gives one byte, because the last
// group is written before the loop.
void PutMultiByte(std::string& out, unsigned value) {
  std::string bytes(1, static_cast<char>(value & 0x7F));
  for (value >>= 7; value != 0; value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
  out += bytes;
}

// A WBMP of type 0: one bit a pixel, 1 for white, rows padded to whole bytes.
std::string Wbmp(const Bitmap& bitmap) {
  // The two zero bytes are the image type and the fixed header field.
  std::string out(2, '\0');
  PutMultiByte(out, static_cast<unsigned>(bitmap[0].size()));
  PutMultiByte(out, static_cast<unsigned>(bitmap.size()));
  for (const std::string& row : bitmap) {
    for (std::size_t x = 0; x < row.size(); x += 8) {
      unsigned char byte = 0;
      for (std::size_t bit = 0; bit < 8; ++bit) {
        // Positions past the end of a row count as white, so the padding bits are 1. The arrow's
        // second row has its only black pixel at x = 4, which leaves out the bit 08 and gives the
        // byte F7.
        const bool white = x + bit >= row.size() || row[x + bit] != '#';
        if (white) byte |= static_cast<unsigned char>(0x80 >> bit);
      }
      out.push_back(static_cast<char>(byte));
    }
  }
  return out;
}

// Must stay at the very start of each page, since an XML declaration may have nothing before it.
const char* const kDeckStart =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

struct Page {
  const char* name;  // in the all-devices node
  std::string text;
};

// Build calls this for the common node and again for each device node, so the linked copies come
// from the same text. Links between pages already use the .wml names, because those are the files
// a phone asks for.
std::vector<Page> Pages() {
  return {
      {"index.all",
       std::string(kDeckStart) +
           "<wml>\n"
           "  <template>\n"
           "    <do type=\"prev\" label=\"Back\"><prev/></do>\n"
           "  </template>\n"
           "  <card id=\"home\" title=\"Sample\">\n"
           "    <p align=\"center\"><img src=\"images/logo.gif\" alt=\"Sample\"/></p>\n"
           "    <p>Welcome to the <b>Sample</b> site.</p>\n"
           "    <p>\n"
           "      <img src=\"images/arrow.wbmp\" alt=\"&gt;\"/> <a href=\"news.wml\">Today's news</a><br/>\n"
           "      <img src=\"images/arrow.wbmp\" alt=\"&gt;\"/> <a href=\"contact.wml\">Contact us</a><br/>\n"
           "      <img src=\"images/arrow.wbmp\" alt=\"&gt;\"/> <a href=\"#about\">About this site</a>\n"
           "    </p>\n"
           "  </card>\n"
           "  <card id=\"about\" title=\"About\">\n"
           "    <p>One set of decks in the all-devices node, published to every device node.</p>\n"
           "  </card>\n"
           "</wml>\n"},
      {"news.all", std::string(kDeckStart) +
                       "<wml>\n"
                       "  <card id=\"news\" title=\"News\">\n"
                       "    <p><i>Updated <% Response.Write(FormatDateTime(Now(), vbShortDate)) %></i></p>\n"
                       "    <p>The sample site now reaches Openwave, Nokia and other WAP 1.1 phones.</p>\n"
                       "    <p><a href=\"index.wml\">Home</a></p>\n"
                       "  </card>\n"
                       "</wml>\n"},
      {"contact.all", std::string(kDeckStart) +
                          "<wml>\n"
                          "  <card id=\"contact\" title=\"Contact\">\n"
                          "    <do type=\"accept\" label=\"Send\">\n"
                          "      <go href=\"#thanks\"/>\n"
                          "    </do>\n"
                          "    <p>Your name: <input name=\"who\" title=\"Name\" maxlength=\"30\"/></p>\n"
                          "    <p>Topic:\n"
                          "      <select name=\"topic\" title=\"Topic\">\n"
                          "        <option value=\"site\">The site</option>\n"
                          "        <option value=\"other\">Something else</option>\n"
                          "      </select>\n"
                          "    </p>\n"
                          "  </card>\n"
                          "  <card id=\"thanks\" title=\"Thanks\">\n"
                          "    <p>Thank you, $(who).</p>\n"
                          "    <p><a href=\"index.wml\">Home</a></p>\n"
                          "  </card>\n"
                          "</wml>\n"},
  };
}

// Carries both forms: bytes is the file of the common node, and bitmap is the drawing from which
// the device nodes' WBMP is made. The pointer refers to a constant of this file, so it stays valid
// in copies.
struct Image {
  const char* name;  // in the all-devices node's images folder
  std::string bytes;
  const Bitmap* bitmap;
};

struct DeviceNode {
  const char* name;
  const char* platformId;
};

// The names also become folder names on disk, so they must be valid there.
constexpr DeviceNode kDeviceNodes[] = {
    {"Openwave 3.1", "wap:1.1|openwave:3.1"},
    {"Nokia", "wap:1.1|nokia:1.0"},
    {"Generic WAP", "wap:1.1|generic:1.0"},
};

constexpr const char* kAllDevices = "All Devices";
constexpr const char* kImages = "images";

// Turns "index.all" into "index.wml". A name that already has the wanted extension, such as
// "arrow.wbmp", comes out unchanged.
std::string WithExtension(const std::string& name, const std::string& extension) {
  return StripExtension(name) + extension;
}

// The linked page as the WAP publisher makes it: the same deck, its pictures
// named by the platform's image extension.
std::string LinkedPageText(std::string text) {
  // The closing quote in the search limits the change to attribute values ending in .gif, so plain
  // text is left alone. Only the four characters before the quote are replaced, and the next
  // search cannot find the same place again.
  for (std::size_t at = text.find(".gif\""); at != std::string::npos; at = text.find(".gif\"", at)) {
    text.replace(at, 4, ".wbmp");
  }
  return text;
}

class Builder {
 public:
  explicit Builder(std::string folder) : folder_(std::move(folder)) {}

  // A failure while setting up the project returns at once, as nothing can be added without it.
  // Later failures let the loops run on and are reported at the end.
  Status Build() {
    const std::string path = JoinPath(folder_, "Sample.zpj");
    if (!CreateDirectoryPath(folder_)) Fail("create the folder " + folder_, HResultFromErrno(errno));
    if (HRESULT hr = project_.Create(path, "Sample"); status_.ok() && FAILED(hr)) Fail("create " + path, hr);
    if (status_.ok() && !project_.SetPublishingInfo(CPublishingInfo())) Fail("store the publishing settings", E_FAIL);
    if (!status_.ok()) return status_;

    const int allDevices = AddContainer(0, kTypeAllDevicesEntry, kAllDevices, "~alldevices:1.0");
    for (const Page& page : Pages()) {
      AddEntry(allDevices, kTypePageEntry, page.name, "");
      Write(JoinPath(kAllDevices, page.name), page.text);
    }
    const int images = AddContainer(allDevices, kTypeFolderEntry, kImages, "");
    for (const Image& image : Images()) {
      AddEntry(images, kTypeImageEntry, image.name, "");
      Write(JoinPath(JoinPath(kAllDevices, kImages), image.name), image.bytes);
    }

    for (const DeviceNode& node : kDeviceNodes) {
      const int nodeId = AddContainer(0, kTypeDeviceNodeEntry, node.name, node.platformId);
      for (const Page& page : Pages()) {
        const std::string name = WithExtension(page.name, ".wml");
        // Linked paths start at the project's root and use backslashes, as in "All
        // Devices\news.all", unlike the paths on disk, which JoinPath builds.
        AddEntry(nodeId, kTypeLinkedPage, name, std::string(kAllDevices) + "\\" + page.name);
        Write(JoinPath(node.name, name), LinkedPageText(page.text));
      }
      const int linkedImages =
          AddContainer(nodeId, kTypeFolderEntry | kTypeLinked, kImages, "", std::string(kAllDevices) + "\\" + kImages);
      for (const Image& image : Images()) {
        const std::string name = WithExtension(image.name, ".wbmp");
        AddEntry(linkedImages, kTypeLinkedImage, name, std::string(kAllDevices) + "\\" + kImages + "\\" + image.name);
        // Encoded from the drawing, not converted from the common file, so logo.gif becomes
        // logo.wbmp without a GIF reader.
        Write(JoinPath(JoinPath(node.name, kImages), name), Wbmp(*image.bitmap));
      }
    }
    // Close is reached only when every entry and file before it succeeded.
    if (!status_.ok()) return status_;
    if (HRESULT hr = project_.Close(); FAILED(hr)) Fail("close " + path, hr);
    return status_;
  }

 private:
  static std::vector<Image> Images() {
    return {{"logo.gif", Gif(kLogo), &kLogo}, {"arrow.wbmp", Wbmp(kArrow), &kArrow}};
  }

  // Keeps the first failure; the build goes on but reports it.
  void Fail(const std::string& what, HRESULT hr) {
    if (status_.ok()) {
      status_ = Status::Error(ErrorKind::Io, "Cannot " + what + ": " + GetErrorText(static_cast<DWORD>(hr)));
    }
  }

  int AddEntry(int folderId, DWORD type, const std::string& name, const std::string& linkedPath) {
    Node entry;
    int id = 0;
    // Compared with S_OK rather than tested with FAILED, so a success code such as S_FALSE counts
    // as a failure too.
    if (project_.AddEntry(folderId, entry, id, type, name) != S_OK) {
      Fail("add " + name, E_FAIL);
      return id;
    }
    // An empty linkedPath marks an entry that is not linked.
    if (!linkedPath.empty() && project_.SetEntryLinkedPath(id, linkedPath) != S_OK) Fail("link " + name, E_FAIL);
    return id;
  }

  // A folder or device node: its entry, its Folder, its folder on disk and,
  // for a device node, its platform and default publishing settings.
  int AddContainer(int folderId, DWORD type, const std::string& name, const std::string& platformId,
                   const std::string& linkedPath = "") {
    const int id = AddEntry(folderId, type, name, linkedPath);
    if (project_.AddFolder(id) != S_OK) Fail("add the folder of " + name, E_FAIL);
    // Ids are shared with pages and images, so the list may have unused empty slots between
    // containers. Taking the larger size keeps a lower id from cutting off paths stored earlier.
    folders_.resize(std::max<std::size_t>(folders_.size(), static_cast<std::size_t>(id) + 1));
    folders_[static_cast<std::size_t>(id)] = JoinPath(folders_[static_cast<std::size_t>(folderId)], name);
    if (!CreateDirectoryPath(JoinPath(folder_, folders_[static_cast<std::size_t>(id)]))) {
      Fail("create the folder " + name, E_FAIL);
    }
    // The all-devices node carries this flag as well, so it gets a platform too; plain folders
    // skip the block and their platformId is ignored. The entry is used only after FindEntry has
    // filled it.
    if (type & kTypeDeviceNode) {
      Node entry;
      if (project_.FindEntry(id, entry) != S_OK || project_.SetDevicePlatform(entry, platformId) != S_OK ||
          !project_.SetDevicePublishingInfo(CPublishingInfo(), entry)) {
        Fail("set up the device node " + name, E_FAIL);
      }
    }
    return id;
  }

  void Write(const std::string& relativePath, const std::string& bytes) {
    if (const DWORD error = WriteFileAtomically(JoinPath(folder_, relativePath), bytes); error != 0) {
      Fail("write " + relativePath, HResultFromErrno(static_cast<int>(error)));
    }
  }

  std::string folder_;
  CProjectDocument project_;
  // Slot 0 is the project's root with an empty path, which lets the top-level nodes be added under
  // folder 0.
  std::vector<std::string> folders_ = {""};
  Status status_;
};

}  // namespace

Status WriteSampleProject(const std::string& folder) { return Builder(folder).Build(); }

}  // namespace sample_project
