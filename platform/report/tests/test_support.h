#pragma once
// Small fixtures shared by the report engine's tests.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

#include "data_pipeline.h"
#include "report.h"

// Readable QString values in test failure messages.
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vrep::test {

// Rows of (CLIENTE, TITULO, VALOR): the given client per row, titles numbered from 1,
// values as given.
std::unique_ptr<MemoryPipeline> clientRows(const QStringList& clients,
                                           const std::vector<double>& values);

// A4 landscape with the designs' margins, a fixed print clock, a 10 mm header showing
// "Cabeçalho", a 6 mm footer with the page description and a 5 mm detail band with
// ppCliente / ppTitulo / ppValor (",0.00", right-aligned).
void setUpSimpleReport(Report& r, DataPipeline& data);

QDateTime fixedClock();

// Texts of every page, one list per page.
std::vector<QStringList> allPageTexts(const Document& doc);

}  // namespace vrep::test
