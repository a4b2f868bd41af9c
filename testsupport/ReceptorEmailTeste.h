#pragma once
// A stand-in of the report e-mail dialog: it asks a report window for its e-mail export as the
// dialog does, takes the files with their private folder, and lets them go when told.
#include <QDir>
#include <QString>

#include "ReportWindow.h"

namespace zorv::teste {

struct ReceptorEmailTeste {
    QString resultado;
    short cancelou = 0;
    QString listados; // vgArqExportados as the window gave it
    ArquivosEmail recebidos;
    int chamadas = 0;

    void Recebe(ReportWindow* janela) {
        ++chamadas;
        resultado = janela->EnviaEMailRel();
        cancelou = janela->vgCancelou();
        listados = janela->vgArqExportados();
        recebidos = janela->TomaArquivosEmail();
    }
    QString Pasta() const { return recebidos.pasta ? recebidos.pasta->path() : QString(); }
    // The dialog is done with the files, whatever the outcome.
    void Solta() { recebidos = ArquivosEmail(); }
};

} // namespace zorv::teste
