// Clauses put over a query's rows where putting them into it would change them: a compound
// query has none of its own but ORDER BY and LIMIT; a grouped, DISTINCT or limited one gives
// other rows under another WHERE.
#include "ClausulasSQL.h"

#include "Textos.h"

namespace zorv {

namespace {

const QString kCRLFFora = QStringLiteral("\r\n");
// The name of the rows under the outer SELECT; the outer names only their columns.
const QString kApelidoFora = QStringLiteral("zorv_linhas");

// An expression as two spellings of it compare: upper case, delimiters of names dropped,
// blanks collapsed.
QString Comparavel(const QString& expressao) {
    QString r = Maiusculas(expressao);
    r.remove(u'[');
    r.remove(u']');
    r.remove(u'"');
    return r.simplified();
}

bool SoDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Where " AS " stands at the top level of an item (the last one), or -1.
qsizetype PosicaoDoAs(const QString& item) {
    QString mascara = item;
    for (const TrechoSQL& t : TrechosSQL(item))
        for (qsizetype i = t.Inicio; i < t.Fim; ++i)
            mascara[i] = u'x';
    mascara = Maiusculas(mascara);
    qsizetype r = -1;
    int nivel = 0;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        if (mascara[i] == u'(') ++nivel;
        if (mascara[i] == u')') --nivel;
        if (nivel == 0 && QStringView(mascara).mid(i, 4) == QLatin1String(" AS ")) r = i;
    }
    return r;
}

// A column of a select list: the expression and the name the column goes by ("" when the engine
// names it as it will).
struct Saida {
    QString expressao;
    QString nome;
};

std::vector<Saida> SaidasDe(const QString& lista, bool& comAsterisco) {
    std::vector<Saida> r;
    comAsterisco = false;
    for (const QString& item : ItensDaSelecaoSQL(lista)) {
        Saida s;
        const qsizetype as = PosicaoDoAs(item);
        if (as >= 0) {
            s.expressao = item.left(as).trimmed();
            s.nome = Comparavel(item.mid(as + 4));
        } else {
            s.expressao = item;
            // A column named by itself, qualified or not, or followed by its alias.
            const TabelaComApelido nome = TabelaDoFromSQL(item.mid(item.lastIndexOf(u'.') + 1));
            if (!nome.Tabela.isEmpty()) s.nome = Comparavel(nome.Apelido);
        }
        if (s.expressao == QLatin1String("*") || s.expressao.endsWith(QLatin1String(".*")))
            comAsterisco = true;
        r.push_back(s);
    }
    return r;
}

// An ORDER BY item without its direction ("DESC", "ASC", "NULLS FIRST", "NULLS LAST"), and
// the direction.
std::pair<QString, QString> SemDirecao(const QString& item) {
    QString expressao = item.trimmed(), direcao;
    for (bool tirou = true; tirou;) {
        tirou = false;
        for (const char* d : {" DESC", " ASC", " NULLS FIRST", " NULLS LAST"}) {
            const QLatin1String sufixo(d);
            if (expressao.endsWith(sufixo, Qt::CaseInsensitive)) {
                direcao = expressao.right(sufixo.size()) + direcao;
                expressao = expressao.left(expressao.size() - sufixo.size()).trimmed();
                tirou = true;
            }
        }
    }
    return {expressao, direcao};
}

// The statement's own ORDER BY as an outer SELECT over its rows can say it: each item a column
// position or the name of one of its columns; empty when an item is neither.
QString OrdemDeFora(const QString& ordem, const QString& lista) {
    if (ordem.trimmed().isEmpty()) return {};
    bool comAsterisco = false;
    const std::vector<Saida> saidas = SaidasDe(lista, comAsterisco);
    QStringList r;
    for (const QString& item : ItensSQL(ordem)) {
        const auto [expressao, direcao] = SemDirecao(item);
        QString fora;
        if (SoDigitos(expressao)) fora = expressao;
        const QString comparavel = Comparavel(expressao);
        for (size_t k = 0; k < saidas.size() && fora.isEmpty(); ++k) {
            if (!saidas[k].nome.isEmpty() && saidas[k].nome == comparavel)
                fora = expressao;
            else if (Comparavel(saidas[k].expressao) == comparavel)
                fora = !comAsterisco ? QString::number(k + 1) : QString();
        }
        if (fora.isEmpty()) return {};
        r << fora + direcao;
    }
    return r.join(QStringLiteral(", "));
}

QString Envolve(const QString& sql, const QString& selecao, int topN, const QString& where,
                const QString& ordem) {
    QString r = QStringLiteral("SELECT ");
    if (topN > 0) r += QStringLiteral("TOP ") + QString::number(topN) + u' ';
    r += (selecao.isEmpty() ? QStringLiteral("*") : selecao) + QStringLiteral(" ") + kCRLFFora;
    r += QStringLiteral("FROM (") + kCRLFFora + sql + kCRLFFora + QStringLiteral(") AS ") + kApelidoFora +
         QStringLiteral(" ") + kCRLFFora;
    if (!where.isEmpty()) r += QStringLiteral("WHERE ") + where + QStringLiteral(" ") + kCRLFFora;
    if (!ordem.isEmpty()) r += QStringLiteral("ORDER BY ") + ordem + QStringLiteral(" ") + kCRLFFora;
    return r.trimmed();
}

} // namespace

std::optional<QString> EnvolveSQL(const QString& sql, const QString& selecao, int topN, const QString& where,
                                  const QString& ordem) {
    const QString sel = selecao.trimmed() == QLatin1String("*") ? QString() : selecao.trimmed();
    const QString filtro = where.trimmed(), pedida = ordem.trimmed();
    if (!ConsultaComposta(sql)) {
        // A query of its FROM's own rows takes them into its clauses, and so does any query a
        // select list or a limit alone is given to (they replace its own).
        if ((filtro.isEmpty() && pedida.isEmpty()) || !ClausulasPorFora(sql)) return std::nullopt;
        // The query stays whole (its order picks the rows of its limit); the caller's order, else
        // its own, goes over its rows.
        const QString deFora = OrdemDeFora(ClausulaSQL(sql, SQL_ORDER_BY), ClausulaSQL(sql, SQL_SELECT));
        return Envolve(sql.trimmed(), sel, topN, filtro, pedida.isEmpty() && sel.isEmpty() ? deFora : pedida);
    }
    const std::vector<MembroSQL> membros = MembrosSQL(sql);
    QString composicao;
    for (const MembroSQL& m : membros) {
        if (!m.Operador.isEmpty()) composicao += kCRLFFora + m.Operador + kCRLFFora;
        composicao += m.Texto;
    }
    const QString propria = ClausulaSQL(sql, SQL_ORDER_BY), limite = ClausulaSQL(sql, SQL_LIMIT);
    const bool pedido = !sel.isEmpty() || topN > 0 || !filtro.isEmpty() || !pedida.isEmpty();
    if (propria.isEmpty() && limite.isEmpty() && !pedido) return std::nullopt;
    // An item no column of the whole answers to is one the engine refuses on the whole too.
    QString deFora = OrdemDeFora(propria, ClausulaSQL(membros.front().Texto, SQL_SELECT));
    if (deFora.isEmpty()) deFora = propria;
    // The caller's order, else the whole's; positions name no column once the list is another.
    const QString ordemFora = pedida.isEmpty() && sel.isEmpty() ? deFora : pedida;
    if (limite.isEmpty()) return Envolve(composicao, sel, topN, filtro, ordemFora);
    // The limit picks the whole's rows first; what the caller asks for goes over those.
    const QString limitada = Envolve(composicao, {}, -1, {}, deFora) + QStringLiteral(" ") + kCRLFFora +
                             QStringLiteral("LIMIT ") + limite;
    if (!pedido) return limitada;
    return Envolve(limitada, sel, topN, filtro, ordemFora);
}

} // namespace zorv
