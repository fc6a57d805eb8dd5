#pragma once
// A fresh database, a filter panel over all of 2024 with the base date 30/06/2024, and
// the query set; runs the detail query as the report run does and returns its rows.
#include <gtest/gtest.h>

#include <memory>

#include "aviso_relatorio.h"
#include "base_teste.h"
#include "consultas_titulos_receber.h"
#include "estado_painel_titulos_receber.h"
#include "execucao_titulos_receber.h"

// The four texts of the detail query, as a run chooses them.
enum class Variante { Relatorio, Permissao, Cheque, ChequePermissao };

inline const char* NomeVariante(Variante v)
{
    switch (v) {
    case Variante::Relatorio: return "Q_Relatorio";
    case Variante::Permissao: return "Q_RelatorioPermissao";
    case Variante::Cheque: return "Q_Titulo_Cheque";
    default: return "Q_Titulo_Cheque_Permissao";
    }
}
inline bool EstruturaA(Variante v) { return v == Variante::Relatorio; }
inline bool ComCheques(Variante v) { return v == Variante::Cheque || v == Variante::ChequePermissao; }
inline bool Restrita(Variante v) { return v == Variante::Permissao || v == Variante::ChequePermissao; }

const std::vector<Variante> kVariantes = {Variante::Relatorio, Variante::Permissao, Variante::Cheque,
                                          Variante::ChequePermissao};

inline std::string NomeCaso(Variante v) { return NomeVariante(v); }
inline void PrintTo(Variante v, std::ostream* os) { *os << NomeVariante(v); }

class RelatorioTeste {
public:
    BaseTeste base;
    EstadoPainelTitulosReceber painel;
    std::unique_ptr<ConsultasTitulosReceber> consultas;

    RelatorioTeste()
    {
        painel.dataInicialValor = dia(1, 1, 2024);
        painel.dataFinalValor = dia(31, 12, 2024);
        painel.dataBaseValor = dia(30, 6, 2024);
        painel.rgSituacao = 2;
    }

    // Chooses the text: cheques through CheckBox1, the restricted texts through the user's
    // VISUALIZAR_REGIOES (0) with region 1 assigned.
    void variante(Variante v)
    {
        painel.cheques = ComCheques(v);
        if (Restrita(v))
            base.usuario("VELTO", 0, true, {}, {1});
        else
            base.usuario("VELTO", 1, true);
    }

    // The report run without the form; rows of Q_Relatorio (none when the run reports that
    // there is nothing to print).
    std::vector<Linha> detalhe()
    {
        preparar();
        try {
            ExecucaoTitulosReceber(*consultas, painel).executar();
        } catch (const AvisoRelatorio& a) {
            if (std::string(a.what()) != "ATENÇÃO: Não há dados a serem impressos.") throw;
            return {};
        }
        return Linhas(consultas->Q_Relatorio);
    }

    // A new query set, as when the window is shown.
    void preparar()
    {
        consultas = std::make_unique<ConsultasTitulosReceber>(painel);
        consultas->guardarTextos();
    }
};

// Rows of one title (or cheque) by its sequence number.
inline std::vector<Linha> DoTitulo(const std::vector<Linha>& linhas, int seq)
{
    std::vector<Linha> r;
    for (const auto& l : linhas)
        if (static_cast<int>(l.num("SEQUENCIAL_TITULO_RECEBER")) == seq) r.push_back(l);
    return r;
}

// "TIPO_LIQUIDACAO" of the rows, sorted, joined by commas ("PE,RF,RT").
inline std::string Tipos(std::vector<Linha> linhas)
{
    std::vector<std::string> t;
    for (const auto& l : linhas) t.push_back(l.txt("TIPO_LIQUIDACAO"));
    std::sort(t.begin(), t.end());
    std::string r;
    for (const auto& s : t) r += (r.empty() ? "" : ",") + s;
    return r;
}
