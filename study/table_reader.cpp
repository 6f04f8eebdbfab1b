/*
 * Turns a stream of bytes into table rows in two stages. Feed cuts the bytes into lines, keeping
 * an unfinished one in pending_ between calls, and ReadLine moves a state machine through the five
 * header lines and then between rows and separators. SplitRow decides whether a line is a row, and
 * so also where a table ends. Rows go to the handler at once and are not kept; ReadTables is the
 * variant that collects them. Finish must follow the last Feed, or a final line without a line
 * feed stays unread.
 */
#include "study/table_reader.h"

#include <algorithm>
#include <utility>

#include "study/excerpt.h"

namespace study {
namespace {

constexpr std::string_view kTopBorder = "|-------|--------------------------------------------------|";
constexpr std::string_view kYLine = "|       |                         Y                        |";
constexpr std::string_view kXLine = "|   X   |----------------|----------------|----------------|";
constexpr std::string_view kSeparator = "|-------|----------------|----------------|----------------|";
constexpr std::string_view kTitlesLineStart = "|       |";
constexpr std::string_view kCellEnd = "    ";

bool IsBlank(char byte) { return byte == ' '; }

// A printed number: printable ASCII without blanks, at least one byte.
bool IsNumberText(std::string_view text) {
    if (text.empty()) return false;
    for (const char byte : text) {
        // Bytes from 0x80 up fail whether char is signed or not: they are then either negative or
        // above '~'.
        if (byte <= ' ' || byte > '~') return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool SplitRow(std::string_view line, TableRow& cells) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return false;
    // The text between the outer bars holds exactly four fields.
    std::string_view fields[4];
    std::string_view rest = line.substr(1, line.size() - 2);
    for (int field = 0; field < 4; ++field) {
        const std::size_t bar = rest.find('|');
        // Each of the first three fields must be followed by a bar and the fourth must not, so a
        // line with too few or too many bars is refused.
        if ((field < 3) != (bar != std::string_view::npos)) return false;
        fields[field] = rest.substr(0, bar);
        rest = field < 3 ? rest.substr(bar + 1) : std::string_view();
    }
    const std::string_view x = fields[0];
    // Three bytes are the least that hold a blank, one character and a blank; a separator line
    // fails here on its dashes.
    if (x.size() < 3 || !IsBlank(x.front()) || !IsBlank(x.back())) return false;
    std::string_view values[4] = {Trim(x)};
    for (int field = 1; field < 4; ++field) {
        // At least one byte must stand before the four closing blanks. There is no upper limit, so
        // wide numbers pass.
        if (fields[field].size() < kCellEnd.size() + 1 || !fields[field].ends_with(kCellEnd)) return false;
        values[field] = Trim(fields[field]);
    }
    for (const std::string_view value : values) {
        if (!IsNumberText(value)) return false;
    }
    cells = TableRow{std::string(values[0]), std::string(values[1]), std::string(values[2]), std::string(values[3])};
    return true;
}

TableReader::TableReader(RowHandler onRow) : onRow_(std::move(onRow)) {}

void TableReader::Feed(std::string_view bytes) {
    while (!bytes.empty() && !overlong_) {
        const std::size_t lineFeed = bytes.find('\n');
        const std::size_t length = lineFeed == std::string_view::npos ? bytes.size() : lineFeed;
        // Tested before anything is appended, so pending_ cannot outgrow the limit: 4000 bytes
        // held and 97 more make 4097, which is too long.
        if (pending_.size() + length > kLongestLine) {
            overlong_ = true;
            // From here on pending_ serves OverlongStart: it is filled up, or cut down, to the
            // first kExcerptBytes bytes of the line.
            pending_.append(bytes.substr(0, kExcerptBytes > pending_.size() ? kExcerptBytes - pending_.size() : 0));
            pending_.resize(std::min(pending_.size(), kExcerptBytes));
            return;
        }
        if (lineFeed == std::string_view::npos) {
            pending_.append(bytes);
            return;
        }
        std::string_view line = bytes.substr(0, lineFeed);
        bytes.remove_prefix(lineFeed + 1);
        // A line that came whole is read in place without a copy. Otherwise line views pending_,
        // which may therefore be cleared only after ReadLine.
        if (!pending_.empty()) {
            pending_.append(line);
            line = pending_;
        }
        // Done on the joined line, so a CR and LF that arrive in separate pieces are handled too.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ReadLine(line);
        pending_.clear();
    }
}

void TableReader::Finish() {
    // After an overlong line pending_ holds its excerpt, which must not be read as a line.
    if (!pending_.empty() && !overlong_) {
        std::string line = std::move(pending_);
        pending_.clear();
        ReadLine(line);
    }
}

// Cases that return have dealt with the line; those that break let the test at the end see whether
// it is also a first border.
void TableReader::ReadLine(std::string_view line) {
    switch (expect_) {
    case Expect::TopBorder:
        if (line.ends_with(kTopBorder)) expect_ = Expect::YLine;
        return;
    case Expect::YLine:
        expect_ = line == kYLine ? Expect::XLine : Expect::TopBorder;
        break;
    case Expect::XLine:
        expect_ = line == kXLine ? Expect::TitlesLine : Expect::TopBorder;
        break;
    case Expect::TitlesLine:
        // The titles are in the locale's charset: only the bars are looked at.
        expect_ = line.starts_with(kTitlesLineStart) && line.size() > kTitlesLineStart.size() && line.back() == '|'
                      ? Expect::HeaderSeparator
                      : Expect::TopBorder;
        break;
    case Expect::HeaderSeparator:
        if (line == kSeparator) {
            // The table counts as started from here, and as not ended until a line after a
            // separator proves otherwise.
            ended_.push_back(false);
            rowsInTable_ = 0;
            expect_ = Expect::RowOrEnd;
            return;
        }
        expect_ = Expect::TopBorder;
        break;
    case Expect::RowOrEnd: {
        TableRow cells;
        if (SplitRow(line, cells)) {
            onRow_(TablesStarted() - 1, rowsInTable_++, cells);
            expect_ = Expect::RowSeparator;
            return;
        }
        ended_.back() = true;
        expect_ = Expect::TopBorder;
        break;
    }
    case Expect::RowSeparator:
        if (line == kSeparator) {
            expect_ = Expect::RowOrEnd;
            return;
        }
        // The table's ended_ entry stays false, so RunStudy refuses the table.
        malformed_ = true;
        expect_ = Expect::TopBorder;
        break;
    }
    // A line that broke off a header or ended a table may begin the next one.
    if (expect_ == Expect::TopBorder && line.ends_with(kTopBorder)) expect_ = Expect::YLine;
}

std::vector<Table> ReadTables(std::string_view output) {
    std::vector<Table> tables;
    TableReader reader([&tables](int table, long, const TableRow& cells) {
        // Table numbers only rise, so this never drops a table; one skipped for having no rows
        // gets an empty entry.
        tables.resize(static_cast<std::size_t>(table) + 1);
        tables[static_cast<std::size_t>(table)].rows.push_back(cells);
    });
    reader.Feed(output);
    reader.Finish();
    // A table with no row at all still counts.
    tables.resize(static_cast<std::size_t>(reader.TablesStarted()));
    for (int table = 0; table < reader.TablesStarted(); ++table) {
        tables[static_cast<std::size_t>(table)].ended = reader.TableEnded(table);
    }
    return tables;
}

}  // namespace study
