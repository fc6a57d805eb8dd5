#pragma once
// The report preview window: the pages of one report in the engine's viewer, with paging,
// a page-number edit, zoom choices, printing and a status line.
//
//     auto preview = std::make_unique<TF_Preview>(owner);
//     preview->Execute(&report);   // shows modally; returns when the window closes
//
// The report is produced once per showing, when the page-number edit first takes the focus.
// The paging keys act while the page-number edit has the focus. An error of the report
// engine while producing or printing closes the window and reaches the caller of Execute.
#include <QDialog>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;
class TNumEdit;

namespace vrep {
class Report;
class Viewer;
}
namespace Ui {
class TF_Preview;
}

class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Attaches Report to the viewer and shows the window modally (maximized); returns when
    // the window closes. Rethrows an error raised by the engine while the window showed.
    void Execute(vrep::Report* Report);

    // True once the report has been produced into the viewer during this showing.
    bool executed() const { return Executed; }

    // Handlers, named after their components.
    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    // A key pressed in the page-number edit (before the edit handles it).
    void NumEdit1KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ppViewer1PageChange();
    void ppViewer1StatusChange();
    void AdrockComboBox1Change();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void B_ImprimeClick();
    void B_SairClick();
    void Imprime1Click();
    void Irparapgina1Click();
    void Zoom1Click();
    void Sair1Click();
    // Spare handlers no element uses: print and close.
    void SpeedButton1Click();
    void SpeedButton2Click();

    // Components of the design.
    vrep::Viewer* ppViewer1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* L_Status = nullptr;
    QFrame* ToolBar1 = nullptr;
    QToolButton* B_Sair = nullptr;
    QToolButton* B_Imprime = nullptr;
    QFrame* ToolButton7 = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    TNumEdit* NumEdit1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* AdrockComboBox1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Irparapgina1 = nullptr;
    QAction* Zoom1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Sair1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs a handler; an error of the engine is kept for Execute and closes the window.
    void run(const std::function<void()>& handler);

    std::unique_ptr<Ui::TF_Preview> m_ui;
    bool Executed = false;
    std::exception_ptr m_error;
};
