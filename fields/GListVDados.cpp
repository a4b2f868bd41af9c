/*
 * Binds the grid to a GRecordSet and serves its cells, either one the grid opens and owns or one
 * handed in from outside. Cell reads go from GetCellText through GetCellValue to PositionRecordset
 * and then to the recordset field, with a per-row cell cache and a per-column format memo in
 * front. RsRow/RsBookmark hold the row last read and SelBookmarkRow/SelBookmark the selected row;
 * relative moves count from them, so every change to the rows must be followed by
 * ResetPositionCache. Recordset signals drive SetItemCount, the position reset and the column
 * totals while rows arrive. Filter, order and TOP are rebuilt by BuildFilterWhere and ApplyTop
 * before each reopen.
 */
#include "GListVDados.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

#include "ConexaoAplicacao.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "DicionarioColunas.h"
#include "ErroCapturado.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVAgregados.h"
#include "GListVEdicao.h"
#include "GListVFiltro.h"
#include "GListVLista.h"
#include "GListVListener.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "Numeros.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "VbDate.h"
#include "Win1252.h"

namespace zorv {

namespace {

// The error number PositionRecordset retries on; any other error is rethrown at once.
constexpr int kErroRegistroExcluido = 3167;
// Error number sent with the missing-field message raised by ConfereColunas.
constexpr long kErroItem = 3265;
// Resource message loaded with the missing field names joined by commas.
constexpr int kMsgColunaSemCampo = 27310;
// Attempts PositionRecordset makes in all before it rethrows the retryable error.
constexpr int kTentativasPosicao = 3;
// ReBind requeries only when the recordset holds at most this many rows.
constexpr int kLimiteRequery = 199999;
// TOP used when a TOP is needed but none should cut rows: it keeps a sub-select's ORDER BY, and
// ApplyTop uses it when there is an ORDER BY.
constexpr int kTopIlimitado = 4000000;

} // namespace

// Keeps a reference to the owning grid, which must outlive this object; every other member reaches
// the list, editor, filter and totals through it.
GListVDados::GListVDados(GListV& grade) : g(grade) {}

GListVDados::~GListVDados() = default;

// --- columns

bool GListVDados::Vinculada(int coluna) const {
    // A column counts as bound only when it exists and has a non-empty NameFilter.
    const GColumn* c = C(coluna);
    return c && !c->NameFilter().isEmpty();
}

// No null check: the column must exist. Falls back to the column Name when NameFilter is empty.
QString GListVDados::CampoDoRegistro(int coluna) const {
    const GColumn* c = C(coluna);
    return c->NameFilter().isEmpty() ? c->Name() : c->NameFilter();
}

// Looks the column up by key first, then by the key's text read as an index, and returns its
// 1-based position by identity. For example, "3" that is not a key finds Item(3) and returns 3;
// anything not found returns 0.
int GListVDados::NumeroColuna(const QVariant& col) const {
    const GColumn* c = Columns.Item(col);
    if (!c) {
        bool ok = false;
        const int n = col.toString().toInt(&ok);
        if (ok) c = Columns.Item(n);
    }
    if (!c) return 0;
    for (int i = 1; i <= Columns.Count(); ++i)
        if (Columns.Item(i) == c) return i;
    return 0;
}

// The readable flags are checked again whenever the recordset's column generation or the grid's
// column count has changed since the last check; legiveis_ is indexed from 0 for 1-based columns.
bool GListVDados::CampoLegivel(int coluna) {
    if (!rs_ || !Existe(coluna)) return false;
    if (rs_->GeracaoColunas() != geracaoConferida_ || legiveis_.size() != size_t(NumColunas()))
        ConfereColunas();
    return legiveis_[size_t(coluna - 1)] != 0;
}

void GListVDados::ColunasMudaram() {
    EsqueceFormatos();
    // An empty legiveis_ never matches the column count, so the next CampoLegivel checks again.
    legiveis_.clear();
}

void GListVDados::ConfereColunas() {
    geracaoConferida_ = rs_->GeracaoColunas();
    legiveis_.assign(size_t(NumColunas()), 1);
    QStringList faltam;
    for (int i = 1; i <= NumColunas(); ++i) {
        // Only bound columns and columns with combo fields need a field in the rows; the rest stay
        // readable.
        if (!Vinculada(i) && E(i).ComboFieldsList.isEmpty()) continue;
        const QString campo = CampoDoRegistro(i);
        if (rs_->TemColuna(campo)) continue;
        legiveis_[size_t(i - 1)] = 0;
        faltam << campo;
    }
    // A paint asks again and again: the same fields missing are told once.
    if (!faltam.isEmpty() && faltam != faltaReportada_)
        MostraErroAposEvento(
            {kErroItem,
             CarregaResStringParam(kMsgColunaSemCampo, QStringList{faltam.join(QStringLiteral(", "))}),
             QStringLiteral("GListV"), QStringLiteral("GListV ") + g.objectName()});
    // Updated even when nothing is missing, so fields that go missing again after reappearing are
    // reported again.
    faltaReportada_ = faltam;
}

// Maps a column type to the formatter kind; every type except the four listed is formatted as a
// number.
int GListVDados::TipoDado(int tipoColuna) {
    switch (tipoColuna) {
    case TIPO_TEXTO: return FormataCampos::Texto;
    case TIPO_DATA: return FormataCampos::Data;
    case TIPO_MEMO: return FormataCampos::Memo;
    case TIPO_LOGICO: return FormataCampos::Check;
    default: return FormataCampos::Numero;
    }
}

// True when the table column behind this bound column has a nonzero Sequencia; with excluiInterna,
// internal sequences are left out.
bool GListVDados::ColunaSequencia(int coluna, bool excluiInterna) const {
    const GColumn* c = C(coluna);
    if (!c || c->NameFilter().isEmpty() || !rs_ || !rs_->Table()) return false;
    const GColumn* t = rs_->Table()->Columns().Item(c->NameFilter());
    if (!t || t->Sequencia() == 0) return false;
    return !(excluiInterna && t->SeqInterno());
}

bool GListVDados::CampoNumericoNaTabela(const QString& campo) const {
    if (!rs_ || !rs_->Table()) return false;
    const GColumn* t = rs_->Table()->Columns().Item(campo);
    return t && t->ColumnType() == TIPO_NUMERICO;
}

// --- rows

bool GListVDados::BuscaCompleta() const {
    // Having no recordset counts as complete, so list mode and unbound grids behave as if every
    // row had arrived.
    return !rs_ || rs_->AsyncComplete();
}

bool GListVDados::TemLinhaInsercao() const {
    // ItemCount is one above ListCount only when SetItemCount added the insert row.
    return ItemCount == ListCount + 1 && ItemCount > 0;
}

// A negative count is clamped to 0. The insert row is added only with a SQL source, inserts
// allowed, list mode or an insertable recordset, and every row fetched. For example, 10 rows with
// inserts allowed give ListCount 10 and ItemCount 11. Unless AddItem or RemoveItem is the caller,
// the list items are dropped and list mode is turned off.
void GListVDados::SetItemCount(int n) {
    ListCount = std::max(0, n);
    const bool insere =
        !SQLSource.isEmpty() && AllowInsert && (ModoLista() || RsInsertable) && BuscaCompleta();
    ItemCount = ListCount + (insere ? 1 : 0);
    if (!EmListaPorCodigo) {
        ListItems.clear();
        ListModeFlag = false;
    }
    if (g.lista_) g.lista_->ContagemMudou();
}

void GListVDados::AddItem(const QString& valor) {
    ListModeFlag = true;
    // The first item on a grid without columns creates one locked column of size 255 to show it.
    if (Columns.Count() == 0) {
        OpcoesColuna o;
        o.vgSize = 255;
        o.vgColumnLocked = true;
        g.AddColumn(nullptr, nullptr, o);
    }
    ListItems.append(valor);
    // Setting EmListaPorCodigo around SetItemCount keeps it from clearing the list just built.
    EmListaPorCodigo = true;
    SetItemCount(int(ListItems.size()));
    EmListaPorCodigo = false;
}

void GListVDados::RemoveItem(int indice) {
    // An out-of-range index is ignored.
    if (indice < 0 || indice >= ListItems.size()) return;
    ListItems.removeAt(indice);
    EmListaPorCodigo = true;
    SetItemCount(int(ListItems.size()));
    EmListaPorCodigo = false;
    // Once the last item is gone the grid stays in list mode.
    if (ListItems.isEmpty()) ListModeFlag = true;
}

void GListVDados::ClearItems() {
    SetItemCount(0);
    ListModeFlag = false;
}

// --- position

bool GListVDados::MarcadorReal(const QVariant& marcador) {
    if (!marcador.isValid() || marcador.isNull()) return false;
    double n = 0;
    switch (marcador.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Double:
        n = marcador.toDouble();
        break;
    default:
        if (marcador.toString().isEmpty()) return false;
        n = Val(marcador.toString());
    }
    return n != -1 && n != -2 && n != -3;
}

void GListVDados::ResetPositionCache() {
    // A RsRow of -1 forces the next move to start from the first record.
    RsRow = -1;
    SelBookmarkRow = -1;
    RsBookmark = QVariant();
    SelBookmark = QVariant();
    CacheFirst = -1;
    // -2 differs from every row and from -1, so the next skip event is always reported.
    SkipReportedRow = -2;
}

// Errors while moving back to the selected row are swallowed: a stale bookmark only leaves the
// recordset where it is.
void GListVDados::RestoreSelBookmark() {
    // RsRow and RsBookmark keep the row last read: the next read starts from there.
    if (!rs_ || !MarcadorReal(SelBookmark)) return;
    try {
        if (rs_->BookMark() != SelBookmark) rs_->SetBookMark(SelBookmark);
    } catch (const GErro&) {
    }
}

void GListVDados::PositionRecordset(int linha, bool raiseSkip) {
    for (int tentativa = 1;; ++tentativa) {
        try {
            PosicionaUmaVez(linha, raiseSkip);
            return;
        } catch (const GErro& e) {
            // A record another user deleted: start again from scratch, a bounded number of times.
            if (e.Numero() != kErroRegistroExcluido || tentativa >= kTentativasPosicao) throw;
            // Clearing the position state makes the next attempt move from the first record, not
            // relative to a row that may be gone.
            ResetPositionCache();
        }
    }
}

void GListVDados::PosicionaUmaVez(int N, bool raiseSkip) {
    if (!rs_) return;
    const int selecionada = g.lista_ ? g.lista_->SelectedItem() : -1;
    if (N >= 0) {
        // The insert row, Ubound mode and list mode have no record to move to.
        if (EhLinhaInsercao(N) || UboundMode || ModoLista()) return;
        // While the edited row is current and the recordset status is other than 1, the recordset
        // stays where it is.
        if (rs_->Status() != 1 && Editing && EditRow == N && RsRow == N) return;

        bool pronto = false;
        const QVariant aqui = rs_->BookMark();
        // Moves back to the row last read first, since other code may have moved the recordset;
        // the relative moves below count from RsRow.
        if (MarcadorReal(RsBookmark) && aqui != RsBookmark) rs_->SetBookMark(RsBookmark);
        // The selected row goes straight to its saved bookmark.
        if (N == SelBookmarkRow && MarcadorReal(SelBookmark)) {
            if (rs_->BookMark() != SelBookmark) rs_->SetBookMark(SelBookmark);
            pronto = true;
        }
        if (!pronto) {
            const int n = ListCount;
            // Off either end or at an unknown position, the walk restarts at the first record, or
            // gives up on an empty recordset.
            if (rs_->Eof() || rs_->Bof() || RsRow == -1) {
                ResetPositionCache();
                if (rs_->RecordCount() == 0) RsRow = -1;
                else {
                    rs_->MoveFirst();
                    RsRow = 0;
                }
            }
            if (RsRow == -1) return;
            const int d = N - RsRow;
            // While rows are still arriving, the last row is not known yet: moves go from the
            // start or relative to where the recordset stands.
            const bool fim = BuscaCompleta();
            // Same row, but the recordset has fallen off an end: it seeks again from the nearer
            // end. For example, n=100 and N=90 give 9 < 91, so MoveLast then Move(-9) lands on row
            // 90.
            if (N == RsRow) {
                if (n > 0 && (rs_->Eof() || rs_->Bof())) {
                    if (N == n - 1 && fim) rs_->MoveLast();
                    else if (n - N - 1 < N + 1 && fim) {
                        rs_->MoveLast();
                        rs_->Move(N - n + 1);
                    } else {
                        rs_->MoveFirst();
                        rs_->Move(N);
                    }
                }
            } else if (d == 1 && !rs_->Eof()) {
                rs_->MoveNext();
            } else if (d == -1 && !rs_->Bof()) {
                rs_->MovePrevious();
            } else if (N == 0) {
                rs_->MoveFirst();
            } else if (N == n - 1 && fim) {
                rs_->MoveLast();
            } else if (fim && n - N - 1 < N + 1 && n - N - 1 < std::abs(d)) {
                rs_->MoveLast();
                rs_->Move(N - n + 1);
            } else if (std::abs(d) < N) {
                rs_->Move(d);
            } else {
                rs_->MoveFirst();
                rs_->Move(N);
            }
            // The selected row's bookmark is saved so later reads of it jump there directly.
            if (N == selecionada) {
                const QVariant bm = rs_->BookMark();
                if (SelBookmarkRow != N || SelBookmark != bm) {
                    SelBookmarkRow = N;
                    SelBookmark = bm;
                }
            }
        }
    }
    // Reported once per row and only after every row has arrived; the selected row sends its
    // original values rather than the record's.
    if (raiseSkip && BuscaCompleta() && N != SkipReportedRow) {
        SkipReportedRow = N;
        const QVariantList valores = N >= 0 && N == selecionada ? OriginalValues() : GetRecordValues();
        if (g.listener_) g.listener_->SkipRecord(g, valores, rs_->BookMark());
    }
    // A negative row leaves the saved position as it was.
    if (N >= 0) {
        RsRow = N;
        RsBookmark = rs_->BookMark();
    }
}

// --- cells

QVariantList GListVDados::EditValues() const {
    // One value per column, in column order.
    QVariantList v;
    for (int i = 1; i <= NumColunas(); ++i) v.append(E(i).EditValue);
    return v;
}

QVariantList GListVDados::OriginalValues() const {
    QVariantList v;
    for (int i = 1; i <= NumColunas(); ++i) v.append(E(i).OriginalValue);
    return v;
}

// Two layouts are read. One starts with "lt" and two zero bytes, then a 32-bit little-endian
// length at bytes 4 to 7; the name begins after that many more bytes, so a length of 2 puts it at
// byte 10. The other has the name length in the first byte, so a first byte of 5 takes the next 5
// bytes.
QString GListVDados::NomeMidia(const QByteArray& valor) {
    QByteArray nome;
    if (valor.size() >= 8 && valor.startsWith(QByteArray("lt\0\0", 4))) {
        const quint32 n = quint32(quint8(valor[4])) | quint32(quint8(valor[5])) << 8 |
                          quint32(quint8(valor[6])) << 16 | quint32(quint8(valor[7])) << 24;
        const qint64 inicio = 8 + qint64(n);
        if (inicio < valor.size()) nome = valor.mid(int(inicio));
    } else if (!valor.isEmpty()) {
        const int n = quint8(valor[0]);
        nome = valor.mid(1, n);
    }
    // The name ends at its first zero byte, or with the value when it carries none.
    const int zero = nome.indexOf('\0');
    if (zero >= 0) nome.truncate(zero);
    return DeWin1252(nome);
}

// The selected row under edit bypasses the cache, because its cells show edit values, not stored
// ones.
bool GListVDados::UsaCache(int linha) const {
    if (CacheSize <= 0 || linha < 0 || ModoLista()) return false;
    const int selecionada = g.lista_ ? g.lista_->SelectedItem() : -1;
    return linha != selecionada || !Editing;
}

// Sources in order: the list items in list mode, then the cache, then the edit values of the
// edited row or the current record. A value read from the recordset is stored in the cache before
// the logical and numeric conversions below.
QVariant GListVDados::GetCellValue(int linha, int coluna) {
    if (!Existe(coluna)) return {};
    ColumnState& st = E(coluna);
    const GColumn* col = C(coluna);
    const int tipo = col->ColumnType();
    QVariant valor;
    bool achado = false;
    const int selecionada = g.lista_ ? g.lista_->SelectedItem() : -1;
    const bool emEdicao = linha >= 0 && linha == selecionada && Editing;

    if (ModoLista()) {
        if (linha >= 0 && linha < ListItems.size()) valor = ListItems.at(linha);
        achado = true;
    }
    if (!achado && UsaCache(linha)) {
        EnsureRowCached(linha);
        // A cached slot counts only when its value was filled; a slot may hold only text.
        if (Celula* c = CelulaCache(linha, coluna); c && c->temValor) {
            valor = c->valor;
            achado = true;
        }
    }
    if (!achado) {
        if (linha >= 0) PositionRecordset(linha, false);
        if (emEdicao) {
            // An empty, unchanged bound cell of the edited row asks the listener for a default
            // when the cell is editable and unlocked, is a sequence column, or is locked but not
            // the current column. A null or invalid default leaves the cell empty.
            if (Vinculada(coluna) && !st.Changed && Vazio(st.EditValue)) {
                bool habilitada = true;
                bool travada = false;
                g.e_->ComputeCellLock(linha, coluna, habilitada, travada);
                const bool atual = g.lista_ && g.lista_->Col() == coluna;
                if ((habilitada && !st.Locked && !st.LockedNow) || ColunaSequencia(coluna, false) ||
                    (!atual && (st.Locked || st.LockedNow))) {
                    QVariant padrao;
                    if (g.listener_) g.listener_->GetColumnDefaultValue(g, coluna, EditValues(), padrao);
                    if (padrao.isValid() && !EhNulo(padrao)) {
                        st.EditValue = padrao;
                        st.FromDefault = true;
                    }
                }
            }
            valor = st.EditValue;
        } else if (linha >= 0 && !EhLinhaInsercao(linha) && !UboundMode && rs_ && !rs_->Eof() && !rs_->Bof()) {
            if (Vinculada(coluna) || !st.ComboFieldsList.isEmpty()) {
                // A field the rows lack shows as an empty cell, not as a value.
                if (!CampoLegivel(coluna)) return {};
                valor = rs_->FieldValue(CampoDoRegistro(coluna));
                // Image columns show the media name held in the bytes, never the bytes themselves.
                if (tipo == TIPO_IMAGEM) valor = EhNulo(valor) || !valor.isValid() ? QVariant() : QVariant(NomeMidia(valor.toByteArray()));
            }
        }
        if (UsaCache(linha)) {
            if (Celula* c = CelulaCache(linha, coluna)) {
                c->valor = valor;
                c->temValor = true;
            }
        }
    }

    if (tipo == TIPO_LOGICO) {
        // Text is true only when it is non-blank and Val of it is nonzero, so "0" is false and "1"
        // true; other values are true when they are non-null and nonzero.
        if (valor.typeId() == QMetaType::QString) return !valor.toString().trimmed().isEmpty() && Val(valor.toString()) != 0;
        return valor.isValid() && !EhNulo(valor) && valor.toDouble() != 0;
    }
    const bool vazio = SemValor(valor);
    // An empty numeric cell shows 0, except on the insert row and in list mode; so does an empty
    // combo column whose table field is numeric.
    if (vazio && tipo == TIPO_NUMERICO && !EhLinhaInsercao(linha) && !ModoLista()) return 0;
    if (vazio && !st.ComboTable.isEmpty() && !st.ComboDataBase.isEmpty() && CampoNumericoNaTabela(col->NameFilter()))
        return 0;
    return valor;
}

// Texts come from the cache, or from the value or the lookup field, may then be replaced by the
// listener, and are formatted and cached. Reading moves the recordset, so the selected row's
// bookmark is restored before returning.
QString GListVDados::GetCellText(int linha, int coluna) {
    if (!Existe(coluna)) return {};
    ColumnState& st = E(coluna);
    const GColumn* col = C(coluna);
    const int selecionada = g.lista_ ? g.lista_->SelectedItem() : -1;
    const bool emEdicao = linha >= 0 && linha == selecionada && Editing;

    if (UsaCache(linha)) {
        EnsureRowCached(linha);
        if (Celula* c = CelulaCache(linha, coluna); c && c->temTexto) return c->texto;
    }

    QVariant texto;
    if (!st.EhLookup()) {
        texto = GetCellValue(linha, coluna);
    } else {
        if (linha >= 0) PositionRecordset(linha, false);
        FormataCampos* lk = st.LookupField.get();
        if (emEdicao) {
            // Called for its side effect: it may fill the edit value from the column default.
            GetCellValue(linha, coluna);
            // The lookup is set again only when its text or value disagrees with the edit, and the
            // edit text is taken from it only when the lookup holds a value.
            if (lk && (lk->Text() != st.EditText || lk->Value() != st.EditValue)) {
                g.lista_->ElevaQuiet();
                lk->SetSetOriginalValue(true);
                lk->SetValue(st.EditValue);
                g.lista_->BaixaQuiet();
                if (!Vazio(lk->Value())) st.EditText = lk->Text();
            }
            texto = st.EditText;
            // Without a combo table and with no edit text, the raw edit value is shown.
            if (st.ComboTable.isEmpty() && st.EditText.isEmpty() && !Vazio(st.EditValue)) texto = st.EditValue;
        } else if (linha >= 0 && !EhLinhaInsercao(linha) && rs_ && !rs_->Eof() && !rs_->Bof() && Vinculada(coluna) &&
                   CampoLegivel(coluna)) {
            if (st.ComboFieldsRelation.isEmpty()) {
                const QVariant v = rs_->FieldValue(col->NameFilter());
                if (lk) {
                    // The lookup is set again only when it holds another value or no text; the
                    // listener may adjust the filter using the row's values first. The recordset
                    // is then put back on the row.
                    if (lk->Value() != v || lk->Text().isEmpty()) {
                        QString filtro = st.ComboFieldsFilter;
                        if (!st.ComboTable.isEmpty() && g.listener_)
                            g.listener_->GetColumnFilter(g, coluna, GetRowValues(linha), filtro);
                        g.lista_->ElevaQuiet();
                        lk->SetFilter(filtro);
                        lk->SetSetOriginalValue(true);
                        lk->SetValue(v);
                        g.lista_->BaixaQuiet();
                        PositionRecordset(linha, false);
                    }
                    texto = lk->Text();
                } else {
                    texto = v;
                }
            } else {
                // With a relation, each shown field is read from the joined column named
                // field_table, shortened by the database, and the parts are joined with three
                // spaces. For example, "Nome; Cidade" over table Cli reads Nome_Cli and
                // Cidade_Cli.
                QStringList partes;
                GDataBase* banco = rs_->DataBase();
                for (const QString& campo : st.ComboFieldsShow.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    QString nome = campo.trimmed() + QLatin1Char('_') + st.ComboTable;
                    if (banco) nome = banco->GetFieldNameShort(nome);
                    partes.append(rs_->FieldValue(nome).toString());
                }
                texto = partes.join(QStringLiteral("   "));
            }
        }
    }

    // The listener may override the text of unbound columns and of any column in Ubound mode,
    // except on the insert row when it is not being edited.
    if (!EhLinhaInsercao(linha) || emEdicao) {
        if (UboundMode || !Vinculada(coluna)) {
            if (linha >= 0) PositionRecordset(linha, false);
            QString novo = texto.toString();
            if (g.listener_) g.listener_->GetColumnValue(g, linha, coluna, GetRowValues(linha), novo);
            texto = novo;
        }
    }

    QString resultado;
    // Only non-empty plain values are formatted, never lookups, images or Ubound texts. Any other
    // non-null value shows as raw text, booleans as "-1" or "0".
    if (!UboundMode && !st.EhLookup() && !SemValor(texto) && col->ColumnType() != TIPO_IMAGEM) {
        resultado = TextoFormatado(coluna, texto);
    } else if (texto.isValid() && !EhNulo(texto)) {
        resultado = texto.typeId() == QMetaType::Bool ? (texto.toBool() ? QStringLiteral("-1") : QStringLiteral("0"))
                                                       : texto.toString();
    }
    if (UsaCache(linha)) {
        if (Celula* c = CelulaCache(linha, coluna)) {
            c->texto = resultado;
            c->temTexto = true;
        }
    }
    RestoreSelBookmark();
    return resultado;
}

// Row -1 means the selected row. The selected row gives its original values, or its edit values
// while editing; no row and the insert row give one null per column.
QVariantList GListVDados::GetRowValues(int linha) {
    const int selecionada = g.lista_ ? g.lista_->SelectedItem() : -1;
    if (linha == -1) linha = selecionada;
    QVariantList v;
    const int n = NumColunas();
    if (linha >= 0 && linha == selecionada && !Editing) return OriginalValues();
    if (linha >= 0 && linha == selecionada && Editing) return EditValues();
    if (ModoLista() || UboundMode) {
        for (int i = 1; i <= n; ++i) v.append(GetCellValue(linha, i));
        return v;
    }
    if (linha < 0 || EhLinhaInsercao(linha)) {
        for (int i = 1; i <= n; ++i) v.append(QVariant());
        return v;
    }
    PositionRecordset(linha, false);
    return GetRecordValues();
}

// Values at the recordset's current position; unreadable fields and positions off either end give
// nulls.
QVariantList GListVDados::GetRecordValues() {
    QVariantList v;
    const bool noRegistro = rs_ && !rs_->Eof() && !rs_->Bof();
    for (int i = 1; i <= NumColunas(); ++i) {
        if (noRegistro && (Vinculada(i) || !E(i).ComboFieldsList.isEmpty()) && CampoLegivel(i))
            v.append(rs_->FieldValue(CampoDoRegistro(i)));
        else v.append(QVariant());
    }
    return v;
}

// Formats are memoized per column: numbers and dates keyed as doubles (a date by its Dias),
// strings by their text, each map cleared at 4096 entries. Other types are formatted on every
// call.
QString GListVDados::TextoFormatado(int coluna, const QVariant& valor) {
    const GColumn* col = C(coluna);
    if (!col) return {};
    FormataCampos& f = g.e_->Editor();
    bool numero = false;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
        numero = true;
        break;
    case QMetaType::QString:
        break;
    default:
        if (valor.typeId() != qMetaTypeId<VbDate>()) return f.FormatField(valor, col->Mask(), TipoDado(col->ColumnType()));
    }
    // A change of decimal separator makes every stored text stale, so the memo is dropped.
    if (separadorFormatos_ != ctx().g_sep_decimal) {
        EsqueceFormatos();
        separadorFormatos_ = ctx().g_sep_decimal;
    }
    if (int(formatos_.size()) < coluna) formatos_.resize(size_t(coluna));
    Formatos& memo = formatos_[size_t(coluna - 1)];
    if (numero || valor.typeId() == qMetaTypeId<VbDate>()) {
        QHash<double, QString>& h = numero ? memo.numeros : memo.datas;
        const double chave = numero ? valor.toDouble() : valor.value<VbDate>().Dias();
        if (const auto it = h.constFind(chave); it != h.constEnd()) return *it;
        const QString texto = f.FormatField(valor, col->Mask(), TipoDado(col->ColumnType()));
        if (h.size() >= 4096) h.clear();
        h.insert(chave, texto);
        return texto;
    }
    const QString chave = valor.toString();
    if (const auto it = memo.textos.constFind(chave); it != memo.textos.constEnd()) return *it;
    const QString texto = f.FormatField(valor, col->Mask(), TipoDado(col->ColumnType()));
    if (memo.textos.size() >= 4096) memo.textos.clear();
    memo.textos.insert(chave, texto);
    return texto;
}

void GListVDados::EsqueceFormatos() {
    formatos_.clear();
}

// --- row cache

void GListVDados::RedimensionaCache() {
    // CacheSize slots, all empty; CacheFirst -1 marks the window as not placed yet.
    Cache.assign(size_t(std::max(0, CacheSize)), {});
    CacheFirst = -1;
}

void GListVDados::EsvaziaCache() {
    // Keeps the slot count and empties each slot.
    for (auto& slot : Cache) slot.clear();
    CacheFirst = -1;
}

// Keeps a window of CacheSize rows starting at the 1-based row CacheFirst, shifting slots so that
// cells still inside the window are kept. For example, with n=10 and first=21, row 17 (c=18) gives
// d=3: first becomes 18 and slots move up by 3. Row 31 (c=32, last=30) gives d=2: first becomes 23
// and slots move down by 2.
void GListVDados::EnsureRowCached(int linha) {
    const int n = CacheSize;
    if (n <= 0) return;
    if (int(Cache.size()) != n) RedimensionaCache();
    const int c = linha + 1;
    const int first = CacheFirst;
    const int last = first + n - 1;
    auto esvazia = [&] {
        for (auto& slot : Cache) slot.clear();
    };
    if (first != -1 && c >= first && c <= last) return;
    if (first == -1) {
        // A first fill near the end places the window so that it ends on the last item. For
        // example, ItemCount=100, n=10 and c=95 give first=91.
        CacheFirst = (c > ItemCount - n + 1 && ItemCount > n) ? ItemCount - n + 1 : c;
        esvazia();
    } else if (c < first) {
        const int d = first - c;
        CacheFirst = c;
        if (d < n) {
            for (int i = n - 1; i >= d; --i) Cache[size_t(i)] = std::move(Cache[size_t(i - d)]);
            for (int i = 0; i < d; ++i) Cache[size_t(i)].clear();
        } else {
            esvazia();
        }
    } else {
        const int d = c - last;
        if (d <= n) {
            CacheFirst = c - n + 1;
            for (int i = 0; i < n - d; ++i) Cache[size_t(i)] = std::move(Cache[size_t(i + d)]);
            for (int i = n - d; i < n; ++i) Cache[size_t(i)].clear();
        } else {
            // A jump past the window starts it at the requested row, but no later than the last
            // full window and no earlier than row 1.
            CacheFirst = std::max(1, std::min(c, ItemCount - n + 1));
            esvazia();
        }
    }
}

// Gives nullptr outside the window or for columns below 1; a slot grows to the current column
// count when first touched.
GListVDados::Celula* GListVDados::CelulaCache(int linha, int coluna) {
    if (CacheFirst < 0 || CacheSize <= 0) return nullptr;
    const int slot = linha + 1 - CacheFirst;
    if (slot < 0 || slot >= int(Cache.size()) || coluna < 1) return nullptr;
    auto& s = Cache[size_t(slot)];
    if (int(s.size()) < NumColunas()) s.resize(size_t(NumColunas()));
    if (coluna > int(s.size())) return nullptr;
    return &s[size_t(coluna - 1)];
}

// Drops one row's cached cells, so the row is read again on the next paint.
void GListVDados::EsqueceLinhaCache(int linha) {
    if (CacheFirst < 0 || linha < 0) return;
    const int slot = linha + 1 - CacheFirst;
    if (slot >= 0 && slot < int(Cache.size())) Cache[size_t(slot)].clear();
}

// --- binding

int GListVDados::TopDoSQL(const QString& sql) {
    const QString lista = ClausulaSQL(sql, SQL_SELECT).trimmed();
    if (!lista.startsWith(QStringLiteral("TOP "), Qt::CaseInsensitive)) return -1;
    QString resto = lista.mid(4).trimmed();
    const int fim = resto.indexOf(QRegularExpression(QStringLiteral("[^0-9]")));
    if (fim >= 0) resto.truncate(fim);
    bool ok = false;
    const int n = resto.toInt(&ok);
    return ok ? n : -1;
}

// Creates the owned recordset once and switches to it, dropping every connection to the recordset
// used before.
void GListVDados::GaranteProprio() {
    if (!proprio_) {
        proprio_ = std::make_unique<GRecordSet>();
    }
    if (rs_ != proprio_.get()) {
        if (rs_) disconnect(rs_, nullptr, this, nullptr);
        rs_ = proprio_.get();
        LigaRecordset();
    }
}

// UniqueConnection keeps repeated calls from connecting twice; a destroyed recordset clears rs_ so
// later calls find none.
void GListVDados::LigaRecordset() {
    if (!rs_) return;
    connect(rs_, &GRecordSet::Opened, this, &GListVDados::AoAbrirOuProgredir, Qt::UniqueConnection);
    connect(rs_, &GRecordSet::FetchProgress, this, &GListVDados::AoAbrirOuProgredir, Qt::UniqueConnection);
    connect(rs_, &GRecordSet::FetchComplete, this, &GListVDados::AoCompletar, Qt::UniqueConnection);
    connect(rs_, &QObject::destroyed, this, [this](QObject* o) {
        if (o == rs_) rs_ = nullptr;
    });
}

// No list or no TOP box gives empty text.
static QString TextoTop(GListVLista* v) {
    QLineEdit* t = v ? v->CaixaTop() : nullptr;
    return t ? t->text() : QString();
}

static void DefineTextoTop(GListVLista* v, const QString& texto) {
    if (QLineEdit* t = v ? v->CaixaTop() : nullptr) t->setText(texto);
}

// Returns early when the owned recordset is already open with the same SQL, where, order,
// auto-column flag and TOP, unless forced. Otherwise it rebuilds filter, order and TOP, opens, and
// then resets the count, the columns and the selection.
void GListVDados::OpenRecordSet(const QString& vgSQL, int vgCursorType, bool vgAutoColumn, const QString& vgWh,
                                const QString& vgOrd, int vgTop, int vgNDb, bool vgNative, bool vgForceOpen) {
    if (vgSQL == SQLSource && vgWh == OpenWhere && vgOrd == OpenOrder && vgAutoColumn == OpenAutoColumn &&
        vgTop == InitialTop && !vgForceOpen && rs_ == proprio_.get() && rs_)
        return;

    ListItems.clear();
    ListModeFlag = false;
    ResetPositionCache();
    InitialTop = TopDoSQL(vgSQL);
    if (InitialTop >= 0) DefineTextoTop(g.lista_, QString::number(InitialTop));

    GaranteProprio();
    BuildFilterWhere();
    // Saved before Reset and set again after it, so the filter and order just built survive the
    // reset.
    const QString where = rs_->ExternalWhere();
    const QString ordem = rs_->ExternalOrderBy();

    rs_->Reset();
    rs_->SetCursorType(vgCursorType);
    rs_->SetTop(vgTop);
    rs_->SetWhere(vgWh);
    rs_->SetOrderBy(vgOrd);
    rs_->SetSelectColumns(QString());
    GConnection* conexao = ConexaoAplicacao();
    // A database number below 1 is taken as 1.
    GDataBase* banco = conexao ? conexao->Item(vgNDb < 1 ? 1 : vgNDb) : nullptr;
    if (banco) rs_->SetDataBase(banco);
    rs_->SetLeitura(Leitura);
    rs_->SetSource(vgSQL);
    rs_->SetExternalWhere(where);
    rs_->SetExternalOrderBy(ordem);
    ApplyTop();

    SQLSource = vgSQL;
    OpenWhere = vgWh;
    OpenOrder = vgOrd;
    OpenAutoColumn = vgAutoColumn;

    rs_->ClearRelations();
    // Relations are added again for each column that has one.
    for (int i = 1; i <= NumColunas(); ++i) {
        const ColumnState& st = E(i);
        if (st.EhRelacao())
            rs_->AddRelation(st.ComboTable, st.ComboFieldCapture, st.ComboFieldsList, st.ComboFieldsOrder,
                             st.ComboFieldsFilter, st.ComboFieldsRelation);
    }

    // Native opens pass the SQL text; otherwise it is empty and the recordset works from its
    // source.
    QString sql = vgNative ? vgSQL : QString();
    try {
        // Updatable when deletes, edits or inserts are allowed.
        rs_->OpenRecordSet(sql, nullptr, vgNative, AllowDelete || AllowEdit || AllowInsert, false);
    } catch (...) {
        // The failed open closed the rows: the grid shows none rather than reading a closed
        // recordset on every paint.
        ResetPositionCache();
        EditRow = EditCol = -1;
        SetItemCount(0);
        throw;
    }
    FiltroRecusado = false;

    // Restarts the filter timer when the filter bar shows typed text and the filter applies
    // itself.
    if (g.lista_ && g.lista_->Aparencia().ShowFilterBar && g.f_->AlgumTexto() && AutoApplyFilter) g.f_->LigaTimer();
    if (BuscaCompleta() && g.listener_) g.listener_->RecordSetChanged(g, rs_);

    RsEditable = rs_->Editable();
    RsInsertable = rs_->Insertable();
    RsDeletable = rs_->Deletable();
    SetItemCount(rs_->RecordCount());

    // Auto columns replace every column with one per table column.
    if (vgAutoColumn) {
        g.ClearColumns();
        if (GTable* t = rs_->Table()) {
            for (int i = 1; i <= t->Columns().Count(); ++i) {
                OpcoesColuna o;
                o.vgColumnWidth = -1;
                g.AddColumn(t->Columns().Item(i), nullptr, o);
            }
        }
    }

    ResetPositionCache();
    EditRow = EditCol = -1;
    if (g.lista_) {
        g.lista_->ForcaCol(g.lista_->GetVisibleCol(0));
        if (ListCount == 0) {
            g.lista_->SelecionaItem(-1);
            g.e_->LoadRowValues(-1);
        } else {
            g.lista_->SelecionaItem(-1);
            g.lista_->SelectRow(0, true);
        }
        g.lista_->MarcaEditorSujo();
        g.lista_->SyncEditor();
    }
    // Totals only once every row has arrived; until then AoAbrirOuProgredir and AoCompletar
    // compute them.
    if (BuscaCompleta()) g.a_->ComputeColumnTotals(0);
    if (g.lista_) g.lista_->Refresh();
}

// Adopts a recordset from outside, which may be null; the owned one is kept but no longer used.
void GListVDados::SetRecordSet(GRecordSet* rs) {
    if (rs_ && rs_ != rs) disconnect(rs_, nullptr, this, nullptr);
    rs_ = rs;
    LigaRecordset();
    if (g.listener_) g.listener_->RecordSetChanged(g, rs_);
    if (!rs_) return;
    InitialTop = TopDoSQL(rs_->Source());
    if (InitialTop >= 0) DefineTextoTop(g.lista_, QString::number(InitialTop));
    ListItems.clear();
    ListModeFlag = false;
    SQLSource = rs_->Source();
    RsEditable = rs_->Editable();
    RsInsertable = rs_->Insertable();
    RsDeletable = rs_->Deletable();
    SetItemCount(rs_->RecordCount());
    if (g.lista_) g.lista_->SelecionaItem(-1);
    ResetPositionCache();
    EditRow = EditCol = -1;
    // An empty recordset ends any row edit instead of moving.
    if (rs_->RecordCount() > 0) rs_->MoveFirst();
    else g.e_->EndRowEdit(false, true);
    if (g.lista_) {
        g.lista_->ForcaCol(g.lista_->GetVisibleCol(0));
        if (ListCount > 0) g.lista_->SelectRow(0, true);
    }
    g.a_->ComputeColumnTotals(0);
    if (g.lista_) g.lista_->Refresh();
}

// Moves the recordset to the selected row unless editing; the position state is reset because the
// caller may move it further.
GRecordSet* GListVDados::RecordSetSelecionado() {
    if (rs_ && MarcadorReal(SelBookmark) && !Editing) {
        try {
            rs_->SetBookMark(SelBookmark);
        } catch (const GErro&) {
        }
    }
    ResetPositionCache();
    return rs_;
}

// Each step swallows GErro so the later steps still run. The requery is skipped while rows are
// still arriving or when the recordset holds more than the limit.
void GListVDados::ReBind() {
    GListVLista* v = g.lista_;
    if (!rs_ || Editing) {
        if (v) v->Refresh();
        return;
    }
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const GErro&) {
        }
    };
    ResetPositionCache();
    EsvaziaCache();
    if (rs_->Source().isEmpty() && rs_->RsSource().isEmpty()) {
        if (v) v->Refresh();
        return;
    }
    passo([&] {
        if (BuscaCompleta() && rs_->RecordCount() <= kLimiteRequery) {
            rs_->Requery();
            SetItemCount(rs_->RecordCount());
        }
    });
    passo([&] {
        // Only the current row is let go: the rows picked on the side bar stay picked.
        if (v) {
            const QString marcadas = v->SelectedRows();
            v->SelecionaItem(-1);
            v->DefineSelectedRows(marcadas);
            v->Repaint();
        }
        if (rs_->RecordCount() > 0) rs_->MoveFirst();
    });
    passo([&] {
        // With an edit pending, the editor column is cleared and the editor marked for rebuilding.
        if (PreEditing) {
            EditCol = -1;
            if (v) v->MarcaEditorSujo();
        }
        if (BuscaCompleta() && g.listener_) g.listener_->RecordSetChanged(g, rs_);
        if (v) v->Refresh();
    });
}

// Keeps the current record selected after a refresh; AbsolutePosition is 1-based, so 1 is
// subtracted.
void GListVDados::RefreshRecordSet() {
    if (!rs_) return;
    const QVariant bm = rs_->BookMark();
    SetItemCount(rs_->RecordCount());
    ResetPositionCache();
    if (MarcadorReal(bm)) {
        rs_->SetBookMark(bm);
        if (g.lista_) g.lista_->SelecionaItem(rs_->AbsolutePosition() - 1);
    }
    if (g.lista_) g.lista_->Refresh();
}

void GListVDados::CloseRecordset() {
    if (rs_) rs_->CloseRecordset();
    SQLSource.clear();
    EsvaziaCache();
    if (g.lista_) g.lista_->ForcaCol(-1);
    ResetPositionCache();
    SetItemCount(0);
    if (g.lista_) {
        g.lista_->Refresh();
        g.lista_->MarcaEditorSujo();
        g.lista_->SyncEditor();
    }
    // -2 is sent as the bookmark, which MarcadorReal treats as no position.
    if (g.listener_) g.listener_->SkipRecord(g, OriginalValues(), QVariant(qint16(-2)));
}

void GListVDados::ApplyFilterAndOrder() {
    // A pending edit is ended first; when EndRowEdit returns true nothing is applied.
    if (Editing || PreEditing) {
        if (g.e_->EndRowEdit(true, true)) return;
    }
    if (SQLSource.isEmpty() || !rs_) return;
    // Until the rows are read: a typed value that is no number fails already here.
    FiltroRecusado = true;
    GListVLista* v = g.lista_;
    if (v) v->SelecionaItem(-1);
    BuildFilterWhere();
    ApplyTop();
    const bool externas = !rs_->ExternalWhere().isEmpty() || !rs_->ExternalOrderBy().isEmpty() || rs_->ExternalTop() != -1;
    // A sub-select keeps its ORDER BY only under a TOP.
    if (externas && !ClausulaSQL(rs_->Source(), SQL_ORDER_BY).isEmpty() && rs_->Top() == -1) rs_->SetTop(kTopIlimitado);
    QString vazio;
    try {
        rs_->OpenRecordSet(vazio, nullptr, false, true, false);
        rs_->Populate();
    } catch (...) {
        // The failed read closed the rows: the grid shows none rather than reading them again
        // on every paint.
        ResetPositionCache();
        EditRow = EditCol = -1;
        SetItemCount(0);
        throw;
    }
    FiltroRecusado = false;
    ResetPositionCache();
    // The new rows make the side-bar picks and the picked rows' totals meaningless, so both are
    // cleared.
    if (v) v->DefineSelectedRows(QString());
    for (int i = 1; i <= NumColunas(); ++i) {
        ColumnState& st = E(i);
        st.SelSum = st.SelMax = st.SelMin = st.SelAvg = 0;
    }
    EditRow = EditCol = -1;
    ReBind();
    SetItemCount(rs_->RecordCount());
    if (BuscaCompleta()) g.a_->ComputeColumnTotals(0);
    AvisaFormDasLinhas();
}

// Only the nearest FormContract ancestor is looked at, and the shell is told only when that form
// works on this recordset.
void GListVDados::AvisaFormDasLinhas() {
    ServicosShell* shell = ctx().shell;
    if (!shell) return;
    for (QWidget* w = g.parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<FormContract*>(w)) {
            if (f->vgTb() == rs_) shell->AtualizaForm(w);
            return;
        }
}

// Order columns are sorted by precedence, ties in column order. For example, column 3 at
// precedence 1 ascending and column 1 at precedence 2 descending give their operands as "c3, c1
// DESC".
void GListVDados::BuildFilterWhere() {
    if (!rs_) GaranteProprio();
    rs_->SetExternalWhere(g.f_->MontaCondicoes());
    QList<int> ordenadas;
    for (int i = 1; i <= NumColunas(); ++i)
        if (E(i).OrderDirection != 0) ordenadas.append(i);
    std::stable_sort(ordenadas.begin(), ordenadas.end(),
                     [this](int a, int b) { return E(a).OrderPrecedence < E(b).OrderPrecedence; });
    QStringList partes;
    for (int i : ordenadas) {
        QString nome = g.f_->NomeOperando(i);
        if (E(i).OrderDirection == -1) nome += QStringLiteral(" DESC");
        partes.append(nome);
    }
    if (!partes.isEmpty()) rs_->SetExternalOrderBy(partes.join(QStringLiteral(", ")));
}

// Without RemoveInitialTop the SQL's own TOP stays: a box equal to it adds no outer TOP, a
// different box becomes the outer TOP, and no TOP in the SQL resets the box to "0". For example,
// TOP 50 with the box at 20 gives Top 50 and ExternalTop 20. With RemoveInitialTop and no filter
// or order, the box becomes the TOP itself.
void GListVDados::ApplyTop() {
    if (!rs_) return;
    const int caixa = int(Val(TextoTop(g.lista_)));
    if (!RemoveInitialTop) {
        rs_->SetTop(InitialTop);
        if (caixa == InitialTop) {
            rs_->SetExternalTop(0);
        } else if (InitialTop < 1) {
            DefineTextoTop(g.lista_, QStringLiteral("0"));
            rs_->SetExternalTop(-1);
        } else {
            rs_->SetExternalTop(caixa);
        }
    } else if (rs_->ExternalWhere().isEmpty() && rs_->ExternalOrderBy().isEmpty()) {
        rs_->SetTop(caixa);
        rs_->SetExternalTop(0);
    } else {
        rs_->SetExternalTop(caixa);
        rs_->SetTop(rs_->OrderBy().isEmpty() ? 0 : kTopIlimitado);
    }
}

// Only existing bound columns sort. Code 99 cycles ascending, descending, then off, but a
// descending column turns off only if it ranks last; otherwise it goes back to ascending. A newly
// sorted column ranks after every other one.
void GListVDados::DefineOrderColumn(int coluna, int ordem) {
    if (!Existe(coluna) || !Vinculada(coluna)) return;
    ColumnState& st = E(coluna);
    int maior = 0;
    int colunaMaior = 0;
    for (int i = 1; i <= NumColunas(); ++i)
        if (E(i).OrderDirection != 0 && E(i).OrderPrecedence > maior) {
            maior = E(i).OrderPrecedence;
            colunaMaior = i;
        }
    int nova = ordem;
    if (ordem == 99) {
        if (st.OrderDirection == 0) nova = 1;
        else if (st.OrderDirection == 1) nova = -1;
        else nova = colunaMaior == coluna ? 0 : 1;
    }
    if (nova != 0 && st.OrderDirection == 0) st.OrderPrecedence = maior + 1;
    if (nova == 0) st.OrderPrecedence = 0;
    st.OrderDirection = nova;
    ApplyFilterAndOrder();
    if (FormContract* f = FormAtivo(); f && f->vgEmBrowse() && ctx().shell) ctx().shell->SeletorOrdemPrimeiro();
}

void GListVDados::ClearOrderAllColumns() {
    // Clears every column's order but does not reapply it; the next ApplyFilterAndOrder does.
    for (int i = 1; i <= NumColunas(); ++i) {
        E(i).OrderDirection = 0;
        E(i).OrderPrecedence = 0;
    }
}

// Runs on open and on each fetched batch, so the count, the totals and the frame follow the rows
// as they arrive.
void GListVDados::AoAbrirOuProgredir() {
    if (!rs_) return;
    SetItemCount(rs_->RecordCount());
    ResetPositionCache();
    g.a_->ComputeColumnTotals(0);
    if (g.lista_) g.lista_->RedrawFrame(true);
}

// Once every row has arrived, the first row is selected if none is, and the listener is told of
// the recordset and the current record.
void GListVDados::AoCompletar() {
    if (!rs_) return;
    SetItemCount(rs_->RecordCount());
    if (g.lista_ && g.lista_->SelectedItem() < 0 && ListCount > 0) g.lista_->SelecionaItem(0);
    ResetPositionCache();
    if (g.listener_) {
        g.listener_->RecordSetChanged(g, rs_);
        g.listener_->SkipRecord(g, EditValues(), rs_->BookMark());
    }
    g.a_->ComputeColumnTotals(0);
    if (g.lista_) {
        g.lista_->Refresh();
        g.lista_->RedrawFrame();
    }
}

} // namespace zorv
