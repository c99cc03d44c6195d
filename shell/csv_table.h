#pragma once
// CsvTable: the game's data-table format. One comma-separated text whose
// first line names the columns; rows are found by a key made of one to four
// key columns joined by "_".
//
// Reading, as the deployed tables expect it:
// - Lines end at CR, LF or CR LF; a final line break adds no empty line, and
//   a text without one keeps its last line.
// - Every double-quote character is removed before a line is split at every
//   comma, so a quoted cell holding a comma becomes two cells.
// - A column name that stands twice fails the load with a duplicate-key
//   error; a key name that no column has means the first column.
// - A row whose line lacks a key column is skipped; a row shorter than the
//   header keeps its cells where they are, and the missing ones read as "".
// - A key that comes again keeps the first line's row.
// - An empty text gives an empty table and a warning.
//
// The text is found in the table bundle under the file name in lower case,
// else in the built-in resources under "CSV/" + the file name as given.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/object.h"
#include "shell/text_map.h"

namespace zoka {

class CsvTable final : public Object {
    ZOKA_HOST_CLASS(CsvTable)

public:
    CsvTable(std::u16string_view fileName, std::u16string_view keyName);
    CsvTable(std::u16string_view fileName, std::u16string_view keyName,
             std::u16string_view keyName2);
    CsvTable(std::u16string_view fileName, std::u16string_view keyName,
             std::u16string_view keyName2, std::u16string_view keyName3);
    CsvTable(std::u16string_view fileName, std::u16string_view keyName,
             std::u16string_view keyName2, std::u16string_view keyName3,
             std::u16string_view keyName4);

    // The raw text the load would read; "" when there is none.
    static std::u16string LoadString(std::u16string_view fileName);

    // The cell text; "" for a missing row, column or cell.
    std::u16string GetString(std::u16string_view key, std::u16string_view column) const;
    // 0 where GetString gives ""; otherwise the cell as a decimal integer
    // (a format error when it is not one).
    std::int32_t GetInt(std::u16string_view key, std::u16string_view column) const;
    // Cell 1 of the key's row becomes `value` (a one-cell row grows a second
    // cell); a missing key gets a new row (key, value).
    void SetString(std::u16string_view key, std::u16string_view value);
    void SetInt(std::u16string_view key, std::int32_t value);
    // Every row key as an integer, in row order.
    std::vector<std::int32_t> GetKeysAsInt() const;
    // a -> b for every row key of exactly two parts a_b, in row order; a
    // first part that stands twice is a duplicate-key error.
    std::vector<std::pair<std::int32_t, std::int32_t>> GetKeyPairs() const;

    std::size_t rowCount() const noexcept { return rows_.size(); }
    // The cells of the key's row, or null.
    const std::vector<std::u16string>* row(std::u16string_view key) const;
    // The column's index, or -1.
    std::int32_t columnIndex(std::u16string_view column) const;

private:
    struct Row {
        std::u16string key;
        std::vector<std::u16string> cells;
    };
    struct KeyNames {
        std::u16string_view names[4];
    };

    CsvTable(std::u16string_view fileName, const KeyNames& keys);
    void ReadCSV(std::u16string_view fileName, const KeyNames& keys);
    void readHeader(std::u16string_view line, const KeyNames& keys);
    void readRow(std::u16string_view line);
    std::u16string keyOf(const std::vector<std::u16string>& cells) const;
    const std::u16string* cell(std::u16string_view key, std::u16string_view column) const;
    void addRow(std::u16string key, std::vector<std::u16string> cells);

    std::vector<Row> rows_;      // mData in the order rows were added
    TextMap<std::size_t> mData;  // row key -> index in rows_
    TextMap<std::int32_t> mFirstLineData;
    std::int32_t mKeyIndex = 0;
    std::int32_t mKeyIndex2 = 0;
    std::int32_t mKeyIndex3 = 0;
    std::int32_t mKeyIndex4 = 0;
};

}  // namespace zoka
