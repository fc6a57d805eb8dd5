#pragma once
// The library-wide lookup dialogs. The plug-in's load sequence creates them, hidden and owned
// by the library's application object, before the error dialog and the data module;
// LibExit frees the first three, while F_PesquisaGlobal5Report stays until the owner goes
// when the library is unloaded. The pointers turn null when their dialog is destroyed.
#include <QPointer>

#include "f_pesquisaglobal.h"
#include "f_pesquisaglobal2.h"
#include "f_pesquisaglobal5.h"
#include "f_pesquisaglobal5report.h"

class QObject;

extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

// Creates F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5 and F_PesquisaGlobal5Report,
// in this order. `owner` is normally vui::application().owner(); a widget becomes their
// parent, any other object takes them with it when it is destroyed, and null means the
// library's application object. A dialog that already exists is kept.
void CreateLookupDialogs(QObject* owner = nullptr);

// LibExit's part: frees F_PesquisaGlobal, F_PesquisaGlobal2 and F_PesquisaGlobal5, in this
// order, each pointer set to null before its dialog goes. F_PesquisaGlobal5Report is left.
void FreeLookupDialogs();
