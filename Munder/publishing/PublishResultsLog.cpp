// The results log of a publishing run: a heading, the device nodes' destinations and every entry's outcome.
#include "publishing/PublishResultsLog.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <set>

#include "base/File.h"
#include "model/project/PublishingInfo.h"

namespace {

// One line of left-aligned columns padded to their widths, two blanks apart.
std::string PadLine(const std::vector<std::string>& texts, const std::vector<std::size_t>& widths) {
  // The two vectors run in parallel, so widths needs an element for each text.
  std::string line;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) line += "  ";
    line += texts[i];
    // The sizes are unsigned: without this test a text longer than its column would make the
    // subtraction wrap to a huge count.
    if (texts[i].size() < widths[i]) line.append(widths[i] - texts[i].size(), ' ');
  }
  return line + "\n";
}

// The extra covers the blanks between columns: the entry table's starting widths 6, 11, 8, 6, 18
// and 5 add up to 54, and 10 for its five gaps gives 64 dashes.
std::string Rule(const std::vector<std::size_t>& widths, std::size_t extra) {
  std::size_t length = extra;
  for (std::size_t width : widths) length += width;
  return std::string(length, '-') + "\n";
}

// Widths only grow, so the starting values, which are the title lengths, stay the minimum.
void Widen(std::vector<std::size_t>& widths, const std::vector<std::string>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) widths[i] = std::max(widths[i], texts[i].size());
}

// Line ends go as well as blanks, so a caller that still needs one has to add it again.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  return text;
}

// A row without an entry, or a lookup that is unset or finds nothing, still gives a line, with
// type "File".
std::vector<std::string> NodeLine(const CPublishItem& row, const PublishSettingsLookup& settingsOf) {
  IPublishItem* node = row.item ? row.item->GetOwner() : nullptr;
  const CPublishingInfo* info = (row.item && settingsOf) ? settingsOf(*row.item) : nullptr;
  const std::string nodeDestination = node ? node->GetPublishDestination() : std::string();
  std::string type = "File";
  std::string destination = nodeDestination;
  if (info && info->publishByFTP) {
    type = "FTP (" + (info->useAnonymous ? std::string("anon") : info->ftpUsername) + ")";
    // Host and path get a slash between them only if the path lacks one: "host" with "pub" or
    // "/pub" gives "host/pub" both times.
    destination = info->ftpHost + (nodeDestination.starts_with('/') ? "" : "/") + nodeDestination;
  }
  return {row.node, type, destination};
}

// The order here has to match entryTitles and entryWidths in FormatResultsLog, which are paired
// with these texts by position.
std::vector<std::string> EntryLine(const CPublishItem& row) {
  return {row.status, row.node, row.platform, row.action, row.destination, row.misc};
}

}  // namespace

std::string FormatLogTime(std::chrono::system_clock::time_point when) {
  const std::time_t time = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  char buffer[128];
  // When strftime returns 0 the buffer's contents are unspecified, so the result is empty instead.
  if (!localtime_r(&time, &local) || std::strftime(buffer, sizeof buffer, "%x %X", &local) == 0) return {};
  return buffer;
}

std::string FormatResultsLog(const std::string& projectName, std::chrono::system_clock::time_point start,
                             const std::vector<const CPublishItem*>& rows, const PublishSettingsLookup& settingsOf) {
  std::string log = "Results of publishing project '" + projectName + "' at " + FormatLogTime(start) + "\n\n";

  const std::vector<std::string> nodeTitles = {"Device Node", "Publish Type", "Destination"};
  std::vector<std::size_t> nodeWidths = {11, 12, 11};
  std::vector<std::vector<std::string>> nodeLines;
  // One line per device node, where the list first shows it: a list sorted by
  // another column than the node would otherwise name a node again and again.
  std::set<const IPublishItem*> listed;
  for (const CPublishItem* row : rows) {
    // Rows without an entry and entries without an owner share the null key, so together they get
    // one line, taken from the first of them.
    const IPublishItem* node = row->item ? row->item->GetOwner() : nullptr;
    if (!listed.insert(node).second) continue;
    nodeLines.push_back(NodeLine(*row, settingsOf));
    Widen(nodeWidths, nodeLines.back());
  }
  // Nothing is padded until all lines have been measured, since a late long text widens the title
  // line too.
  log += PadLine(nodeTitles, nodeWidths) + Rule(nodeWidths, 6);
  for (const auto& line : nodeLines) log += PadLine(line, nodeWidths);
  log += "\n\n";

  const std::vector<std::string> entryTitles = {"Status", "Device Node",        "Platform",
                                                "Action", "Directory/Filename", "Misc."};
  std::vector<std::size_t> entryWidths = {6, 11, 8, 6, 18, 5};
  for (const CPublishItem* row : rows) Widen(entryWidths, EntryLine(*row));
  log += PadLine(entryTitles, entryWidths) + Rule(entryWidths, 10);
  // Trimming drops the last column's padding, and with it the line end PadLine added, which is why
  // one is appended here.
  for (const CPublishItem* row : rows) log += TrimRight(PadLine(EntryLine(*row), entryWidths)) + "\n";
  log += "\n\n\n";

  std::string crlf;
  // This is only a guess at the number of line ends; the string grows if there are more.
  crlf.reserve(log.size() + log.size() / 16);
  // The text is built with bare line feeds and converted once here, so the helpers above need not
  // know about CR LF.
  for (char c : log) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

tellmar::Status WriteResultsLog(const std::string& path, const std::string& text) {
  return tellmar::ReplaceFile(path, text);
}
