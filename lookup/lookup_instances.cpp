/*
 * Creates the four lookup dialogs once, hidden, and frees the first three; the global QPointers
 * turn null whenever a dialog is destroyed, whether here or by its owner.
 */
#include "lookup_instances.h"

#include <QObject>
#include <QWidget>

#include "ui/application.h"

QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

template <class Dialog>
void cria(QPointer<Dialog>& instancia, QObject* owner)
{
    if (instancia)
        return;
    auto* pai = qobject_cast<QWidget*>(owner);
    auto* dialogo = new Dialog(pai);
    dialogo->hide();
    // A widget owner deletes the dialog as its child; any other object is followed through its
    // destroyed signal. With a null owner the dialog has no parent and nothing here deletes it.
    if (!pai && owner)
        QObject::connect(owner, &QObject::destroyed, dialogo, [dialogo] { delete dialogo; });
    instancia = dialogo;
}

template <class Dialog>
void libera(QPointer<Dialog>& instancia)
{
    Dialog* dialogo = instancia.data();
    // The global is nulled before the delete, so code run during destruction sees no dialog; an
    // already null pointer makes the delete a no-op.
    instancia = nullptr;
    delete dialogo;
}

}  // namespace

void CreateLookupDialogs(QObject* owner)
{
    if (!owner)
        owner = vui::application().owner();
    cria(F_PesquisaGlobal, owner);
    cria(F_PesquisaGlobal2, owner);
    cria(F_PesquisaGlobal5, owner);
    cria(F_PesquisaGlobal5Report, owner);
}

void FreeLookupDialogs()
{
    libera(F_PesquisaGlobal);
    libera(F_PesquisaGlobal2);
    libera(F_PesquisaGlobal5);
}
