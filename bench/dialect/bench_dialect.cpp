// Times the Oracle-to-SQLite translation of a report-sized text (about 40 KB): the first
// translation of a text must take under 5 ms, a repeated one is a cache lookup.
// Exits with 1 when the first translation is over target.
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "oracle_dialect.h"

namespace {

using Clock = std::chrono::steady_clock;

// One branch of a receivables union, in the style of the library's texts.
std::string branch(int n)
{
    // The numbered leading comment is the only thing that differs between branches; every branch
    // repeats the same body.
    std::string s;
    s += "/* RECEBIMENTO_TITULO " + std::to_string(n) + " */\n";
    s += "SELECT 'TIT' TIPO_DOC, 'L' TIPO, 'RT' TIPO_LIQUIDACAO, E.CODIGO_ESPECIE ESPECIE,\n"
         "       T.SEQUENCIAL_TITULO_RECEBER, T.NUMERO_TITULO, T.CODIGO_EMPRESA,\n"
         "       T.DATA_EMISSAO, T.DATA_VENCIMENTO, T.DATA_VENCIMENTO_ORIGINAL,\n"
         "       T.SEQUENCIAL_TITULO_RECEBER CHAVE, T.CODIGO_BANCO, CLI.CODIGO_CLIENTE,\n"
         "       CLI.RAZAO_SOCIAL || ' - ' || CLI.CODIGO_CLIENTE SACADO,\n"
         "       CLI.CODIGO_CLIENTE || ' - ' || CLI.RAZAO_SOCIAL CLIENTE, CLI.FONE, T.VALOR,\n"
         "       R.CODIGO_TIPO_BAIXA TIPO_BAIXA, R.DATA DATA_LIQUIDACAO,\n"
         "       NVL(R.VALOR_BRUTO,0) VALOR_BRUTO,\n"
         "       NVL(R.ACRESCIMO1,0) + NVL(R.ACRESCIMO2,0) ACRESCIMO,\n"
         "       NVL(R.DESCONTO1,0) + NVL(R.DESCONTO2,0) DESCONTO,\n"
         "       DECODE(A.TIPO_AGRUPAMENTO, 0, 'Atacado', 1, 'Varejo', '') TIPO_AGRUPAMENTO,\n"
         "       NVL(R.VALOR_LIQUIDO,0) VALOR_LIQUIDO,\n"
         "       SUBSTR(VELTO_FIN.NEGOCIADO_BORDERO(T.SEQUENCIAL_BORDERO),1,100) NEGOCIADO_BORDERO,\n"
         "       COB.ID_ESPECIE_COBRANCA, SUBSTR(COB.DESCRICAO,1,3) ESPECIE_COBRANCA,\n"
         "       COB.DESCRICAO DESC_ESPECIE_COBRANCA, RE.CODIGO_REPRESENTANTE,\n"
         "       RE.RAZAO_SOCIAL || ' - ' || RE.CODIGO_REPRESENTANTE REPRESENTANTE,\n"
         "       0 VALOR_RECEBIDO,\n"
         "       VELTO_FIN.PKG_TITULO_RECEBER.VALOR_ATUALIZADO(T.SEQUENCIAL_TITULO_RECEBER, :DATA_BASE) VALOR_ATUALIZADO,\n"
         "       NVL(T.CODIGO_OBJETO_CUSTO, 0.1) COD_OBJ_CUSTO,\n"
         "       NVL(O.DESCRICAO, 'Sem Objeto de Custo') DESC_OBJ_CUSTO,\n"
         "       DECODE(:CODIGO_OBJETO_CUSTO, 0, '< Todos >', O.DESCRICAO) P_OBJETO_CUSTO,\n"
         "       T.CODIGO_INDICE\n"
         "  FROM VELTO_FIN.TITULO_RECEBER T\n"
         "  JOIN VELTO_FIN.RECEBIMENTO_TITULO R ON R.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
         "  JOIN VELTO_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
         "  LEFT JOIN VELTO_FIN.CLIENTE CLI ON CLI.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
         "  LEFT JOIN VELTO_FIN.REPRESENTANTE RE ON RE.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
         "  LEFT JOIN VELTO_FIN.ESPECIE_COBRANCA COB ON COB.ID_ESPECIE_COBRANCA = T.ID_ESPECIE_COBRANCA\n"
         "  LEFT JOIN VELTO_VEN.AGRUPAMENTO_AGENTE A ON A.CODIGO_REPRESENTANTE = T.CODIGO_REPRESENTANTE\n"
         "  LEFT JOIN VELTO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = T.CODIGO_OBJETO_CUSTO\n"
         " WHERE R.DATA <= :DATA_BASE\n"
         "   AND (:TodasEmpresas = 1 OR T.CODIGO_EMPRESA IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2))\n"
         "   AND (T.CODIGO_EMPRESA_LOCAL = :EMPRESA_LOCAL OR :EMPRESA_LOCAL = 0)\n"
         "   AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM VELTO.EMPRESAS_PERMITIDAS)\n"
         "   AND (NVL(CLI.CGC,'X') = :CLIENTE OR :CLIENTE IS NULL)\n"
         "   AND (NVL(T.ID_ESPECIE_COBRANCA,0) = :ESPECIE_COBRANCA OR :ESPECIE_COBRANCA = 0)\n"
         "   AND T.ORIGEM IN (SELECT CARACTER FROM VELTO.CLAUSULA_IN WHERE CHAVE = 5)\n"
         "   AND :LIQUIDADOS = 'S'\n"
         "   /*VENCIMENTO(I)*/ AND T.DATA_VENCIMENTO BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
         "   AND T.DATA_EMISSAO <= :DATA_BASE /*VENCIMENTO(F)*/\n"
         "   /*BAIXA(R) AND R.DATA BETWEEN ::DATA_INICIAL AND ::DATA_FINAL BAIXA(R)*/\n"
         "   /*BAIXA_PERDA(I)*/ AND T.DATA_BAIXA_PERDA IS NULL /*BAIXA_PERDA(F)*/\n"
         "   /*ESPECIE(R) AND T.SEQUENCIAL_ESPECIE_TITULO IN (SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 3) ESPECIE(R)*/\n"
         "   AND DECODE(:TIPO_BAIXA, 1, :COD_TIPO_BAIXA, R.CODIGO_TIPO_BAIXA) = R.CODIGO_TIPO_BAIXA -- tipo de baixa\n";
    return s;
}

std::string reportText(int salt)
{
    // Putting the salt in the leading comment makes each sample's text new, so translateCached
    // cannot find it already cached.
    std::string s = "/* variante " + std::to_string(salt) + " */\nSELECT TMP.*, Count(distinct TMP.Codigo_Indice) over() qtd_indices,\n"
                    "       DECODE(TMP.QTD_TITULO,1,TMP.VALOR_TITULO,0) VALOR,\n"
                    "       TRUNC(TO_DATE(:DATA_BASE,'DD/MM/YYYY')) - TMP.DATA_VENCIMENTO ATRASO\n"
                    "  FROM (SELECT X.*, NVL(INST.ABATIMENTO,0) ABATIMENTO FROM (\n";
    int n = 0;
    // Branches are added until the text reaches 39 KiB (39936 bytes). The size is checked before
    // each branch is added, so the final text passes that size by up to one branch plus the
    // closing line. UNION ALL goes only between branches, not before the first one.
    while (s.size() < 39 * 1024) {
        if (n) s += "UNION ALL\n";
        s += branch(n++);
    }
    s += ") X) TMP\n ORDER BY DESC_OBJ_CUSTO, SACADO, DATA_VENCIMENTO, ESPECIE, NUMERO_TITULO\n";
    return s;
}

// A steady_clock duration as fractional milliseconds.
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU time of this thread, printed beside the wall time: on a busy machine the two differ
// by the time the thread waited for a core.
double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Thread CPU time in milliseconds: tv_sec 2 with tv_nsec 500000 gives 2000.5.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Takes its argument by value so the caller's order is kept, and returns the upper middle
    // element: with 25 samples, index 12 of the sorted copy. It needs a non-empty vector.
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    const double targetMs = 5.0;
    const int samples = 25;
    std::vector<double> first, firstCpu, cached;
    size_t bytes = 0, outBytes = 0, params = 0;
    for (int i = 0; i < samples; ++i) {
        std::string text = reportText(i);  // a new text each time: never in the cache yet
        bytes = text.size();
        // The CPU clock is read before the wall clock starts and again after t1, so the CPU span
        // encloses the timed translation.
        double c0 = cpuMs();
        auto t0 = Clock::now();
        const vdb::Translation& t = vdb::translateCached(text);
        auto t1 = Clock::now();
        firstCpu.push_back(cpuMs() - c0);
        // The same text a second time must be answered from the cache, and t1 to t2 times that
        // lookup.
        const vdb::Translation& again = vdb::translateCached(text);
        auto t2 = Clock::now();
        // The returned references must point to the same object; a mismatch exits with 2, which is
        // kept apart from 1 for a missed target.
        if (&t != &again) {
            std::fprintf(stderr, "cache returned a different translation\n");
            return 2;
        }
        // Overwritten on each sample, so the sizes printed are those of the last text.
        outBytes = t.sql.size();
        params = t.params.size();
        first.push_back(ms(t1 - t0));
        cached.push_back(ms(t2 - t1));
    }
    double cpu = median(firstCpu);
    std::printf("text: %zu bytes in, %zu bytes out, %zu parameters\n", bytes, outBytes, params);
    double wall = median(first);
    std::printf("first translation: median %.3f ms wall (target < %.1f ms), %.3f ms CPU, "
                "max %.3f ms wall\n",
                wall, targetMs, cpu, *std::max_element(first.begin(), first.end()));
    std::printf("cached lookup:     median %.4f ms wall, max %.4f ms\n", median(cached),
                *std::max_element(cached.begin(), cached.end()));
    // Only the median wall time of first translations sets the exit status; CPU time and cached
    // lookups are informational.
    if (wall >= targetMs) {
        std::printf("OVER TARGET\n");
        return 1;
    }
    std::printf("ok\n");
    return 0;
}
