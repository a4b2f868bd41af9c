// The incoming invoice's two child grids: items (Grid(0)) and installments (Grid(1)).
#include "CelulasGrade.h"
#include "ConexaoAplicacao.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVRetorno.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "ItensNotaEntrada.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "ParcelasNotaEntrada.h"
#include "Relogio.h"
#include "VbDate.h"
#include "frmFrm00608.h"

namespace zorv {

namespace {

// Routes the item and installment grid events of the incoming invoice form to the ItensNotaEntrada
// and ParcelasNotaEntrada rules, and builds the columns of both grids. ColunasDaGrade fixes the
// column order that the handlers read back. The Columns list is zero-based while the Column
// argument counts from one. Each handler builds the edited line from the cells and the stored line
// from the grid's recordset. It undoes the stored line's effect before an edit or delete and
// applies it again after the update. Line numbers are reserved as a default value, confirmed after
// a new row is stored and given back when an edit is cancelled.
const QString kChaveFrm00608Grades = QStringLiteral("Código da entrada");
constexpr quint32 kCorVerde = 0xC0FFC0; // blue-green-red
// Grid status value meaning a new row is being included; a reserved line number is confirmed or
// given back only in this status.
constexpr int kStatusIncluindo = 2;
// Keeps the product picker to parts only; the search query below carries the same condition.
const QString kFiltroPeca = QStringLiteral("Tipo = 'PEÇA'");
const QString kPesquisaPeca = QStringLiteral(
    "SELECT [Peças ou serviços].[Código de barras], [Peças ou serviços].Descrição, [Peças ou serviços].Grupo, "
    "[Peças ou serviços].[Código da peça] FROM [Peças ou serviços] WHERE ([Peças ou serviços].Tipo = 'PEÇA') "
    "ORDER BY [Peças ou serviços].Descrição");


// The rules objects take a database reference, so a missing connection raises GErro 91 here
// instead of handing them a null pointer.
GDataBase& Banco() {
    GDataBase* b = BancoAplicacao();
    if (!b) throw GErro(91, QStringLiteral("frmFrm00608"), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

// Reads the line as stored in the grid's recordset, not as typed in the cells. With no current row
// only the entry code is set and the other members keep their defaults. Quantity goes through
// QuantidadeMilesimos and the amounts through DinheiroDe.
ItemNota ItemGravado(GRecordSet* rs, const QString& codigo) {
    ItemNota i;
    i.codigoEntrada = codigo;
    if (!TemLinhaAtual(rs)) return i;
    i.item = rs->FieldValue(QStringLiteral("Item")).toInt();
    i.codigoPeca = rs->FieldValue(QStringLiteral("Código da peça")).toString();
    i.quantidade = QuantidadeMilesimos(rs->FieldValue(QStringLiteral("Quantidade")));
    i.unitario = DinheiroDe(rs->FieldValue(QStringLiteral("Valor unitário")));
    i.desconto = DinheiroDe(rs->FieldValue(QStringLiteral("Valor do desconto")));
    i.intLan = rs->FieldValue(QStringLiteral("Int~lan")).toLongLong();
    return i;
}

// Same as ItemGravado for an installment: the stored row, or just the entry code when the
// recordset has no current row.
ParcelaNota ParcelaGravada(GRecordSet* rs, const QString& codigo) {
    ParcelaNota p;
    p.codigoEntrada = codigo;
    if (!TemLinhaAtual(rs)) return p;
    p.parcela = rs->FieldValue(QStringLiteral("Parcela")).toString();
    p.forma = rs->FieldValue(QStringLiteral("Descrição da forma")).toString();
    p.vencimento = DataCelula(rs->FieldValue(QStringLiteral("Data vencimento")));
    p.valor = DinheiroDe(rs->FieldValue(QStringLiteral("Valor")));
    p.intLan = rs->FieldValue(QStringLiteral("Int~lan")).toLongLong();
    return p;
}

// Copies a refusal into the grid's out-parameters; an accepted line leaves ok, coluna and mensagem
// as the grid passed them.
void Recusa(const RecusaLinha& r, bool& ok, int& coluna, QString& mensagem) {
    if (r.Aceita()) return;
    ok = false;
    mensagem = r.mensagem;
    coluna = r.coluna;
}

} // namespace

// Index 0 builds the items grid from the items table, and any other index builds the installments
// grid. Without a connection or table the grid's existing columns stay as they are, since
// ClearColumns is reached only after the table is found.
void frmFrm00608::ColunasDaGrade(int indice, GListV& grade) {
    GDataBase* banco = BancoAplicacao();
    const GTable* t = banco ? banco->Tables().Item(QString::fromUtf8(indice == 0 ? ItensNotaEntrada::kTabela
                                                                                 : ParcelasNotaEntrada::kTabela))
                            : nullptr;
    if (!t) return;
    grade.ClearColumns();
    // Looks a column of the table up by name; AdicionaColuna takes a non-const pointer.
    const auto coluna = [&](const char* nome) { return const_cast<GColumn*>(t->Columns().Item(QString::fromUtf8(nome))); };
    // Only the first column of each grid uses these combo and search settings; the later columns
    // get their own designated initializers.
    OpcoesColuna o;
    o.vgComboDatabase = QStringLiteral("DADOS");
    o.vgComboExtensor = QStringLiteral("1");
    if (indice == 0) {
        o.vgTitulo = QStringLiteral("Produto");
        o.vgComboTable = QStringLiteral("Peças ou serviços");
        o.vgComboFieldCapture = QStringLiteral("Código da peça");
        o.vgComboFieldsShow = QStringLiteral("Descrição; Código da peça");
        o.vgComboFieldsList = QStringLiteral("Descrição; Código da peça");
        o.vgComboFieldsOrder = QStringLiteral("Descrição");
        o.vgComboFieldsFilter = kFiltroPeca;
        o.vgPesqFieldCapture = QStringLiteral("[Peças ou serviços].[Código da peça]");
        o.vgPesqBD = QStringLiteral("DADOS");
        o.vgPesqModoAbertura = 2;
        o.vgColumnWidth = 4995;
        // Sets the zero-based cell order that TrataGradeItensNota reads back: part 0, quantity 1,
        // unit price 2, discount 3, total 4, sale price 5, item 6.
        AdicionaColuna(grade, coluna("Código da peça"), o);
        AdicionaColunaQuantidade(grade, coluna("Quantidade"));
        AdicionaColuna(grade, coluna("Valor unitário"),
                       {.vgTitulo = QStringLiteral("Valor unitário"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("99.999,99"),
                        .vgColumnWidth = 990});
        AdicionaColuna(grade, coluna("Valor do desconto"),
                       {.vgTitulo = QStringLiteral("Vr. desconto"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("9.999.999,99"),
                        .vgActionButtonExtensor = QStringLiteral("1"),
                        .vgColumnWidth = 1215});
        AdicionaColuna(grade, coluna("Total"),
                       {.vgTitulo = QStringLiteral("Total"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("9.999.999,99"),
                        .vgColumnLocked = true,
                        .vgColumnWidth = 1260,
                        .vgColumnBackColor = kCorVerde});
        // Unbound display column: its value comes only from RETORNO_GET_COLUMN_VALUE with Column
        // 6.
        AdicionaColuna(grade, nullptr,
                       {.vgTitulo = QStringLiteral("Preço de venda"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("9.999.999,99"),
                        .vgColumnLocked = true,
                        .vgColumnWidth = 1245});
        AdicionaColuna(grade, coluna("Item"),
                       {.vgTitulo = QStringLiteral("Item"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("999"),
                        .vgColumnLocked = true,
                        .vgColumnWidth = 420});
    } else {
        o.vgTitulo = QStringLiteral("Forma de Pagamento");
        o.vgMask = QStringLiteral("@!");
        o.vgComboTable = QStringLiteral("Formas de pagamento");
        o.vgComboFieldCapture = QStringLiteral("Descrição da forma");
        o.vgComboFieldsShow = QStringLiteral("Descrição da forma");
        o.vgComboFieldsList = QStringLiteral("Descrição da forma");
        o.vgComboFieldsOrder = QStringLiteral("Descrição da forma");
        o.vgColumnWidth = 2340;
        // Sets the cell order that TrataGradePagamentosNota reads back: form 0, due date 1, amount
        // 2, installment 3.
        AdicionaColuna(grade, coluna("Descrição da forma"), o);
        AdicionaColuna(grade, coluna("Data vencimento"),
                       {.vgTitulo = QStringLiteral("Data vencimento"),
                        .vgTipo = 2,
                        .vgMask = QStringLiteral("99/99/9999"),
                        .vgActionButtonExtensor = QStringLiteral("1"),
                        .vgColumnWidth = 1515});
        AdicionaColuna(grade, coluna("Valor"),
                       {.vgTitulo = QStringLiteral("Valor"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("9.999.999,99"),
                        .vgActionButtonExtensor = QStringLiteral("1"),
                        .vgColumnWidth = 1455});
        AdicionaColuna(grade, coluna("Parcela"),
                       {.vgTitulo = QStringLiteral("Parcela"),
                        .vgMask = QStringLiteral("99"),
                        .vgColumnLocked = true,
                        .vgColumnWidth = 615});
    }
}

// Keeps a line number that is already set, so an existing row keeps its own. Otherwise it reserves
// the next number for this entry; a new row showing 0 gets a reserved number, which must later be
// confirmed or given back. grade and inicial are ignored.
QVariant frmFrm00608::NumeroPadrao(int grade, const QString& tabela, const QString& campo, const QVariant& atual,
                                   const QVariant& inicial) {
    (void)grade;
    (void)inicial;
    if (atual.toInt() != 0) return atual;
    return ReservaChaveGrade(tabela, campo, {TextoDaLinha(kChaveFrm00608Grades)});
}

// Gives a reserved number back only while the grid is including a row and a key is reserved; an
// index with no grid does nothing.
void frmFrm00608::DevolveNumero(int grade, const QString& tabela, const QString& campo) {
    GListV* g = Grid().value(grade);
    if (g && g->Status() == kStatusIncluindo && ChaveReservada())
        DevolveChaveGrade(tabela, campo, {TextoDaLinha(kChaveFrm00608Grades)});
}

QVariant frmFrm00608::TrataGradeItensNota(const QVariantList& Columns, int op, int Row, int Column, bool& ok,
                                          int& coluna, QString& mensagem) {
    // Grid 0's recordset holds the stored line; codigo is the entry code of the form's current row
    // and scopes every rule call and key reservation below.
    GRecordSet* rs = RecordsetDaGrade(0);
    const QString codigo = TextoDaLinha(kChaveFrm00608Grades);
    const QString tabela = QString::fromUtf8(ItensNotaEntrada::kTabela);
    // The line as typed, read from the zero-based cells; the discount is Columns[3] and the item
    // number Columns[6].
    const auto editado = [&] {
        ItemNota i;
        i.codigoEntrada = codigo;
        i.codigoPeca = CodigoCelula(Columns.value(0));
        i.quantidade = QuantidadeCelula(Columns.value(1));
        i.unitario = NumeroCelula(Columns.value(2));
        i.desconto = NumeroCelula(Columns.value(3));
        i.item = Columns.value(6).toInt();
        return i;
    };
    switch (op) {
    case RETORNO_VALIDATE_DATA:
        // A Column of 0 or below asks for the whole line to be checked and is passed on as -1.
        Recusa(ItensNotaEntrada(Banco()).Valida(editado(), Column < 1 ? -1 : Column), ok, coluna, mensagem);
        return {};
    case RETORNO_BEFORE_DELETE:
        // Removes the stored line's effect before the row goes.
        ItensNotaEntrada(Banco()).Exclui(ItemGravado(rs, codigo));
        return {};
    case RETORNO_BEFORE_EDIT:
        // Undoes the stored values before the edit; RETORNO_AFTER_UPDATE then applies the row
        // again with its new stored values, so its effect is not counted twice.
        ItensNotaEntrada(Banco()).Desfaz(ItemGravado(rs, codigo));
        return {};
    case RETORNO_AFTER_UPDATE: {
        // Status is read before Aplica, so a new row is applied as new and only then has its
        // reserved item number confirmed.
        const bool novo = itens_->Status() == kStatusIncluindo;
        ItensNotaEntrada(Banco()).Aplica(ItemGravado(rs, codigo), novo);
        if (novo && ChaveReservada()) ConfirmaChaveGrade(tabela, QStringLiteral("Item"), {codigo});
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        if (rs) {
            // Ties the row to the entry before it is stored.
            rs->SetFieldValue(kChaveFrm00608Grades, codigo);
            // The row keeps its computed total too, so the grid shows it once the row is stored.
            rs->SetFieldValue(QStringLiteral("Total"), ItensNotaEntrada::TotalLinha(editado()).ParaDouble());
        }
        return {};
    // Column counts from one here: Column 5 is the Total cell (Columns[4]) and 6 is the sale
    // price. Setting coluna to kVerdadeiro tells the grid that the returned text is the value.
    case RETORNO_GET_COLUMN_VALUE: {
        (void)Row;
        const ItemNota i = editado();
        if (Column == 5) {
            coluna = kVerdadeiro;
            return CStr(ItensNotaEntrada::TotalLinha(i).ParaDouble());
        }
        if (Column == 6) {
            coluna = kVerdadeiro;
            // The shown price depends on the form's atualizaPreco setting.
            return CStr(ItensNotaEntrada(Banco()).PrecoVendaMostrado(i, v_.atualizaPreco).ParaDouble());
        }
        return {};
    }
    case RETORNO_CANCEL_EDIT:
        // Hands back the item number reserved by NumeroPadrao if the cancelled row was new.
        DevolveNumero(0, tabela, QStringLiteral("Item"));
        return {};
    case RETORNO_DEFAULT_VALUE:
        // Column 7 is the item cell, whose current value is Columns[6].
        if (Column == 7) return NumeroPadrao(0, tabela, QStringLiteral("Item"), Columns.value(6), 0);
        return {};
    case RETORNO_COLUMN_FILTER:
        return Column == 1 ? QVariant(kFiltroPeca) : QVariant();
    case RETORNO_SQL_DETALHE:
        // LiteralTexto turns the entry code into an SQL literal for the detail query.
        return QStringLiteral("SELECT * FROM [Itens da nota de entrada] WHERE [Código da entrada] = ") + LiteralTexto(codigo);
    case RETORNO_SQL_SEARCH:
        return Column == 1 ? QVariant(kPesquisaPeca) : QVariant();
    default:
        return {};
    }
}

QVariant frmFrm00608::TrataGradePagamentosNota(const QVariantList& Columns, int op, int Row, int Column, bool& ok,
                                               int& coluna, QString& mensagem) {
    (void)Row;
    GRecordSet* rs = RecordsetDaGrade(1);
    const QString codigo = TextoDaLinha(kChaveFrm00608Grades);
    const QString tabela = QString::fromUtf8(ParcelasNotaEntrada::kTabela);
    const auto editado = [&] {
        ParcelaNota p;
        p.codigoEntrada = codigo;
        p.forma = CodigoCelula(Columns.value(0));
        p.vencimento = DataCelula(Columns.value(1));
        p.valor = NumeroCelula(Columns.value(2));
        p.parcela = Columns.value(3).toString();
        return p;
    };
    switch (op) {
    case RETORNO_VALIDATE_DATA:
        // Same whole-line rule as for items: a Column of 0 or below is passed on as -1.
        Recusa(ParcelasNotaEntrada(Banco()).Valida(editado(), Column < 1 ? -1 : Column), ok, coluna, mensagem);
        return {};
    case RETORNO_BEFORE_DELETE:
    // Both cases ask the rules whether the stored installment may change. A non-empty text refuses
    // the change and becomes the grid's message. An edit is judged against the form typed in the
    // cell.
    case RETORNO_BEFORE_EDIT: {
        ParcelasNotaEntrada regras(Banco());
        const ParcelaNota gravada = ParcelaGravada(rs, codigo);
        const QString recusa = op == RETORNO_BEFORE_DELETE ? regras.AntesDeExcluir(gravada)
                                                           : regras.AntesDeEditar(gravada, editado().forma);
        if (!recusa.isEmpty()) {
            ok = false;
            mensagem = recusa;
        }
        return {};
    }
    case RETORNO_AFTER_UPDATE: {
        // As for items: the status is read first, the stored row is applied, and then the reserved
        // installment number is confirmed.
        const bool novo = parcelas_->Status() == kStatusIncluindo;
        ParcelasNotaEntrada(Banco()).Aplica(ParcelaGravada(rs, codigo), novo);
        if (novo && ChaveReservada()) ConfirmaChaveGrade(tabela, QStringLiteral("Parcela"), {codigo});
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        // Ties the installment to the entry before it is stored.
        if (rs) rs->SetFieldValue(kChaveFrm00608Grades, codigo);
        return {};
    case RETORNO_CANCEL_EDIT:
        DevolveNumero(1, tabela, QStringLiteral("Parcela"));
        return {};
    case RETORNO_DEFAULT_VALUE:
        // The due date (Column 2) defaults to today only when the grid's current column is 2 and
        // the cell holds no valid date; otherwise there is no default.
        if (Column == 2)
            return parcelas_->Col() == 2 && !DataCelula(Columns.value(1)).isValid()
                       ? QVariant::fromValue(VbDate::DeData(Hoje()))
                       : QVariant();
        // Column 4 is the installment number, whose current value is Columns[3].
        if (Column == 4) return NumeroPadrao(1, tabela, QStringLiteral("Parcela"), Columns.value(3), QVariant());
        return {};
    case RETORNO_SQL_DETALHE:
        return QStringLiteral("SELECT * FROM [Pagamentos da entrada] WHERE [Código da entrada] = ") + LiteralTexto(codigo);
    default:
        return {};
    }
}

} // namespace zorv
