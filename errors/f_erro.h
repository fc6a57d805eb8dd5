#pragma once
// The library's error dialog and application exception handler: a database failure is
// turned into a readable message by the database and shown in a borderless dialog; the
// user can copy the message shown and the raw technical text.
#include <QDialog>
#include <exception>
#include <string>

namespace Ui {
class TF_Erro;
}
class QMenu;
class QAction;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // The application exception handler: only the message text of E is used.
    void Translate(QObject* Sender, const std::string& mensagem);
    void Translate(QObject* Sender, std::exception_ptr E);
    // The readable message the database makes of a technical one (the technical text
    // itself when the database cannot be asked).
    static std::string TraduzMensagem(const std::string& mensagem);


    const std::string& mensagemTecnica() const { return sMensagemTecnica; }
    QString textoExibido() const;

public slots:
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

private:
    // A failure of the online accounting posting: records its inconsistencies, lists them
    // and clears them again; nothing is caught.
    void TrataContabilizacao();
    void showMemoMenu(const QPoint& pos);

    Ui::TF_Erro* ui;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    std::string sMensagemTecnica;
};

// The library-wide instance (created at load, freed by LibExit).
extern TF_Erro* F_Erro;
