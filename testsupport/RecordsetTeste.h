#pragma once
// Shared by the recordset tests: a database made from the real structure file (or from a
// small one), on SQLite or on the private PostgreSQL server, with a few rows that exercise
// every column type, accents and letter case.
#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "EstruturaTeste.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "RecordsetOrdem.h"
#include "VbDate.h"

namespace zorv::teste {

// A table without a key and one whose unique key holds a nullable column: what a generated
// DELETE or UPDATE must get right without a primary key.
inline const char* kEstruturaSemChave = R"(<?xml version="1.0" encoding="UTF-8"?>
<PROJETO>
  <BANCO NOME="DADOS">
    <TABELA NOME="Anotações">
      <CAMPO NOME="Texto" TIPO="TEXTO" TAMANHO="40" NULO="1"/>
      <CAMPO NOME="Valor" TIPO="NUMERICO" TAMANHO="8"/>
    </TABELA>
    <TABELA NOME="Placas">
      <CAMPO NOME="Série" TIPO="TEXTO" TAMANHO="3"/>
      <CAMPO NOME="Sufixo" TIPO="TEXTO" TAMANHO="4" NULO="1"/>
      <CAMPO NOME="Dono" TIPO="TEXTO" TAMANHO="20" NULO="1"/>
      <INDICE NOME="Placa" TIPO="2"><CAMPO NOME="Série"/><CAMPO NOME="Sufixo"/></INDICE>
    </TABELA>
  </BANCO>
</PROJETO>
)";

enum class Motor { SQLite, PostgreSQL };

inline QString NomeMotor(Motor m) {
    return m == Motor::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

inline bool TemPostgreSQL() {
    return !qEnvironmentVariableIsEmpty("ZORV_PG_SOCKET");
}

// A fresh home folder and a database created in it from the structure file in use.
class BancoDeTeste {
public:
    explicit BancoDeTeste(Motor motor, const QByteArray& estrutura = QByteArray()) : motor_(motor) {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        if (!estrutura.isEmpty()) UsaEstrutura(casa_.Dir(), estrutura);
        nomePg_ = QStringLiteral("rs_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        banco_ = Abre(conexao_);
        banco_->OpenConnection(true);
    }
    ~BancoDeTeste() {
        for (auto& c : outras_)
            c->Clear();
        conexao_.Clear();
    }
    GDataBase& Banco() { return *banco_; }
    GConnection& Conexao() { return conexao_; }
    Motor Tipo() const { return motor_; }
    const CasaTemporaria& Casa() const { return casa_; }

    // A second connection to the same database, as another workstation has.
    GDataBase& OutraConexao() {
        outras_.push_back(std::make_unique<GConnection>());
        GDataBase* b = Abre(*outras_.back());
        b->OpenConnection(false);
        return *b;
    }

    // Runs a statement written for both engines (names in double quotes, values bound).
    void Sql(const QString& sql, const QVariantList& valores = {}) {
        banco_->Execute(sql, valores, true).finish();
    }

    QStringList Coluna(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco_->Execute(sql, valores, true);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return r;
    }

private:
    GDataBase* Abre(GConnection& c) {
        return motor_ == Motor::SQLite ? BancoSQLite(c, casa_.Dir()) : BancoPostgreSQL(c, nomePg_);
    }

    Motor motor_;
    CasaTemporaria casa_;
    QString nomePg_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
    std::vector<std::unique_ptr<GConnection>> outras_;
};

inline VbDate Dia(int a, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return VbDate::DeDataHora(QDate(a, m, d), QTime(h, mi, s));
}

// Clients of the real structure: accents, letter case, a Null name and times of day that
// the whole-day comparisons must see.
inline void InsereClientes(BancoDeTeste& b) {
    const QString sql = QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do "
                                       "cliente\", \"Data de nascimento\", \"Cidade\", "
                                       "\"Uf\", \"Fone\") VALUES (?, ?, ?, ?, ?, ?)");
    const QVariant nulo;
    const QList<QVariantList> linhas = {
        {"00000001", "JOÃO DA SILVA", Dia(1980, 5, 10).TextoDataHora(), "São Paulo", "SP", "1111"},
        {"00000002", "Álvaro Dias", Dia(1975, 1, 31, 14, 30).TextoDataHora(), "Curitiba", "PR", "2222"},
        {"00000003", "maria d'ávila", nulo, "são paulo", "SP", nulo},
        {"00000004", "Bruno Lima", Dia(1980, 5, 10, 9, 0).TextoDataHora(), "Recife", "PE", "4444"},
        {"00000005", nulo, Dia(1990, 12, 25).TextoDataHora(), "RECIFE", "PE", "5555"},
        {"00000006", "ABC Peças", Dia(1980, 5, 11).TextoDataHora(), "Curitiba", "PR", nulo},
        {"00000007", "ABD Motores", Dia(1980, 5, 9, 23, 59, 59).TextoDataHora(), "Natal", "RN", "7777"},
        {"00000008", "joão pereira", Dia(1985, 3, 1).TextoDataHora(), "Natal", "RN", "8888"},
    };
    for (const QVariantList& l : linhas)
        b.Sql(sql, l);
}

// Payables with amounts, logical flags and due dates.
inline void InsereContas(BancoDeTeste& b) {
    const QString sql = QStringLiteral(
        "INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Descrição da conta\", \"Valor\", "
        "\"Juros em percentual\", \"Data vencimento\") VALUES (?, ?, ?, ?, ?)");
    const QList<QVariantList> linhas = {
        {"00000001", "Aluguel", 1234.5, -1, Dia(2013, 1, 31).TextoDataHora()},
        {"00000002", "Luz", 12.5, 0, Dia(2013, 2, 10).TextoDataHora()},
        {"00000003", "Água", 100, 0, Dia(2013, 1, 15).TextoDataHora()},
        {"00000004", "Telefone", 12.5, -1, QVariant()},
    };
    for (const QVariantList& l : linhas)
        b.Sql(sql, l);
}

// The text of one field of every row, walking from the first.
inline QStringList Percorre(GRecordSet& rs, const QVariant& campo) {
    QStringList r;
    if (rs.RecordCount() == 0) return r;
    rs.MoveFirst();
    while (!rs.Eof()) {
        const QVariant v = rs.FieldValue(campo);
        r << (ValorNulo(v) ? QStringLiteral("<null>") : v.toString());
        rs.MoveNext();
    }
    return r;
}

// Runs the event loop until the condition holds, at most `voltas` turns, never sleeping.
inline bool ProcessaAte(const std::function<bool()>& pronto, int voltas = 100000) {
    for (int i = 0; i < voltas && !pronto(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return pronto();
}

} // namespace zorv::teste
