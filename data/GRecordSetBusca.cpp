/*
 * Seeks a row by the values of a key (an index, or a single column) in one of two ways. Outside a
 * PTab, SeekRecord fetches every row and LinhaDaBusca walks them in the key's sort order, using
 * OrdemDaBusca's cached ordering and halving to find where matches can begin. Inside a PTab (ptab_
 * set), the seek instead reopens the recordset on a WHERE built from the key values with bound
 * parameters. BuscaChave objects are cached in cacheBusca_ by index and by the shape of the
 * comparison. VisaoAtual tells whether a kept view can be reused.
 */
#include "GRecordSet.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "DicionarioColunas.h"
#include "ErrosBanco.h"
#include "GBdTrans.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GRecordSetInterno.h"
#include "GTable.h"
#include "GTables.h"
#include "LeitorLinhas.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "OrigemCampos.h"
#include "RecordsetFormatador.h"
#include "RecordsetNotificacao.h"
#include "RecordsetOrdem.h"
#include "Textos.h"
#include "VbDate.h"

namespace zorv {

using namespace recordset_interno;

void GRecordSet::SeekRecord(const QString& vgInd, const QString& vgOper, const QVariantList& vgParams) {
    GDataBase& banco = Banco();
    const QString whereAnt = where_, orderAnt = orderBy_, sortAnt = sort_, indexAnt = index_;
    // Index and Sort are restored at the end, so the view is not sorted by the index meanwhile.
    if (!vgInd.isEmpty() && vgInd != index_) index_ = vgInd;
    // With no model yet, the schema table named in the source's FROM clause is adopted. The
    // aliasing shared_ptr has no owner, so the schema keeps ownership of that table.
    if (!table_ && sourceDefinido_) {
        GTable* t = TabelaEsquema(
            RetiraCaracteres(ClausulaSQL(source_, SQL_FROM), QStringLiteral("[]\""), -1).trimmed());
        if (t) SetTable(std::shared_ptr<GTable>(std::shared_ptr<GTable>(), t));
    }
    GTable* esquema = table_ ? TabelaEsquema(table_->Name()) : nullptr;
    const GIndex* indice = esquema ? esquema->Indexes().Item(index_) : nullptr;
    QList<const GColumn*> colunas;
    QVariantList valores = vgParams;
    int k = 0;
    // Index columns are taken from the schema table by name where it has them. With no such index,
    // index_ must name a single column, and only the first value is compared.
    if (indice) {
        k = indice->Index();
        for (const GColumn* c : indice->Columns()) {
            const GColumn* daTabela = esquema->Columns().Item(c->Name());
            colunas << (daTabela ? daTabela : c);
        }
    } else {
        const GColumn* c =
            esquema ? esquema->Columns().Item(index_) : (table_ ? table_->Columns().Item(index_) : nullptr);
        if (!c)
            throw GErro(kErroItem, QStringLiteral("GRecordSet.SeekRecord"),
                        QStringLiteral("Não há índice nem coluna com o nome: ") + index_);
        colunas << c;
        valores = vgParams.mid(0, 1);
    }
    sort_ = SortDoIndice(index_);

    // The cache key joins the index number, its name and BuscaChave's model of the comparison, so
    // seeks of the same shape share one BuscaChave.
    const QString chaveCache = QString::number(k) + QLatin1Char('|') + index_ + QLatin1Char('|') +
                               BuscaChave::ChaveModelo(colunas, vgOper, valores);
    std::shared_ptr<BuscaChave> busca = cacheBusca_.value(chaveCache);
    if (!busca) {
        busca = std::make_shared<BuscaChave>(colunas, vgOper, valores);
        cacheBusca_.insert(chaveCache, busca);
    }

    // PTab path: the condition and its bound values go into valoresAbertura_ only for this open
    // and are cleared even when the open throws. vgFromDataBase is true because TrataSQL has
    // already produced the database's dialect.
    if (ptab_) {
        QVariantList ligados;
        QString condicao = busca->CondicaoSQL(valores, ligados);
        if (!where_.isEmpty())
            condicao = QLatin1Char('(') + where_ + QLatin1Char(')') +
                       (condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao);
        QString sql = banco.TrataSQL(source_, QString(), 1, condicao, QString());
        valoresAbertura_ = ligados;
        try {
            OpenRecordSet(sql, nullptr, true, true, false);
        } catch (...) {
            valoresAbertura_.clear();
            throw;
        }
        valoresAbertura_.clear();
        AtualizaNoMatch();
        index_ = indexAnt;
        return;
    }

    QVariant marcador = BookMark();
    const QString completo = banco.TrataSQL(source_, selectColumns_, -1, where_, orderBy_);
    // The rows are reopened from the full statement when none are held, when the last open used
    // another statement, or when it had bound values. A PTab open, for example, leaves only its
    // matching rows.
    if (!dados_ || rsSource_ != completo || !valoresRsSource_.isEmpty()) {
        top_ = -1;
        OpenRecordSet();
    }
    // Every row must be in the store before the walk, otherwise a match not fetched yet would be
    // missed.
    CompletaBusca();
    const int linha = LinhaDaBusca(*busca, colunas, vgOper, valores);
    const bool achou = linha >= 0;
    // On no match the bookmark read before the seek is kept, so the position goes back to where it
    // was.
    if (achou) marcador = dados_->Linhas[size_t(linha)].Marcador;
    noMatch_ = !achou;

    const QString ordemAnt = ordemAtiva_;
    where_ = whereAnt;
    orderBy_ = orderAnt;
    sort_ = sortAnt;
    index_ = indexAnt;
    // The seek leaves the rows unfiltered in Sort order; a view already so is kept as it is.
    const QString ordem = cursorType_ != 1 ? sort_ : ordemAnt;
    if (!filtroTexto_.isEmpty() || ordemAtiva_ != ordem || !VisaoAtual()) {
        filtro_ = FiltroRecordset();
        filtroTexto_.clear();
        ordemAtiva_ = ordem;
        RefazVisao(false);
    } else {
        atualExcluida_ = false;
        pos_ = 0;
    }
    // A bookmark that no longer maps to a row in the view is ignored.
    try {
        SetBookMark(marcador);
    } catch (const GErro&) {
    }
}

int GRecordSet::LinhaDaBusca(const BuscaChave& busca, const QList<const GColumn*>& colunas,
                             const QString& operador, const QVariantList& valores) {
    const FiltroRecordset filtro = CompilaFiltro(busca.Filtro(valores));
    const std::vector<int>& ordem = OrdemDaBusca(sort_);
    const auto linha = [this](int l) -> const CelulasLinha& { return dados_->Linhas[size_t(l)].Valores; };
    const auto filtroDe = [&](const QString& op, const QVariant& v) {
        const QVariantList um{v};
        return CompilaFiltro(BuscaChave(colunas.mid(0, 1), op, um).Filtro(um));
    };

    // In key order the rows whose first key column passes "=", ">=", ">" (from a point on)
    // or "<", "<=" (after the Nulls, up to a point) lie together: the walk starts where they
    // start, found by halving, and stops where they end.
    size_t inicio = 0;
    std::optional<FiltroRecordset> primeira;
    const QString op = operador.trimmed().toUpper();
    const int campo =
        !sort_.isEmpty() && !colunas.isEmpty() ? dados_->IndiceCampo(colunas.first()->Name()) : -1;
    // The halving is only valid when the store is sorted by the first key column (sort_ not empty)
    // and a value is given.
    if (campo >= 0 && !valores.isEmpty()) {
        const qint32 tipo = colunas.first()->ColumnType();
        QVariant limite = valores.first();
        QString opLimite = op == QLatin1String(">") ? op : QStringLiteral(">=");
        if (op == QLatin1String("LIKE")) {
            // A pattern's text before its first wildcard is where its matches begin.
            const QString t = limite.toString();
            qsizetype fim = 0;
            while (fim < t.size() && t.at(fim) != u'*' && t.at(fim) != u'%')
                ++fim;
            limite = t.left(fim);
            // For a non-text column the LIKE prefix is emptied, so there is no lower bound and the
            // walk starts at the first row.
            if (tipo != TIPO_TEXTO && tipo != TIPO_MEMO) limite = QString();
        }
        // For "<" and "<=" the matches start right after the Nulls, which the partition assumes
        // come first in the order.
        const bool nulos = op == QLatin1String("<") || op == QLatin1String("<=");
        const bool valor = BuscaChave::FormaDoValor(limite, tipo) != BuscaChave::Forma::Vazia;
        if (nulos) {
            inicio = size_t(std::partition_point(ordem.begin(), ordem.end(),
                                                 [&](int l) { return ValorNulo(linha(l).at(campo)); }) -
                            ordem.begin());
        } else if (valor) {
            const FiltroRecordset limiar = filtroDe(opLimite, limite);
            // A threshold whose filter text tests for NULL is not used as a lower bound, so the
            // walk starts at 0.
            if (!limiar.Texto().contains(QLatin1String("NULL"), Qt::CaseInsensitive))
                inicio = size_t(std::partition_point(ordem.begin(), ordem.end(),
                                                     [&](int l) { return !limiar.Avalia(linha(l)); }) -
                                ordem.begin());
        }
        // For "=", "<" and "<=" the matches on the first column end at the first row that fails.
        // Example: first-column values 3, 5, 5, 7 with "= 5" start the walk at the second row and
        // stop at the 7.
        if (op == QLatin1String("=") || nulos) primeira = filtroDe(op, valores.first());
    }
    for (size_t i = inicio; i < ordem.size(); ++i) {
        const LinhaRecordset& l = dados_->Linhas[size_t(ordem[i])];
        if (l.Excluida) continue;
        if (filtro.Avalia(l.Valores)) return ordem[i];
        if (primeira && !primeira->Avalia(l.Valores)) break;
    }
    return -1;
}

const std::vector<int>& GRecordSet::OrdemDaBusca(const QString& ordem) {
    const size_t n = dados_->Linhas.size();
    // The cached order is rebuilt when the sort text, the store object, its row count or the
    // global cell-change counter differ from when it was built.
    if (!ordemBusca_ || ordemBusca_->ordem != ordem || ordemBusca_->dados != dados_.get() ||
        ordemBusca_->linhas.size() != n || ordemBusca_->mudancas != CelulasLinha::Mudancas()) {
        OrdemBusca o{ordem, dados_.get(), CelulasLinha::Mudancas(), std::vector<int>(n)};
        for (size_t i = 0; i < n; ++i)
            o.linhas[i] = int(i);
        if (!ordem.trimmed().isEmpty()) OrdenaLinhas(o.linhas, ordem);
        ordemBusca_ = std::move(o);
    }
    return ordemBusca_->linhas;
}

bool GRecordSet::VisaoAtual() const {
    // The view counts as current only while the row count, the change counter and the store's
    // deletion count all match what RefazVisao recorded.
    return visaoFeita_ && visaoFeita_->linhas == dados_->Linhas.size() &&
           visaoFeita_->mudancas == CelulasLinha::Mudancas() && visaoFeita_->exclusoes == dados_->Exclusoes;
}

bool GRecordSet::PTab(const QString& vgInd, const QVariantList& vgParams) {
    if (!vgInd.isEmpty()) SetIndex(vgInd);
    // When no seek runs, the result is the NoMatch left by the earlier operation.
    if (!vgParams.isEmpty() && vgParams.size() <= 10) {
        ptab_ = true;
        try {
            SeekRecord(QString(), QStringLiteral("="), vgParams);
        } catch (...) {
            // ptab_ is cleared on both paths, so a failed PTab does not make later seeks reopen
            // the recordset.
            ptab_ = false;
            throw;
        }
        ptab_ = false;
    }
    return !noMatch_;
}

} // namespace zorv
