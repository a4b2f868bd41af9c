#pragma once
// Key counters and rights for the record-form tests: keys reserved from a plain table of
// their own ("Reservas teste": value and state P pending, C confirmed, D given back), rights
// as set, and a confirmation that can be told to fail. A test that includes it links
// zorv_shell.
#include <QSqlQuery>

#include "GDataBase.h"
#include "GErro.h"
#include "ServicosCadastro.h"

namespace zorv::teste {

class CadastroTeste : public ServicosCadastro {
public:
    explicit CadastroTeste(GDataBase& banco) : banco_(banco) {
        try {
            banco_
                .Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Reservas teste\" (\"Valor\" INTEGER, "
                                        "\"Situacao\" VARCHAR(1))"),
                         true)
                .finish();
        } catch (const GErro&) {
            // Workstations started together race to create it, and PostgreSQL's IF NOT EXISTS
            // does not cover that race: the loser's error is harmless once the table is there.
            banco_.Execute(QStringLiteral("SELECT count(*) FROM \"Reservas teste\""), true).finish();
        }
        anterior_ = DefineCadastro(this);
    }
    ~CadastroTeste() override { DefineCadastro(anterior_); }

    QVariant ProximoSequencial(const QString&, const QString&, const QVariant&, int incremento,
                               const QVariantList&) override {
        QSqlQuery q = banco_.Execute(
            QStringLiteral("SELECT coalesce(max(\"Valor\"), 0) FROM \"Reservas teste\""), true);
        const int valor = (q.next() ? q.value(0).toInt() : 0) + incremento;
        q.finish();
        banco_
            .Execute(
                QStringLiteral("INSERT INTO \"Reservas teste\" (\"Valor\", \"Situacao\") VALUES (?, 'P')"),
                {valor}, true)
            .finish();
        ultimo_ = valor;
        return QStringLiteral("%1").arg(valor, 8, 10, QLatin1Char('0'));
    }
    void ConfirmaSequencial(const QString&, const QString&, const QVariantList&) override {
        if (falhaConfirmacao)
            throw GErro(3022, QStringLiteral("CadastroTeste"), QStringLiteral("confirmação recusada"));
        Marca(QStringLiteral("C"));
    }
    void DevolveSequencial(const QString&, const QString&, const QVariantList&) override {
        Marca(QStringLiteral("D"));
    }
    int Permissao(const QString&, int) override { return direitos; }

    // The state of a reserved value ("" when never reserved).
    QString Situacao(int valor) {
        QSqlQuery q = banco_.Execute(
            QStringLiteral("SELECT \"Situacao\" FROM \"Reservas teste\" WHERE \"Valor\" = ?"), {valor}, true);
        return q.next() ? q.value(0).toString() : QString();
    }
    int Ultimo() const { return ultimo_; }

    bool falhaConfirmacao = false;
    int direitos = 4 | 8 | 16;

private:
    void Marca(const QString& situacao) {
        banco_
            .Execute(QStringLiteral("UPDATE \"Reservas teste\" SET \"Situacao\" = ? WHERE \"Valor\" = ?"),
                     {situacao, ultimo_}, true)
            .finish();
    }

    GDataBase& banco_;
    ServicosCadastro* anterior_ = nullptr;
    int ultimo_ = 0;
};

} // namespace zorv::teste
