/*
 * Runs the open-receivables report with no person at the keyboard. It opens the report window and
 * enters each Controle=valor assignment the way a user would: focus in, keystrokes or clicks, then
 * Tab out so the field's exit handler runs. It then clicks "Imprime" and writes the PDF, the CSV,
 * the XLSX or a PNG of the window. ModoLote lives for the whole run: it answers every message box,
 * keeps the first exception and sends printing to a PDF file, and it restores the interactive
 * hooks however the run ends. After each step falhou turns what was recorded into the exit code,
 * so the first refusal or error stops the run. Misuse of a control (unknown name, hidden,
 * disabled, or a value it cannot hold) is thrown as ErroUso and reported as LoteUso.
 */
#include "lote_titulos_receber.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <unistd.h>

#include "application.h"
#include "componentes_painel.h"
#include "date_edit.h"
#include "db/date_time.h"
#include "db/engine_error.h"
#include "db/field.h"
#include "event_dispatch.h"
#include "f_erro.h"
#include "f_progresso.h"
#include "f_rtituloreceberaberto.h"
#include "message_dialog.h"
#include "numedit.h"
#include "report.h"

namespace {

// A value the control cannot take, or a control that does not exist.
struct ErroUso {
    // The message printed after "uso: " when the assignment is rejected.
    std::string texto;
};

// What the window said while the batch ran.
struct Ocorrencias {
    std::vector<vui::ShownMessage> mensagens;
    // Set only by the exception handler, so its presence means an exception reached the window;
    // falhou checks it before any message box.
    std::optional<std::string> erroTraduzido;
    std::string erroTecnico;

    // The first warning or information box, if any: a refusal.
    const vui::ShownMessage* recusa() const
    {
        // Error boxes count as well; falhou then returns LoteErro for an Error box and
        // LoteRecusado for a warning or information box.
        for (const vui::ShownMessage& m : mensagens)
            if (m.type == vui::DlgType::Warning || m.type == vui::DlgType::Information ||
                m.type == vui::DlgType::Error)
                return &m;
        return nullptr;
    }
};

// Puts everything that waits for a person back as it was, whatever way the run ends.
class ModoLote {
public:
    // The previous exception handler is read before a new one is installed, so the destructor can
    // put it back.
    explicit ModoLote(Ocorrencias& o) : m_anterior(vui::exceptionHandler())
    {
        // Every box is recorded before it is answered, so falhou and the export check can look
        // through all of them later.
        vui::setMessageResponder([&o](const vui::ShownMessage& m) {
            o.mensagens.push_back(m);
            // Questions are answered "no": nothing is overwritten, nothing is opened.
            switch (m.buttons) {
            case vui::DlgButtons::Ok: return vui::DlgResult::Ok;
            case vui::DlgButtons::OkCancel: return vui::DlgResult::Cancel;
            default: return vui::DlgResult::No;
            }
        });
        // An exception does not end the run here: the handler records it, and the next falhou call
        // turns it into LoteErro.
        vui::setExceptionHandler([&o](std::exception_ptr e) {
            if (o.erroTraduzido) return;  // the first error is the one that counts
            o.erroTecnico = vui::exceptionText(e).toStdString();
            o.erroTraduzido = TF_Erro::TraduzMensagem(o.erroTecnico);
        });
        // Accepting the print dialog sends "Imprime" straight to the printer made by the factory
        // set in ExecutaRelatorioLote.
        vrep::Report::setPrintDialogHandler([](QPrinter&, vrep::Report&) { return true; });
        // No window to show progress in: a terminal gets it as a line on stderr.
        DefineModoProgresso(isatty(STDERR_FILENO) ? ModoProgresso::Texto : ModoProgresso::Nenhum,
                            &std::cerr);
    }
    // Runs on every return of ExecutaRelatorioLote, including the early usage and error returns,
    // so later interactive use gets the window progress and the normal dialogs back.
    ~ModoLote()
    {
        DefineModoProgresso(ModoProgresso::Janela);
        vrep::Report::setPrintDialogHandler({});
        vrep::Report::setPrinterFactory({});
        vui::setMessageResponder({});
        vui::setExceptionHandler(m_anterior);
    }
    ModoLote(const ModoLote&) = delete;
    ModoLote& operator=(const ModoLote&) = delete;

private:
    vui::ExceptionHandler m_anterior;
};

// Lets "&Vencimento" and "vencimento " compare as equal in defineGrupo.
QString semAtalho(QString s) { return s.remove(QLatin1Char('&')).trimmed(); }

void ativa(QWidget* janela)
{
    if (!janela->isActiveWindow()) {
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        // Off screen the window becomes active at once; should it not, focus changes still
        // reach its controls, so there is nothing more to do either way.
        (void)QTest::qWaitForWindowActive(janela, 2000);
    }
}

// Enters the control as a user tabbing into it.
void entra(QWidget* janela, QWidget* controle)
{
    ativa(janela);
    controle->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// Leaves it with Tab, so its exit handler runs.
void sai(QWidget* controle)
{
    QTest::keyClick(controle, Qt::Key_Tab);
    QApplication::processEvents();
}

// Assignments are applied in the order given, so a control enabled by another choice must be set
// after that choice; otherwise it fails here.
void exigeUsavel(QWidget* c, const QString& nome)
{
    if (!c->isVisible())
        throw ErroUso{"o controle " + nome.toStdString() + " não está visível na janela"};
    if (!c->isEnabled())
        throw ErroUso{"o controle " + nome.toStdString() +
                      " está desabilitado (escolha antes o que o habilita)"};
}

[[noreturn]] void naoAceita(const QString& nome, const QString& valor, const char* porque)
{
    throw ErroUso{"o controle " + nome.toStdString() + " não aceita o valor \"" +
                  valor.toStdString() + "\": " + porque};
}

void defineCampoNumerico(QWidget* janela, TNumEdit* e, const QString& nome, const QString& valor)
{
    // Accepts an optional minus sign, 1 to 15 integer digits and an optional decimal part after a
    // point or comma: "-12,50" passes, while "1e3" and "12." do not.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,15}([.,][0-9]+)?$"));
    if (!numero.match(valor).hasMatch()) naoAceita(nome, valor, "não é um número");
    entra(janela, e);
    e->selectAll();
    // Typing after selectAll replaces the old value and lets the field filter each key as it would
    // for a person.
    QTest::keyClicks(e, valor);
    // The field drops what it cannot hold (decimals beyond its own, say): the value typed
    // must be the value it took.
    QString esperado = valor;
    // "12,5" becomes 12.5, which is compared with the field's value using a tolerance for binary
    // rounding.
    esperado.replace(QLatin1Char(','), QLatin1Char('.'));
    if (std::abs(e->value() - esperado.toDouble()) > 1e-9)
        naoAceita(nome, valor, "o campo não comporta esse número");
    // Tabbing out runs the exit handler, which may fill a description or refuse the code; a
    // refusal shows up as a recorded warning that the caller's falhou reports.
    sai(e);
}

void defineData(QWidget* janela, vui::DateEdit* e, const QString& nome, const QString& valor)
{
    std::optional<QDate> data;
    // A blank value clears the date; otherwise the day must exist, so the 31st of a 30-day month
    // is refused here rather than passed to the control.
    if (!valor.trimmed().isEmpty()) {
        const QDate d = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) naoAceita(nome, valor, "não é uma data dd/mm/aaaa válida");
        data = d;
    }
    entra(janela, e);
    e->setDate(data);
    sai(e);
}

void defineTexto(QWidget* janela, QLineEdit* e, const QString& nome, const QString& valor)
{
    for (QChar c : valor)
        if (c.category() == QChar::Other_Control)
            naoAceita(nome, valor, "contém caracteres de controle");
    entra(janela, e);
    e->selectAll();
    QTest::keyClicks(e, valor);
    // A field with a length limit or an input filter keeps less than what was typed; that counts
    // as a usage error, not a silent truncation.
    if (e->text() != valor) naoAceita(nome, valor, "o campo não comporta esse texto");
    sai(e);
}

void defineMemo(QWidget* janela, QPlainTextEdit* m, const QString& valor)
{
    // Commas and line breaks both separate lines: "1, 2\n3" becomes three lines "1", "2" and "3".
    // Empty pieces stay as blank lines, which the window's linhasMemo skips.
    QStringList linhas = valor.split(QRegularExpression(QStringLiteral("[,\\n]")));
    for (QString& l : linhas) l = l.trimmed();
    entra(janela, m);
    m->setPlainText(linhas.join(QLatin1Char('\n')));
    sai(m);
}

void defineCaixa(QCheckBox* c, const QString& nome, const QString& valor)
{
    if (valor != QLatin1String("0") && valor != QLatin1String("1"))
        naoAceita(nome, valor, "use 0 ou 1");
    if (c->isChecked() != (valor == QLatin1String("1")))
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    // Read again after the click, because the click may not change the state; the value is then
    // refused.
    if (c->isChecked() != (valor == QLatin1String("1")))
        naoAceita(nome, valor, "a caixa não mudou");
}

void defineGrupo(TRadioGroup* g, const QString& nome, const QString& valor)
{
    const QStringList itens = g->items();
    int item = -1;
    bool ehNumero = false;
    // A number is taken as the item index as it stands; text is compared with every item, and the
    // last matching item wins because the loop does not stop.
    const int n = valor.toInt(&ehNumero);
    if (ehNumero) {
        item = n;
    } else {
        for (int i = 0; i < itens.size(); ++i)
            if (semAtalho(itens[i]).compare(semAtalho(valor), Qt::CaseInsensitive) == 0) item = i;
    }
    if (item < 0 || item >= itens.size())
        naoAceita(nome, valor,
                  ("os itens são 0.." + std::to_string(itens.size() - 1) + " ou " +
                   itens.join(", ").toStdString())
                      .c_str());
    QRadioButton* b = g->button(item);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    if (g->itemIndex() != item) naoAceita(nome, valor, "o item não foi escolhido");
}

void defineEmpresa(TDBLookupComboBox* c, const QString& nome, const QString& valor)
{
    bool ok = false;
    const int codigo = valor.trimmed().toInt(&ok);
    if (!ok) naoAceita(nome, valor, "informe o código de uma empresa");
    // The key is read back after setting it: a code missing from the company list leaves the key
    // empty or different. "0" selects the "< Todas >" row.
    c->setKeyValue(vdb::Variant::fromInt32(codigo));
    const vdb::Variant chave = c->keyValue();
    if (chave.isNullOrEmpty() || chave.toDouble() != codigo)
        naoAceita(nome, valor, "não há essa empresa na lista");
}

void defineValor(TF_RTituloReceberAberto& janela, const std::string& atribuicao)
{
    // Only the first '=' splits, so the value may contain '='. The name is trimmed but the value
    // is not, which keeps spaces the user meant to type.
    const size_t igual = atribuicao.find('=');
    if (igual == std::string::npos || igual == 0)
        throw ErroUso{"--set espera Controle=valor, recebeu \"" + atribuicao + "\""};
    const QString nome = QString::fromStdString(atribuicao.substr(0, igual)).trimmed();
    const QString valor = QString::fromStdString(atribuicao.substr(igual + 1));
    // The name is the control's object name, searched among all descendants of the client area.
    QWidget* c = janela.clientArea()->findChild<QWidget*>(nome);
    if (!c) throw ErroUso{"a janela não tem o controle " + nome.toStdString()};
    exigeUsavel(c, nome);
    if (auto* e = qobject_cast<TNumEdit*>(c))
        defineCampoNumerico(&janela, e, nome, valor);
    else if (auto* d = qobject_cast<vui::DateEdit*>(c))
        defineData(&janela, d, nome, valor);
    else if (auto* t = qobject_cast<QLineEdit*>(c))
        defineTexto(&janela, t, nome, valor);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(c))
        defineMemo(&janela, m, valor);
    else if (auto* x = qobject_cast<QCheckBox*>(c))
        defineCaixa(x, nome, valor);
    else if (auto* g = qobject_cast<TRadioGroup*>(c))
        defineGrupo(g, nome, valor);
    else if (auto* b = qobject_cast<TDBLookupComboBox*>(c))
        defineEmpresa(b, nome, valor);
    else
        throw ErroUso{"o controle " + nome.toStdString() + " não recebe valores"};
}

// A cell as the CSV shows it: dates dd/mm/yyyy, numbers with a decimal point.
std::string celulaCsv(const vdb::Field& f)
{
    // A null field gives an empty cell, which is told apart from a quoted empty string only by the
    // other cells.
    if (f.isNull()) return {};
    std::string s;
    switch (f.dataType()) {
    case vdb::FieldType::Date:
    case vdb::FieldType::DateTime: {
        const double d = f.asFloat();
        // A whole day number is written as a date only; a fractional part means a time of day, so
        // the date and time are written.
        s = d == std::floor(d) ? vdb::formatDate(d) : vdb::formatDateTime(d);
        break;
    }
    case vdb::FieldType::Float: {
        // Fifteen significant digits print 1234.5 as "1234.5" and keep the artefacts of binary
        // sums out of the text.
        s = QString::number(f.asFloat(), 'g', 15).toStdString();
        break;
    }
    default: s = f.asString(); break;
    }
    // A cell is quoted only if it holds a comma, a quote or a line break; inner quotes are
    // doubled, so a"b becomes "a""b".
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char ch : s) {
        if (ch == '"') q += '"';
        q += ch;
    }
    return q + "\"";
}

void escreveCsv(vdb::Query& q, const QString& caminho)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any earlier file untouched.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw vdb::EngineError("Não foi possível gravar o arquivo " + caminho.toStdString() +
                               ": " + arquivo.errorString().toStdString());
    std::string linha;
    for (int c = 0; c < q.fieldCount(); ++c) {
        if (c) linha += ',';
        linha += q.field(c).fieldName();
    }
    linha += "\r\n";
    arquivo.write(linha.data(), static_cast<qint64>(linha.size()));
    // Rewinds before the loop because the report run may have left the cursor anywhere; the rows
    // are then read until eof.
    q.first();
    while (!q.eof()) {
        linha.clear();
        for (int c = 0; c < q.fieldCount(); ++c) {
            if (c) linha += ',';
            linha += celulaCsv(q.field(c));
        }
        linha += "\r\n";
        arquivo.write(linha.data(), static_cast<qint64>(linha.size()));
        q.next();
    }
    if (!arquivo.commit())
        throw vdb::EngineError("Não foi possível gravar o arquivo " + caminho.toStdString() +
                               ": " + arquivo.errorString().toStdString());
}

}  // namespace

int ExecutaRelatorioLote(const OpcoesLote& opcoes, std::ostream& erros)
{
    // At least one output is required, otherwise the run would print and discard the result.
    if (opcoes.pdf.empty() && opcoes.xlsx.empty() && opcoes.csv.empty() &&
        opcoes.imagemJanela.empty()) {
        erros << "nada a gravar: informe --pdf, --xlsx ou --csv\n";
        return LoteUso;
    }
    Ocorrencias o;
    ModoLote modo(o);

    // Without --pdf the report is still printed (its band logic runs as on paper), to a
    // file that goes away with the run.
    QTemporaryDir temporaria;
    // Without --pdf the PDF goes into the temporary directory and is deleted when temporaria goes
    // out of scope at return.
    const QString pdf = !opcoes.pdf.empty() ? QString::fromStdString(opcoes.pdf)
                                            : temporaria.filePath(QStringLiteral("relatorio.pdf"));
    vrep::Report::setPrinterFactory([pdf] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    });

    // A nonzero result is returned at once by each "if (int r = falhou())" check, so the first
    // recorded error or refusal decides the exit code.
    auto falhou = [&]() -> int {
        if (o.erroTraduzido) {
            erros << "erro: " << *o.erroTraduzido << "\n";
            if (o.erroTecnico != *o.erroTraduzido)
                erros << "mensagem técnica: " << o.erroTecnico << "\n";
            return LoteErro;
        }
        if (const vui::ShownMessage* m = o.recusa()) {
            erros << m->text.toStdString() << "\n";
            return m->type == vui::DlgType::Error ? LoteErro : LoteRecusado;
        }
        return LoteImpresso;
    };

    std::unique_ptr<TF_RTituloReceberAberto> janela;
    vui::dispatch([&] {
        janela = std::make_unique<TF_RTituloReceberAberto>();
        janela->show();
        ativa(janela.get());
    });
    // An exception during construction leaves janela empty; if the handler recorded nothing, a
    // generic message is printed instead.
    if (!janela) {
        if (int r = falhou()) return r;
        erros << "erro: a janela do relatório não abriu\n";
        return LoteErro;
    }
    // Catches a warning or error shown while the window starts, before any assignment is applied.
    if (int r = falhou()) return r;

    for (const std::string& atribuicao : opcoes.valores) {
        try {
            defineValor(*janela, atribuicao);
        } catch (const ErroUso& e) {
            erros << "uso: " << e.texto << "\n";
            return LoteUso;
        }
        // Checked after each assignment, so a field refused by its exit handler stops the run
        // before later fields are entered.
        if (int r = falhou()) return r;
    }

    if (!opcoes.imagemJanela.empty()) {
        const QString imagem = QString::fromStdString(opcoes.imagemJanela);
        // The image is taken before printing, so it shows the filters exactly as entered.
        if (!janela->grab().save(imagem, "PNG")) {
            erros << "erro: não foi possível gravar a imagem " << opcoes.imagemJanela << "\n";
            return LoteErro;
        }
    }

    // The click goes to "Imprime", which the window tells apart from "Visualiza" by the sender, so
    // the report prints to the PDF printer rather than opening a preview.
    QTest::mouseClick(janela->B_Imprime, Qt::LeftButton);
    QApplication::processEvents();
    if (int r = falhou()) return r;

    // The report's pipeline closed the detail query when the report ended; its text and
    // parameters are as the run left them, so opening it again reads the same rows.
    vdb::Query& relatorio = janela->consultas.Q_Relatorio;
    if (!opcoes.csv.empty() || !opcoes.xlsx.empty())
        vui::dispatch([&] {
            // Reopened only when a CSV or XLSX export needs it, and only if the query is closed.
            if (!relatorio.active()) relatorio.open();
        });
    if (int r = falhou()) return r;
    if (!opcoes.csv.empty())
        vui::dispatch([&] { escreveCsv(relatorio, QString::fromStdString(opcoes.csv)); });
    if (int r = falhou()) return r;
    if (!opcoes.xlsx.empty())
        janela->exportar_excel2(&relatorio, QString::fromStdString(opcoes.xlsx));
    // The export answers its own failures with a message box; its closing question
    // ("visualizar a planilha?") is not a failure.
    for (const vui::ShownMessage& m : o.mensagens)
        if (m.type != vui::DlgType::Confirmation && m.buttons == vui::DlgButtons::Ok) {
            erros << "erro: " << m.text.toStdString() << "\n";
            return LoteErro;
        }
    // An exception raised during the XLSX export is reported through falhou, which returns
    // LoteErro for it.
    if (o.erroTraduzido) return falhou();
    return LoteImpresso;
}
