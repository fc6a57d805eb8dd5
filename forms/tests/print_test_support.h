#pragma once
// Fixtures of the print form, export and preview tests: a small report over rows held in
// memory, the answers to message boxes, modal windows driven from a timer, and readers for
// what the exports wrote (an xlsx read back through unzip, a PDF through pdftotext).
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

#include "data_pipeline.h"
#include "report.h"
#include "ui/message_dialog.h"

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace printtest {

// Rows of (CLIENTE, VALOR): "Cliente <i>" and i, numbered from 1.
std::unique_ptr<vrep::MemoryPipeline> clientRows(int rows);

// A4 portrait: header "Relatório de Teste", a 5 mm detail with CLIENTE and VALOR, a footer
// with the page description. 300 rows make several pages.
void setUpReport(vrep::Report& r, vrep::DataPipeline& data);

// Answers every message box with `answer` and records them; restores on destruction.
class MessageAnswers {
public:
    explicit MessageAnswers(vui::DlgResult answer = vui::DlgResult::Ok);
    ~MessageAnswers();
    void setAnswer(vui::DlgResult answer) { *m_answer = answer; }
    QList<vui::ShownMessage> shown() const { return vui::shownMessages(); }
    QStringList texts() const;

private:
    std::shared_ptr<vui::DlgResult> m_answer;
};

// Runs `body` on the modal window of type T once it shows, then closes that window (also
// when the body failed an assertion). Call right before the call that shows the window.
template <class T>
void whenModal(std::function<void(T&)> body);
void whenModalWidget(const std::function<bool(QWidget*)>& match,
                     const std::function<void(QWidget&)>& body);

// One cell of a sheet as written in the file.
struct SheetCell {
    QString type;    // "n" number, "s" shared string, "str", "inlineStr", "b", ...
    QString value;   // the number as written, or the text
    QString format;  // the number format code ("" for general)
};

// A sheet read back from an xlsx file.
struct Sheet {
    QString name;                   // of the first sheet
    QMap<QString, SheetCell> cells; // by reference, "A1"
    QMap<int, double> widths;       // column (1-based) -> width as written
    bool ok = false;
    QString error;
};

// Reads the first sheet of an xlsx file (unzip -p for the parts).
Sheet readSheet(const QString& xlsxPath);
// Text of a PDF (pdftotext -layout); empty with ok false when it cannot be read.
QString pdfText(const QString& pdfPath, bool* ok = nullptr);
// Whether a tool is on PATH.
bool haveTool(const QString& name);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& data);

}  // namespace printtest

#include <QApplication>
#include <QTimer>

namespace printtest {

template <class T>
void whenModal(std::function<void(T&)> body)
{
    whenModalWidget([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
                    [body](QWidget& w) { body(static_cast<T&>(w)); });
}

}  // namespace printtest
