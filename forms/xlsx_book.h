#pragma once
// A workbook of one sheet held in memory and written as an xlsx file in one go. Cells are
// typed (number, date-time, text); columns keep a width in the spreadsheet's character
// units. Saving writes a temporary file beside the target and renames it over the target
// only when the whole workbook was written, so a failure never leaves a half-written file.
#include <QString>
#include <map>
#include <utility>
#include <variant>

class XlsxBook {
public:
    // Width of a column nobody has sized, in character units.
    static constexpr double kDefaultColumnWidth = 8.43;

    explicit XlsxBook(QString sheetName = QString());

    // Forgets every cell and column; the sheet name and file name stay.
    void clear();

    const QString& sheetName() const { return m_sheetName; }
    void setSheetName(const QString& name) { m_sheetName = name; }
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }

    // Rows and columns count from 0.
    void setNumber(int row, int col, double value);
    // Days since 1899-12-30 with the time as the fraction; shown as dd/mm/yyyy, with the
    // time when it is not midnight.
    void setDateTime(int row, int col, double days);
    void setText(int row, int col, const QString& text);
    void clearCell(int row, int col);

    // Makes sure the column has an entry of its own (with the default width if unsized).
    void ensureColumn(int col);
    double columnWidth(int col) const;
    void setColumnWidth(int col, double width);
    bool hasColumn(int col) const { return m_widths.count(col) != 0; }

    bool isEmpty() const { return m_cells.empty(); }

    // Writes the workbook to `path`; throws std::runtime_error with a readable text.
    void save(const QString& path) const;
    // Writes it to fileName().
    void save() const { save(m_fileName); }

private:
    struct DateTime {
        double days;
    };
    using Cell = std::variant<double, DateTime, QString>;
    void checkCell(int row, int col) const;

    QString m_sheetName;
    QString m_fileName;
    std::map<std::pair<int, int>, Cell> m_cells;  // (row, col)
    std::map<int, double> m_widths;
};
