/*
 * Gives each test a main window that SetUp builds and TearDown removes in reverse order, with
 * hooks that log message boxes and error boxes into caixas and erros instead of showing them.
 * Registra and Rotina add entries to the shared form registry and note their names in registrados,
 * so TearDown can remove them once the window is gone. The other helpers read the window's menu,
 * active form and document windows.
 */
#pragma once
// The main window shown offscreen in a fresh home folder, message boxes and the error box
// answered without waiting, and the forms a test registers removed afterwards.
#include <QApplication>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "DBox.h"
#include "FormsTeste.h"
#include "GAreaMDI.h"
#include "Recursos.h"
#include "Twips.h"
#include "frmMsgErros.h"
#include "mdiZORV.h"

namespace zorv::teste {

class Principal : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        // Each box is logged as its style, a space and its text, and is answered OK at once.
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << QString::number(estilo) + u' ' + texto;
            return int(RESPOSTA_OK);
        });
        // The error box's function name is recorded before the box is closed, so no test waits on
        // it.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().FunctionName();
            janela.close();
        };
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, before its registered forms are removed and before the hooks it
        // may call are cleared.
        janela.reset();
        for (const QString& n : registrados) RegistroForms::Instancia().Remove(n);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    template <typename T = FormRegistroTeste>
    void Registra(const char* nome) {
        RegistroForms::Instancia().RegistraForm(QString::fromLatin1(nome), [](QWidget* p) { return new T(p); });
        registrados << QString::fromLatin1(nome);
        // Refreshes the main window's entries so the new name can be reached from its menus.
        janela->AtualizaEntradasRegistradas();
    }
    void Rotina(const char* nome, RegistroForms::Rotina r) {
        RegistroForms::Instancia().RegistraRotina(QString::fromLatin1(nome), std::move(r));
        registrados << QString::fromLatin1(nome);
        janela->AtualizaEntradasRegistradas();
    }
    QAction* Menu(const char* nome) { return janela->Menu(QString::fromLatin1(nome)); }
    template <typename T = FormRegistroTeste>
    T* Ativo() { return dynamic_cast<T*>(janela->FormAtivoWidget()); }
    QList<QMdiSubWindow*> Janelas() { return janela->AreaMDI()->subWindowList(); }

    CasaTemporaria casa;
    std::unique_ptr<mdiZORV> janela;
    QStringList caixas, erros, registrados;
};

} // namespace zorv::teste
