#include "FonteListaBanco.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "ClausulasSQL.h"
#include "FonteListaValoresSql.h"
#include "GDataBase.h"
#include "GErro.h"
#include "MotorBanco.h"

namespace zorv {

namespace {

QString SemColchetes(QString nome) {
    nome = nome.trimmed();
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    if (nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

} // namespace

void FonteListaBanco::Le(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas) {
    colunas.clear();
    linhas.clear();
    if (!banco_)
        throw GErro(91, QStringLiteral("FonteListaBanco"), QStringLiteral("Object variable not set"));
    QSqlQuery q = banco_->Execute(FonteListaValoresSql::TextoSQL(consulta), consulta.Valores);
    const QSqlRecord r = q.record();
    // Values come back typed by the schema column of the lookup's table, when it is one.
    const GTable* tabela = banco_->Tables().Item(SemColchetes(ClausulaSQL(consulta.Source, SQL_FROM)));
    std::vector<qint32> tipos;
    for (int i = 0; i < r.count(); ++i) {
        colunas << r.fieldName(i);
        const GColumn* c = tabela ? tabela->Columns().Item(r.fieldName(i)) : nullptr;
        tipos.push_back(c ? c->ColumnType() : -1);
    }
    const MotorBanco& motor = banco_->MotorDoBanco();
    while (q.next()) {
        QVariantList linha;
        linha.reserve(r.count());
        for (int i = 0; i < r.count(); ++i)
            linha << (tipos[size_t(i)] >= 0 ? motor.ValorDoBanco(q.value(i), tipos[size_t(i)]) : q.value(i));
        linhas << linha;
    }
}

QString FonteListaBanco::TituloColuna(const QString& tabela, const QString& coluna) const {
    if (!banco_) return {};
    const GTable* t = banco_->Tables().Item(SemColchetes(tabela));
    const GColumn* c = t ? t->Columns().Item(SemColchetes(coluna)) : nullptr;
    return c ? c->Title() : QString();
}

} // namespace zorv
