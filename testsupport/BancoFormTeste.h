#pragma once
// The record-form tests' set-up: a fresh home folder with the real structure file on SQLite or
// on the private PostgreSQL server as the application's database, the stand-in key counters
// and rights of CadastroTeste.h (unless `contadoresDeTeste` is cleared before SetUp), the error
// box and message boxes answered (in turn from `respostas`, else `resposta`) and recorded,
// waits that pass at once, and a second workstation in a process of its own.
#include <QLineEdit>
#include <QSqlQuery>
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
#include "GConnection.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "SegundaEstacao.h"
#include "Twips.h"
#include "frmMsgErros.h"

namespace zorv::teste {

class BancoFormTeste : public ::testing::TestWithParam<Motor> {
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
        if (contadoresDeTeste) cadastro = std::make_unique<CadastroTeste>(*banco);
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().NumErro();
            textosErro << DBox::Instancia().FunctionName() + QStringLiteral(": ") + DBox::Instancia().Description;
            janela.close();
        };
        RespondeAsCaixas();
        DefineRelogioEspera(&relogio);
    }
    // The message boxes answered and recorded without showing; a test that lets a person answer
    // a real box turns this off (DefineRespostaCaixa(nullptr)) and on again.
    void RespondeAsCaixas() {
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << QString::number(estilo) + u' ' + texto;
            return respostas.isEmpty() ? resposta : respostas.takeFirst();
        });
    }
    void TearDown() override {
        DefineRelogioEspera(nullptr);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        cadastro.reset();
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    // Types into a line edit as a user does, after selecting what it holds: the first change
    // starts the edit.
    static void Digita(QLineEdit* e, const QString& texto) {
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
    std::unique_ptr<SegundaEstacao> Estacao() {
        return std::make_unique<SegundaEstacao>(GetParam(), casa.Dir(), nomeBanco);
    }

    bool contadoresDeTeste = true;
    CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
    QString nomeBanco;
    std::unique_ptr<CadastroTeste> cadastro;
    RelogioContado relogio;
    QList<long> erros;
    QStringList textosErro; // the routine and the description of each error shown
    QStringList caixas;
    int resposta = RESPOSTA_OK;
    QList<int> respostas;
};

inline std::string NomeMotorTeste(const ::testing::TestParamInfo<Motor>& i) {
    return NomeMotor(i.param).toStdString();
}

} // namespace zorv::teste
