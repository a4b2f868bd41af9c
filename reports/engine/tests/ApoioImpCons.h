#pragma once
// The grid print and export dialog over a browse window on "Contas a receber" of a real
// SQLite database made from ZORV.XML, with the program's printer writing PDF.
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormTeste.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GListV.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "ReportForm.h"
#include "StringConexao.h"
#include "TextoPdf.h"
#include "TipoBanco.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmImpCons.h"
#include "frmMsgErros.h"

namespace zorv::teste {

class ImpConsTeste : public ::testing::Test {
protected:
    void SetUp() override {
        bd = std::make_unique<BancoTeste>();
        banco = bd->banco;
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ASSERT_TRUE(AbreArquivoRecursos());
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            falhas << QString::number(DBox::Instancia().NumErro()) + QStringLiteral(" - ") +
                          DBox::Instancia().Description;
            j.close();
        };
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            mensagens << texto;
            return resposta;
        });
        QPrinter& p = ImpressoraPrograma();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setOutputFileName(Arquivo(QStringLiteral("saida.pdf")));
    }
    void TearDown() override {
        if (dialogo) delete dialogo.data();
        if (browse) browse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Nothing of the windows may outlive the database they read.
        if (browse) delete browse.data();
        ReportForm::AbreEnvioEmail = nullptr;
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
        bd.reset();
        FixaTwipsPorPixel(0);
    }

    QString Arquivo(const QString& nome) const { return bd->casa.Arquivo(nome); }

    // One account: code, client, situation, value, debt, and an optional memo-free note.
    void Conta(const QString& codigo, const QString& cliente, const QString& situacao, double valor,
               double divida) {
        banco
            ->Execute(QStringLiteral(
                          "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Nome do cliente\", "
                          "\"Situação da conta\", \"Valor\", \"Dívida da conta\") VALUES (?, ?, ?, ?, ?)"),
                      {codigo, cliente, situacao, valor, divida}, true)
            .finish();
    }
    // Six accounts of two situations and three clients.
    void Contas() {
        Conta(QStringLiteral("00000001"), QStringLiteral("ANA"), QStringLiteral("ABERTA"), 100.10, 10);
        Conta(QStringLiteral("00000002"), QStringLiteral("ANA"), QStringLiteral("ABERTA"), 200.20, 20);
        Conta(QStringLiteral("00000003"), QStringLiteral("BIA"), QStringLiteral("ABERTA"), 300.30, 30);
        Conta(QStringLiteral("00000004"), QStringLiteral("BIA"), QStringLiteral("PAGA"), 50.05, 1);
        Conta(QStringLiteral("00000005"), QStringLiteral("CAIO"), QStringLiteral("PAGA"), 25.25, 2);
        Conta(QStringLiteral("00000006"), QStringLiteral("CAIO"), QStringLiteral("PAGA"), 4.00, 4);
    }

    // The browse window on the statement, and its dialog.
    void Abre(const QString& sql = QStringLiteral("SELECT [Código conta receber], [Situação da conta], [Nome "
                                                  "do cliente], [Valor], [Dívida da conta] "
                                                  "FROM [Contas a receber] ORDER BY [Situação da conta], "
                                                  "[Nome do cliente], [Código conta receber]")) {
        ctx().g_query_atual = sql;
        browse = new frmBrowse;
        browse->vgTitConsulta = QStringLiteral("Contas");
        browse->Carrega();
        browse->show();
        // The browse window active, as the person has it when opening the dialog from it.
        QApplication::setActiveWindow(browse);
        QApplication::processEvents();
        dialogo = new frmImpCons(browse);
        browse->vgFrmImpCons = dialogo;
        dialogo->show();
        QApplication::setActiveWindow(dialogo);
    }

    // The break editor as a user drives it: the root or a level selected, a column chosen.
    void Seleciona(const QString& titulo) {
        const auto itens = dialogo->lstCps->findItems(titulo, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << titulo.toStdString();
        dialogo->lstCps->setCurrentItem(itens.first());
    }
    void SelecionaNo(int nivel) {
        QTreeWidgetItem* raiz = dialogo->trvQB->topLevelItem(0);
        dialogo->trvQB->setCurrentItem(nivel == 0 ? raiz : raiz->child(nivel - 1));
    }
    void Quebra(int nivel, const QString& titulo) {
        SelecionaNo(nivel);
        Seleciona(titulo);
        dialogo->botInclui->click();
    }
    void TotalQuebra(int nivel, const QString& titulo) {
        SelecionaNo(nivel);
        Seleciona(titulo);
        dialogo->BotTotQb->click();
    }
    void TotalGeral(const QString& nome) {
        for (auto* i : dialogo->lstTotal->findItems(nome, Qt::MatchExactly))
            i->setSelected(true);
    }
    void Destino(int d) { dialogo->opcFrame0Cp[d]->click(); }

    std::unique_ptr<BancoTeste> bd;
    GDataBase* banco = nullptr;
    QPointer<frmBrowse> browse;
    QPointer<frmImpCons> dialogo;
    // Message boxes shown, and failures shown in the error box ("number - description").
    QStringList mensagens, falhas;
    int resposta = RESPOSTA_SIM;
};

} // namespace zorv::teste
