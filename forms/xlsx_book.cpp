/*
 * Keeps the cells of one sheet in ordered maps and writes them out with libxlsxwriter only when
 * save is called. The setters check bounds and store typed values keyed by (row, col). save writes
 * column widths first and then the cells in row-major order into a hidden temporary file beside
 * the target. After the workbook closes without error it copies the target's permissions onto that
 * file and renames it over the target; any earlier failure throws std::runtime_error and the
 * temporary file is removed.
 */
#include "xlsx_book.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <xlsxwriter.h>

#include "db/date_time.h"

namespace {

// The sheet's limits.
constexpr int kMaxRows = 1048576;
// These are the xlsx sheet limits checked by checkCell.
constexpr int kMaxCols = 16384;
// Day numbers before 1900-03-01 mean another day in the spreadsheet's calendar (it counts
// a 29/02/1900 that never was); such dates are written as text.
constexpr double kFirstSafeDay = 61.0;

// The Portuguese text is carried in the exception as UTF-8.
std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

// If save throws while the workbook is open, this closes it so the library frees it. That close
// may write the temporary file, which the QTemporaryFile then deletes.
struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const
    {
        if (wb)
            workbook_close(wb);
    }
};

}  // namespace

XlsxBook::XlsxBook(QString sheetName) : m_sheetName(std::move(sheetName)) {}

void XlsxBook::clear()
{
    m_cells.clear();
    m_widths.clear();
}

void XlsxBook::checkCell(int row, int col) const
{
    // The message counts from 1. Row 1048576 is reported as "linha 1048577" and row -1 as "linha
    // 0".
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols) {
        throw failure(QStringLiteral("A célula (linha %1, coluna %2) está fora dos limites da "
                                     "planilha (%3 linhas, %4 colunas).")
                          .arg(row + 1)
                          .arg(col + 1)
                          .arg(kMaxRows)
                          .arg(kMaxCols));
    }
}

void XlsxBook::setNumber(int row, int col, double value)
{
    checkCell(row, col);
    // One map slot holds one cell, so writing any type replaces whatever type was there before.
    m_cells[{row, col}] = value;
}

void XlsxBook::setDateTime(int row, int col, double days)
{
    checkCell(row, col);
    m_cells[{row, col}] = DateTime{days};
}

void XlsxBook::setText(int row, int col, const QString& text)
{
    checkCell(row, col);
    m_cells[{row, col}] = text;
}

void XlsxBook::clearCell(int row, int col)
{
    // No bounds check is made here; erasing a cell that was never set does nothing.
    m_cells.erase({row, col});
}

void XlsxBook::ensureColumn(int col)
{
    checkCell(0, col);
    // The row is fixed at 0 so only the column is checked; try_emplace leaves an existing width
    // unchanged.
    m_widths.try_emplace(col, kDefaultColumnWidth);
}

double XlsxBook::columnWidth(int col) const
{
    // Only looks the column up, so asking for a width never makes hasColumn true.
    auto it = m_widths.find(col);
    return it == m_widths.end() ? kDefaultColumnWidth : it->second;
}

void XlsxBook::setColumnWidth(int col, double width)
{
    checkCell(0, col);
    m_widths[col] = width;
}

void XlsxBook::save(const QString& path) const
{
    // A path of spaces alone counts as no name.
    if (path.trimmed().isEmpty())
        throw failure(QStringLiteral("Nenhum nome de arquivo foi informado para a planilha."));
    const QFileInfo target(path);
    if (target.isDir())
        throw failure(QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(path));
    const QDir dir = target.absoluteDir();
    if (!dir.exists())
        throw failure(QStringLiteral("A pasta \"%1\" não existe.").arg(dir.path()));

    // The file is created in the target's own folder, so the final rename stays on one file
    // system. For "antigo" its name is ".antigo.XXXXXX.tmp" with the Xs replaced.
    QTemporaryFile temp(dir.filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    if (!temp.open())
        throw failure(QStringLiteral("Não foi possível gravar na pasta \"%1\": %2")
                          .arg(dir.path(), temp.errorString()));
    const QString tempName = temp.fileName();
    temp.close();  // the writer opens it by name; the object still removes it on failure

    const QByteArray tempPath = QFile::encodeName(tempName);
    // workbook_new only prepares the workbook; the file's contents are written when it is closed.
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new(tempPath.constData()));
    if (!wb)
        throw failure(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(path));
    const QByteArray sheetName = m_sheetName.toUtf8();
    lxw_worksheet* ws =
        workbook_add_worksheet(wb.get(), sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!ws)
        throw failure(QStringLiteral("Nome de planilha inválido: \"%1\".").arg(m_sheetName));
    lxw_format* dateFormat = workbook_add_format(wb.get());
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(wb.get());
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");

    // Stops at the first cell the library refuses, reporting it 1-based.
    auto check = [&](lxw_error err, int row, int col) {
        if (err != LXW_NO_ERROR) {
            throw failure(QStringLiteral("Erro ao gravar a célula (linha %1, coluna %2): %3")
                              .arg(row + 1)
                              .arg(col + 1)
                              .arg(QString::fromUtf8(lxw_strerror(err))));
        }
    };
    for (const auto& [width_col, width] : m_widths)
        check(worksheet_set_column(ws, width_col, width_col, width, nullptr), 0, width_col);
    for (const auto& [pos, cell] : m_cells) {
        const auto [row, col] = pos;
        if (const double* n = std::get_if<double>(&cell)) {
            // NaN or infinity would not be a valid number cell, so an empty string is written in
            // its place.
            if (std::isfinite(*n))
                check(worksheet_write_number(ws, row, col, *n, nullptr), row, col);
            else
                check(worksheet_write_string(ws, row, col, "", nullptr), row, col);
        } else if (const DateTime* d = std::get_if<DateTime>(&cell)) {
            // Computed before the finiteness test; for infinities floor leaves the value
            // unchanged, but those cells are skipped anyway.
            const bool midnight = d->days == std::floor(d->days);
            if (!std::isfinite(d->days)) {
                continue;
            } else if (d->days < kFirstSafeDay) {
                const std::string text = midnight ? vdb::formatDate(d->days)
                                                  : vdb::formatDateTime(d->days);
                check(worksheet_write_string(ws, row, col, text.c_str(), nullptr), row, col);
            } else {
                check(worksheet_write_number(ws, row, col, d->days,
                                             midnight ? dateFormat : dateTimeFormat),
                      row, col);
            }
        } else {
            const QByteArray text = std::get<QString>(cell).toUtf8();
            // Empty text is not written, so that cell stays blank.
            if (!text.isEmpty())
                check(worksheet_write_string(ws, row, col, text.constData(), nullptr), row, col);
        }
    }
    // release hands ownership to the close, so the deleter will not close the workbook a second
    // time. A full disk or refused write shows up here.
    const lxw_error closed = workbook_close(wb.release());
    if (closed != LXW_NO_ERROR)
        throw failure(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                          .arg(path, QString::fromUtf8(lxw_strerror(closed))));

    // An overwritten file keeps its permissions; a new one gets the usual ones.
    const QFileDevice::Permissions perms =
        target.exists() ? QFile::permissions(path)
                        : (QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The temporary file is created with owner-only permissions, so they are widened before it
    // takes the target's name.
    QFile::setPermissions(tempName, perms);
    // rename replaces the target in one step. If it fails, the temporary file is still
    // auto-removed and the old file stays as it was.
    if (std::rename(tempPath.constData(), QFile::encodeName(path).constData()) != 0)
        throw failure(QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(path));
    // After the rename the temporary name no longer exists, so removal on destruction is turned
    // off.
    temp.setAutoRemove(false);
}
