#pragma once
// The parser of the tab-separated reference tables.
//
// Lines are split at line feeds with empty entries dropped, then numbered
// from 1. Line `fieldLine` names the fields (tab-separated, each trimmed);
// lines from `contentLine` on are rows. A row needs at least 2 cells, or as
// many cells as there are fields; its first cell, untrimmed, is its key, and a
// repeated key drops the later line. Cells are trimmed of white space (which
// also takes the carriage return of Windows line ends); a field without a cell
// reads as "". Lines that are blank after trimming are skipped silently.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/resources/Resources.h"

// One row: field name -> cell text.
using TableRow = std::map<std::string, std::string, std::less<>>;
// The rows by key, in line order.
using ParsedTable = std::vector<std::pair<std::string, TableRow>>;

class D2TableMgr {
public:
    // Empty when the resource is missing.
    static ParsedTable LoadTable(const std::optional<TextAsset>& tableText, int fieldLine, int contentLine);
    // Bad lines are logged as errors and skipped; `name` names the table in them.
    static ParsedTable LoadTableByText(const std::string& name, std::string_view text, int fieldLine, int contentLine);
};

// White space off both ends (ASCII: space, tab, CR, LF, VT, FF).
std::string_view TrimWhiteSpace(std::string_view text);
