#include "ecos_relatorios.h"

#include <array>

#include "relatorios_titulos_receber.h"

namespace {

using Nomes = std::array<const char*, 8>;

// Element names per echo, in the order of RelatoriosTitulosReceber::relatorios(): Cliente,
// Vencimento, Agente, ClienteSimples, VencimentoSimples, AgenteSimples, EspCobrancaSimples,
// EspCobranca.
const Nomes kRegiao = {"ppLabel41",  "ppLabel44",  "ppLabel98",  "ppLabel166",
                       "ppLabel223", "ppLabel276", "ppLabel374", "ppLabel432"};
const Nomes kTipoBaixa = {"ppLabel550", "ppLabel552", "ppLabel542", "ppLabel540",
                          "ppLabel544", "ppLabel546", "ppLabel548", "ppLabel538"};
const Nomes kPeriodo = {"ppEmpresaLocal", "ppLabel80",  "ppLabel115", "ppLabel179",
                        "ppLabel236",     "ppLabel289", "ppLabel387", "ppLabel445"};
const Nomes kEmpresas = {"ppEmpresa",  "ppLabel28",  "ppLabel86",  "ppLabel164",
                         "ppLabel221", "ppLabel274", "ppLabel372", "ppLabel430"};
const Nomes kEspecieCobranca = {"ppLabel40",  "ppLabel43",  "ppLabel97",  "ppLabel165",
                                "ppLabel222", "ppLabel275", "ppLabel373", "ppLabel431"};
const Nomes kBanco = {"ppLabel42",  "ppLabel45",  "ppLabel99",  "ppLabel167",
                      "ppLabel224", "ppLabel277", "ppLabel375", "ppLabel433"};
const Nomes kAgente = {"ppLabel66",  "ppLabel73",  "ppLabel109", "ppLabel174",
                       "ppLabel231", "ppLabel284", "ppLabel382", "ppLabel440"};
const Nomes kMatriz = {"ppLabel67",  "ppLabel74",  "ppLabel110", "ppLabel175",
                       "ppLabel232", "ppLabel285", "ppLabel383", "ppLabel441"};
const Nomes kCliente = {"ppLabel68",  "ppLabel75",  "ppLabel111", "ppLabel176",
                        "ppLabel233", "ppLabel286", "ppLabel384", "ppLabel442"};
const Nomes kEspeciesTitulo = {"ppLabel69",  "ppLabel76",  "ppLabel112", "ppLabel177",
                               "ppLabel234", "ppLabel287", "ppLabel385", "ppLabel443"};
const Nomes kIndice = {"ppLabel141", "ppLabel146", "ppLabel136", "ppLabel182",
                       "ppLabel239", "ppLabel292", "ppLabel390", "ppLabel448"};
const Nomes kBordero = {"myChkBxBordero4", "myChkBxBordero5", "myChkBxBordero6",
                        "myChkBxBordero1", "myChkBxBordero2", "myChkBxBordero3",
                        "myCheckBox15",    "myCheckBox18"};
const Nomes kTipoCliente = {"ppLabel362", "ppLabel364", "ppLabel366", "ppLabel356",
                            "ppLabel358", "ppLabel360", "ppLabel417", "ppLabel475"};

}  // namespace

void AplicaEcosCabecalho(RelatoriosTitulosReceber& relatorios, const EcosCabecalho& e)
{
    const std::array<vrep::Report*, 8> desenhos = relatorios.relatorios();
    auto escreve = [&](const Nomes& nomes, const std::string& texto) {
        const QString t = QString::fromStdString(texto);
        for (size_t i = 0; i < desenhos.size(); ++i)
            desenhos[i]->elementAs<vrep::Label>(nomes[i]).setText(t);
    };
    escreve(kRegiao, e.regiao);
    escreve(kTipoBaixa, e.tipoBaixa);
    if (e.periodo) escreve(kPeriodo, *e.periodo);
    escreve(kEmpresas, e.empresas);
    escreve(kEspecieCobranca, e.especieCobranca);
    escreve(kBanco, e.banco);
    escreve(kAgente, e.agente);
    escreve(kMatriz, e.matriz);
    escreve(kCliente, e.cliente);
    escreve(kEspeciesTitulo, e.especiesTitulo);
    escreve(kIndice, e.indice);
    for (size_t i = 0; i < desenhos.size(); ++i)
        desenhos[i]->elementAs<vrep::TmyCheckBox>(kBordero[i]).setChecked(e.titulosBordero);
    escreve(kTipoCliente, e.tipoCliente);
}
