#pragma once
// The stock forms in the real main window, offscreen: a SQLite database created from ZORV.XML
// as the application's, the tests' key counters and rights, message boxes and the error box
// answered and recorded, waits that pass at once, and the program clock pinned.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CadastroTeste.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "EstruturaTeste.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RegistroEstoque.h"
#include "RegistroForms.h"
#include "RelogioFixo.h"
#include "SegundaEstacao.h"
#include "Sessao.h"
#include "Twips.h"
#include "frmMsgErros.h"
#include "GAreaMDI.h"
#include "mdiZORV.h"

namespace zorv::teste {

class JanelaEstoque : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ctx().UsuarioLogado = QStringLiteral("MARIA");
        banco = BancoSQLite(conexao, casa.Dir());
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        cadastro = std::make_unique<CadastroTeste>(*banco);
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().NumErro();
            textosErro << DBox::Instancia().FunctionName() + u' ' + DBox::Instancia().Description;
            janela.close();
        };
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << QString::number(estilo) + u' ' + texto;
            return resposta;
        });
        DefineRelogioEspera(&espera);
        RegistraFormsEstoque();
        janela = std::make_unique<mdiZORV>();
        janela->resize(1100, 800);
        janela->AtualizaEntradasRegistradas();
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        DefineRelogioEspera(nullptr);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        cadastro.reset();
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    template <typename T>
    T* Abre(const char* menu) {
        janela->Menu(QString::fromLatin1(menu))->trigger();
        QApplication::processEvents();
        auto* form = dynamic_cast<T*>(janela->FormAtivoWidget());
        EXPECT_NE(form, nullptr) << "erros " << textosErro.join('\n').toStdString() << " " << caixas.join('\n').toStdString() << " "
                                 << (janela->FormAtivoWidget() ? janela->FormAtivoWidget()->objectName().toStdString() : "-")
                                 << " " << janela->AreaMDI()->subWindowList().size();
        // As the form's activation does.
        sessao().g_inicia_alteracao = true;
        return form;
    }
    // Types into a field as a user does: the first change starts the edit.
    static void Digita(FormataCampos* campo, const QString& texto) {
        auto* e = qobject_cast<QLineEdit*>(campo->CtPriWidget());
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
    }
    void Sql(const QString& sql, const QVariantList& valores = {}) { banco->Execute(sql, valores, true).finish(); }
    QStringList Coluna(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(sql, valores, true);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return r;
    }
    double Numero(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(sql, valores, true);
        return q.next() ? q.value(0).toDouble() : -1;
    }
    void InserePeca(const QString& codigo, const QString& tipo, double entradas, double saidas, double atual) {
        Sql("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Entradas\", \"Saídas\", "
            "\"Estoque atual\") VALUES (?, ?, ?, ?, ?, ?)",
            {codigo, tipo, QStringLiteral("PEÇA ") + codigo, entradas, saidas, atual});
    }
    bool Salva(QWidget* form) {
        short coluna = 0;
        const int antes = int(erros.size() + caixas.size());
        SalvaDados(form, coluna);
        QApplication::processEvents();
        return int(erros.size() + caixas.size()) == antes;
    }

    CasaTemporaria casa;
    RelogioFixo relogio{QDateTime(QDate(2013, 5, 31), QTime(10, 0))};
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<CadastroTeste> cadastro;
    RelogioContado espera;
    std::unique_ptr<mdiZORV> janela;
    QList<long> erros;
    QStringList textosErro;
    QStringList caixas;
    int resposta = RESPOSTA_OK;
};

} // namespace zorv::teste
