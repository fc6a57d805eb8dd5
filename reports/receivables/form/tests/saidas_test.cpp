// Leaving a field: the description it shows, the refusals with their texts and where the
// focus ends, restricted and unrestricted users, and failures of the database.
#include <QApplication>
#include <QTest>

#include "janela_teste.h"
#include "session_routines.h"

namespace {

using Janela = TF_RTituloReceberAberto;

// One row of the parameterised exit test: whether to restrict the user first, how to reach the
// field in the open window, and what to type. It also gives the warning expected (if any), the
// label that shows the description with its expected text, and the field's text afterwards.
struct CasoSaida {
    const char* nome;
    bool restrito;
    // Kept as a function rather than a widget pointer because each test opens its own window; the
    // accessor is called on that window only after abreJanela.
    std::function<QLineEdit*(Janela&)> campo;
    QString digitado;
    QString mensagem;  // empty: no message
    std::function<QLabel*(Janela&)> rotulo;
    QString rotuloEsperado;
    // The value "*" skips this comparison. The thirty-digit region row uses it because only the
    // field decides how many of the digits it keeps.
    QString campoDepois;  // the field's text afterwards
};

// Accessors for fields used by several rows; a field used by a single row is reached through an
// inline lambda in that row instead.
QLineEdit* regiao(Janela& j) { return j.NumEdit1; }
QLineEdit* agente(Janela& j) { return j.NumEdit2; }
QLineEdit* matriz(Janela& j) { return j.NumEdit7; }
QLineEdit* cliente(Janela& j) { return j.NumEdit3; }
QLineEdit* bordero(Janela& j) { return j.NumEdtBordero; }

const CasoSaida kCasos[] = {
    // Refusals.
    {"RegiaoNaoDoUsuario", true, regiao, "2", "Região de venda não cadastrada para o usuário!",
     [](Janela& j) { return j.Label11; }, "< Todas >", "2"},
    {"AgenteForaDasRegioesDoUsuario", true, agente, "2",
     "Agente inexistente para esta Região de Venda!", [](Janela& j) { return j.Label8; }, "",
     "2"},
    {"AgenteInexistente", false, agente, "9", "Agente inexistente !",
     [](Janela& j) { return j.Label8; }, "", "9"},
    {"MatrizSemPermissao", true, matriz, "200",
     "O CNPJ não existe ou o usuário não tem permissão de visualiza-lo!",
     [](Janela& j) { return j.Label14; }, "", ""},
    {"FilialNaoEMatriz", false, matriz, "111", "Este CNPJ não pertence a uma matriz!",
     [](Janela& j) { return j.Label14; }, "", ""},
    {"MatrizComAspas", false, matriz, "1'0", "Este CNPJ não pertence a uma matriz!",
     [](Janela& j) { return j.Label14; }, "", ""},
    {"ClienteForaDasRegioes", true, cliente, "201", "Cliente não cadastrado para este agente!",
     [](Janela& j) { return j.lbCliente; }, "", "201"},
    {"BorderoInexistente", false, bordero, "9", "Bôrdero não encontrado. Por favor Verifique!",
     [](Janela& j) { return j.lblBordero; }, "", "0"},
    // Accepted.
    {"RegiaoDoUsuario", true, regiao, "1", "", [](Janela& j) { return j.Label11; }, "NORTE",
     "1"},
    {"RegiaoDesconhecidaSemRestricao", false, regiao, "9", "",
     [](Janela& j) { return j.Label11; }, "", "9"},
    {"RegiaoComTrintaDigitos", false, regiao, QString(30, QLatin1Char('9')), "",
     [](Janela& j) { return j.Label11; }, "", "*"},
    {"AgenteDaRegiaoDoUsuario", true, agente, "1", "", [](Janela& j) { return j.Label8; },
     "AGENTE UM", "1"},
    {"MatrizPorInicioComCuringa", false, matriz, "2%", "", [](Janela& j) { return j.Label14; },
     "MATRIZ SUL", "2%"},
    {"MatrizComSublinhado", false, matriz, "_00", "", [](Janela& j) { return j.Label14; },
     "MATRIZ NORTE", "_00"},
    {"MatrizZeroEhTodas", false, matriz, "0", "", [](Janela& j) { return j.Label14; },
     "< Todos >", "0"},
    {"ClienteSemRestricao", false, cliente, "201", "", [](Janela& j) { return j.lbCliente; },
     "CLIENTE 21", "201"},
    {"ClienteDesconhecidoSemRestricao", false, cliente, "9'9", "",
     [](Janela& j) { return j.lbCliente; }, "", "9'9"},
    {"ClienteDaRegiaoDoUsuario", true, cliente, "111", "", [](Janela& j) { return j.lbCliente; },
     "CLIENTE 1", "111"},
    {"EspecieCobranca", false, [](Janela& j) -> QLineEdit* { return j.NumEdit5; }, "2", "",
     [](Janela& j) { return j.labelEspecie; }, "BANCARIA", "2"},
    {"Banco", false, [](Janela& j) -> QLineEdit* { return j.NumEdit6; }, "2", "",
     [](Janela& j) { return j.labelbanco; }, "BANCO DOIS", "2"},
    {"TipoCliente", false, [](Janela& j) -> QLineEdit* { return j.NumEdit8; }, "7", "",
     [](Janela& j) { return j.Label20; }, "VAREJO", "7"},
    {"Indice", false, [](Janela& j) -> QLineEdit* { return j.edIndice; }, "1", "",
     [](Janela& j) { return j.labelindice; }, "REAL", "1"},
    {"ObjetoCusto", false, [](Janela& j) -> QLineEdit* { return j.nCodigoObjetoCusto; }, "5", "",
     [](Janela& j) { return j.lblCodigoObjetoCusto; }, "OBRA NORTE", "5"},
    {"BorderoExistente", false, bordero, "7", "", [](Janela& j) { return j.lblBordero; }, "7",
     "7"},
};

// Joins the window fixture to the gtest parameter interface, so each row of kCasos runs as its own
// test with a fresh fixture and window.
class SaidaTeste : public JanelaTeste, public ::testing::WithParamInterface<CasoSaida> {};

}  // namespace

// The restriction is applied before the window opens, so the window is already built for a
// restricted user; the field is then filled and left.
TEST_P(SaidaTeste, DescricaoOuRecusa)
{
    const CasoSaida& c = GetParam();
    if (c.restrito) usuarioRestrito();
    abreJanela();
    QLineEdit* campo = c.campo(*janela);
    digita(campo, c.digitado);
    sai(campo);
    // No expected message means the exit must be accepted: nothing is shown, and the focus has
    // moved away from the field.
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_NE(foco(), campo);
    } else {
        // ASSERT rather than EXPECT, so first() below is never read on an empty list.
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_EQ(mensagens().first().text, c.mensagem);
        EXPECT_EQ(mensagens().first().type, vui::DlgType::Warning);
        EXPECT_EQ(foco(), campo);  // the user stays in the field
    }
    // Checked for refusals too: most leave the label empty, but the refused region leaves "< Todas
    // >" showing.
    EXPECT_EQ(c.rotulo(*janela)->text(), c.rotuloEsperado);
    if (c.campoDepois != "*") {  // "*": as much as the field let the user type
        EXPECT_EQ(campo->text(), c.campoDepois);
    }
    // erros() holds the texts sent to the error dialog, kept apart from the warnings in
    // mensagens(). Joining them puts every unexpected error into the failure output.
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

// Each row's nome becomes the instance name, e.g.
// Campos/SaidaTeste.DescricaoOuRecusa/RegiaoDoUsuario, so every nome in kCasos must be unique.
INSTANTIATE_TEST_SUITE_P(Campos, SaidaTeste, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

// The focus is moved by mouse to the bank field, yet an accepted region still hands it to the
// agent field.
TEST_F(JanelaTeste, RegiaoAceitaLevaOFocoAoAgente)
{
    abreJanela();
    digita(janela->NumEdit1, "1");
    // Leaving towards another field still ends in the agent field.
    janela->NumEdit6->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(janela->Label11->text(), QStringLiteral("NORTE"));
    EXPECT_EQ(foco(), janela->NumEdit2);
}

TEST_F(JanelaTeste, LookupDeOutroCampoSoAbreQuandoOCampoDeixadoAceita)
{
    usuarioRestrito();
    abreJanela();
    digita(janela->NumEdit1, "1");
    {  // The region is accepted (its exit moves on to the agent): the bank lookup opens.
        NaPesquisa pesquisa("2");
        QTest::mouseClick(janela->b_banco, Qt::LeftButton);
        ASSERT_TRUE(pesquisa.vista().abriu);
    }
    EXPECT_EQ(janela->labelbanco->text(), QStringLiteral("BANCO DOIS"));
    EXPECT_EQ(janela->Label11->text(), QStringLiteral("NORTE"));

    // Region 2 is one the restricted user may not use, as in the RegiaoNaoDoUsuario row.
    digita(janela->NumEdit1, "2");
    {  // The region is refused: the user stays there and no lookup opens.
        // No return value is needed because no lookup should open. The 50 ms wait lets queued
        // events run before abriu is read.
        NaPesquisa pesquisa(QString{});
        QTest::mouseClick(janela->b_Especie, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_FALSE(pesquisa.vista().abriu);
    }
    // Exactly one warning, the one for the refused region; the click on the species button adds
    // none.
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(foco(), janela->NumEdit1);
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

// With every row of the employee table deleted, the window takes the restricted permission query,
// which is why vSQL must equal the text of Q_RelatorioPermissao.
TEST_F(JanelaTeste, UsuarioSemLinhaEhRestrito)
{
    base->exec("DELETE FROM VELTO_RH.FUNCIONARIO");
    abreJanela();
    EXPECT_EQ(janela->consultas.vSQL, janela->consultas.Q_RelatorioPermissao.sqlText());
    // Region 1 is accepted for a restricted user in the RegiaoDoUsuario row; here, with no user
    // row, the same region is refused.
    digita(janela->NumEdit1, "1");
    sai(janela->NumEdit1);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(mensagens().first().text, QStringLiteral("Região de venda não cadastrada para o usuário!"));
    EXPECT_EQ(foco(), janela->NumEdit1);
}

// An invalid index or cost object is reported through the error dialog (erros), not as a warning
// (mensagens), and the focus stays in the field.
TEST_F(JanelaTeste, IndiceEObjetoDeCustoInvalidosVaoAoDialogoDeErro)
{
    abreJanela();
    digita(janela->edIndice, "9");
    sai(janela->edIndice);
    ASSERT_EQ(erros().size(), 1);
    EXPECT_EQ(erros().first(), QStringLiteral("Índice inválido !"));
    EXPECT_EQ(foco(), janela->edIndice);
    // The user cannot leave the field with that index.
    QTest::keyClick(janela->edIndice, Qt::Key_Tab);
    // Each Tab out runs the check again, so the count rises to 2 while the focus still stays.
    ASSERT_EQ(erros().size(), 2);
    EXPECT_EQ(foco(), janela->edIndice);
    // "0" is accepted for the index: error number 3 below comes only from the cost object.
    digita(janela->edIndice, "0");

    digita(janela->nCodigoObjetoCusto, "9");
    sai(janela->nCodigoObjetoCusto);
    ASSERT_EQ(erros().size(), 3);
    EXPECT_EQ(erros().at(2), QStringLiteral("Objeto de Custo Inválido"));
    EXPECT_EQ(foco(), janela->nCodigoObjetoCusto);
    EXPECT_TRUE(mensagens().isEmpty());
}

// Key list 2 is emptied and given the single value 2. Bordero 7, accepted in the BorderoExistente
// row, is then refused and reset to 0, while 8 is accepted.
TEST_F(JanelaTeste, BorderoDeOutraEmpresaDaChaveEhRecusado)
{
    abreJanela();
    ApagaClausulaIn(2);
    InsereClausulaIn(2, vdb::Variant::fromInt32(2));
    digita(janela->NumEdtBordero, "7");
    sai(janela->NumEdtBordero);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(janela->NumEdtBordero->value(), 0.0);
    EXPECT_EQ(janela->lblBordero->text(), QString());
    // Clears the collected warnings so the isEmpty check below sees only the second exit.
    vui::clearShownMessages();
    digita(janela->NumEdtBordero, "8");
    sai(janela->NumEdtBordero);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(janela->lblBordero->text(), QStringLiteral("8"));
}

// Dropping the region table makes the region check fail in the database. The failure goes to the
// error dialog with the database's text, which carries "ORA-".
TEST_F(JanelaTeste, FalhaDoBancoNaVerificacaoVaiAoDialogoDeErro)
{
    abreJanela();
    base->exec("DROP TABLE VELTO_FIN.REGIAO_VENDA");
    digita(janela->NumEdit1, "1");
    sai(janela->NumEdit1);
    ASSERT_EQ(erros().size(), 1);
    EXPECT_TRUE(erros().first().contains("ORA-")) << erros().first().toStdString();

    // The bordero check falls back to every bordero and says why.
    base->exec("DROP TABLE VELTO_FIN.BORDERO");
    digita(janela->NumEdtBordero, "7");
    sai(janela->NumEdtBordero);
    ASSERT_EQ(erros().size(), 2);
    EXPECT_EQ(janela->NumEdtBordero->value(), 0.0);
    EXPECT_EQ(janela->lblBordero->text(), QStringLiteral("< Todos >"));

    // The window stays usable.
    digita(janela->NumEdit5, "1");
    // Other fields still work after both failures: species 1 shows "CARTEIRA".
    sai(janela->NumEdit5);
    EXPECT_EQ(janela->labelEspecie->text(), QStringLiteral("CARTEIRA"));
}
