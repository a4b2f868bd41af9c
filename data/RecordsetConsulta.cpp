/*
 * Reads and rewrites SELECT statements as text for recordsets: it finds the FROM table, lists
 * selected columns, picks a key index to find rows again, nests relation joins and maps a result
 * field back to its select expression. Column lists are built as "|A|B|" so a name is tested by
 * searching for "|NAME|"; statements it rewrites go through banco.TrataSQL.
 */
#include "RecordsetConsulta.h"

#include "ClausulasSQL.h"
#include "DialetoSQL.h"
#include "GDataBase.h"
#include "GTable.h"
#include "Textos.h"

#include <algorithm>
#include <vector>

namespace zorv {

namespace {

const QString kCRLFRecordsetConsulta = QStringLiteral("\r\n");

// Each CR and each LF becomes one blank, so a select list written over several lines splits as one
// line.
QString SemQuebrasRecordsetConsulta(QString s) {
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// The first word of an item; a double-quoted name with blanks counts as one word.
QString PrimeiraPalavra(const QString& item) {
    QString r;
    bool aspas = false;
    for (QChar c : item) {
        if (c == u'"')
            aspas = !aspas;
        else if (c == u' ' && !aspas)
            break;
        r += c;
    }
    return r;
}

QString SemDelimitadores(const QString& s) {
    return RetiraCaracteres(s, QStringLiteral("\"[]"), -1);
}

// An item cut before " AS " (any case).
QString SemApelido(const QString& item) {
    // Searched upper-cased, so "a.Nome as N" gives "a.Nome"; only the first " AS " counts.
    const qsizetype p = Maiusculas(item).indexOf(QLatin1String(" AS "));
    return (p < 0 ? item : item.left(p)).trimmed();
}

// "t.[Cod] AS [Codigo]" gives "Codigo"; without an alias the part after the last dot is taken,
// "t.[Cod]" giving "Cod".
QString ApelidoOuNome(const QString& item) {
    const QString u = Maiusculas(item);
    const qsizetype p = u.indexOf(QLatin1String(" AS "));
    if (p >= 0) return SemDelimitadores(item.mid(p + 4).trimmed());
    QString n = SemDelimitadores(item.trimmed());
    const qsizetype ponto = n.lastIndexOf(u'.');
    return ponto >= 0 ? n.mid(ponto + 1) : n;
}

const GTable* TabelaDoFrom(const QString& sql, const GDataBase& banco) {
    const QString nome = NomeDoFrom(ClausulaSQL(sql, SQL_FROM, true));
    return nome.isEmpty() ? nullptr : banco.Tables().Item(nome);
}

// The name the statement gives its FROM table: its alias, else the table's own name.
QString ApelidoDoFrom(const QString& sql, const GTable& tabela) {
    const TabelaComApelido t = TabelaDoFromSQL(ClausulaSQL(sql, SQL_FROM, true));
    return t.Tabela.isEmpty() || t.Apelido == t.Tabela ? tabela.Name() : t.Apelido;
}

// A column's name, qualified or not, each part between brackets or double quotes or written
// bare: letters, digits and the "_", "~", "/", "-" and blanks that names hold ("Data de
// entrada", "Home-page", "Cod~lan"), not beginning with a digit, no operator standing between
// blanks, and no word of the language at its end.
bool UmNome(const QString& item) {
    if (item.isEmpty()) return false;
    const std::vector<TrechoSQL> trechos = TrechosSQL(item);
    qsizetype de = 0;
    for (qsizetype i = 0; i <= item.size(); ++i) {
        const auto trecho =
            std::find_if(trechos.cbegin(), trechos.cend(), [i](const TrechoSQL& t) { return t.Inicio == i; });
        if (trecho != trechos.cend()) {
            // A stretch must start exactly where a part starts and open with a bracket or double
            // quote; any other stretch makes the item no name.
            if (i != de || (item[i] != u'[' && item[i] != u'"')) return false;
            i = trecho->Fim;
            if (i < item.size() && item[i] != u'.') return false;
            de = i + 1;
            continue;
        }
        if (i < item.size() && item[i] != u'.') continue;
        const QString parte = item.mid(de, i - de);
        // An empty part ("a..b" or a trailing dot), a leading digit or blanks at a part's edges
        // fail.
        if (parte.isEmpty() || parte.front().isDigit() || parte.trimmed() != parte) return false;
        for (const QChar c : parte)
            if (!c.isLetterOrNumber() && !QStringLiteral("_~/- ").contains(c)) return false;
        // A blank-surrounded minus or slash is an operator: "Home-page" passes, "Preco - Desconto"
        // fails.
        if (parte.contains(QLatin1String(" - ")) || parte.contains(QLatin1String(" / "))) return false;
        // A part holding a blank fails when its last word, upper-cased and put between bars, is
        // found in ReservedKeywords.
        if (parte.contains(u' ') &&
            ReservedKeywords().contains(u'|' + Maiusculas(parte.section(u' ', -1)) + u'|'))
            return false;
        de = i + 1;
    }
    return true;
}

} // namespace

// Each ORDER BY item keeps its direction and a plain name gets ColocaColchetes; a trailing "-"
// after a name means descending, so "Preco-" is read as "Preco DESC".
QString NormalizaOrdem(const QString& lista) {
    QStringList itens;
    for (const QString& item : ItensSQL(lista)) {
        QString expressao = item;
        QString direcao;
        if (Maiusculas(item).endsWith(QLatin1String(" DESC"))) {
            expressao = item.left(item.size() - 5).trimmed();
            direcao = QStringLiteral(" DESC");
        } else if (item.endsWith(u'-') && UmNome(item.left(item.size() - 1).trimmed())) {
            expressao = item.left(item.size() - 1).trimmed();
            direcao = QStringLiteral(" DESC");
        }
        itens << (UmNome(expressao) ? ColocaColchetes(expressao) : expressao) + direcao;
    }
    return itens.join(QStringLiteral(", "));
}

// "TOP 10 a, b" gives "a, b", the count dropped with TOP; "TOP 10" alone gives an empty list.
QString RetiraTop(const QString& lista) {
    QString l = lista.trimmed();
    if (!Maiusculas(l).startsWith(QLatin1String("TOP "))) return l;
    l = l.mid(4).trimmed();
    const qsizetype b = l.indexOf(u' ');
    return b < 0 ? QString() : l.mid(b + 1).trimmed();
}

// Without a table from TabelaDoFromSQL, the trimmed clause is used with one delimiter pair
// stripped: "[Clientes]" gives "Clientes".
QString NomeDoFrom(const QString& from) {
    const TabelaComApelido t = TabelaDoFromSQL(from);
    if (!t.Tabela.isEmpty()) return t.Tabela;
    QString f = from.trimmed();
    if (f.size() >= 2 && (f.startsWith(u'"') || f.startsWith(u'['))) f = f.mid(1, f.size() - 2);
    return f;
}

// Bar-delimited names of the select items, each optionally led by its 1-based place: "a.Cod, Nome
// AS N, COUNT(*)", skipping expressions, with positions and no table, gives "|1-Cod|2-Nome|". With
// a table only its own columns stay, apelido standing for it.
QString ListaCamposSelect(const QString& lista, bool pulaExpressoes, bool comPosicoes, const GTable* tabela,
                          const GDataBase& banco, const QString& apelido) {
    QString r;
    int posicao = 0;
    for (const QString& bruto : ItensDaSelecaoSQL(SemQuebrasRecordsetConsulta(lista))) {
        // Counted before any skip, so the number is the item's place in the select list.
        ++posicao;
        QString item = bruto;
        item.replace(u'[', u'"');
        item.replace(u']', u'"');
        const bool expressao = item.contains(u'(');
        QString nome = expressao ? item : PrimeiraPalavra(item);
        nome = SemDelimitadores(nome);
        QString qualificador;
        if (!expressao) {
            const qsizetype ponto = nome.indexOf(u'.');
            if (ponto >= 0) {
                qualificador = nome.left(ponto);
                nome = nome.mid(ponto + 1);
            }
        }
        if (expressao && pulaExpressoes) continue;
        // The FROM table's alias names that table.
        if (tabela && !apelido.isEmpty() && qualificador.compare(apelido, Qt::CaseInsensitive) == 0)
            qualificador = tabela->Name();
        // "T.*" expands to all of T's columns joined by bars, only the first one numbered; it is
        // dropped when T is unknown or is not tabela.
        if (!qualificador.isEmpty() && nome == QLatin1String("*")) {
            const GTable* t = banco.Tables().Item(qualificador);
            if (!t || (tabela && t != tabela)) continue;
            QStringList nomes;
            for (const GColumn* c : t->Columns())
                nomes << c->Name();
            nome = nomes.join(u'|');
        } else if (tabela && !expressao) {
            if (!qualificador.isEmpty() && banco.Tables().Item(qualificador) != tabela) continue;
            if (!tabela->Columns().Item(nome)) continue;
        }
        if (nome.isEmpty()) continue;
        r +=
            (comPosicoes ? QString::number(posicao) + QLatin1Char('-') : QString()) + nome + QLatin1Char('|');
    }
    return r.isEmpty() ? QString() : QLatin1Char('|') + r;
}

// Upper-cased "|position-NAME|" list of the FROM table's selected columns; for "*" or an empty
// list, every column with its Index(). No known FROM table gives an empty string.
QString PosicoesCamposTabela(const QString& sql, const GDataBase& banco) {
    const GTable* tabela = TabelaDoFrom(sql, banco);
    if (!tabela) return QString();
    const QString lista = RetiraTop(ClausulaSQL(sql, SQL_SELECT, true));
    if (lista.isEmpty() || lista == QLatin1String("*")) {
        QString r = QStringLiteral("|");
        for (const GColumn* c : tabela->Columns())
            r += c->Index() + QLatin1Char('-') + Maiusculas(c->Name()) + QLatin1Char('|');
        return r;
    }
    return Maiusculas(ListaCamposSelect(lista, true, true, tabela, banco, ApelidoDoFrom(sql, *tabela)));
}

// Chooses the primary or unique index by which a row can be found again; when not all its columns
// are selected and the statement has no row limit, they are reported upper-cased in
// ColunasAdicionadas and, without a current index, appended to the select list. With no table or
// no such index the statement comes back unchanged.
ChaveLocalizada LocalizaChave(const QString& sql, const QString& indiceAtual, GDataBase& banco) {
    ChaveLocalizada r;
    r.Sql = sql;
    const GTable* tabela = TabelaDoFrom(sql, banco);
    if (!tabela) return r;
    const QString lista = RetiraTop(ClausulaSQL(sql, SQL_SELECT, true));
    const QString apelido = ApelidoDoFrom(sql, *tabela);
    // A list other than "*", or a current index, makes columns checked against the list; otherwise
    // every index counts as complete and the first one is taken.
    const bool explicita = (lista != QLatin1String("*") && !lista.isEmpty()) || !indiceAtual.isEmpty();
    const QString campos =
        explicita ? Maiusculas(ListaCamposSelect(lista, true, false, nullptr, banco)) : QString();
    const QString nomeTabela = Maiusculas(tabela->Name());

    const GIndex* escolhido = nullptr;
    QStringList faltamEscolhido;
    // Fallback when none is complete: fewest columns, the earlier on a tie, and only an index
    // under 99 columns.
    int limite = 99;
    for (const GIndex* indice : tabela->Indexes()) {
        if (indice->IndexType() != INDICE_PRIMARIO && indice->IndexType() != INDICE_UNICO) continue;
        QStringList faltam;
        if (explicita) {
            for (const GColumn* c : indice->Columns()) {
                const QString n = Maiusculas(c->Name());
                if (!campos.contains(QLatin1Char('|') + n + QLatin1Char('|')) &&
                    !campos.contains(QLatin1Char('|') + nomeTabela + QLatin1Char('.') + n + QLatin1Char('|')))
                    faltam << c->Name();
            }
        }
        if (faltam.isEmpty()) {
            escolhido = indice;
            faltamEscolhido.clear();
            break;
        }
        if (indice->Columns().Count() < limite) {
            limite = indice->Columns().Count();
            escolhido = indice;
            faltamEscolhido = faltam;
        }
    }
    if (!escolhido) return r;
    r.Indice = escolhido->Name();
    for (const GColumn* c : escolhido->Columns())
        r.Colunas << c->Name();
    // A column added to a statement with a row limit may move the engine to another plan and
    // so to other rows: it is read as written, and written back by the values of its row.
    if (!faltamEscolhido.isEmpty() && explicita && !campos.isEmpty() && !LimiteSQL(sql)) {
        // With a current index nothing is appended, but TrataSQL still runs and the columns are
        // still reported.
        if (indiceAtual.isEmpty()) {
            QStringList extras;
            for (const QString& c : faltamEscolhido)
                extras << ColocaColchetes(apelido) + QLatin1Char('.') + ColocaColchetes(c);
            r.Sql = TrocaClausulaSQL(r.Sql, SQL_SELECT,
                                     lista + QStringLiteral(", ") + extras.join(QStringLiteral(", ")))
                        .trimmed();
        }
        r.Sql = banco.TrataSQL(r.Sql, QString(), -1, QString(), QString());
        for (const QString& c : faltamEscolhido)
            r.ColunasAdicionadas << Maiusculas(c);
    }
    return r;
}

namespace {

// `tabela.` as a qualifier in a condition becomes `apelido.`, whether the name is written bare,
// in brackets or in double quotes, in any case; names that merely end with it and text inside
// literals are left alone.
QString TrocaQualificador(const QString& condicao, const QString& tabela, const QString& apelido) {
    // A match must not follow a name character, dot, bracket or double quote, so "XPedidos." and
    // "a.Pedidos." stay as written.
    const auto letraDeNome = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'~'; };
    // Length of "tabela." at i with the given delimiters, dot included, else -1: "[Pedidos].Cod"
    // gives 10 for Pedidos.
    const auto casaEm = [&](qsizetype i, QChar abre, QChar fecha) -> qsizetype {
        qsizetype j = i;
        if (!abre.isNull()) {
            if (condicao.at(j) != abre) return -1;
            ++j;
        }
        if (QStringView(condicao).mid(j, tabela.size()).compare(tabela, Qt::CaseInsensitive) != 0) return -1;
        j += tabela.size();
        if (!fecha.isNull()) {
            if (j >= condicao.size() || condicao.at(j) != fecha) return -1;
            ++j;
        }
        if (j >= condicao.size() || condicao.at(j) != u'.') return -1;
        return j + 1 - i;
    };
    QString r;
    bool literal = false;
    for (qsizetype i = 0; i < condicao.size();) {
        const QChar c = condicao.at(i);
        if (c == u'\'') literal = !literal;
        const bool inicio =
            !literal && (i == 0 || (!letraDeNome(condicao.at(i - 1)) && condicao.at(i - 1) != u'.' &&
                                    condicao.at(i - 1) != u']' && condicao.at(i - 1) != u'"'));
        if (inicio && !tabela.isEmpty()) {
            qsizetype n = casaEm(i, u'[', u']');
            if (n < 0) n = casaEm(i, u'"', u'"');
            if (n < 0 && letraDeNome(c)) n = casaEm(i, QChar(), QChar());
            if (n > 0) {
                r += apelido + QLatin1Char('.');
                i += n;
                continue;
            }
        }
        r += c;
        ++i;
    }
    return r;
}

} // namespace

// Each relation wraps the previous text as a sub-select aliased T1, T2 and so on, selects all of
// it plus the relation's columns, and LEFT JOINs the related table on its condition; the last is
// wrapped once more as "T".
QString MontaSQLRelacoes(const QString& sql, const QStringList& relacoes, GDataBase& banco) {
    QString s = sql;
    const QString nomeBase = SemDelimitadores(ClausulaSQL(sql, SQL_FROM, true));
    for (qsizetype i = 0; i < relacoes.size(); ++i) {
        // Part 0 is the table, 1 a captured column, 2 more columns split by ";", 5 the condition;
        // missing parts read as empty.
        const QStringList partes = relacoes.at(i).split(u'|');
        const QString tabela = partes.value(0);
        const QString captura = partes.value(1);
        const QString listadas = partes.value(2);
        const QString condicao = partes.value(5);
        const QString apelido = QStringLiteral("T") + QString::number(i + 1);

        QStringList colunas;
        if (!captura.trimmed().isEmpty()) colunas << ColocaColchetes(captura.trimmed());
        for (const QString& c : listadas.split(u';')) {
            const QString x = c.trimmed();
            if (!x.isEmpty() && !colunas.contains(ColocaColchetes(x))) colunas << ColocaColchetes(x);
        }
        // The base table now lies inside the sub-select, so its qualifier in the condition becomes
        // this level's alias; nomeBase stays the original FROM text.
        const QString on = TrocaQualificador(condicao, nomeBase, apelido).trimmed();
        QString selecao = QStringLiteral("SELECT ") + apelido + QStringLiteral(".*");
        for (const QString& x : colunas)
            selecao += QStringLiteral(", ") + ColocaColchetes(tabela) + QLatin1Char('.') + x +
                       QStringLiteral(" AS ") +
                       ColocaColchetes(
                           banco.GetFieldNameShort(SemDelimitadores(x) + QLatin1Char('_') + tabela), true);
        s = selecao + QStringLiteral(" FROM ") + kCRLFRecordsetConsulta + QLatin1Char('(') +
            kCRLFRecordsetConsulta + AparaCaracteres(s, QStringLiteral("\r\n")) + kCRLFRecordsetConsulta +
            QStringLiteral(") AS ") + apelido + kCRLFRecordsetConsulta + QStringLiteral("LEFT JOIN ") +
            ColocaColchetes(tabela) + kCRLFRecordsetConsulta + QStringLiteral("ON ") + on;
    }
    s = QStringLiteral("SELECT T.* FROM ") + kCRLFRecordsetConsulta + QLatin1Char('(') +
        kCRLFRecordsetConsulta + s + kCRLFRecordsetConsulta + QStringLiteral(") AS T");
    return banco.TrataSQL(s, QString(), -1, QString(), QString());
}

// The select expression behind result field vgCp, alias cut; campos, the result's field names in
// order, tells how many fields each star stands for.
QString ExpressaoSelect(const QString& rsSource, int vgCp, const QStringList& campos) {
    QStringList itens = ItensDaSelecaoSQL(ClausulaSQL(rsSource, SQL_SELECT));
    // A bare "*" has no expression: the field's own name is returned, or empty when out of range.
    if (itens == QStringList{QStringLiteral("*")})
        return vgCp >= 0 && vgCp < campos.size() ? campos.at(vgCp) : QString();
    const QString lista = itens.join(QStringLiteral(", "));
    // Each star takes the fields from the current one up to the field the next explicit item
    // names: "a.*, b.Total AS T" with fields Cod, Nome, T gives Cod and Nome through
    // ColocaColchetes, then "b.Total AS T", so vgCp 2 yields "b.Total".
    if (lista.contains(u'*')) {
        QStringList expandidos;
        qsizetype campo = 0;
        for (qsizetype k = 0; k < itens.size(); ++k) {
            const QString item = itens.at(k).trimmed();
            if (item != QLatin1String("*") && !item.endsWith(QLatin1String(".*"))) {
                expandidos << item;
                ++campo;
                continue;
            }
            qsizetype fim = campos.size();
            for (qsizetype j = k + 1; j < itens.size(); ++j) {
                const QString proximo = itens.at(j).trimmed();
                // Stars in a row are passed over: the first takes the fields up to the next named
                // item and the later ones add none.
                if (proximo == QLatin1String("*") || proximo.endsWith(QLatin1String(".*"))) continue;
                const QString nome = ApelidoOuNome(proximo);
                const QString semAs = ApelidoOuNome(SemApelido(proximo));
                for (qsizetype c = campo; c < campos.size(); ++c) {
                    if (campos.at(c).compare(nome, Qt::CaseInsensitive) == 0 ||
                        campos.at(c).compare(semAs, Qt::CaseInsensitive) == 0) {
                        fim = c;
                        break;
                    }
                }
                break;
            }
            for (; campo < fim; ++campo)
                expandidos << ColocaColchetes(campos.at(campo));
        }
        itens = expandidos;
    }
    if (vgCp < 0 || vgCp >= itens.size()) return QString();
    return SemApelido(itens.at(vgCp).trimmed());
}

} // namespace zorv
