/*
 * Reads a lookup's rows through the program's database object. The statement is built from the
 * ConsultaLista and run with its bound values. Each value is converted by its schema column type
 * when the source's FROM table and that column are known. The same table and column search gives
 * titles and masks.
 */
#include "FonteListaBanco.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "ClausulasSQL.h"
#include "GDataBase.h"
#include "GErro.h"
#include "MotorBanco.h"

namespace zorv {

namespace {

// Trims the name, then removes one enclosing pair of brackets and then one of double quotes:
// [Clientes] and "Clientes" both give Clientes.
QString SemColchetes(QString nome) {
    nome = nome.trimmed();
    if (nome.startsWith(QLatin1Char('[')) && nome.endsWith(QLatin1Char(']')))
        nome = nome.mid(1, nome.size() - 2);
    if (nome.startsWith(QLatin1Char('"')) && nome.endsWith(QLatin1Char('"')))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

bool EhSelect(const QString& sql) {
    QString t = sql;
    // Line breaks become spaces, so SELECT followed by a new line still counts; the keyword must
    // be followed by a space.
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed().startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive);
}

} // namespace

QString FonteListaBanco::TextoSQL(const ConsultaLista& c) {
    const QString colunas = c.SelectColumns.trimmed();
    const QString where = c.Where.trimmed();
    // A table name, for example Source Clientes with no select list, Where Ativo = ? and OrderBy
    // Nome, gives SELECT * FROM, then the name as ColocaColchetes writes it, then WHERE Ativo = ?
    // ORDER BY Nome.
    if (!EhSelect(c.Source)) {
        QString sql = QStringLiteral("SELECT ") + (colunas.isEmpty() ? QStringLiteral("*") : colunas) +
                      QStringLiteral(" FROM ") + ColocaColchetes(c.Source.trimmed(), true);
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        if (!c.OrderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + c.OrderBy.trimmed();
        return sql;
    }
    QString sql = c.Source;
    // A select list of * leaves the statement's own list as it is.
    if (!colunas.isEmpty() && colunas != QLatin1String("*")) sql = TrocaClausulaSQL(sql, SQL_SELECT, colunas);
    if (!where.isEmpty()) sql = TrocaClausulaSQL(sql, SQL_WHERE, where);
    if (!c.OrderBy.trimmed().isEmpty()) sql = TrocaClausulaSQL(sql, SQL_ORDER_BY, c.OrderBy.trimmed());
    return sql.trimmed();
}

void FonteListaBanco::Le(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas) {
    // The outputs are cleared before anything can throw, so a failed lookup leaves them empty.
    colunas.clear();
    linhas.clear();
    if (!banco_)
        throw GErro(91, QStringLiteral("FonteListaBanco"), QStringLiteral("Object variable not set"));
    QSqlQuery q = banco_->Execute(TextoSQL(consulta), consulta.Valores);
    const QSqlRecord r = q.record();
    // Values come back typed by the schema column of the lookup's table, when it is one.
    const GTable* tabela = banco_->Tables().Item(SemColchetes(ClausulaSQL(consulta.Source, SQL_FROM)));
    std::vector<qint32> tipos;
    for (int i = 0; i < r.count(); ++i) {
        colunas << r.fieldName(i);
        const GColumn* c = tabela ? tabela->Columns().Item(r.fieldName(i)) : nullptr;
        // -1 marks a column with no schema type (unknown table or column), whose value passes on
        // as the driver gave it.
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

const GColumn* FonteListaBanco::Coluna(const QString& tabela, const QString& coluna) const {
    if (!banco_) return nullptr;
    const GTable* t = banco_->Tables().Item(SemColchetes(tabela));
    return t ? t->Columns().Item(SemColchetes(coluna)) : nullptr;
}

QString FonteListaBanco::TituloColuna(const QString& tabela, const QString& coluna) const {
    const GColumn* c = Coluna(tabela, coluna);
    return c ? c->Title() : QString();
}

QString FonteListaBanco::MascaraColuna(const QString& tabela, const QString& coluna) const {
    const GColumn* c = Coluna(tabela, coluna);
    return c ? c->Mask() : QString();
}

} // namespace zorv
