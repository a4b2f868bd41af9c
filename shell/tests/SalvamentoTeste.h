#pragma once
// The record-form tests' set-up: the real structure file on SQLite or on the private
// PostgreSQL server as the application's database, the stand-in key counters, the error box
// and message boxes answered and recorded, waits that pass at once, and a second workstation
// in a process of its own.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

#include "CadastroTeste.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "EstruturaTeste.h"
#include "FormCadastroTeste.h"
#include "GConnection.h"
#include "Janelas.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "SegundaEstacao.h"
#include "Sessao.h"
#include "Twips.h"
#include "frmMsgErros.h"

namespace zorv::teste {

class SalvamentoTeste : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        nomeBanco = GetParam() == Motor::SQLite
                        ? QStringLiteral("DADOS.db")
                        : QStringLiteral("rf_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        banco = GetParam() == Motor::SQLite ? BancoSQLite(conexao, casa.Dir(), nomeBanco)
                                            : BancoPostgreSQL(conexao, nomeBanco);
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        cadastro = std::make_unique<CadastroTeste>(*banco);
        for (const auto& [codigo, nome] : {std::pair{"00000901", "ANA"}, std::pair{"00000902", "BETO"}})
            Sql("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\") VALUES "
                "(?, ?, ?)",
                {codigo, nome, "RECIFE"});
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().NumErro();
            janela.close();
        };
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << QString::number(estilo) + u' ' + texto;
            return resposta;
        });
        DefineRelogioEspera(&relogio);
    }
    void TearDown() override {
        delete form;
        DefineRelogioEspera(nullptr);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        cadastro.reset();
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    FormCadastroTeste* AbreForm(QWidget* pai = nullptr) {
        form = new FormCadastroTeste(*banco, pai);
        form->Carrega();
        form->show();
        // As the form's activation does.
        sessao().g_inicia_alteracao = true;
        return form;
    }
    // Types into bound field i as a user does: the first change starts the edit.
    void Digita(int i, const QString& texto) {
        QLineEdit* e = form->Texto(i);
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
    }
    void Sql(const QString& sql, const QVariantList& valores = {}) {
        banco->Execute(sql, valores, true).finish();
    }
    QStringList Coluna(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(sql, valores, true);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return r;
    }
    QString Cliente(const QString& coluna, const QString& codigo = QStringLiteral("00000901")) {
        return Coluna(QStringLiteral("SELECT \"%1\" FROM \"Clientes\" WHERE \"Código do cliente\" = ?")
                          .arg(coluna),
                      {codigo})
            .value(0);
    }
    QStringList Dependentes() {
        return Coluna(
            "SELECT \"Cod~lan\" || ':' || coalesce(\"Nome do cliente\", '') FROM \"Contas a receber\" "
            "ORDER BY 1");
    }
    std::unique_ptr<SegundaEstacao> Estacao() {
        return std::make_unique<SegundaEstacao>(GetParam(), casa.Dir(), nomeBanco);
    }

    CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
    QString nomeBanco;
    std::unique_ptr<CadastroTeste> cadastro;
    RelogioContado relogio;
    FormCadastroTeste* form = nullptr;
    QList<long> erros;
    QStringList caixas;
    int resposta = RESPOSTA_OK;
    short coluna = 0;
};

inline std::string NomeMotorTeste(const ::testing::TestParamInfo<Motor>& i) {
    return NomeMotor(i.param).toStdString();
}

} // namespace zorv::teste
