/*
 * Keeps the query text TextoSQL and edits it one clause at a time for the query builder. Clausula
 * reads a clause out of the text, and MontaSQL writes one back by reassembling all twelve clauses
 * in index order, each on its own CRLF-ended line after its keyword from the context. The toggles
 * for columns, grouping, order and criteria all read with Clausula and write with MontaSQL.
 * MontaSQL rebuilds the choice lists Campos, Ordem, CamposFuncao and Grupo through RefazListas
 * when SELECT or FROM change or index 12 is given.
 */
#include "ComposicaoConsulta.h"

#include <QHash>
#include <QSet>

#include "ClausulasSQL.h"
#include "Contexto.h"
#include "GErro.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Textos.h"
#include "Titulos.h"

namespace zorv {

namespace {

// Only compares counts of square brackets and of parentheses; their order is not checked.
bool Equilibrado(const QString& t) {
    return t.count(u'[') == t.count(u']') && t.count(u'(') == t.count(u')');
}

// Strips only spaces at both ends; CR, LF and tabs stay, so the CRLF that MontaSQL puts after the
// last clause remains in TextoSQL.
QString Apara(const QString& s) {
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == u' ')
        ++i;
    while (f > i && s.at(f - 1) == u' ')
        --f;
    return s.mid(i, f - i);
}

// Whether the comma list holds the item as a whole (ascending, or descending too).
bool NaLista(const QString& lista, const QString& item, bool tambemDesc) {
    if (lista.isEmpty()) return false;
    // The appended comma lets the last item match like the others: in 'a, b DESC' the item b is
    // found, through 'b DESC,', only when tambemDesc is set. A result above zero counts as found.
    const QString l = lista + QLatin1Char(',');
    return ProcuraPalavra(l, item + QLatin1Char(','), false) > 0 ||
           (tambemDesc && ProcuraPalavra(l, item + QStringLiteral(" DESC,"), false) > 0);
}

} // namespace

// funcoes_ holds the 14 function names that ColunaAvulsa picks by a 1-based index.
ComposicaoConsulta::ComposicaoConsulta(const EsquemaConsultas& esquema, const TraducaoConsulta& traducao,
                                       const std::array<QString, 14>& funcoes)
    : esquema_(esquema), traducao_(traducao), funcoes_(funcoes) {}

QString ComposicaoConsulta::Clausula(int indice) const {
    // Without its SELECT line (the last column removed) the statement is still read clause by
    // clause, not as a bare table name.
    const QString t = TextoSQL.trimmed();
    if (t.isEmpty() || Maiusculas(t).startsWith(QLatin1String("SELECT")))
        return ClausulaSQL(TextoSQL, indice, true);
    // The SELECT 0 put in front is a placeholder, so that text's SELECT clause must read as empty,
    // not as 0.
    if (indice == SQL_SELECT) return {};
    return ClausulaSQL(QStringLiteral("SELECT 0\r\n") + TextoSQL, indice, true);
}

// Active only while there is a SELECT clause and the text is not being edited by hand.
bool ComposicaoConsulta::Ativo() const {
    return !Clausula(SQL_SELECT).isEmpty() && !EdicaoManual;
}

// The raw SQL is shown when asked for or after a manual edit; otherwise traducao_ turns the
// criterion into text.
QString ComposicaoConsulta::TextoMostrado(bool emSQL) const {
    return emSQL || EdicaoManual ? TextoSQL : traducao_.TraduzCriterio(TextoSQL);
}

void ComposicaoConsulta::MontaSQL(int indice, const QString& texto) {
    const QString novo = texto.trimmed();
    // A compound query's clauses are its members': the lists cannot compose it, and a clause
    // given goes where the whole takes it (TrocaClausulaSQL); the reload keeps it as typed.
    if (ConsultaComposta(TextoSQL)) {
        // Only indices 0 to 11 are clauses; for 12, SELECT or FROM the lists are then rebuilt from
        // the compound text.
        if (indice >= 0 && indice < 12) TextoSQL = Apara(TrocaClausulaSQL(TextoSQL, indice, novo));
        if (indice == 12 || indice == SQL_SELECT || indice == SQL_FROM) RefazListas();
        return;
    }
    QString r;
    // Index 12 matches no pass of this loop, so it rebuilds the text unchanged before the lists
    // reload. Empty clauses are left out, so an empty text removes its clause.
    for (int i = 0; i < 12; ++i) {
        QString c = i == indice ? novo : Clausula(i);
        if (c.isEmpty()) continue;
        // A positive Top goes before the columns: Top '10' with Percentual over x gives 'TOP 10
        // PERCENT x'.
        if (i == SQL_SELECT && Val(Top) > 0)
            c = QStringLiteral("TOP ") + Top.trimmed() +
                (Percentual ? QStringLiteral(" PERCENT") : QString()) + QLatin1Char(' ') + c;
        r += ctx().g_palavras_sql[size_t(i)].trimmed() + QLatin1Char(' ') + c + QStringLiteral("\r\n");
    }
    TextoSQL = Apara(r);
    // The lists are rebuilt for index 12, or for a SELECT or FROM change whose text is empty or
    // differs from UltimoFrom, the FROM of the last rebuild; otherwise they keep their ticks.
    if (indice == 12 ||
        ((indice == SQL_SELECT || indice == SQL_FROM) && (novo.isEmpty() || novo != UltimoFrom)))
        RefazListas();
}

void ComposicaoConsulta::RefazListas() {
    // FROM is read only when the uppercased text holds 'FROM '; without it, no table columns are
    // listed.
    const QString from =
        Maiusculas(TextoSQL).contains(QLatin1String("FROM ")) ? Clausula(SQL_FROM) : QString();
    const QString ordem = Clausula(SQL_ORDER_BY), grupo = Clausula(SQL_GROUP_BY);
    Campos.clear();
    Ordem.clear();
    CamposFuncao.clear();
    Grupo.clear();
    UltimoFrom = from;
    if (!from.isEmpty()) {
        // Each comma part of FROM that the schema knows becomes a table, kept with its name as
        // written; unknown parts add nothing.
        std::vector<std::pair<QString, const TabelaConsulta*>> tabelas;
        for (const QString& parte : from.split(u','))
            if (const TabelaConsulta* tabela = esquema_.Tabela(parte.trimmed()))
                tabelas.emplace_back(parte.trimmed(), tabela);
        // A title that two of the tables share is shown with its table's title.
        QHash<QString, int> vezes;
        // Each table counts a title once, because the set drops repeats inside it. Two tables with
        // a visible 'Nome' thus give vezes['NOME'] = 2 and items such as 'Clientes->Nome'.
        for (const auto& [t, tabela] : tabelas) {
            QSet<QString> desta;
            for (const ColunaConsulta& c : tabela->Columns)
                if (!c.Hidden && c.ColumnType != 5) desta.insert(Maiusculas(c.Title));
            for (const QString& titulo : desta)
                ++vezes[titulo];
        }
        for (const auto& [t, tabela] : tabelas) {
            for (size_t k = 0; k < tabela->Columns.size(); ++k) {
                const ColunaConsulta& c = tabela->Columns[k];
                if (c.Hidden || c.ColumnType == 5) continue;
                const QString expr = t + QLatin1Char('.') + ColocaColchetes(c.Name);
                const QString texto = vezes.value(Maiusculas(c.Title)) > 1
                                          ? tabela->Title + QStringLiteral("->") + c.Title
                                          : c.Title;
                Campos.push_back({texto, expr, false, c.ColumnType, int(k)});
                // Type 3 columns go only to Campos, never to the order, function or group lists.
                if (c.ColumnType == 3) continue;
                Ordem.push_back({texto, expr, NaLista(ordem, expr, true), c.ColumnType, int(k)});
                // The function list always puts the FROM name as written before '->', whatever the
                // title count.
                CamposFuncao.push_back(
                    {t + QStringLiteral("->") + c.Title, expr, false, c.ColumnType, int(k)});
                Grupo.push_back({texto, expr, NaLista(grupo, expr, false), c.ColumnType, int(k)});
            }
        }
    }
    // A comma in FROM means more than one table, the only case where a join can stay chosen.
    JuncaoPossivel = from.contains(u',');
    if (!JuncaoPossivel) Juncao = false;

    // The computed items of the SELECT list may be grouped and ordered too.
    const QString sel = Clausula(SQL_SELECT);
    QStringList itens;
    qsizetype inicio = 0;
    // Splits SELECT at top-level commas: a comma is passed over while the text since the last cut
    // has unbalanced parentheses, and i == size makes the final cut. 'Format(a, b), c' gives
    // 'Format(a, b)' and 'c'.
    for (qsizetype i = 0; i <= sel.size(); ++i) {
        if (i < sel.size() && sel.at(i) != u',') continue;
        const QString antes = sel.mid(inicio, i - inicio);
        if (i < sel.size() && antes.count(u'(') != antes.count(u')')) continue;
        itens << antes.trimmed();
        inicio = i + 1;
    }
    for (const QString& item : itens) {
        if (item.isEmpty()) continue;
        QString expr = item;
        // The last ' AS ' whose tail is balanced ends the expression: 'CAST(x AS int) AS [n]'
        // gives 'CAST(x AS int)'. 'CAST(x AS int)' alone stays whole, since its tail ' AS int)' is
        // unbalanced.
        for (qsizetype p = Maiusculas(item).lastIndexOf(QLatin1String(" AS ")); p > 0;
             p = Maiusculas(item).lastIndexOf(QLatin1String(" AS "), p - 1)) {
            if (Equilibrado(item.mid(p))) {
                expr = item.left(p).trimmed();
                break;
            }
        }
        bool coluna = false;
        // Items already in Ordem as table columns are skipped; since Ordem lacks type 3 columns, a
        // selected column of that type is added here as a computed item.
        for (const Item& o : Ordem)
            if (Maiusculas(o.Expressao) == Maiusculas(expr)) coluna = true;
        if (coluna) continue;
        Grupo.push_back(
            {traducao_.TraduzSQLParaTexto(expr, SQL_GROUP_BY), expr, NaLista(grupo, expr, false)});
        Ordem.push_back({traducao_.TraduzSQLParaTexto(expr, SQL_ORDER_BY), expr, NaLista(ordem, expr, true)});
    }
}

// Removes every occurrence of item, plain or with DESC, compared without case, writing the clause
// back through MontaSQL after each cut.
void ComposicaoConsulta::RetiraDaClausula(int indice, const QString& item) {
    QString c = Clausula(indice);
    while (!c.isEmpty() && !item.isEmpty()) {
        const QString t = QStringLiteral(", ") + c + QLatin1Char(',');
        qsizetype p = t.indexOf(QStringLiteral(", ") + item + QLatin1Char(','), 0, Qt::CaseInsensitive);
        if (p < 0)
            p = t.indexOf(QStringLiteral(", ") + item + QStringLiteral(" DESC,"), 0, Qt::CaseInsensitive);
        if (p < 0) break;
        // In c: from the comma before the item (or the list's start) to the comma after it.
        const qsizetype inicio = p > 0 ? p - 2 : 0;
        const QString cc = c + QLatin1Char(',');
        qsizetype d = cc.indexOf(u',', p > 0 ? p : 0);
        while (d >= 0) {
            const QString trecho = cc.mid(inicio, d - inicio);
            // A comma inside an open parenthesis belongs to the item, so the cut moves on to the
            // next comma.
            if (trecho.count(u'(') <= trecho.count(u')')) break;
            d = cc.indexOf(u',', d + 1);
        }
        if (d < 0) d = cc.size() - 1;
        // For c = 'a, b, c', removing b joins 'a' and ', c'. Removing a (p = 0) also skips the
        // comma after it, leaving 'b, c'. Removing c cuts at the appended comma, leaving 'a, b'.
        c = (c.left(inicio) + c.mid(d + (p > 0 ? 0 : 1))).trimmed();
        if (c.startsWith(u',')) c = c.mid(1).trimmed();
        if (c.endsWith(u',')) c = c.chopped(1).trimmed();
        MontaSQL(indice, c);
    }
}

// Looks first for the expression followed by ' AS', where the appended ' AS ' lets an unaliased
// last item match too. It then looks for a whole comma item; a result above zero is a place in the
// ', '-padded text that TiraItem expects.
int ComposicaoConsulta::ProcuraNaSelecao(const QString& sel, const QString& expressao) const {
    const int p = ProcuraPalavra(QStringLiteral(", ") + sel + QStringLiteral(" AS "),
                                 QStringLiteral(", ") + expressao + QStringLiteral(" AS"), false);
    if (p > 0) return p;
    return ProcuraPalavra(QStringLiteral(", ") + sel + QLatin1Char(','),
                          QStringLiteral(", ") + expressao + u',', false);
}

QString ComposicaoConsulta::TiraItem(const QString& sel, int pos) {
    const QString t = QStringLiteral(", ") + sel + QLatin1Char(',');
    // pos counts from 1 in the same padded text, so i0 is the comma before the item. Removing y
    // from 'x, y' joins ', x' and ',', then strips the commas to 'x'.
    const qsizetype i0 = pos - 1;
    qsizetype k = t.indexOf(u',', i0 + 1);
    while (k >= 0 && !Equilibrado(t.mid(i0, k - i0)))
        k = t.indexOf(u',', k + 1);
    if (k < 0) k = t.size() - 1;
    QString r = (t.left(i0) + t.mid(k)).trimmed();
    if (r.startsWith(u',')) r = r.mid(1).trimmed();
    if (r.endsWith(u',')) r = r.chopped(1).trimmed();
    return r;
}

void ComposicaoConsulta::RetiraDaSelecao(const QString& sel, int pos, const QString& tabela,
                                         const QString& expressao) {
    const QString novo = TiraItem(sel, pos);
    MontaSQL(SQL_SELECT, novo);
    // The table leaves FROM only when no remaining SELECT item names it; the expression then
    // leaves ORDER BY and GROUP BY.
    if (!tabela.isEmpty() && ProcuraPalavra(novo, tabela, false) == 0) RetiraDaClausula(SQL_FROM, tabela);
    RetiraDaClausula(SQL_ORDER_BY, expressao);
    RetiraDaClausula(SQL_GROUP_BY, expressao);
    // A WHERE that mentions the expression is cleared as a whole, not just the matching condition.
    if (ProcuraPalavra(Clausula(SQL_WHERE), expressao, false) > 0) MontaSQL(SQL_WHERE, QString());
}

bool ComposicaoConsulta::ColunaNaSelecao(const TabelaConsulta& tabela, int coluna) const {
    // Matches the bracketed table.column form that AlternaColuna adds, with or without an alias.
    const QString expr = ColocaColchetes(tabela.Name) + QLatin1Char('.') +
                         ColocaColchetes(tabela.Columns[size_t(coluna)].Name);
    return ProcuraNaSelecao(Clausula(SQL_SELECT), expr) > 0;
}

void ComposicaoConsulta::AlternaColuna(const TabelaConsulta& tabela, int coluna) {
    const ColunaConsulta& c = tabela.Columns[size_t(coluna)];
    const QString sel = Clausula(SQL_SELECT), from = Clausula(SQL_FROM);
    const QString nomeTabela = ColocaColchetes(tabela.Name);
    const QString expr = nomeTabela + QLatin1Char('.') + ColocaColchetes(c.Name);
    QString apelido;
    // An alias is written only when the title differs from the name beyond case.
    if (Maiusculas(c.Name) != Maiusculas(c.Title))
        apelido = QStringLiteral(" As ") + ColocaColchetes(c.Title, true);
    const int p = ProcuraNaSelecao(sel, expr);
    if (p > 0) {
        RetiraDaSelecao(sel, p, nomeTabela, expr);
        return;
    }
    // mid(3) leaves the bracketed title after 'As '. When an item already ends in that alias, the
    // new item goes in without it.
    if (!apelido.isEmpty() && NaLista(sel, apelido.trimmed().mid(3).trimmed(), false)) apelido.clear();
    MontaSQL(SQL_SELECT, sel.isEmpty() ? expr + apelido : sel + QStringLiteral(", ") + expr + apelido);
    // SELECT is written first; the table then joins FROM only if FROM does not list it yet.
    if (!NaLista(from, nomeTabela, false))
        MontaSQL(SQL_FROM, from.isEmpty() ? nomeTabela : from + QStringLiteral(", ") + nomeTabela);
}

void ComposicaoConsulta::ColunaAvulsa(const QString& campo, int funcao, const QString& titulo) {
    const QString base = ColocaColchetes(traducao_.TraduzTextoParaSQL(campo.trimmed()));
    QString tabela, nomeColuna;
    // Only a plain table.column, without parentheses, yields a table and a bare column name. These
    // give the default title and let a removal drop the table from FROM.
    if (!base.contains(u'(') && base.contains(u'.')) {
        tabela = base.left(base.indexOf(u'.'));
        nomeColuna = RetiraCaracteres(base.mid(base.indexOf(u'.') + 1), QStringLiteral("[]"), -1);
    }
    QString expr = base;
    // funcao 1 to 14 picks funcoes_[funcao - 1]. With 5, [t].[d] becomes funcoes_[4]([t].[d],
    // 'yyyy/mm'); function 4 gets 'dd/mm/yyyy', and other values leave the field bare.
    if (funcao >= 1 && funcao <= 14) {
        const QString nome = funcoes_[size_t(funcao - 1)];
        expr = nome + QLatin1Char('(') + base +
               (funcao - 1 == 4   ? QStringLiteral(", 'yyyy/mm')")
                : funcao - 1 == 3 ? QStringLiteral(", 'dd/mm/yyyy')")
                                  : QStringLiteral(")"));
    }
    QString apelido;
    // A typed title wins; without one, only a table column gets a title, from TituloDoCampo.
    if (titulo.trimmed().isEmpty()) {
        if (!tabela.isEmpty())
            apelido = QStringLiteral(" As ") + ColocaColchetes(TituloDoCampo(nomeColuna, 3), true);
    } else {
        apelido = QStringLiteral(" As ") + ColocaColchetes(titulo.trimmed(), true);
    }
    const QString sel = Clausula(SQL_SELECT);
    const int p = ProcuraNaSelecao(sel, expr);
    // A second call with the same expression takes the item out again; unlike AlternaColuna,
    // nothing is added to FROM here.
    if (p > 0) {
        RetiraDaSelecao(sel, p, tabela, expr);
        return;
    }
    if (!apelido.isEmpty() && NaLista(sel, apelido.trimmed().mid(3).trimmed(), false)) apelido.clear();
    MontaSQL(SQL_SELECT, sel.isEmpty() ? expr + apelido : sel + QStringLiteral(", ") + expr + apelido);
}

void ComposicaoConsulta::AlternaGrupo(const QString& expressao, bool selecionado) {
    const QString g = Clausula(SQL_GROUP_BY);
    if (selecionado)
        MontaSQL(SQL_GROUP_BY, g.isEmpty() ? expressao : g + QStringLiteral(", ") + expressao);
    else
        RetiraDaClausula(SQL_GROUP_BY, expressao);
}

void ComposicaoConsulta::AlternaOrdem(const QString& expressao, bool selecionado, bool decrescente) {
    if (!selecionado) {
        RetiraDaClausula(SQL_ORDER_BY, expressao);
        return;
    }
    const QString o = Clausula(SQL_ORDER_BY);
    // A descending item goes in as 'expr DESC'; a removal finds both forms.
    const QString item = expressao + (decrescente ? QStringLiteral(" DESC") : QString());
    MontaSQL(SQL_ORDER_BY, o.isEmpty() ? item : o + QStringLiteral(", ") + item);
}

const TabelaConsulta* ComposicaoConsulta::TabelaDaExpressao(const QString& expressao, int* coluna) const {
    // '[t].[c]' gives table t and column c. A missing table part, an unknown table or an unknown
    // column gives null; coluna is written whenever the table is found, even when it is -1.
    const QString limpo = RetiraCaracteres(expressao, QStringLiteral("[]"), -1);
    const qsizetype ponto = limpo.indexOf(u'.');
    if (ponto <= 0) return nullptr;
    const TabelaConsulta* t = esquema_.Tabela(limpo.left(ponto));
    if (!t) return nullptr;
    *coluna = t->IndiceColuna(limpo.mid(ponto + 1));
    return *coluna < 0 ? nullptr : t;
}

void ComposicaoConsulta::Concatena(const QString& campo, QString operador, const QString& valor,
                                   const std::optional<QString>& valorDaLista, bool ou) {
    QString v;
    // In join mode the list value, or else the typed one, is compared with '=' whatever operator
    // was chosen.
    if (Juncao) {
        v = valorDaLista.value_or(valor);
        operador = QStringLiteral("=");
    } else {
        int k = -1;
        const TabelaConsulta* t = TabelaDaExpressao(campo, &k);
        // An expression not resolved to a column counts as type 1 and falls to the numeric branch.
        const int tipo = t ? t->Columns[size_t(k)].ColumnType : 1;
        const bool vazio = Maiusculas(valor) == Maiusculas(TextoVazio);
        // Types 0 and 3 are text: blank or TextoVazio give '', a list value goes as is, and typed
        // text becomes a literal.
        if (tipo == 0 || tipo == 3) {
            v = vazio || valor.isEmpty() ? QStringLiteral("''")
                : valorDaLista           ? *valorDaLista
                                         : LiteralTexto(valor);
        } else if (tipo == 4) {
            v = Val(valor) != 0 ? QStringLiteral("True") : QStringLiteral("False");
        } else if (tipo == 2) {
            const QString m = Maiusculas(valor.trimmed());
            // A blank date becomes a Null test: '=' turns into Is, and any other operator into Is
            // Not.
            if (vazio || valor.trimmed().isEmpty()) {
                v = QStringLiteral("Null");
                operador = operador.trimmed() == QLatin1String("=") ? QStringLiteral("Is")
                                                                    : QStringLiteral("Is Not");
            } else if (m == QLatin1String("DATE") || m == QLatin1String("DATE()") ||
                       m == Maiusculas(TextoHoje)) {
                v = QStringLiteral("Date()");
            } else if (valorDaLista) {
                // A list value that is itself a date column goes as is; anything else is wrapped
                // in CDate().
                int k2 = -1;
                const TabelaConsulta* t2 = TabelaDaExpressao(*valorDaLista, &k2);
                v = t2 && t2->Columns[size_t(k2)].ColumnType == 2
                        ? *valorDaLista
                        : QStringLiteral("CDate(") + *valorDaLista + u')';
            } else {
                // Read as CDate reads it, and kept Jet-flavoured for the store.
                v = QStringLiteral("CDate(") + LiteralData(valor) + u')';
            }
        } else {
            v = valorDaLista ? *valorDaLista : LiteralNumero(valor);
        }
    }
    QString w = Clausula(SQL_WHERE);
    QString conectivo;
    // The first condition opens a group, and AND always opens a new one.
    if (w.isEmpty()) {
        conectivo = QStringLiteral("(");
    } else if (Juncao || !ou) {
        conectivo = QStringLiteral(" AND (");
    } else if (w.endsWith(u')')) {
        w.chop(1);
        conectivo = QStringLiteral(" OR ");
    } else {
        conectivo = QStringLiteral(" OR (");
    }
    // For LIKE, each % in the value becomes the * wildcard.
    if (Maiusculas(operador.trimmed()) == QLatin1String("LIKE")) v.replace(u'%', u'*');
    MontaSQL(SQL_WHERE, w + conectivo + campo + QLatin1Char(' ') + operador + QLatin1Char(' ') + v + u')');
}

} // namespace zorv
