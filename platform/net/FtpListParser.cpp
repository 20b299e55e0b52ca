/*
 * Turns the text of an FTP directory listing into entries, one line at a time. Both entry points
 * cut the text into views with Lines and hand each line to a parser that gives an entry or
 * nothing, so a bad line is dropped without losing its neighbours. Numbers pass through Number and
 * dates through MakeTime, which refuse malformed values instead of guessing. The views point into
 * the caller's text, which must stay alive during the call; the entries own their names.
 */
#include "FtpListParser.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace tellmar::net::detail {

namespace {

using std::chrono::sys_seconds;

// Accepts LF and CRLF ends, drops blank lines and keeps a last line without an end: "a\r\n\r\nb"
// gives "a" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    // Needed before the next step: npos + 1 wraps to 0, nothing would be removed and the loop
    // would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters for bytes above 0x7F: std::tolower is undefined for negative
  // values other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Reads the whole text as a decimal number or gives nothing. The digit test keeps out a minus
// sign, which from_chars would accept for signed types, and a value too large for T is refused
// through ec.
template <typename T>
std::optional<T> Number(std::string_view s) {
  T value{};
  if (!AllDigits(s)) return std::nullopt;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<sys_seconds> MakeTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // date.ok() refuses days such as 30 February. Second 60 is let through for leap seconds and
  // rolls over: 23:59:60 becomes 00:00:00 of the next day.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) {
    return std::nullopt;
  }
  return sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
}

bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

// MLSD "modify" fact: YYYYMMDDHHMMSS[.sss], always UTC.
std::optional<sys_seconds> MlsdTime(std::string_view value) {
  if (value.size() < 14) return std::nullopt;
  // A part that is not all digits becomes -1, which the test below or the range checks in MakeTime
  // turn down. "20240131100500.123" gives 2024-01-31 10:05:00; the fraction is not read.
  auto num = [&](std::size_t pos, std::size_t len) { return Number<int>(value.substr(pos, len)).value_or(-1); };
  int year = num(0, 4), month = num(4, 2), day = num(6, 2);
  // Must come before the casts to unsigned, which would turn -1 into a huge number.
  if (year < 0 || month < 1 || day < 1) return std::nullopt;
  return MakeTime(year, static_cast<unsigned>(month), static_cast<unsigned>(day), num(8, 2), num(10, 2), num(12, 2));
}

// The first space parts the facts from the name, so the name may hold spaces: "type=file;size=12;
// a b.txt" gives the file "a b.txt" of 12 bytes.
std::optional<FtpEntry> MlsdEntry(std::string_view line) {
  std::size_t space = line.find(' ');
  if (space == std::string_view::npos || space + 1 >= line.size()) return std::nullopt;
  FtpEntry entry;
  entry.name = std::string(line.substr(space + 1));
  std::string_view facts = line.substr(0, space);
  bool typed = false;
  while (!facts.empty()) {
    std::size_t end = facts.find(';');
    std::string_view fact = facts.substr(0, end);
    facts = end == std::string_view::npos ? std::string_view{} : facts.substr(end + 1);
    std::size_t eq = fact.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = Lower(fact.substr(0, eq));
    // Split at the first '=', so a value may hold more of them, as in "type=OS.unix=slink:/x",
    // which ends up as Other.
    const std::string_view value = fact.substr(eq + 1);
    if (key == "type") {
      const std::string type = Lower(value);
      if (type == "cdir" || type == "pdir") return std::nullopt;
      entry.kind = type == "file" ? FtpEntryKind::File : type == "dir" ? FtpEntryKind::Directory : FtpEntryKind::Other;
      typed = true;
    } else if (key == "size" || key == "sizd") {
      entry.size = Number<std::uint64_t>(value).value_or(0);
    } else if (key == "modify") {
      entry.modified = MlsdTime(value);
    }
  }
  // Without a type fact the kind is unknown, so the line is dropped.
  if (!typed || IsDotName(entry.name)) return std::nullopt;
  return entry;
}

struct Token {
  std::string_view text;
  std::size_t end;  // offset just past the token in its line
};

// Splits at runs of spaces. The end offsets let a caller cut the name from the untouched line,
// since joining tokens again would lose repeated spaces.
std::vector<Token> Tokens(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    if (pos > start) tokens.push_back({line.substr(start, pos - start), pos});
  }
  return tokens;
}

std::optional<unsigned> MonthNumber(std::string_view token) {
  static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                               "jul", "aug", "sep", "oct", "nov", "dec"};
  const std::string lower = Lower(token);
  for (unsigned i = 0; i < kMonths.size(); ++i) {
    if (lower == kMonths[i]) return i + 1;
  }
  return std::nullopt;
}

// "drwxr-xr-x 2 owner group 4096 Jan 31 12:00 name" (the group may be
// missing; a year stands in place of the time for older files).
std::optional<FtpEntry> UnixEntry(std::string_view line, sys_seconds now) {
  if (line.size() < 10 || std::string_view("-dlbcps").find(line[0]) == std::string_view::npos) {
    return std::nullopt;
  }
  const auto tokens = Tokens(line);
  // Looks for the month, with the size before it and the day and the time or year after it, so the
  // count of columns in front does not matter. In the sample above the match is at i = 5; without
  // the group it is at 4.
  for (std::size_t i = 2; i + 2 < tokens.size(); ++i) {
    auto month = MonthNumber(tokens[i].text);
    auto day = Number<unsigned>(tokens[i + 1].text);
    auto size = Number<std::uint64_t>(tokens[i - 1].text);
    // An owner called "may" does not mislead the search: the token after it is no day, so the loop
    // moves on.
    if (!month || !day || !size || *day < 1 || *day > 31) continue;
    const std::string_view when = tokens[i + 2].text;
    std::optional<sys_seconds> time;
    if (when.size() == 5 && when[2] == ':') {
      int hour = Number<int>(when.substr(0, 2)).value_or(-1);
      int minute = Number<int>(when.substr(3, 2)).value_or(-1);
      const int thisYear =
          static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(now)}.year());
      time = MakeTime(thisYear, *month, *day, hour, minute, 0);
      // "ls" shows the time only for the last six months: a date ahead of
      // now belongs to last year.
      if (time && *time > now + std::chrono::days{1}) {
        time = MakeTime(thisYear - 1, *month, *day, hour, minute, 0);
      }
    } else if (auto year = Number<int>(when); year && when.size() == 4) {
      time = MakeTime(*year, *month, *day, 0, 0, 0);
    } else {
      continue;
    }
    // Skips exactly one space, so a name that itself begins with spaces keeps them.
    std::size_t nameStart = tokens[i + 2].end + 1;
    if (nameStart >= line.size()) return std::nullopt;
    FtpEntry entry;
    entry.name = std::string(line.substr(nameStart));
    entry.size = *size;
    entry.modified = time;
    switch (line[0]) {
      case '-': entry.kind = FtpEntryKind::File; break;
      case 'd': entry.kind = FtpEntryKind::Directory; break;
      default: entry.kind = FtpEntryKind::Other; break;
    }
    // Links alone are cut at the arrow: "cur -> v2" becomes "cur", while a plain file named "a ->
    // b" keeps its full name.
    if (line[0] == 'l') {
      if (auto arrow = entry.name.find(" -> "); arrow != std::string::npos) entry.name.resize(arrow);
    }
    if (entry.name.empty() || IsDotName(entry.name)) return std::nullopt;
    return entry;
  }
  return std::nullopt;
}

// "01-31-24  10:05AM  <DIR>  name" or "01-31-2024  10:05PM  1234 name".
std::optional<FtpEntry> DosEntry(std::string_view line) {
  const auto tokens = Tokens(line);
  if (tokens.size() < 4) return std::nullopt;
  const std::string_view date = tokens[0].text;
  const std::string_view clock = tokens[1].text;
  // The length test comes first, so that the looks at positions 2 and 5 stay inside the token.
  if ((date.size() != 8 && date.size() != 10) || date[2] != '-' || date[5] != '-') {
    return std::nullopt;
  }
  auto month = Number<unsigned>(date.substr(0, 2));
  auto day = Number<unsigned>(date.substr(3, 2));
  auto year = Number<int>(date.substr(6));
  if (!month || !day || !year || clock.size() != 7 || clock[2] != ':') return std::nullopt;
  // Two-digit years below 70 fall in this century: 24 becomes 2024, 69 becomes 2069 and 70 becomes
  // 1970.
  if (date.size() == 8) *year += *year < 70 ? 2000 : 1900;
  int hour = Number<int>(clock.substr(0, 2)).value_or(-1);
  int minute = Number<int>(clock.substr(3, 2)).value_or(-1);
  const std::string half = Lower(clock.substr(5));
  if (hour < 1 || hour > 12 || (half != "am" && half != "pm")) return std::nullopt;
  // 12 counts as 0 before the half day is added: 12 AM gives 0, 12 PM gives 12 and 10 PM gives 22.
  hour = hour % 12 + (half == "pm" ? 12 : 0);

  FtpEntry entry;
  if (tokens[2].text == "<DIR>") {
    entry.kind = FtpEntryKind::Directory;
  } else if (auto size = Number<std::uint64_t>(tokens[2].text)) {
    entry.kind = FtpEntryKind::File;
    entry.size = *size;
  } else {
    return std::nullopt;
  }
  // Skips the whole run of spaces, as this form pads its columns; leading spaces of a name are
  // lost here, unlike in UnixEntry.
  std::size_t nameStart = line.find_first_not_of(' ', tokens[2].end);
  if (nameStart == std::string_view::npos) return std::nullopt;
  entry.name = std::string(line.substr(nameStart));
  // An impossible date leaves modified empty but keeps the entry.
  entry.modified = MakeTime(*year, *month, *day, hour, minute, 0);
  if (IsDotName(entry.name)) return std::nullopt;
  return entry;
}

}  // namespace

std::vector<FtpEntry> ParseMlsd(std::string_view text) {
  std::vector<FtpEntry> entries;
  for (std::string_view line : Lines(text)) {
    if (auto entry = MlsdEntry(line)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::vector<FtpEntry> ParseList(std::string_view text, sys_seconds now) {
  std::vector<FtpEntry> entries;
  for (std::string_view line : Lines(text)) {
    auto entry = UnixEntry(line, now);
    // The order cannot change a result: a DOS line begins with a digit or a space, which UnixEntry
    // refuses at its first character. A line such as "total 12" fits neither form and is left out.
    if (!entry) entry = DosEntry(line);
    if (entry) entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace tellmar::net::detail
