// The window as it opens, its company lists, the situation and period groups, the
// keyboard, the languages and the panel interface that the receivables queries read.
#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "date_edit.h"
#include "janela_teste.h"
#include "lang_dispatcher.h"

namespace {

// Collects every item text of a combo box in index order, so a whole list can be compared with one
// QStringList in a single assertion; an empty combo gives an empty list.
QStringList itens(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out.append(c->itemText(i));
    return out;
}

}  // namespace

// Checks the window straight after abreJanela on the data of SetUp: title and size, the "all
// companies" choice, a base date of today with no initial date, the write-off type disabled under
// the first situation item, the default origin and print boxes, and the second company selector
// hidden and keyed to zero.
TEST_F(JanelaTeste, AbreComOEstadoDesenhado)
{
    abreJanela();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Relatório Títulos Receber Geral"));
    EXPECT_EQ(janela->size(), QSize(676, 665));
    EXPECT_EQ(janela->DBLookupComboBox2->currentText(), QStringLiteral("< Todas >"));
    // While "< Todas >" is chosen, empresaLocal() reads 0, which the tests treat as no single
    // company.
    EXPECT_EQ(janela->empresaLocal(), 0.0);
    EXPECT_EQ(janela->AdrockDateTimeEdit3->date(), QDate::currentDate());
    EXPECT_FALSE(janela->AdrockDateTimeEdit1->date().has_value());
    EXPECT_EQ(janela->NumEdtBordero->text(), QStringLiteral("0"));
    EXPECT_FALSE(janela->NumEdit9->isEnabled());
    EXPECT_FALSE(janela->LabelCodTipoBaixa->isEnabled());
    EXPECT_EQ(janela->rgSituacao->itemIndex(), 0);
    EXPECT_EQ(janela->rgQuebra->itemIndex(), 0);
    EXPECT_EQ(janela->rgPeriodo->itemIndex(), 0);
    EXPECT_TRUE(janela->chkOrigemAdiantamento->isChecked());
    EXPECT_FALSE(janela->chkOrigemContrato->isChecked());
    EXPECT_FALSE(janela->chkOrigemPrevisoes->isChecked());
    EXPECT_TRUE(janela->CheckBox1->isChecked());
    EXPECT_FALSE(janela->ChkBxTituloBaixaPerda->isChecked());
    // Each of these widgets must be hidden. Its object name goes into the failure message, so a
    // failure says which one was shown.
    for (QWidget* w : {static_cast<QWidget*>(janela->DBLookupComboBox1),
                       static_cast<QWidget*>(janela->Label12), static_cast<QWidget*>(janela->NumEdit4),
                       static_cast<QWidget*>(janela->b_especie_titulo),
                       static_cast<QWidget*>(janela->Label13)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The hidden selector is also disabled and keyed to 0, the same as the "all" row.
    EXPECT_FALSE(janela->DBLookupComboBox1->isEnabled());
    EXPECT_EQ(janela->DBLookupComboBox1->keyValue().toDouble(), 0.0);
    // Description labels: bold navy, "all" texts.
    EXPECT_EQ(janela->Label11->text(), QStringLiteral("< Todas >"));
    EXPECT_EQ(janela->lbCliente->text(), QStringLiteral("< Todos >"));
    EXPECT_TRUE(janela->lblBordero->styleSheet().contains("navy"));
    EXPECT_TRUE(janela->lblBordero->styleSheet().contains("bold"));
    // The texts kept for the run are the unrestricted ones for this user.
    EXPECT_FALSE(janela->consultas.vSQL.empty());
    // The kept text must match Q_Relatorio's current SQL exactly, so any change made to the query
    // text while opening also changes what is kept.
    EXPECT_EQ(janela->consultas.vSQL, janela->consultas.Q_Relatorio.sqlText());
    // Every exception that reached the handler installed in SetUp is in erros(). Joining them puts
    // every text into one failure message.
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

TEST_F(JanelaTeste, ListaDeEmpresasOrdenadaPeloTextoComTodasNoFim)
{
    abreJanela();
    // Both company combos hold the same list: the three companies from the base and from SetUp, in
    // text order, then "< Todas >". Code 100 therefore comes after code 2.
    const QStringList esperado{"( 01) EMPRESA 1", "( 02) EMPRESA 2", "(###) EMPRESA CEM",
                               "< Todas >"};
    EXPECT_EQ(itens(janela->DBLookupComboBox2), esperado);
    EXPECT_EQ(itens(janela->DBLookupComboBox1), esperado);
    // Choosing a company makes it the current row of the list query.
    janela->DBLookupComboBox2->setCurrentIndex(1);
    // Index 1 is "( 02) EMPRESA 2", so empresaLocal() gives 2.0 and the CODIGO_EMPRESA of
    // Q_EmpresaLocal reads 2.
    EXPECT_EQ(janela->empresaLocal(), 2.0);
    EXPECT_EQ(janela->Q_EmpresaLocal.fieldByName("CODIGO_EMPRESA").asInteger(), 2);
    EXPECT_EQ(janela->empresaLocalTexto(), "( 02) EMPRESA 2");
}

TEST_F(JanelaTeste, ListaDeEmpresasSoComAsPermitidas)
{
    // The user is changed before abreJanela, so the company list is built for it. With {2}
    // granted, only company 2 is listed before "< Todas >".
    base->usuario("VELTO", 1, false, {2});
    abreJanela();
    EXPECT_EQ(itens(janela->DBLookupComboBox2), (QStringList{"( 02) EMPRESA 2", "< Todas >"}));
}

// One situation item, and whether the write-off type field must be enabled after it is chosen.
// nome names the instantiated test.
struct CasoSituacao {
    const char* nome;
    int item;
    bool tipoBaixaHabilitado;
};

class SituacaoTeste : public JanelaTeste, public ::testing::WithParamInterface<CasoSituacao> {};

TEST_P(SituacaoTeste, TipoBaixaSoParaLiquidadosETodos)
{
    abreJanela();
    // From "Todos" with a write-off type chosen, to the item of the case.
    clicaItem(janela->rgSituacao, 2);
    // Item 2 must enable NumEdit9 first. Otherwise the later check that a value is kept would
    // prove nothing.
    ASSERT_TRUE(janela->NumEdit9->isEnabled());
    // A code of 2 and a label text are set here, so switching items can be seen to clear them or
    // keep them.
    janela->NumEdit9->setValue(2);
    janela->LabelTipoBaixa->setText("FATURA");
    clicaItem(janela->rgSituacao, GetParam().item);
    EXPECT_EQ(janela->NumEdit9->isEnabled(), GetParam().tipoBaixaHabilitado);
    EXPECT_EQ(janela->LabelCodTipoBaixa->isEnabled(), GetParam().tipoBaixaHabilitado);
    if (!GetParam().tipoBaixaHabilitado) {
        EXPECT_EQ(janela->NumEdit9->value(), 0.0);
        EXPECT_EQ(janela->LabelTipoBaixa->text(), QStringLiteral("< Todos >"));
        // Its lookup button does nothing while "Pendentes" is chosen.
        NaPesquisa pesquisa(QString{});
        // An empty choice would cancel any dialog that opened. After the 50 ms wait, abriu still
        // false shows that the click opened nothing.
        QTest::mouseClick(janela->b_tipobaixa, Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_FALSE(pesquisa.vista().abriu);
    } else {
        EXPECT_EQ(janela->NumEdit9->value(), 2.0);
    }
}

// The last argument names each instance after its case, for example .../Pendentes, so a failure
// shows which item broke.
INSTANTIATE_TEST_SUITE_P(Itens, SituacaoTeste,
                         ::testing::Values(CasoSituacao{"Pendentes", 0, false},
                                           CasoSituacao{"Liquidados", 1, true},
                                           CasoSituacao{"Todos", 2, true}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(JanelaTeste, TrocarOPeriodoVoltaADataBaseParaHoje)
{
    abreJanela();
    // The base date is moved off today so that the reset caused by changing the period can be
    // seen.
    janela->AdrockDateTimeEdit3->setDate(QDate(2020, 5, 1));
    clicaItem(janela->rgPeriodo, 1);
    EXPECT_EQ(janela->rgPeriodo->itemIndex(), 1);
    EXPECT_EQ(janela->AdrockDateTimeEdit3->date(), QDate::currentDate());
    // A disabled base date is cleared instead.
    janela->AdrockDateTimeEdit3->setEnabled(false);
    // With the edit disabled, switching to item 2 leaves no date at all (has_value false) rather
    // than today.
    clicaItem(janela->rgPeriodo, 2);
    EXPECT_FALSE(janela->AdrockDateTimeEdit3->date().has_value());
}

TEST_F(JanelaTeste, EnterAvancaComoTabExcetoNosMemos)
{
    abreJanela();
    janela->NumEdit1->setFocus(Qt::TabFocusReason);
    // Return moves focus in the same order as Tab: NumEdit1 to NumEdit2, then NumEdit2 to
    // NumEdit7, as the tab-order test also walks.
    QTest::keyClick(janela->NumEdit1, Qt::Key_Return);
    EXPECT_EQ(foco(), janela->NumEdit2);
    QTest::keyClick(janela->NumEdit2, Qt::Key_Return);
    EXPECT_EQ(foco(), janela->NumEdit7);
    janela->MemoEmpresa->setFocus(Qt::TabFocusReason);
    // In a memo, Return inserts a line break instead of moving on. Typing 1, Return, 2 keeps the
    // focus there and leaves "1\n2".
    QTest::keyClicks(janela->MemoEmpresa, "1");
    QTest::keyClick(janela->MemoEmpresa, Qt::Key_Return);
    QTest::keyClicks(janela->MemoEmpresa, "2");
    EXPECT_EQ(foco(), janela->MemoEmpresa);
    EXPECT_EQ(janela->MemoEmpresa->toPlainText(), QStringLiteral("1\n2"));
}

TEST_F(JanelaTeste, OrdemDeTabulacaoDoPainel)
{
    abreJanela();
    // "Tipo Baixa" is disabled under "Pendentes" and is skipped.
    const QList<QWidget*> ordem{
        janela->DBLookupComboBox2, janela->MemoEmpresa, janela->AdrockDateTimeEdit1,
        janela->AdrockDateTimeEdit2, janela->AdrockDateTimeEdit3, janela->NumEdit1,
        janela->NumEdit2, janela->NumEdit7, janela->NumEdit3, janela->NumEdit8,
        janela->mmEspecies, janela->mmEspeciesDesc, janela->NumEdit5, janela->edIndice,
        janela->NumEdit6, janela->nCodigoObjetoCusto, janela->NumEdtBordero,
        janela->chkOrigemAdiantamento, janela->chkOrigemContrato, janela->chkOrigemConversao,
        janela->chkOrigemDiversos, janela->chkOrigemFaturamento, janela->chkOrigemPrevisoes,
        janela->CheckBox1, janela->ChkBxTituloBordero, janela->ChkBxAbatimento,
        janela->ChkBxTituloBaixaPerda, janela->ChkBxResumoIndices,
        janela->chkImprimirBaixaCancelamento};
    // The walk starts from the company combo and asserts every hop. The failure message names the
    // widget before the one that was reached wrongly.
    ordem.first()->setFocus(Qt::TabFocusReason);
    for (int i = 1; i < ordem.size(); ++i) {
        QTest::keyClick(foco(), Qt::Key_Tab);
        ASSERT_EQ(foco(), ordem.at(i)) << "after " << ordem.at(i - 1)->objectName().toStdString();
    }
    // One more Tab after chkImprimirBaixaCancelamento lands on a button of rgSituacao, so the
    // check is made on its parent widget.
    QTest::keyClick(foco(), Qt::Key_Tab);
    EXPECT_EQ(foco()->parentWidget(), janela->rgSituacao);
    // Tabbing through every field on the opening values must show no message box and raise no
    // error.
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_TRUE(erros().isEmpty()) << erros().join('\n').toStdString();
}

TEST_F(JanelaTeste, BarraDeFerramentasNasTresLinguas)
{
    abreJanela();
    const QStringList visualiza{"&Visualiza", "&Ver", "&View"};
    const QStringList sair{"&Sair", "&Salir", "E&xit"};
    // Languages 1 to 3 give "&Visualiza"/"&Sair", "&Ver"/"&Salir" and "&View"/"E&xit", while the
    // title keeps its Portuguese text in all three.
    for (int lingua = 1; lingua <= 3; ++lingua) {
        vui::langDispatcher().setActiveLanguage(lingua);
        EXPECT_EQ(janela->B_Visualiza->text(), visualiza.at(lingua - 1));
        EXPECT_EQ(janela->B_Sair->text(), sair.at(lingua - 1));
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Relatório Títulos Receber Geral"));
    }
    // The dispatcher is global, so language 1 is restored for the tests that run later in the same
    // process.
    vui::langDispatcher().setActiveLanguage(1);
}

TEST_F(JanelaTeste, InterfaceDoPainelLeOsControles)
{
    abreJanela();
    // Every control is set directly and then read back through PainelTitulosReceber, which ties
    // each getter to its widget.
    janela->rgPeriodo->setItemIndex(2);
    janela->rgSituacao->setItemIndex(1);
    janela->rgQuebra->setItemIndex(3);
    janela->AdrockDateTimeEdit1->setDate(QDate(2024, 1, 2));
    janela->AdrockDateTimeEdit2->setDate(QDate(2024, 3, 4));
    // Clearing the base date while it stays enabled separates dataBase() (empty) from
    // dataBaseHabilitada() (true).
    janela->AdrockDateTimeEdit3->clear();
    janela->MemoEmpresa->setPlainText("1\n2");
    janela->mmEspecies->setPlainText("3");
    janela->mmEspeciesDesc->setPlainText("4");
    janela->chkOrigemAdiantamento->setChecked(false);
    janela->chkOrigemPrevisoes->setChecked(true);
    janela->CheckBox1->setChecked(false);
    janela->ChkBxTituloBordero->setChecked(true);
    janela->ChkBxAbatimento->setChecked(false);
    janela->NumEdit1->setValue(2);
    janela->NumEdit2->setValue(1);
    janela->NumEdit3->setText("111");
    janela->NumEdit7->setText("100");
    janela->NumEdit5->setValue(1);
    janela->NumEdit6->setValue(2);
    janela->NumEdit8->setValue(7);
    janela->NumEdit9->setValue(3);
    janela->edIndice->setValue(2);
    janela->nCodigoObjetoCusto->setValue(5);
    janela->NumEdtBordero->setValue(7);
    janela->Label11->setText("SUL");
    janela->Label20->setText("VAREJO");
    janela->DBLookupComboBox2->setKeyValue(vdb::Variant::fromInt32(100));

    // Binding a const reference of the interface type shows the queries can read every value
    // through the interface alone.
    const PainelTitulosReceber& p = *janela;
    EXPECT_EQ(p.periodo(), 2);
    EXPECT_EQ(p.situacao(), 1);
    EXPECT_EQ(p.quebra(), 3);
    EXPECT_EQ(p.dataInicial(), vdb::encodeDate(2024, 1, 2));
    EXPECT_EQ(p.dataFinal(), vdb::encodeDate(2024, 3, 4));
    EXPECT_FALSE(p.dataBase().has_value());
    EXPECT_TRUE(p.dataBaseHabilitada());
    // 2 January 2024 is formatted day first, as "02/01/2024".
    EXPECT_EQ(p.dataInicialTexto(), "02/01/2024");
    EXPECT_EQ(p.empresas(), "1\n2");
    EXPECT_EQ(p.especies(), "3");
    EXPECT_EQ(p.especiesDesconsiderar(), "4");
    EXPECT_FALSE(p.origemAdiantamento());
    EXPECT_TRUE(p.origemPrevisoes());
    // This box is never touched here, so true is its state when the window opens. The same holds
    // for imprimirResumoIndices below.
    EXPECT_TRUE(p.origemConversao());
    EXPECT_FALSE(p.imprimirCheques());
    EXPECT_TRUE(p.imprimirTitulosBordero());
    EXPECT_FALSE(p.imprimirAbatimento());
    EXPECT_TRUE(p.imprimirResumoIndices());
    // NumEdit1 (2) is the region and NumEdit2 (1) is the agent. regiaoTexto gives the integer text
    // "2".
    EXPECT_EQ(p.regiao(), 2.0);
    EXPECT_EQ(p.regiaoTexto(), "2");
    EXPECT_EQ(p.agente(), 1.0);
    // The two CNPJ getters return the typed text as it stands: "111" from NumEdit3 and "100" from
    // NumEdit7.
    EXPECT_EQ(p.cnpjCliente(), "111");
    EXPECT_EQ(p.cnpjMatriz(), "100");
    EXPECT_EQ(p.especieCobranca(), 1.0);
    EXPECT_EQ(p.banco(), 2.0);
    EXPECT_EQ(p.tipoCliente(), 7.0);
    EXPECT_EQ(p.tipoBaixa(), 3.0);
    EXPECT_EQ(p.tipoBaixaTexto(), "3");
    EXPECT_EQ(p.indice(), 2.0);
    EXPECT_EQ(p.objetoCusto(), 5.0);
    EXPECT_EQ(p.borderoTexto(), "7");
    EXPECT_EQ(p.descricaoRegiao(), "SUL");
    EXPECT_EQ(p.descricaoTipoCliente(), "VAREJO");
    // setKeyValue(100) on DBLookupComboBox2 selects company 100, whose display text is "(###)
    // EMPRESA CEM".
    EXPECT_EQ(p.empresaLocal(), 100.0);
    EXPECT_EQ(p.empresaLocalTexto(), "(###) EMPRESA CEM");
}
