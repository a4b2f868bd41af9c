/*
 * Computes the grid's aggregate values (sum, maximum, minimum, average) and runs its type-ahead
 * search. For bound numeric columns one SELECT of SUM/MAX/MIN/AVG over the recordset's source
 * fills each column's ColumnState. Unbound numeric columns, and totals over the selected rows, are
 * computed locally by walking the rows. TextoAgregado formats those stored values for the status
 * bars. SearchItem finds the first row matching typed text, in the list items or through the
 * recordset, and selects it in the list view.
 */
#include "GListVAgregados.h"

#include <QScopeGuard>
#include <cmath>

#include "ClausulasSQL.h"
#include "FormataCampos.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVDados.h"
#include "GListVEdicao.h"
#include "GListVFiltro.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "LiteralSQL.h"
#include "Numeros.h"

namespace zorv {

namespace {

// The four aggregate kinds are indexed 0 sum, 1 max, 2 min, 3 avg throughout; bit k of a flags
// argument and barras[k] use the same index, and each prefix names the result alias of its
// function.
const char* const kFuncoes[] = {"SUM(", "MAX(", "MIN(", "AVG("};
const char* const kPrefixos[] = {"S_", "Mx_", "Mn_", "A_"};

double Numero(const QVariant& v) {
    if (!v.isValid() || EhNulo(v)) return 0;
    if (v.typeId() == QMetaType::QString) return Val(v.toString());
    return v.toDouble();
}

} // namespace

GListVAgregados::GListVAgregados(GListV& grade) : g_(grade) {}

// A column takes part in the query only if it exists, is numeric, bound, visible, has no combo
// table or list, and its field can be read.
bool GListVAgregados::ParticipaDaConsulta(int coluna) const {
    GListVDados& d = g_.Dados();
    const GColumn* c = d.C(coluna);
    if (!c || c->ColumnType() != TIPO_NUMERICO || !d.Vinculada(coluna) || c->Hidden()) return false;
    const ColumnState& st = d.E(coluna);
    // A field the rows lack has no total, as its cells have no value.
    return st.ComboTable.isEmpty() && st.ComboFieldsList.isEmpty() && d.CampoLegivel(coluna);
}

// Gives one kind's select items, each ending in ", ", or empty when no column qualifies. For tipo
// 0 on column Preco it is SUM( of the bracketed name, " * 1.0) As ", then the bracketed alias
// S_Preco; only the sum gets the " * 1.0".
QString GListVAgregados::AddAggregateSelect(int tipo) const {
    const GListVDados& d = g_.Dados();
    QString s;
    for (int i = 1; i <= d.NumColunas(); ++i) {
        if (!ParticipaDaConsulta(i)) continue;
        const QString nome = d.C(i)->Name();
        s += QLatin1String(kFuncoes[tipo]) + ColocaColchetes(nome) +
             (tipo == 0 ? QStringLiteral(" * 1.0) As ") : QStringLiteral(") As ")) +
             ColocaColchetes(QLatin1String(kPrefixos[tipo]) + nome) + QStringLiteral(", ");
    }
    return s;
}

// Returns empty, with AggregateSql left empty, when there is no recordset, no source, or no kind
// asked for. A kind is included when its status bar is shown or its bit is set, so flags 5 asks
// for sum and min. A source that is not a SELECT is taken as a table name.
QString GListVAgregados::SqlAgregado(int flags) {
    GListVDados& d = g_.Dados();
    GRecordSet* rs = d.Rs();
    AggregateSql.clear();
    if (!rs || rs->RsSource().isEmpty()) return {};
    const GListVAparencia* ap = g_.lista_ ? &g_.lista_->Aparencia() : nullptr;
    const bool barras[4] = {ap && ap->ShowSumBar, ap && ap->ShowMaxBar, ap && ap->ShowMinBar, ap && ap->ShowAvgBar};
    for (int k = 0; k < 4; ++k)
        if (barras[k] || (flags & (1 << k))) AggregateSql += AddAggregateSelect(k);
    if (AggregateSql.isEmpty()) return {};
    QString instrucao = rs->RsSource();
    if (!instrucao.simplified().startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive))
        instrucao = QStringLiteral("SELECT * FROM ") + ColocaColchetes(instrucao.trimmed());
    // The order does not change a total, unless a row limit takes the rows by it.
    if (!LimiteSQL(instrucao) && !ClausulaSQL(instrucao, SQL_ORDER_BY).isEmpty())
        instrucao = TrocaClausulaSQL(instrucao, SQL_ORDER_BY, QString());
    // Drops the ", " left by the last select item before the FROM.
    AggregateSql.chop(2);
    return QStringLiteral("SELECT ") + AggregateSql + QStringLiteral(" FROM (") + instrucao.trimmed() + QStringLiteral(") TE");
}

// Every column's four totals are reset to 0 first, so a column outside the query shows 0. A value
// is read only when its bar and column flag are both on, or its bit is in flags; an empty result
// reads as 0.
void GListVAgregados::ComputeColumnTotals(int flags) {
    GListVDados& d = g_.Dados();
    GRecordSet* rs = d.Rs();
    if (!rs || rs->RsSource().isEmpty()) return;
    QString sql = SqlAgregado(flags);
    if (sql.isEmpty()) return;
    const GListVAparencia* ap = g_.lista_ ? &g_.lista_->Aparencia() : nullptr;
    const bool barras[4] = {ap && ap->ShowSumBar, ap && ap->ShowMaxBar, ap && ap->ShowMinBar, ap && ap->ShowAvgBar};

    // A recordset of its own on the same database, so the grid's recordset keeps its position.
    GRecordSet agregado;
    agregado.SetDataBase(rs->DataBase());
    agregado.OpenRecordSet(sql, nullptr, false, true, false);
    for (int i = 1; i <= d.NumColunas(); ++i) {
        ColumnState& st = d.E(i);
        st.Sum = st.Max = st.Min = st.Avg = 0;
        if (!ParticipaDaConsulta(i)) continue;
        const bool coluna[4] = {st.ShowSumCol, st.ShowMaxCol, st.ShowMinCol, st.ShowAvgCol};
        double* destino[4] = {&st.Sum, &st.Max, &st.Min, &st.Avg};
        for (int k = 0; k < 4; ++k) {
            if (!((barras[k] && coluna[k]) || (flags & (1 << k)))) continue;
            const QVariant v = agregado.Eof() ? QVariant() : agregado.FieldValue(QLatin1String(kPrefixos[k]) + d.C(i)->Name());
            *destino[k] = Numero(v);
        }
    }
    agregado.CloseRecordset();
    // SQL cannot total an unbound column, so visible unbound numeric columns with any show flag
    // are totalled locally afterwards.
    bool locais = false;
    for (int i = 1; i <= d.NumColunas(); ++i) {
        const ColumnState& st = d.E(i);
        if (!d.Vinculada(i) && d.C(i)->ColumnType() == TIPO_NUMERICO && !d.C(i)->Hidden() &&
            (st.ShowSumCol || st.ShowMaxCol || st.ShowMinCol || st.ShowAvgCol))
            locais = true;
    }
    if (locais) ComputeLocalTotals(false);
    if (g_.lista_) g_.lista_->DrawStatusBar();
}

// With selecionadas only the Sel values change, and nothing happens when no row is selected.
// Otherwise every row is walked: the record count when bound outside list and Ubound mode, else
// ListCount. That pass skips bound columns, which the query has already totalled.
void GListVAgregados::ComputeLocalTotals(bool selecionadas) {
    GListVDados& d = g_.Dados();
    QList<int> linhas;
    if (selecionadas) {
        linhas = g_.lista_ ? g_.lista_->LinhasSelecionadas() : QList<int>();
        if (linhas.isEmpty()) return;
        for (int i = 1; i <= d.NumColunas(); ++i) {
            ColumnState& st = d.E(i);
            st.SelSum = st.SelMax = st.SelMin = st.SelAvg = 0;
        }
    } else {
        const int n = d.Rs() && !d.ModoLista() && !d.UboundMode ? d.Rs()->RecordCount() : d.ListCount;
        for (int r = 0; r < n; ++r) linhas.append(r);
    }
    for (int i = 1; i <= d.NumColunas(); ++i) {
        const GColumn* c = d.C(i);
        if (c->ColumnType() != TIPO_NUMERICO || c->Hidden()) continue;
        const bool vinculada = d.Vinculada(i);
        if (!selecionadas && vinculada) continue;
        ColumnState& st = d.E(i);
        if (!(st.ShowSumCol || st.ShowMaxCol || st.ShowMinCol || st.ShowAvgCol)) continue;
        double soma = 0, maximo = 0, minimo = 0;
        bool primeira = true;
        for (int r : linhas) {
            // A bound cell is read by value, an unbound one by its text parsed as a number.
            const double v = vinculada ? Numero(d.GetCellValue(r, i)) : ValorNumerico(d.GetCellText(r, i));
            if (st.ShowSumCol || st.ShowAvgCol) soma += v;
            // The first row seeds both extremes, so -3 and -1 give max -1, min -3, sum -4 and
            // average -2.
            if (primeira || v > maximo) maximo = v;
            if (primeira || v < minimo) minimo = v;
            primeira = false;
        }
        // No rows: the average shows 0 instead of a division by zero.
        const double media = linhas.isEmpty() ? 0 : soma / double(linhas.size());
        if (!selecionadas) {
            st.Sum = st.ShowSumCol ? soma : 0;
            st.Max = st.ShowMaxCol ? maximo : 0;
            st.Min = st.ShowMinCol ? minimo : 0;
            st.Avg = st.ShowAvgCol ? media : 0;
        } else {
            st.SelSum = st.ShowSumCol ? soma : 0;
            st.SelMax = st.ShowMaxCol ? maximo : 0;
            st.SelMin = st.ShowMinCol ? minimo : 0;
            st.SelAvg = st.ShowAvgCol ? media : 0;
        }
    }
    // Reading cells moves the recordset, so the selected row's bookmark is restored.
    d.RestoreSelBookmark();
}

// Turns on one kind for every bound non-lookup column and clears no flag; a tipo outside 0..3 does
// nothing. The filter and order are then reapplied, and a failure is shown with code 3801.
void GListVAgregados::SetAllColumnsScalar(int tipo) {
    if (tipo < 0 || tipo > 3) return;
    GListVDados& d = g_.Dados();
    for (int i = 1; i <= d.NumColunas(); ++i) {
        if (!d.Vinculada(i) || d.E(i).EhLookup()) continue;
        ColumnState& st = d.E(i);
        bool* flag[4] = {&st.ShowSumCol, &st.ShowMaxCol, &st.ShowMinCol, &st.ShowAvgCol};
        *flag[tipo] = true;
    }
    try {
        d.ApplyFilterAndOrder();
    } catch (const GErro& e) {
        g_.e_->MostraFalha(e, 3801);
    }
    if (g_.lista_) g_.lista_->DrawStatusBar();
}

// Empty unless the column is numeric and visible, barra is 0..3 and that kind's flag is on.
QString GListVAgregados::TextoAgregado(int coluna, int barra) {
    GListVDados& d = g_.Dados();
    const GColumn* c = d.C(coluna);
    if (!c || c->ColumnType() != TIPO_NUMERICO || c->Hidden() || barra < 0 || barra > 3) return {};
    const ColumnState& st = d.E(coluna);
    const bool flags[4] = {st.ShowSumCol, st.ShowMaxCol, st.ShowMinCol, st.ShowAvgCol};
    if (!flags[barra]) return {};
    const double valores[4] = {st.Sum, st.Max, st.Min, st.Avg};
    const double sel[4] = {st.SelSum, st.SelMax, st.SelMin, st.SelAvg};
    const QString mascara = c->Mask();
    const int ponto = mascara.indexOf(u'.');
    // A "9" (or "9." when the mask's point is at index 3 or later) is put before the mask so a
    // total larger than any cell still fits.
    const QString larga = (ponto >= 3 ? QStringLiteral("9.") : QStringLiteral("9")) + mascara;
    const int tipo = GListVDados::TipoDado(c->ColumnType());
    FormataCampos& f = g_.e_->Editor();
    QString texto = f.FormatField(valores[barra], larga, tipo);
    // A nonzero selection value is appended in parentheses, formatted with the column's own mask.
    if (sel[barra] != 0) texto += QStringLiteral(" (") + f.FormatField(sel[barra], mascara, tipo) + u')';
    return texto;
}

// funcao must be 0..3, as it indexes both the flag bit and v; an unknown column gives 0.
double GListVAgregados::Total(int coluna, int funcao) {
    ComputeColumnTotals(1 << funcao);
    GListVDados& d = g_.Dados();
    if (!d.Existe(coluna)) return 0;
    const ColumnState& st = d.E(coluna);
    const double v[4] = {st.Sum, st.Max, st.Min, st.Avg};
    return v[funcao];
}

void GListVAgregados::ClearSearch() {
    g_.Dados().SearchColumn.clear();
    g_.Dados().SearchText.clear();
}

// The mask comes from the grid column, else the table column. The range from x up to the next
// whole number is tried first; an exact match, when found, wins over it.
bool GListVAgregados::ProcuraNumero(const QString& coluna, const QString& busca, int& linha) {
    GListVDados& d = g_.Dados();
    GRecordSet* rs = d.Rs();
    const int n = d.NumeroColuna(coluna);
    const GColumn* gc = n ? d.C(n) : nullptr;
    // rs is used unchecked; SearchItem calls this only with a recordset.
    const GColumn* tc = rs->Table() ? rs->Table()->Columns().Item(coluna) : nullptr;
    const QString mascara = gc ? gc->Mask() : (tc ? tc->Mask() : QString());
    // The typed number is read with the program's separators.
    double x = ValorNumerico(g_.e_->Editor().FormatField(busca, mascara, FormataCampos::Numero));
    const QString campo = ColocaColchetes(coluna);
    auto acha = [&](const QString& filtro) {
        rs->Find(filtro);
        return !rs->NoMatch();
    };
    const double inteiro = std::floor(ValorNumerico(busca));
    const QVariant inicio = rs->BookMark();
    bool achou = acha(campo + QStringLiteral(" >= ") + LiteralNumero(x) + QStringLiteral(" AND ") + campo +
                      QStringLiteral(" < ") + LiteralNumero(inteiro + 1));
    QVariant marcador = achou ? rs->BookMark() : QVariant();
    if (acha(campo + QStringLiteral(" = ") + LiteralNumero(x))) {
        achou = true;
        marcador = rs->BookMark();
    }
    // Widens the typed number as a prefix: typed 12 tries [12,13), then [120,130), then
    // [1200,1300), up to the field's integer digits, so 123 or 1250 are found.
    if (!achou) {
        const int tamanho = tc ? int(tc->Size()) - tc->QDecimal() : (gc ? int(gc->Size()) - gc->QDecimal() : 0);
        for (int i = 1; i <= tamanho; ++i) {
            if (acha(campo + QStringLiteral(" >= ") + LiteralNumero(x) + QStringLiteral(" AND ") + campo +
                     QStringLiteral(" < ") + LiteralNumero(std::floor(x) + std::pow(10.0, i - 1)))) {
                achou = true;
                marcador = rs->BookMark();
                break;
            }
            x *= 10;
        }
    }
    // AbsolutePosition is 1-based, the grid's rows 0-based. On failure the starting bookmark is
    // restored when it is a real one.
    if (achou) {
        rs->SetBookMark(marcador);
        linha = rs->AbsolutePosition() - 1;
    } else if (GListVDados::MarcadorReal(inicio)) {
        rs->SetBookMark(inicio);
    }
    return achou;
}

bool GListVAgregados::ProcuraTexto(const QString& coluna, QString& busca, int& linha) {
    GListVDados& d = g_.Dados();
    GRecordSet* rs = d.Rs();
    // A lone "*" is never sought.
    if (busca == QStringLiteral("*")) return false;
    // Text compares as the engines compare it: case ignored, accents kept.
    auto texto = [&] { return rs->FieldValue(coluna).toString().toCaseFolded(); };
    const QString alvo = busca.toCaseFolded();
    // The seek keeps its wildcard: a prefix of the typed text.
    rs->SeekRecord(coluna, QStringLiteral("LIKE"), {busca + u'*'});
    if (!rs->NoMatch() && texto().startsWith(alvo)) {
        linha = rs->AbsolutePosition() - 1;
        return true;
    }
    // If the LIKE seek fails, the text is padded with one more zero per pass, up to the field size
    // minus one, for a >= seek. n is the typed length, so only the typed part must match: "AB"
    // accepts a row starting "ab" found after "AB00".
    const GColumn* tc = rs->Table() ? rs->Table()->Columns().Item(coluna) : nullptr;
    const int tamanho = tc ? int(tc->Size()) : 0;
    QString comZeros = busca;
    for (int i = 1; i < tamanho; ++i) {
        comZeros += u'0';
        rs->SeekRecord(coluna, QStringLiteral(">="), {comZeros});
        if (rs->NoMatch()) continue;
        const int n = int(comZeros.size()) - i;
        if (texto().left(n) == comZeros.toCaseFolded().left(n)) {
            linha = rs->AbsolutePosition() - 1;
            return true;
        }
    }
    return false;
}

bool GListVAgregados::SearchItem(const QString& vgColumn, QString& vgSearch) {
    GListVDados& d = g_.Dados();
    // Searching stays true only while this runs; the scope guard clears it even when a call
    // throws.
    d.Searching = true;
    auto fim = qScopeGuard([&] { d.Searching = false; });
    int linha = -1;
    bool achou = false;
    // In list mode the first item starting with the text, case ignored, is chosen.
    if (d.ModoLista()) {
        for (int r = 0; r < d.ListItems.size(); ++r)
            if (d.ListItems.at(r).startsWith(vgSearch, Qt::CaseInsensitive)) {
                linha = r;
                achou = true;
                break;
            }
    } else if (GRecordSet* rs = d.Rs()) {
        const GColumn* tc = rs->Table() ? rs->Table()->Columns().Item(vgColumn) : nullptr;
        if (tc && tc->ColumnType() == TIPO_NUMERICO) {
            achou = ProcuraNumero(vgColumn, vgSearch, linha);
        } else {
            // The same text again on the same column finds nothing: only a new text is sought.
            const bool procura = vgSearch.size() < d.SearchText.size() ||
                                 !d.SearchText.startsWith(vgSearch, Qt::CaseInsensitive) ||
                                 vgColumn.compare(d.SearchColumn, Qt::CaseInsensitive) != 0;
            if (procura) achou = ProcuraTexto(vgColumn, vgSearch, linha);
        }
        // The seeks moved the recordset, so cached positions are dropped.
        d.ResetPositionCache();
    }
    // On success the column and text are kept, and the next call compares against them.
    if (achou && linha >= 0) {
        d.SearchColumn = vgColumn;
        d.SearchText = vgSearch;
        if (g_.lista_) g_.lista_->SelectRow(linha, true);
        return true;
    }
    // On failure the kept search is cleared, and the typed text is emptied unless the current
    // column's filter box allows any text.
    ClearSearch();
    FormataCampos* filtro = g_.lista_ ? g_.f_->Campo(g_.lista_->Col()) : nullptr;
    if (!(filtro && filtro->AllowAnyText)) vgSearch.clear();
    return false;
}

} // namespace zorv
