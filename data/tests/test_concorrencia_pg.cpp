// Two workstations saving the same rows, on SQLite and PostgreSQL: a save compares the row
// with what its recordset read, so a change made elsewhere since is never overwritten, with
// or without lookup relations, inside a transaction or not; and worker processes saving the
// same rows at once lose none of the saves they report as done.
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr long kMudouDesdeALeitura = -2147217864;

struct Caso {
    Motor motor;
    bool relacao;
    bool transacao;
};

std::string NomeCaso(const ::testing::TestParamInfo<Caso>& i) {
    return NomeMotor(i.param.motor).toStdString() + (i.param.relacao ? "ComRelacao" : "SemRelacao") +
           (i.param.transacao ? "NaTransacao" : "ForaDaTransacao");
}

class DuasEstacoes : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        if (GetParam().motor == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        b = std::make_unique<BancoDeTeste>(GetParam().motor);
        InsereClientes(*b);
        b->Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Cor\", "
               "\"Modelo\") VALUES (?, ?, ?, ?)",
               {"00000001", "ABC1234", "AZUL", "GOL"});
    }
    // The vehicle as a form shows it, with the owner's name from a lookup when asked.
    std::unique_ptr<GRecordSet> Abre(GDataBase& banco) {
        auto rs = std::make_unique<GRecordSet>();
        rs->SetDataBase(&banco);
        rs->SetSource("Veiculos do cliente");
        if (GetParam().relacao)
            rs->AddRelation("Clientes", "", "Nome do cliente", "", "",
                            "[Veiculos do cliente].[Código do cliente] = [Clientes].[Código do cliente]");
        rs->OpenRecordSet();
        return rs;
    }
    // Edits one column and saves, inside a transaction of its own when the case says so.
    void Salva(GRecordSet& rs, const char* coluna, const QString& valor) {
        GDataBase& banco = *rs.DataBase();
        if (GetParam().transacao) banco.BeginTrans();
        try {
            rs.Edit();
            rs.SetFieldValue(coluna, valor);
            rs.Update();
        } catch (...) {
            rs.CancelUpdate();
            if (GetParam().transacao) banco.RollBackTrans();
            throw;
        }
        if (GetParam().transacao) banco.CommitTrans();
    }
    QStringList Veiculo() {
        return b->Coluna("SELECT \"Cor\" || '|' || \"Modelo\" FROM \"Veiculos do cliente\"");
    }
    std::unique_ptr<BancoDeTeste> b;
};

} // namespace

TEST_P(DuasEstacoes, MudancaFeitaNaOutraDepoisDaLeituraNaoESobrescrita) {
    auto a = Abre(b->Banco());
    auto outra = Abre(b->OutraConexao());
    ASSERT_EQ(a->FieldValue("Cor").toString(), "AZUL");

    Salva(*outra, "Cor", "PRATA");
    EXPECT_EQ(NumeroDoErro([&] { Salva(*a, "Cor", "VERDE"); }), kMudouDesdeALeitura);
    EXPECT_EQ(Veiculo(), QStringList({"PRATA|GOL"}));
    EXPECT_EQ(b->Banco().TransactionCount(), 0);

    // A column the other did not change is saved over its change, which stays.
    Salva(*a, "Modelo", "UNO");
    EXPECT_EQ(Veiculo(), QStringList({"PRATA|UNO"}));

    // Read again, the row is saved.
    a->Resync();
    EXPECT_EQ(a->FieldValue("Cor").toString(), "PRATA");
    Salva(*a, "Cor", "VERDE");
    EXPECT_EQ(Veiculo(), QStringList({"VERDE|UNO"}));
    EXPECT_EQ(NumeroDoErro([&] { Salva(*outra, "Cor", "PRETO"); }), kMudouDesdeALeitura);
    EXPECT_EQ(Veiculo(), QStringList({"VERDE|UNO"}));
}

// Read again, a row the other workstation deleted goes from this one too: reading it raises
// -2147217885 and the next move goes to its neighbour. A row the statement no longer selects
// but its table still holds keeps what it showed.
TEST_P(DuasEstacoes, ResyncDeUmaLinhaExcluidaNaOutraATiraDaqui) {
    b->Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Cor\", "
           "\"Modelo\") VALUES (?, ?, ?, ?)",
           {"00000001", "DEF5678", "AZUL", "UNO"});
    auto a = Abre(b->Banco());
    a->MoveLast();
    const QString excluida = a->FieldValue("Placa ou chassi").toString();
    GDataBase& outra = b->OutraConexao();
    outra.Execute(QStringLiteral("DELETE FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" = ?"), {excluida}, true)
        .finish();
    a->Resync();
    EXPECT_EQ(NumeroDoErro([&] { a->FieldValue("Cor"); }), -2147217885);
    a->MovePrevious();
    ASSERT_FALSE(a->Bof());
    EXPECT_NE(a->FieldValue("Placa ou chassi").toString(), excluida);
    EXPECT_EQ(a->RecordCount(), 1);

    auto azuis = std::make_unique<GRecordSet>();
    azuis->SetDataBase(&b->Banco());
    azuis->SetSource("Veiculos do cliente");
    azuis->SetWhere("[Cor] = 'AZUL'");
    azuis->OpenRecordSet();
    ASSERT_EQ(azuis->RecordCount(), 1);
    outra.Execute(QStringLiteral("UPDATE \"Veiculos do cliente\" SET \"Cor\" = 'PRATA'"), true).finish();
    azuis->Resync();
    EXPECT_EQ(azuis->FieldValue("Cor").toString(), "AZUL");
    EXPECT_EQ(azuis->RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Recordset, DuasEstacoes,
                         ::testing::Values(Caso{Motor::SQLite, false, false}, Caso{Motor::SQLite, false, true},
                                           Caso{Motor::SQLite, true, false}, Caso{Motor::SQLite, true, true},
                                           Caso{Motor::PostgreSQL, false, false},
                                           Caso{Motor::PostgreSQL, false, true},
                                           Caso{Motor::PostgreSQL, true, false},
                                           Caso{Motor::PostgreSQL, true, true}),
                         NomeCaso);

namespace {

class Estresse : public ::testing::TestWithParam<std::pair<Motor, int>> {};

std::string NomeEstresse(const ::testing::TestParamInfo<std::pair<Motor, int>>& i) {
    return NomeMotor(i.param.first).toStdString() + std::to_string(i.param.second) + "Processos";
}

double SomaDosValores(BancoDeTeste& b) {
    return b.Coluna("SELECT sum(\"Valor\") FROM \"Contas a pagar\"").value(0).toDouble();
}

} // namespace

// Each worker makes 1,000 saves in the grid's way (read, later edit from what was read, save;
// a refused save read again and retried at most 10 times): every save reported as done is
// in the final values, none was lost.
TEST_P(Estresse, NenhumaGravacaoFeitaSePerde) {
    const auto [motor, processos] = GetParam();
    if (motor == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
    BancoDeTeste b(motor);
    InsereContas(b);
    const double antes = SomaDosValores(b);
    const QString gravador = QCoreApplication::applicationDirPath() + QStringLiteral("/zorv_data_gravador");
    ASSERT_TRUE(QFileInfo::exists(gravador));

    std::vector<std::unique_ptr<QProcess>> trabalhadores;
    for (int i = 0; i < processos; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(gravador, {motor == Motor::SQLite ? "sqlite" : "pg", b.Banco().DataBaseDir(),
                            ctx().ArquivoEstrutura, b.Banco().DataBaseName(), "1000"});
        trabalhadores.push_back(std::move(p));
    }
    int feitas = 0, recusadas = 0;
    const QRegularExpression resumo(QStringLiteral("feitas (\\d+) recusadas (\\d+)"));
    for (auto& p : trabalhadores) {
        ASSERT_TRUE(p->waitForFinished(300000));
        const QString saida = QString::fromLocal8Bit(p->readAllStandardOutput());
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QRegularExpressionMatch m = resumo.match(saida);
        ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
        feitas += m.captured(1).toInt();
        recusadas += m.captured(2).toInt();
    }
    EXPECT_EQ(SomaDosValores(b) - antes, double(feitas))
        << feitas << " saves reported as done, " << recusadas << " refused and retried";
    EXPECT_GT(feitas, processos * 900) << "retries bounded at 10 should let nearly every save through";
}

INSTANTIATE_TEST_SUITE_P(Recordset, Estresse,
                         ::testing::Values(std::pair{Motor::SQLite, 2}, std::pair{Motor::SQLite, 4},
                                           std::pair{Motor::PostgreSQL, 2}, std::pair{Motor::PostgreSQL, 4}),
                         NomeEstresse);
