// The fourteen lookups: F3 in the field opens the dialog on the field's rows with its
// search column and comparison; cancelling changes nothing; choosing a row stores the
// code and fills the description. Also the four client cases, the chain of clearing,
// typed quotes and wildcards, and a database failure inside a lookup.
#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "janela_teste.h"
#include "lookup_instances.h"
#include "session_routines.h"

namespace {

using Janela = TF_RTituloReceberAberto;

// Memos are read with toPlainText. Every other field used by these cases is read as a QLineEdit.
QString textoCampo(QWidget* w)
{
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    return qobject_cast<QLineEdit*>(w)->text();
}

// Returns a sorted copy, used to compare rows when the lookup's row order is not part of the case.
QStringList ordenada(QStringList l)
{
    l.sort();
    return l;
}

// One lookup case: how to reach its field, what to set first, the grid's expected columns and
// first-column rows, whether row order counts, the search field and comparison preselected in the
// dialog, the row to choose, and the field text and description expected afterwards.
struct CasoPesquisa {
    const char* nome;
    std::function<QWidget*(Janela&)> campo;
    std::function<void(Janela&)> prepara;
    QStringList colunas;
    QStringList linhas;  // first column; compared sorted when `ordenado` is false
    bool ordenado;
    QString campoBusca;
    QString operador;
    QString escolha;
    QString textoEsperado;  // the field after the choice
    std::function<QString(Janela&)> descricao;
    QString descricaoEsperada;
};

// The preparation for cases that need no setup.
void nada(Janela&) {}

const CasoPesquisa kCasos[] = {
    {"Regiao", [](Janela& j) -> QWidget* { return j.NumEdit1; }, nada,
     {"Nome", "Região"}, {"NORTE", "SUL"}, false, "Nome", "Iniciado", "SUL", "2",
     [](Janela& j) { return j.Label11->text(); }, "SUL"},
    {"Agente", [](Janela& j) -> QWidget* { return j.NumEdit2; }, nada,
     {"Código Representante", "Razão Social", "Cgc/Cpf"}, {"1", "2"}, true, "Razão Social",
     "Iniciado", "2", "2", [](Janela& j) { return j.Label8->text(); }, "AGENTE DOIS"},
    {"Matriz", [](Janela& j) -> QWidget* { return j.NumEdit7; }, nada, {"CNPJ", "Matriz"},
     {"100", "200"}, true, "CNPJ", "Iniciado", "200", "200",
     [](Janela& j) { return j.Label14->text(); }, "MATRIZ SUL"},
    {"Cliente", [](Janela& j) -> QWidget* { return j.NumEdit3; }, nada,
     {"Código", "CGC", "Razão Social", "Nome Fantasia"}, {"10", "1", "20", "21"}, true,
     "Código", "Contendo", "21", "201", [](Janela& j) { return j.lbCliente->text(); },
     "CLIENTE 21"},
    {"TipoCliente", [](Janela& j) -> QWidget* { return j.NumEdit8; }, nada,
     {"Código", "Descrição"}, {"7", "8"}, false, "Descrição", "Contendo", "8", "8",
     [](Janela& j) { return j.Label20->text(); }, "ATACADO"},
    {"Empresas", [](Janela& j) -> QWidget* { return j.MemoEmpresa; },
     [](Janela& j) { j.MemoEmpresa->setPlainText("1"); }, {"código", "Razão Social"},
     {"2", "100"}, true, "Razão Social", "Contendo", "100", "1\n100",
     [](Janela&) { return QString(); }, ""},
    {"Especies", [](Janela& j) -> QWidget* { return j.mmEspecies; },
     [](Janela& j) { j.mmEspeciesDesc->setPlainText("1"); }, {"Espécie", "Descrição"}, {"2"},
     true, "Descrição", "Contendo", "2", "2", [](Janela& j) { return j.mmEspeciesDesc->toPlainText(); },
     "1"},
    {"EspeciesDesconsiderar", [](Janela& j) -> QWidget* { return j.mmEspeciesDesc; },
     [](Janela& j) { j.mmEspecies->setPlainText("2\n\n"); }, {"Espécie", "Descrição"}, {"1"},
     true, "Descrição", "Contendo", "1", "1", [](Janela& j) { return j.mmEspecies->toPlainText(); },
     "2\n\n"},
    {"EspecieCobranca", [](Janela& j) -> QWidget* { return j.NumEdit5; }, nada,
     {"Código", "Descrição"}, {"1", "2"}, false, "Descrição", "Iniciado", "2", "2",
     [](Janela& j) { return j.labelEspecie->text(); }, "BANCARIA"},
    {"Indice", [](Janela& j) -> QWidget* { return j.edIndice; }, nada, {"Código", "Descrição"},
     {"1", "2"}, false, "Descrição", "Iniciado", "2", "2",
     [](Janela& j) { return j.labelindice->text(); }, "DOLAR"},
    {"Banco", [](Janela& j) -> QWidget* { return j.NumEdit6; }, nada, {"Código", "Nome"},
     {"1", "2"}, false, "Nome", "Iniciado", "1", "1",
     [](Janela& j) { return j.labelbanco->text(); }, "BANCO UM"},
    {"TipoBaixa", [](Janela& j) -> QWidget* { return j.NumEdit9; },
     [](Janela& j) { clicaItem(j.rgSituacao, 2); },
     {"Código", "Descrição"}, {"1", "2", "3", "4"}, false, "Descrição", "Iniciado", "3", "3",
     [](Janela& j) { return j.LabelTipoBaixa->text(); }, "CANCELAMENTO"},
    {"ObjetoCusto", [](Janela& j) -> QWidget* { return j.nCodigoObjetoCusto; }, nada,
     {"Código", "Descrição"}, {"5"}, false, "Código", "Iniciado", "5", "5",
     [](Janela& j) { return j.lblCodigoObjetoCusto->text(); }, "OBRA NORTE"},
    {"Bordero", [](Janela& j) -> QWidget* { return j.NumEdtBordero; }, nada,
     {"Borderô", "Carteira", "Taxa", "Tipo Entidade"}, {"7", "8"}, false, "Borderô",
     "Iniciado", "8", "8", [](Janela& j) { return j.lblBordero->text(); }, "8"},
};

class PesquisaTeste : public JanelaTeste, public ::testing::WithParamInterface<CasoPesquisa> {};

}  // namespace

// In the first round an empty choice cancels the dialog. The test checks the columns, the rows,
// the preselected field and comparison, and that the field text is unchanged.
TEST_P(PesquisaTeste, F3AbreAsLinhasDoCampoECancelarNaoMudaNada)
{
    const CasoPesquisa& c = GetParam();
    abreJanela();
    c.prepara(*janela);
    QWidget* campo = c.campo(*janela);
    campo->setFocus(Qt::TabFocusReason);
    const QString antes = textoCampo(campo);
    {
        // The block scope destroys this driver before the second one starts, so two timers never
        // answer the same dialog.
        NaPesquisa pesquisa(QString{});
        QTest::keyClick(campo, Qt::Key_F3);
        // ASSERT stops the test here, because no later check means anything if the dialog never
        // opened.
        ASSERT_TRUE(pesquisa.vista().abriu);
        EXPECT_EQ(pesquisa.vista().colunas, c.colunas);
        // When ordenado is true the rows must come in the listed order. Otherwise both sides are
        // sorted before they are compared.
        EXPECT_EQ(c.ordenado ? pesquisa.vista().linhas : ordenada(pesquisa.vista().linhas),
                  c.ordenado ? c.linhas : ordenada(c.linhas));
        EXPECT_EQ(pesquisa.vista().campo, c.campoBusca);
        EXPECT_EQ(pesquisa.vista().operador, c.operador);
    }
    EXPECT_EQ(textoCampo(campo), antes);

    // The second round chooses c.escolha and checks the text written into the field and the
    // description shown.
    NaPesquisa pesquisa(c.escolha);
    QTest::keyClick(campo, Qt::Key_F3);
    ASSERT_TRUE(pesquisa.vista().abriu);
    EXPECT_EQ(textoCampo(campo), c.textoEsperado);
    EXPECT_EQ(c.descricao(*janela), c.descricaoEsperada);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Campos, PesquisaTeste, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// One client-lookup case: whether the user is restricted, the head-office text, the agent, the
// expected grid and preselection, the row to choose, and the CGC expected in NumEdit3.
struct CasoCliente {
    const char* nome;
    bool restrito;
    const char* matriz;
    double agente;
    QStringList colunas;
    QStringList linhas;
    QString campoBusca;
    QString operador;
    QString escolha;
    QString cgc;
};

class ClienteTeste : public JanelaTeste, public ::testing::WithParamInterface<CasoCliente> {};

TEST_P(ClienteTeste, LinhasConformeUsuarioEMatriz)
{
    const CasoCliente& c = GetParam();
    // The user is restricted before abreJanela, so the window opens for that user.
    if (c.restrito) usuarioRestrito();
    abreJanela();
    janela->NumEdit7->setText(c.matriz);
    janela->NumEdit2->setValue(c.agente);
    NaPesquisa pesquisa(c.escolha);
    QTest::mouseClick(janela->b_cliente, Qt::LeftButton);
    ASSERT_TRUE(pesquisa.vista().abriu);
    EXPECT_EQ(pesquisa.vista().colunas, c.colunas);
    EXPECT_EQ(pesquisa.vista().linhas, c.linhas);
    EXPECT_EQ(pesquisa.vista().campo, c.campoBusca);
    EXPECT_EQ(pesquisa.vista().operador, c.operador);
    EXPECT_EQ(janela->NumEdit3->text(), c.cgc);
    // After a row is chosen, focus returns to the client field.
    EXPECT_EQ(foco(), janela->NumEdit3);
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

// A restricted user with head office "100" gets only client 1 (CGC "111"). A restricted user
// without a head office gets clients 10 and 1. A free user with head office "200" gets only its
// branch 21. A free user with agent 2 and no head office gets clients 20 and 21. Column order,
// search field and comparison differ between restricted and free users.
INSTANTIATE_TEST_SUITE_P(
    Casos, ClienteTeste,
    ::testing::Values(
        CasoCliente{"RestritoComMatriz", true, "100", 0,
                    {"Código", "Razão Social", "Nome Fantasia", "CGC"}, {"1"}, "Razão Social",
                    "Iniciado", "1", "111"},
        CasoCliente{"RestritoSemMatriz", true, "0", 0,
                    {"Código", "Razão Social", "Nome Fantasia", "CGC"}, {"10", "1"},
                    "Razão Social", "Iniciado", "10", "100"},
        CasoCliente{"LivreComMatriz", false, "200", 0,
                    {"Código", "CGC", "Razão Social", "Nome Fantasia"}, {"21"}, "Código",
                    "Contendo", "21", "201"},
        CasoCliente{"LivreSemMatrizComAgente", false, "", 2,
                    {"Código", "CGC", "Razão Social", "Nome Fantasia"}, {"20", "21"}, "Código",
                    "Contendo", "20", "200"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST_F(JanelaTeste, UsuarioRestritoVeSoAsSuasRegioesEAgentes)
{
    usuarioRestrito();
    abreJanela();
    {
        // The restricted user's region lookup lists only NORTE, and the agent lookup below lists
        // only agent 1.
        NaPesquisa pesquisa(QString{});
        QTest::mouseClick(janela->b_regiao, Qt::LeftButton);
        EXPECT_EQ(pesquisa.vista().linhas, QStringList{"NORTE"});
    }
    NaPesquisa pesquisa(QString{});
    QTest::mouseClick(janela->b_representante, Qt::LeftButton);
    EXPECT_EQ(pesquisa.vista().linhas, QStringList{"1"});
}

TEST_F(JanelaTeste, EscolhasLimpamOsFiltrosDependentes)
{
    abreJanela();
    janela->NumEdit2->setValue(1);
    janela->Label8->setText("AGENTE UM");
    janela->NumEdit7->setText("100");
    janela->Label14->setText("MATRIZ NORTE");
    janela->NumEdit3->setText("111");
    janela->lbCliente->setText("CLIENTE 1");

    {  // A region chosen: the agent goes back to all, and the focus ends in its field.
        NaPesquisa pesquisa("NORTE");
        QTest::mouseClick(janela->b_regiao, Qt::LeftButton);
    }
    EXPECT_EQ(janela->NumEdit1->value(), 1.0);
    EXPECT_EQ(janela->NumEdit2->value(), 0.0);
    EXPECT_EQ(janela->Label8->text(), QStringLiteral("< Todos >"));
    EXPECT_EQ(janela->NumEdit7->text(), QStringLiteral("100"));
    EXPECT_EQ(foco(), janela->NumEdit2);

    {  // The agent lookup opened and cancelled: the head office is cleared all the same.
        NaPesquisa pesquisa(QString{});
        QTest::keyClick(janela->NumEdit2, Qt::Key_F3);
        ASSERT_TRUE(pesquisa.vista().abriu);
    }
    // Even after a cancel, the agent lookup clears the head office and its label. The client "111"
    // survives this step.
    EXPECT_EQ(janela->NumEdit7->text(), QString());
    EXPECT_EQ(janela->Label14->text(), QStringLiteral("< Todos >"));
    EXPECT_EQ(janela->NumEdit3->text(), QStringLiteral("111"));

    {  // An agent chosen: the client is cleared.
        NaPesquisa pesquisa("1");
        QTest::keyClick(janela->NumEdit2, Qt::Key_F3);
    }
    // Choosing agent 1 stores it and clears the client and its label.
    EXPECT_EQ(janela->NumEdit2->value(), 1.0);
    EXPECT_EQ(janela->NumEdit3->text(), QString());
    EXPECT_EQ(janela->lbCliente->text(), QStringLiteral("< Todos >"));

    // The client is filled again so the clearing done by the head-office lookup can be seen.
    janela->NumEdit3->setText("111");
    {  // The head-office lookup opened and cancelled: the client is cleared.
        NaPesquisa pesquisa(QString{});
        QTest::mouseClick(janela->SpeedButton1, Qt::LeftButton);
    }
    EXPECT_EQ(janela->NumEdit3->text(), QString());

    // Typing clears nothing.
    janela->NumEdit2->setValue(2);
    // The region is typed and left with Tab, and agent 2 stays, because only lookups clear the
    // dependent filters.
    digita(janela->NumEdit1, "2");
    sai(janela->NumEdit1);
    EXPECT_EQ(janela->NumEdit2->value(), 2.0);
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

TEST_F(JanelaTeste, LookupDeEmpresasEscreveAChaveEAcrescentaALinha)
{
    abreJanela();
    // The memo holds "2", " x " and a trailing line break. The lookup offers 1 and 100, without 2,
    // and choosing 1 adds it after the break, giving "2\n x \n1".
    janela->MemoEmpresa->setPlainText("2\n x \n");
    NaPesquisa pesquisa("1");
    QTest::mouseClick(janela->b_filial, Qt::LeftButton);
    EXPECT_EQ(pesquisa.vista().linhas, (QStringList{"1", "100"}));
    EXPECT_EQ(janela->MemoEmpresa->toPlainText(), QStringLiteral("2\n x \n1"));
    vdb::Query q("Data_Base");
    // After the choice, the rows of key 2 in VELTO.CLAUSULA_IN read 0, 1 and 2 when sorted by
    // NUMERO.
    q.setSqlText("SELECT NUMERO FROM VELTO.CLAUSULA_IN WHERE CHAVE = 2 ORDER BY NUMERO");
    q.open();
    QStringList chave;
    for (; !q.eof(); q.next()) chave.append(QString::fromStdString(q.field(0).asString()));
    EXPECT_EQ(chave, (QStringList{"0", "1", "2"}));
}

TEST_F(JanelaTeste, BorderoOferecidoSoDasEmpresasDaChave)
{
    abreJanela();
    // Key 2 is emptied and then given company 2 alone, so only bordero 8, which belongs to company
    // 2, is offered.
    ApagaClausulaIn(2);
    InsereClausulaIn(2, vdb::Variant::fromInt32(2));
    NaPesquisa pesquisa(QString{});
    QTest::mouseClick(janela->Btn_Bordero, Qt::LeftButton);
    EXPECT_EQ(pesquisa.vista().linhas, QStringList{"8"});
}

TEST_F(JanelaTeste, AspasCuringasENumerosEnormesNaoQuebramAsPesquisas)
{
    abreJanela();
    // Quotes, SQL text, wildcards and control characters typed as the head office each still open
    // the client lookup, with no rows and no error.
    for (const QString& matriz : {QStringLiteral("1'0%"), QStringLiteral("'); DELETE FROM x; --"),
                                 QStringLiteral("_%\t\x01")}) {
        janela->NumEdit7->setText(matriz);
        NaPesquisa pesquisa(QString{});
        QTest::mouseClick(janela->b_cliente, Qt::LeftButton);
        ASSERT_TRUE(pesquisa.vista().abriu) << matriz.toStdString();
        EXPECT_TRUE(pesquisa.vista().linhas.isEmpty()) << matriz.toStdString();
    }
    // Thirty nines in the region and agent fields still let the agent, head-office and client
    // lookups open, each with no rows.
    janela->NumEdit1->setText(QString(30, QLatin1Char('9')));
    janela->NumEdit2->setText(QString(30, QLatin1Char('9')));
    for (QToolButton* b : {janela->b_representante, janela->SpeedButton1, janela->b_cliente}) {
        NaPesquisa pesquisa(QString{});
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(pesquisa.vista().abriu) << b->objectName().toStdString();
        EXPECT_TRUE(pesquisa.vista().linhas.isEmpty());
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
    // No table was changed.
    vdb::Query q("Data_Base");
    q.setSqlText("SELECT COUNT(*) FROM VELTO_FIN.CLIENTE");
    q.open();
    // VELTO_FIN.CLIENTE still holds the four rows it had after SetUp.
    EXPECT_EQ(q.field(0).asInteger(), 4);
}

TEST_F(JanelaTeste, FalhaDoBancoNaPesquisaVaiAoDialogoDeErro)
{
    abreJanela();
    // Dropping VELTO_FIN.BANCO makes the bank lookup fail inside the database. Exactly one error
    // reaches the handler, its text carries the Oracle "ORA-" prefix, and the dialog is not left
    // visible.
    base->exec("DROP TABLE VELTO_FIN.BANCO");
    janela->NumEdit6->setFocus(Qt::TabFocusReason);
    QTest::keyClick(janela->NumEdit6, Qt::Key_F3);
    ASSERT_EQ(erros().size(), 1);
    EXPECT_TRUE(erros().first().contains("ORA-")) << erros().first().toStdString();
    EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
    // The window stays usable.
    NaPesquisa pesquisa("2");
    // A later lookup still works: choosing species 2 fills the label with "BANCARIA".
    QTest::mouseClick(janela->b_Especie, Qt::LeftButton);
    EXPECT_EQ(janela->labelEspecie->text(), QStringLiteral("BANCARIA"));
}
