/*
 * Shows a database failure as a readable message in a borderless, fixed-size modal dialog, or,
 * when the message contains CTB_ONLINE, runs the accounting-inconsistency listing instead.
 * Translate is the entry point. The exception_ptr overload reduces the exception to its text. The
 * string overload either branches to TrataContabilizacao, or stores the raw text, gets the
 * readable form from TraduzMensagem, centres the dialog and blocks in exec(). The memo's context
 * menu copies both texts or closes the dialog. Return and Enter also close it through the same
 * Fechar1 action.
 */
#include "f_erro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "db/engine_error.h"
#include "db/query.h"
#include "event_dispatch.h"
#include "f_processarcontabilizacaoinconsistencia.h"
#include "ui/application.h"
#include "ui/data_grid.h"
#include "ui_f_erro.h"

TF_Erro* F_Erro = nullptr;

namespace {

// Background: a white card with a navy frame and a soft band behind the icon.
QPixmap desenhaFundo(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(0x1f, 0x3a, 0x6e));
    band.setColorAt(1, QColor(0x4a, 0x6f, 0xb0));
    p.fillRect(QRect(0, 0, 150, size.height()), band);
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x6e), 2));
    // The rectangle is inset by one pixel so the two-pixel pen stays inside the pixmap: for
    // 479x208 it spans 477x206 from (1,1).
    p.drawRect(QRect(QPoint(1, 1), size - QSize(2, 2)));
    p.setPen(QPen(Qt::white, 3));
    p.setFont(QFont("DejaVu Sans", 28, QFont::Bold));
    // The mark is centred in the same 150-pixel strip as the gradient band, not in the whole card.
    p.drawText(QRect(0, 0, 150, size.height()), Qt::AlignCenter, "!");
    return pm;
}

// Icon: an amber triangle with an exclamation mark.
QPixmap desenhaIcone(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tri;
    // The apex sits at the top centre, 3 px down; the base runs 5 px above the bottom, inset 3 px
    // on each side.
    tri.moveTo(size.width() / 2.0, 3);
    tri.lineTo(size.width() - 3, size.height() - 5);
    tri.lineTo(3, size.height() - 5);
    tri.closeSubpath();
    p.fillPath(tri, QColor(0xf2, 0xa9, 0x00));
    p.setPen(QPen(QColor(0x80, 0x50, 0x00), 2));
    p.drawPath(tri);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size.width() / 2.0, 20), QPointF(size.width() / 2.0, size.height() - 22));
    p.drawPoint(QPointF(size.width() / 2.0, size.height() - 13));
    return pm;
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Erro)
{
    ui->setupUi(this);
    setObjectName("F_Erro");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The size is fixed before desenhaFundo(size()) so the background pixmap matches the dialog
    // exactly.
    setFixedSize(479, 208);
    ui->Image1->setPixmap(desenhaFundo(size()));
    // Lowered so the memo, icon and button paint above the background.
    ui->Image1->lower();
    ui->Image2->setPixmap(desenhaIcone(ui->Image2->size()));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString::fromUtf8("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
    Fechar1 = PopupMenu1->addAction("Fechar");
    Fechar1->setObjectName("Fechar1");
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // With this context the shortcut also fires while focus is in the memo or on the button.
    Fechar1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Fechar1);  // the shortcut works while the dialog shows, menu closed

    connect(ui->SpeedButton1, &QPushButton::clicked, this, vui::guarded([this] { SpeedButton1Click(); }));
    connect(Fechar1, &QAction::triggered, this, vui::guarded([this] { SpeedButton1Click(); }));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            vui::guarded([this] { Copiarinformaestcnicas1Click(); }));
    // This signal fires only when Memo1's context-menu policy is Qt::CustomContextMenu.
    connect(ui->Memo1, &QWidget::customContextMenuRequested, this,
            vui::guarded([this](const QPoint& pos) { showMemoMenu(pos); }));
}

TF_Erro::~TF_Erro()
{
    delete ui;
}

QString TF_Erro::textoExibido() const
{
    return ui->Memo1->toPlainText();
}

void TF_Erro::Translate(QObject* Sender, std::exception_ptr E)
{
    Translate(Sender, vui::exceptionText(E).toStdString());
}

std::string TF_Erro::TraduzMensagem(const std::string& M)
{
    vdb::Query q("Data_Base");
    q.setSqlText("select velto.pkg_erro.mensagem_erro(:1) mensagem from dual");
    // The message goes in as a bind parameter, so quotes or line breaks in it do not alter the
    // SQL.
    q.paramByName("1").setAsString(M);
    // Only opening and reading are guarded; a failure there returns M unchanged.
    try {
        q.open();
        return q.fieldByName("mensagem").asString();
    } catch (const std::exception&) {
        // Without a connection the database cannot translate: show the raw message
        // rather than nothing.
        return M;
    }
}

void TF_Erro::Translate(QObject* /*Sender*/, const std::string& M)
{
    // The match is case-sensitive and may occur anywhere, so "ctb_online" takes the normal dialog.
    // This branch leaves sMensagemTecnica and the memo untouched.
    if (M.find("CTB_ONLINE") != std::string::npos) {
        TrataContabilizacao();
        return;
    }
    // The untranslated text is kept for Copiarinformaestcnicas1Click.
    sMensagemTecnica = M;
    ui->Memo1->setPlainText(QString::fromStdString(TraduzMensagem(M)));
    // Without a primary screen the dialog keeps its current position.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    exec();
}

namespace {

// Runs an anonymous block on a query of its own, freed also when the block fails.
void executaBloco(const std::string& bloco)
{
    vdb::Query q("Data_Base");
    q.setSqlText(bloco);
    q.execSql();
}

}  // namespace

void TF_Erro::TrataContabilizacao()
{
    // The inconsistencies are recorded before the window is built, because its constructor opens
    // the query that reads them.
    executaBloco(std::string("BEGIN") +
                 "  VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;");

    // Always, also when the listing failed to open or to show: release the window and
    // clear what was recorded.
    auto limpa = [] {
        if (F_ProcessarContabilizacaoInconsistencia)
            F_ProcessarContabilizacaoInconsistencia->deleteLater();
        F_ProcessarContabilizacaoInconsistencia = nullptr;
        executaBloco(std::string("BEGIN") +
                     "  VELTO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
                     "  DELETE VELTO_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;");
    };
    try {
        // If the constructor throws, the assignment never happens and limpa sees a null pointer.
        F_ProcessarContabilizacaoInconsistencia =
            new TF_ProcessarContabilizacaoInconsistencia(vui::application().owner());
        TF_ProcessarContabilizacaoInconsistencia& janela = *F_ProcessarContabilizacaoInconsistencia;
        janela.cxGrid1->reopenQuery();
        // With no recorded rows the window is built and released without ever showing.
        if (janela.Q_Inconsistencia->recordCount() > 0)
            janela.exec();
    } catch (...) {
        limpa();
        // The original exception is rethrown after clean-up, so the caller still sees the failure.
        throw;
    }
    limpa();
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    // The clipboard text is the header, the memo ending in a newline, two blank lines, the
    // technical header, then the raw text and a newline. For example, memo "X" and raw "T" give
    // "…Exibida ******\nX\n\n\n…Técnica ******\nT\n".
    QString memo = ui->Memo1->toPlainText();
    // The memo's text as shown ends with its own line break.
    if (!memo.isEmpty() && !memo.endsWith('\n')) memo += '\n';
    const QString texto = QString("****** Mensagem Exibida ******\n") + memo + "\n" + "\n" +
                          QString::fromUtf8("****** Mensagem Técnica ******\n") +
                          QString::fromStdString(sMensagemTecnica) + "\n";
    QGuiApplication::clipboard()->setText(texto);
}

void TF_Erro::showMemoMenu(const QPoint& pos)
{
    // pos is in memo coordinates, so it is mapped to global coordinates for the popup.
    PopupMenu1->popup(ui->Memo1->mapToGlobal(pos));
}
