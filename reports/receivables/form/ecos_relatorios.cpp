#include "ecos_relatorios.h"

#include <vector>

#include "desenhos_titulos_receber.h"
#include "relatorios_titulos_receber.h"

namespace {

// Positions in DesenhoTitulosReceber::ecos.
enum Eco {
    EmpresaLocal = 0, EspecieCobranca, Banco, Cliente, TipoCliente, Regiao, TipoBaixa, Empresa,
    EspecieTitulo, Indice, Matriz, Agente,
};

}  // namespace

void AplicaEcosCabecalho(RelatoriosTitulosReceber& relatorios, const EcosCabecalho& e)
{
    // Each design with its row of element names.
    std::vector<std::pair<vrep::Report*, const DesenhoTitulosReceber*>> desenhos;
    for (vrep::Report* r : relatorios.relatorios())
        for (const DesenhoTitulosReceber& d : DesenhosTitulosReceber())
            if (r->name() == QLatin1String(d.nome)) desenhos.emplace_back(r, &d);

    auto escreve = [&](Eco eco, const std::string& texto) {
        const QString t = QString::fromStdString(texto);
        for (const auto& [r, d] : desenhos) r->elementAs<vrep::Label>(d->ecos[eco]).setText(t);
    };
    // In the order of the run: region, write-off type, period line, companies, charging
    // species, bank, agent, head office, client, title species, index, bordero, client type.
    escreve(Regiao, e.regiao);
    escreve(TipoBaixa, e.tipoBaixa);
    if (e.periodo) escreve(EmpresaLocal, *e.periodo);
    escreve(Empresa, e.empresas);
    escreve(EspecieCobranca, e.especieCobranca);
    escreve(Banco, e.banco);
    escreve(Agente, e.agente);
    escreve(Matriz, e.matriz);
    escreve(Cliente, e.cliente);
    escreve(EspecieTitulo, e.especiesTitulo);
    escreve(Indice, e.indice);
    for (const auto& [r, d] : desenhos)
        r->elementAs<vrep::TmyCheckBox>(d->caixaBordero).setChecked(e.titulosBordero);
    escreve(TipoCliente, e.tipoCliente);
}
