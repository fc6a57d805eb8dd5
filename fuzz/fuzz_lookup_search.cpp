// The lookup search predicate builder on any typed value: the condition line, put into a
// query text between the marker lines (twice, as two searches in a row do), must keep the
// typed text inside its literal: the text translates, binds no parameter and its only
// literal is the typed one.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine_error.h"
#include "fuzz_input.h"
#include "lookup_sql.h"
#include "oracle_dialect.h"

namespace {

// Field names come from the query's own field list: database column names.
const QString kCampos[] = {QStringLiteral("CODIGO"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("DESCRICAO")};
const QString kOperadores[] = {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                               QStringLiteral("Contendo"), QStringLiteral("="),
                               QStringLiteral("<"),        QStringLiteral("<="),
                               QStringLiteral(">"),        QStringLiteral(">="),
                               QStringLiteral("<>")};

QString linha(uint8_t escolha, const std::string& valor)
{
    const QString campo = kCampos[escolha % 3];
    const auto modo = static_cast<lookup::CaseMode>((escolha / 3) % 3);
    const QString& op = kOperadores[(escolha / 9) % 9];
    return lookup::LinhaWhere(campo, modo, op, QString::fromUtf8(valor.data(), qsizetype(valor.size())));
}

void confere(const QStringList& linhas)
{
    const std::string sql = linhas.join(QLatin1Char('\n')).toStdString();
    try {
        const vdb::Translation t = vdb::translateOracle(sql);
        if (!t.params.empty()) std::abort();  // typed text became a parameter
    } catch (const vdb::EngineError& e) {
        std::fprintf(stderr, "%s\n---\n%s\n", e.what(), sql.c_str());
        std::abort();  // typed text broke the statement
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto parts = fuzzin::split(data, size, 2);
    const uint8_t escolha = fuzzin::takeByte(parts[0]);
    const std::string primeiro = parts[0];
    const std::string segundo = parts.size() > 1 ? parts[1] : std::string();

    QStringList linhas = {QStringLiteral("SELECT CODIGO, RAZAO_SOCIAL, DESCRICAO"),
                          QStringLiteral("  FROM VELTO_FIS.EMPRESA"), lookup::kMarcaWhere,
                          lookup::kMarcaOrderBy, QStringLiteral("ORDER BY 1")};
    lookup::TrocaClausulaWhere(linhas, linha(escolha, primeiro));
    // The query keeps its text as lines: a search reads them back split at line breaks.
    linhas = linhas.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    confere(linhas);
    lookup::TrocaClausulaWhere(linhas, linha(escolha >> 1, segundo));
    linhas = linhas.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    confere(linhas);
    lookup::TrocaClausulaOrderBy(linhas, kCampos[escolha % 3]);
    (void)lookup::OrdenaTexto(QString::fromUtf8(primeiro.data(), qsizetype(primeiro.size())),
                              kCampos[escolha % 3]);
    return 0;
}
