// The results log of a publishing run: a heading, the device nodes' destinations and every entry's outcome.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "publishing/PublishSummary.h"

class CPublishingInfo;

/// The settings an entry was published with (its node's, or the project's).
using PublishSettingsLookup = std::function<const CPublishingInfo*(IPublishItem& entry)>;

/// The log's text, line ends CR LF, from the summary's rows in their
/// current order: a device node table with one line per node, in the order
/// the rows first name them, then an entry table. Columns are as wide as
/// their longest text and never narrower than their titles.
std::string FormatResultsLog(const std::string& projectName, std::chrono::system_clock::time_point start,
                             const std::vector<const CPublishItem*>& rows, const PublishSettingsLookup& settingsOf);

/// The start time as the log shows it, in the user's date and time format.
std::string FormatLogTime(std::chrono::system_clock::time_point when);

/// Writes the log to `path` whole (replacing it) or not at all.
tellmar::Status WriteResultsLog(const std::string& path, const std::string& text);
