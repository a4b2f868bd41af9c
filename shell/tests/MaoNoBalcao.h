#pragma once
// The hand at the counter: forms opened from their menu entries, fields clicked and typed into,
// Ctrl+S and Ctrl+I, grid rows typed from their first cell, tabs clicked, the pencil pressed.
#include <QTabBar>
#include <QTabWidget>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"

namespace zorv::teste {

class MaoNoBalcao : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        CatalogoDoVeiculo();
    }
    void Salva() { Tecla(Qt::Key_S, Qt::ControlModifier); }
    void Inclui() { Tecla(Qt::Key_I, Qt::ControlModifier); }
    void Fecha() {
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        resposta = RESPOSTA_OK;
        mensagens.clear();
        caixas.clear();
    }
    // A double-click as a person makes it on a cell: the first click reaches the grid, the
    // second the cell's editor that the first one opened over it.
    static void DuploCliqueNaCelula(GListV* g, int linha, int coluna) {
        ClicaCelula(g, linha, coluna);
        QWidget* vista = g->Lista()->viewport();
        QWidget* topo = vista->window();
        const QPoint p = vista->mapTo(topo, g->Lista()->CentroCelula(linha, coluna));
        QWidget* alvo = topo->childAt(p);
        if (!alvo) alvo = vista;
        QTest::mouseDClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(topo, p));
        QApplication::processEvents();
    }
    // The pencil of the toolbar, clicked.
};

} // namespace zorv::teste
