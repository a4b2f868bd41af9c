#pragma once
// The record-form tests' set-up: the real structure file on SQLite or on the private
// PostgreSQL server as the application's database, the stand-in key counters, the error box
// and message boxes answered and recorded, waits that pass at once, and a second workstation
// in a process of its own.
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <csignal>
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
#include "Sessao.h"
#include "Twips.h"
#include "frmMsgErros.h"

namespace zorv::teste {

// Waits that pass at once, counted; `aoEsperar` runs inside each (with its number).
class RelogioContado : public RelogioEspera {
public:
    qint64 Milissegundos() override { return agora_; }
    void Aguarda(qint64 ms, bool comEventos) override {
        agora_ += ms;
        ++esperas;
        if (comEventos) QCoreApplication::processEvents();
        if (aoEsperar) aoEsperar(esperas);
    }
    int esperas = 0;
    std::function<void(int)> aoEsperar;

private:
    qint64 agora_ = 0;
};

// The other workstation: zorv_estacao_teste over the same database.
class SegundaEstacao {
public:
    SegundaEstacao(Motor motor, const QString& casa, const QString& banco) {
        processo.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/zorv_estacao_teste"),
            {motor == Motor::SQLite ? QStringLiteral("sqlite") : QStringLiteral("pg"), casa, banco});
        processo.waitForStarted();
    }
    ~SegundaEstacao() {
        if (processo.state() == QProcess::NotRunning) return;
        processo.write("fim\n");
        if (!processo.waitForFinished(10000)) processo.kill();
        processo.waitForFinished();
    }
    // One command (its fields) and the answer's line.
    QString Manda(const QStringList& campos, int msEspera = 120000) {
        processo.write((campos.join(u'\t') + u'\n').toUtf8());
        while (!processo.canReadLine())
            if (!processo.waitForReadyRead(msEspera))
                return QStringLiteral("sem resposta: ") + processo.readAllStandardError();
        return QString::fromUtf8(processo.readLine()).trimmed();
    }
    QProcess processo;
};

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
    // Starts a workstation that inserts records through the form, `vezes` times, and kills it
    // (SIGKILL) somewhere in its saves, after the first one; `antes` are commands it gets first.
    // Answers how many saves were reported done.
    int MataDuranteInclusoes(int vezes, const QList<QStringList>& antes = {}) {
        QRandomGenerator sorteio(20261213);
        int salvos = 0;
        for (int vez = 0; vez < vezes; ++vez) {
            auto e = Estacao();
            for (const QStringList& comando : antes)
                EXPECT_EQ(e->Manda(comando), "ok");
            e->processo.write("insere\n");
            if (!e->processo.waitForReadyRead(30000)) {
                ADD_FAILURE() << e->processo.readAllStandardError().toStdString();
                return salvos;
            }
            QThread::usleep(sorteio.bounded(0, 30000));
            ::kill(pid_t(e->processo.processId()), SIGKILL);
            e->processo.waitForFinished();
            salvos += int(e->processo.readAllStandardOutput().count("ok "));
        }
        return salvos;
    }
    // The keys of the records added besides the two of the set-up.
    QStringList ClientesNovos() {
        return Coluna("SELECT \"Código do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" "
                      "NOT IN ('00000901', '00000902') ORDER BY 1");
    }
    // Each new record's dependent row, as Dependentes() lists them.
    QStringList DependentesEsperados(const QStringList& clientes) {
        QStringList r;
        for (const QString& c : clientes)
            r << "CLI" + c + ":" + Cliente("Nome do cliente", c);
        return r;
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
