// The designs as drawn: page 1 of each design against its reference image, and a PDF read
// back with pdftotext.
//
// Regenerating the reference images after an intended change of the layout:
//   VREP_UPDATE_GOLDEN=1 QT_QPA_PLATFORM=offscreen velto_receivables_layouts_tests
//       --gtest_filter='Golden*'
// writes golden/<design>.png; review them before committing.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include "paginas_teste.h"

namespace {

// Two clients, an open title with a receipt and an abatement, a title of a second index.
void preencher(BaseTeste& base)
{
    base.cliente(2, "222");
    // The first title, of 1500, takes a receipt of 500 and a partial abatement instruction of 10
    // with its text.
    const int t = base.titulo({.vencimento = dia(10, 1, 2024), .valor = 1500, .emissao = dia(2, 1, 2024)});
    base.recebimento(TipoRecebimento::Titulo, t, {.data = dia(15, 1, 2024), .liquido = 500});
    base.instrucao(t, dia(3, 1, 2024), kParcial, "10", "abatimento parcial");
    base.titulo({.vencimento = dia(20, 2, 2024), .valor = 250.75, .cliente = 2, .objetoCusto = 5});
    base.titulo({.vencimento = dia(20, 3, 2024), .valor = 80, .cliente = 2, .indice = 2});
    base.titulo({.vencimento = dia(25, 3, 2024), .valor = 40, .cliente = 1});
    // A quotation of 5.25 for index 2, the index of the 80 title; the PDF test reads it back as
    // 5,25.
    base.cotacao(2, dia(30, 6, 2024), 5.25);
}

QImage desenhar(const vrep::Document& doc)
{
    // Landscape A4 at 100 dots per inch: 297 / 25.4 × 100 rounds to 1169 pixels wide, and 210 /
    // 25.4 × 100 rounds to 827 high.
    QImage img(QSize(qRound(297 / 25.4 * 100), qRound(210 / 25.4 * 100)), QImage::Format_RGB32);
    // 100 / 0.0254 rounds to 3937 dots per metre, the same 100 dpi.
    img.setDotsPerMeterX(qRound(100 / 0.0254));
    img.setDotsPerMeterY(qRound(100 / 0.0254));
    // A white ground makes pixels the page leaves unpainted read as paper rather than ink.
    img.fill(Qt::white);
    QPainter p(&img);
    doc.paintPage(0, p);
    return img;
}

class Golden : public ::testing::TestWithParam<int>, public PaginasTeste {};

TEST_P(Golden, PageOneMatchesTheReference)
{
    const int d = GetParam();
    painel.rgSituacao = 2;
    preencher(base);
    // d % 4 is the break (0 Cliente to 3 Espécie de Cobrança) and d < 4 picks the detailed form,
    // so d = 5 is the simple design broken by due date.
    auto doc = produzir(d % 4, d < 4);
    const QImage atual = desenhar(*doc);
    const QString nome = relatorios->relatorio(d % 4, d < 4).name();
    const QString arquivo = QStringLiteral(VELTO_GOLDEN_DIR "/") + nome + ".png";
    // With the variable set, the current drawing becomes the reference and the comparison is
    // skipped.
    if (qEnvironmentVariableIsSet("VREP_UPDATE_GOLDEN")) {
        QDir().mkpath(QStringLiteral(VELTO_GOLDEN_DIR));
        ASSERT_TRUE(atual.save(arquivo));
        GTEST_SKIP() << "reference written: " << arquivo.toStdString();
    }
    QImage esperada(arquivo);
    ASSERT_FALSE(esperada.isNull()) << "missing " << arquivo.toStdString();
    // Converting to the drawing's 32-bit format lets both scanlines be read as QRgb.
    esperada = esperada.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(esperada.size(), atual.size());
    int diferentes = 0, tinta = 0;
    for (int y = 0; y < atual.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(atual.constScanLine(y));
        const QRgb* e = reinterpret_cast<const QRgb*>(esperada.constScanLine(y));
        for (int x = 0; x < atual.width(); ++x) {
            tinta += qGray(e[x]) < 250;
            // A pixel differs when its gray level is more than 64 apart; ink is any reference
            // pixel darker than 250.
            diferentes += std::abs(qGray(a[x]) - qGray(e[x])) > 64;
        }
    }
    EXPECT_GT(tinta, 5000);
    // Under 1% of the ink may differ, so 20000 ink pixels allow at most 199 changed ones; the page
    // must also hold over 5000 ink pixels.
    EXPECT_LT(diferentes, tinta / 100) << diferentes << " of " << tinta;
}

std::string nomeDesenho(const ::testing::TestParamInfo<int>& info)
{
    // Indexed by the parameter, in the same order as the break and detail mapping used by the
    // test.
    static const char* const nomes[] = {"Cliente",           "Vencimento",    "Agente",
                                        "EspCobranca",       "ClienteSimples",
                                        "VencimentoSimples", "AgenteSimples", "EspCobrancaSimples"};
    return nomes[info.param];
}

INSTANTIATE_TEST_SUITE_P(Oito, Golden, ::testing::Range(0, 8), nomeDesenho);

// The PDF device writes the pages; pdftotext reads back the title, the echoes, a title line
// and the general summary with its quotations.
TEST(Pdf, TextReadBackWithPdftotext)
{
    PaginasTeste t;
    t.painel.rgSituacao = 2;
    preencher(t.base);
    t.executar();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("titulos.pdf");
    vrep::Report& r = t.relatorios->ppRelatorioCliente;
    r.setDeviceType("PDFFile");
    r.setTextFileName(pdf);
    r.print();
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Amounts appear in the Brazilian format set in main, so 1500 reads as 1.500,00.
    for (const char* trecho : {"Títulos Receber", "0 - < Todos >", "Liquidação Realizadas",
                               "1.500,00", "abatimento parcial", "Resumo de Índices do Cliente",
                               "Resumo Geral", "Cotação Índices -", "2 - DOLAR", "5,25",
                               "QUORVANE Software", "Usuário: VELTO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n"
                                                               << texto.toStdString();
}

}  // namespace
