#pragma once
// Root of the library's plain windows: a fixed-size window with the white tool-bar strip at
// the top (Panel_ToolBar: the spacer Panel_TopToolBar, the tool bar ToolBar1 with its left
// separator Panel_Separator_1, and the bottom line Bevel_Panel) and a client area below it
// where descendants put their controls.
#include <memory>

#include <QDialog>

class QFrame;

namespace Ui {
class TF_Global_Form5;
}

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    // The area under the tool bar; descendants give it a layout and their controls.
    QWidget* clientArea() const;
    // Appends a widget to ToolBar1, after the buttons already there.
    void addToolBarWidget(QWidget* widget);

    // Components of the design.
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Panel_Separator_1 = nullptr;

protected:
    // A single-border window keeps its size; a sizeable one can be resized by the user.
    void setSizeable(bool sizeable);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeBevel();

    std::unique_ptr<Ui::TF_Global_Form5> m_ui;
    bool m_centred = false;
};
