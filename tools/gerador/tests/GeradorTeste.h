#pragma once
// The real main window shown offscreen in a fresh home folder with the report-generator
// routines registered, a logged group, and message boxes answered and kept.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Recursos.h"
#include "RegistroGerador.h"
#include "Sessao.h"
#include "Twips.h"
#include "mdiZORV.h"

namespace zorv::teste {

class GeradorTeste : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        QCoreApplication::setApplicationName(QStringLiteral("ZORV"));
        ctx().g_titulo = QStringLiteral("ZORV");
        sessao().g_grupo = QStringLiteral("OFICINA");
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString& titulo) {
            caixas << QString::number(estilo) + u' ' + titulo + u' ' + texto;
            return int(RESPOSTA_OK);
        });
        RegistraGeradorRelatorios();
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        DefineRespostaCaixa(nullptr);
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    // Chooses the menu entry "Menu_645(i)" as a user does.
    void Entrada(int i) {
        QAction* acao = janela->Menu(QStringLiteral("Menu_645(%1)").arg(i));
        ASSERT_NE(acao, nullptr);
        ASSERT_TRUE(acao->isEnabled());
        acao->trigger();
        QApplication::processEvents();
    }

    CasaTemporaria casa;
    std::unique_ptr<mdiZORV> janela;
    QStringList caixas;
};

inline const char* const kWrappers[] = {"TR_ConfiguraBaseDados", "TR_CadastraModulos", "TR_AbreGerador",
                                        "TR_ConfiguraModulos"};

} // namespace zorv::teste
