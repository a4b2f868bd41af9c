/*
 * Fixture for the receivables window tests. SetUp registers the forms and sets the separator
 * before the base SetUp, then takes the program's connection and seeds two customers and one
 * parameters row. Conta writes accounts with test-chosen due dates and debts. Estado, Baixas and
 * Contador read rows back as joined text through Coluna, so tests compare plain strings.
 * Parametros needs programa, which is set before it is first called. TearDown clears the recordset
 * that Parametros puts on the session.
 */
#pragma once
// The receivables windows in the real main window (JanelaCadastroTeste) with the program's key
// counters and rights, the company's interest parameters, the clock pinned to 20/03/2013 and
// the error box's messages kept as text.
#include <QApplication>
#include <QLineEdit>

#include "DBox.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "JanelaCadastroTeste.h"
#include "RegistroReceber.h"
#include "RelogioFixo.h"

namespace zorv::teste {

class FinanceiroTeste : public JanelaCadastroTeste {
protected:
    // Forms and separator are set before the base SetUp so they are in place when it runs; after
    // it, a skipped test returns before anything is written.
    void SetUp() override {
        SessaoDoBalcao();
        ctx().g_sep_decimal = QStringLiteral(",");
        RegistraFormsReceber();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        // Kept because Parametros opens g_parametros on this connection, so it must be set before
        // the call on the default row below.
        programa = UsaConexaoDoPrograma();
        GuardaMensagens(true);
        Cliente("00000001", "JOSÉ DA SILVA");
        Cliente("00000002", "MARIA SOUZA");
        // The default is rate 2, grace 0 and charge mode 0; a test can call Parametros again,
        // since it deletes the old row first.
        Parametros(2, 0, 0);
    }
    void TearDown() override {
        // Drops the recordset Parametros left on the session before the base teardown runs.
        sessao().g_parametros.reset();
        JanelaCadastroTeste::TearDown();
    }

    void Cliente(const char* codigo, const char* nome) {
        Sql(QStringLiteral(
                "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, ?)"),
            {QString::fromUtf8(codigo), QString::fromUtf8(nome)});
    }
    // The company's row of parameters, as g_parametros reads it.
    void Parametros(const QVariant& taxa, const QVariant& carencia, const QVariant& modo) {
        // The delete leaves exactly one row, so the unconditional UPDATE below touches only it and
        // g_parametros reads that row.
        Sql(QStringLiteral("DELETE FROM \"Parâmetros\""));
        Sql(QStringLiteral(
                "INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Carência\", \"Forma de cobrança do "
                "juros\") VALUES ('OFICINA', ?, ?)"),
            {carencia, modo});
        // An empty rate is a NULL in the row.
        Sql(QStringLiteral("UPDATE \"Parâmetros\" SET \"Juros por atrazo\" = ") +
            (taxa.isValid() ? QString::number(taxa.toDouble()) : QStringLiteral("NULL")));
        // Reopened on every call so the session sees the new values; for example,
        // Parametros(QVariant(), 0, 0) leaves the rate NULL.
        sessao().g_parametros = programa->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
    }
    void Conta(const char* codigo, const char* cliente, const char* vencimento, double divida,
               const char* situacao = "ABERTO") {
        // The vencimento is given as "yyyy-mm-dd" and gets a midnight time; the issue date is
        // fixed at 2013-03-01 and value and debt both start at divida.
        Sql(QStringLiteral(
                "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", "
                "\"Nome do cliente\", \"Situação da conta\", \"Data emissão\", \"Data vencimento\", "
                "\"Valor\", \"Dívida da conta\") VALUES (?, ?, 'X', ?, '2013-03-01 00:00:00', ?, ?, ?)"),
            {QString::fromUtf8(codigo), QString::fromUtf8(cliente), QString::fromUtf8(situacao),
             QString::fromUtf8(vencimento) + QStringLiteral(" 00:00:00"), divida, divida});
    }
    // "status|debt|last settlement (yyyy-mm-dd)" of an account.
    QString Estado(const char* codigo) {
        // The CAST makes the debt keep a decimal part in the text, and COALESCE gives "" when the
        // account was never settled. value(0) gives an empty string when no row matches.
        return Coluna(QStringLiteral(
                          "SELECT \"Situação da conta\" || '|' || CAST(\"Dívida da conta\" AS REAL) || '|' "
                          "|| COALESCE(substr(\"Data última baixa\", 1, 10), '') FROM \"Contas a receber\" "
                          "WHERE \"Código conta receber\" = ?"),
                      {QString::fromUtf8(codigo)})
            .value(0);
    }
    // The settlement rows as "account|number|interest|discount|paid|debt before".
    QStringList Baixas() {
        // Ordered by account, then entry number, so the list compares the same on every run.
        return Coluna(QStringLiteral(
            "SELECT \"Código conta receber\" || '|' || \"Lançamento\" || '|' || CAST(\"Juros\" "
            "AS REAL) || '|' || CAST(\"Descontos\" AS REAL) || '|' || CAST(\"Valor pago\" AS "
            "REAL) || '|' || CAST(\"Vr dívida antes\" AS REAL) FROM \"Dados da baixa cr\" "
            "ORDER BY \"Código conta receber\", \"Lançamento\""));
    }
    QString Contador(const char* tabela, const char* campo) {
        // Gives "" when the counter has no row yet.
        return Coluna(QStringLiteral(
                          "SELECT \"SYS~Valor\" || '/' || \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE "
                          "\"SYS~Tabela\" = ? AND \"SYS~Campo\" = ?"),
                      {QString::fromUtf8(tabela), QString::fromUtf8(campo)})
            .value(0);
    }
    QWidget* Focado() const { return QApplication::focusWidget(); }

    // A member, so the clock is pinned for the fixture's whole life, SetUp included.
    RelogioFixo hoje{QDateTime(QDate(2013, 3, 20), QTime(10, 0))};
    GDataBase* programa = nullptr;
};

} // namespace zorv::teste
