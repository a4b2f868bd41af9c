#pragma once
// The real main window shown offscreen in a fresh home folder with the report-generator
// routines registered, a logged group, and message boxes answered and kept.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Recursos.h"
#include "RegistroGerador.h"
#include "Sessao.h"
#include "Twips.h"
#include "Win1252.h"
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

// The stand-in library's log (its folder on the test's LD_LIBRARY_PATH): each call one line,
// the routine and its arguments separated by tabs. The routine ZORV_QUADREL_FALHA names fails.
class ChamadasBiblioteca {
public:
    ChamadasBiblioteca() { qputenv("ZORV_QUADREL_REGISTRO", QFile::encodeName(arquivo_)); }
    ~ChamadasBiblioteca() {
        qunsetenv("ZORV_QUADREL_REGISTRO");
        qunsetenv("ZORV_QUADREL_FALHA");
    }
    const QString& Arquivo() const { return arquivo_; }
    QStringList Lidas() const {
        QFile f(arquivo_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return DeWin1252(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void Esquece() const { QFile::remove(arquivo_); }

private:
    QTemporaryDir dir_;
    QString arquivo_ = dir_.filePath("chamadas.txt");
};

inline const char* const kWrappers[] = {"TR_ConfiguraBaseDados", "TR_CadastraModulos", "TR_AbreGerador",
                                        "TR_ConfiguraModulos"};

} // namespace zorv::teste
