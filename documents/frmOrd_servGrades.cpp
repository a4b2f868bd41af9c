// The service order's two child grids: items (Grid(0)) and payments (Grid(1)).
#include <QDate>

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
#include "ItensOrdemServico.h"
#include "LiteralSQL.h"
#include "PagamentosOrdemServico.h"
#include "Relogio.h"
#include "VbDate.h"
#include "frmOrd_serv.h"

namespace zorv {

namespace {

// Table names for grid 0 and grid 1. They also name the Seq key reserved, returned and confirmed
// for each grid.
const QString kItensOrd_servGrades = QStringLiteral("Itens da os");
const QString kPagamentos = QStringLiteral("Pagamentos");
constexpr quint32 kCorServico = 0xC0FFC0; // &HC0FFC0, blue-green-red
// Grid status meaning a new row is being inserted. It decides whether a reserved Seq is confirmed
// or returned.
constexpr int kStatusIncluindoOrd_servGrades = 2;
// Lookup statement for the part column, returned at RETORNO_SQL_SEARCH.
const QString kPesquisaPecaOrd_servGrades =
    QStringLiteral("SELECT [Peças ou serviços].[Código de barras], [Peças ou serviços].Descrição, [Peças ou "
                   "serviços].[Código da "
                   "peça], [Peças ou serviços].Grupo, [Peças ou serviços].[Preço de venda], [Peças ou "
                   "serviços].[Estoque atual] "
                   "FROM [Peças ou serviços] ORDER BY [Peças ou serviços].Descrição");

// Reads the row the grid's recordset is on. A null recordset, or one that is empty or off a
// record, gives a default ItemOS with no order code.
ItemOS ItemGravadoOrd_servGrades(GRecordSet* rs, const QString& codigoOS) {
    ItemOS i;
    if (!rs || rs->RecordCount() == 0 || rs->Eof() || rs->Bof()) return i;
    i.codigoOS = codigoOS;
    i.seq = rs->FieldValue(QStringLiteral("Seq")).toInt();
    i.codigoPeca = rs->FieldValue(QStringLiteral("Código da peça")).toString();
    i.referencia = rs->FieldValue(QStringLiteral("Referência")).toString();
    i.quantidade = QuantidadeMilesimos(rs->FieldValue(QStringLiteral("Quantidade")));
    i.preco = DinheiroDe(rs->FieldValue(QStringLiteral("Valor unitário")));
    i.intLan = rs->FieldValue(QStringLiteral("Int~lan")).toLongLong();
    return i;
}

// Same read for payments. The due date goes through DataCelula, like an edited cell.
PagamentoOrdem PagamentoGravado(GRecordSet* rs, const QString& codigoOS) {
    PagamentoOrdem p;
    if (!rs || rs->RecordCount() == 0 || rs->Eof() || rs->Bof()) return p;
    p.codigoOS = codigoOS;
    p.seq = rs->FieldValue(QStringLiteral("Seq")).toInt();
    p.forma = rs->FieldValue(QStringLiteral("Descrição da forma")).toString();
    p.vencimento = DataCelula(rs->FieldValue(QStringLiteral("Data vencimento")));
    p.valor = DinheiroDe(rs->FieldValue(QStringLiteral("Valor")));
    p.intLan = rs->FieldValue(QStringLiteral("Int~lan")).toLongLong();
    return p;
}

// Throws GErro 91 when there is no connection. Every grid event that builds a rules object can
// therefore throw.
GDataBase& BancoOrd_servGrades() {
    GDataBase* b = BancoAplicacao();
    if (!b) throw GErro(91, QStringLiteral("frmOrd_serv"), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

} // namespace

void frmOrd_serv::ColunasDaGrade(int indice, GListV& grade) {
    GDataBase* banco = BancoAplicacao();
    const GTable* t =
        banco ? banco->Tables().Item(indice == 0 ? kItensOrd_servGrades : kPagamentos) : nullptr;
    // Without a connection or the table, the grid keeps its existing columns.
    if (!t) return;
    grade.ClearColumns();
    // Looks up a column definition of the chosen table by name.
    const auto coluna = [&](const char* nome) { return const_cast<GColumn*>(t->Columns().Item(QString::fromUtf8(nome))); };
    if (indice == 0) {
        OpcoesColuna o;
        o.vgTitulo = QStringLiteral("Descrição");
        o.vgComboDatabase = QStringLiteral("DADOS");
        o.vgComboTable = QStringLiteral("Peças ou serviços");
        o.vgComboFieldCapture = QStringLiteral("Código da peça");
        o.vgComboFieldsShow = QStringLiteral("Descrição; Código da peça");
        o.vgComboFieldsList = QStringLiteral("Descrição; Código da peça");
        o.vgComboFieldsOrder = QStringLiteral("Descrição");
        o.vgComboExtensor = QStringLiteral("1");
        o.vgPesqFieldCapture = QStringLiteral("[Peças ou serviços].[Código da peça]");
        o.vgPesqBD = QStringLiteral("DADOS");
        o.vgPesqExtensor = QStringLiteral("18");
        o.vgPesqModoAbertura = 2;
        o.vgColumnWidth = 4320;
        // The part code column shows and lists the description through its combo, so the grid
        // stores the code but displays the name.
        AdicionaColuna(grade, coluna("Código da peça"), o);
        AdicionaColuna(grade, coluna("Referência"),
                       {.vgTitulo = QStringLiteral("Referência"),
                        .vgMask = QStringLiteral("@!"),
                        .vgSize = 10,
                        .vgColumnWidth = 1260});
        AdicionaColunaQuantidade(grade, coluna("Quantidade"));
        AdicionaColuna(grade, coluna("Valor unitário"),
                       {.vgTitulo = QStringLiteral("Valor unitário"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("99.999,99"),
                        .vgActionButtonExtensor = QStringLiteral("1"),
                        .vgColumnWidth = 990});
        // Subtotal is locked, because the rules fill it after the update.
        AdicionaColuna(grade, coluna("Subtotal"),
                       {.vgTitulo = QStringLiteral("Subtotal"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("9.999.999,99"),
                        .vgColumnLocked = true,
                        .vgColumnWidth = 1140,
                        .vgColumnBackColor = kCorServico});
        AdicionaColunaSeq(grade, coluna("Seq"));
    } else {
        OpcoesColuna o;
        o.vgTitulo = QStringLiteral("Forma de Pagamento");
        o.vgMask = QStringLiteral("@!");
        o.vgComboDatabase = QStringLiteral("DADOS");
        o.vgComboTable = QStringLiteral("Formas de pagamento");
        o.vgComboFieldCapture = QStringLiteral("Descrição da forma");
        o.vgComboFieldsShow = QStringLiteral("Descrição da forma");
        o.vgComboFieldsList = QStringLiteral("Descrição da forma");
        o.vgComboFieldsOrder = QStringLiteral("Descrição da forma");
        o.vgComboExtensor = QStringLiteral("1");
        o.vgColumnWidth = 2355;
        AdicionaColuna(grade, coluna("Descrição da forma"), o);
        AdicionaColuna(grade, coluna("Data vencimento"),
                       {.vgTitulo = QStringLiteral("Data vencimento"),
                        .vgTipo = 2,
                        .vgMask = QStringLiteral("99/99/9999"),
                        .vgActionButtonExtensor = QStringLiteral("1"),
                        .vgColumnWidth = 1395});
        AdicionaColuna(grade, coluna("Valor"),
                       {.vgTitulo = QStringLiteral("Valor"),
                        .vgTipo = 1,
                        .vgMask = QStringLiteral("9.999.999,99"),
                        .vgActionButtonExtensor = QStringLiteral("1"),
                        .vgColumnWidth = 1470});
        AdicionaColunaSeq(grade, coluna("Seq"));
    }
}

// A row that already has a Seq keeps it. Otherwise the next Seq is reserved under the current
// order's code.
QVariant frmOrd_serv::SeqPadrao(int grade, const QString& tabela, const QVariant& atual) {
    if (atual.toInt() != 0) return atual.toInt();
    (void)grade;
    return ReservaChaveGrade(tabela, QStringLiteral("Seq"), {TextoDaLinha(QStringLiteral("Código da os"))});
}

// Returns the reserved Seq only when a new row's insertion is cancelled; an edit of an existing
// row has nothing to return.
void frmOrd_serv::DevolveSeq(int grade, const QString& tabela) {
    GListV* g = Grid().value(grade);
    if (g && g->Status() == kStatusIncluindoOrd_servGrades && ChaveReservada())
        DevolveChaveGrade(tabela, QStringLiteral("Seq"), {TextoDaLinha(QStringLiteral("Código da os"))});
}

QVariant frmOrd_serv::TrataGradeItens(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& coluna,
                                      QString& mensagem) {
    (void)Row;
    GRecordSet* rs = RecordsetDaGrade(0);
    const QString codigoOS = TextoDaLinha(QStringLiteral("Código da os"));
    // Builds an item from the cells being edited. Columns is 0-based, so Columns.value(5) is the
    // Seq cell.
    const auto editado = [&] {
        ItemOS i;
        i.codigoOS = codigoOS;
        i.codigoPeca = CodigoCelula(Columns.value(0));
        i.referencia = Columns.value(1).toString();
        i.quantidade = QuantidadeCelula(Columns.value(2));
        i.preco = NumeroCelula(Columns.value(3));
        i.seq = Columns.value(5).toInt();
        return i;
    };
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        ItensOrdemServico regras(BancoOrd_servGrades());
        const ItemOS gravado = ItemGravadoOrd_servGrades(rs, codigoOS);
        const bool editando = itens_->Status() == 3;
        // The stored row is passed as the old state only when the grid's status is 3. Whole-row
        // validation (Column below 1) reaches the rules as -1.
        const RecusaLinha r = regras.Valida(editado(), editando ? &gravado : nullptr, Column < 1 ? -1 : Column);
        if (!r.Aceita()) {
            ok = false;
            mensagem = r.mensagem;
            coluna = r.coluna;
        }
        return {};
    }
    // The stored row goes to Exclui before the grid deletes it.
    case RETORNO_BEFORE_DELETE:
        ItensOrdemServico(BancoOrd_servGrades()).Exclui(ItemGravadoOrd_servGrades(rs, codigoOS));
        return {};
    // Before an edit, the stored row goes to Desfaz. At RETORNO_AFTER_UPDATE the row as then
    // stored goes to Aplica, so the two events must come in this order.
    case RETORNO_BEFORE_EDIT:
        ItensOrdemServico(BancoOrd_servGrades()).Desfaz(ItemGravadoOrd_servGrades(rs, codigoOS));
        return {};
    case RETORNO_AFTER_UPDATE: {
        // Whether the row is new is read from the grid's status at the time of the update.
        const bool novo = itens_->Status() == kStatusIncluindoOrd_servGrades;
        const ItemOS item = ItemGravadoOrd_servGrades(rs, codigoOS);
        ItensOrdemServico(BancoOrd_servGrades()).Aplica(item, novo);
        // The rules completed the row (description, subtotal, date): the grid shows it as stored.
        rs->Resync();
        // Only a new row's reserved Seq is confirmed; an existing row already owns its Seq.
        if (novo && ChaveReservada())
            ConfirmaChaveGrade(kItensOrd_servGrades, QStringLiteral("Seq"), {codigoOS});
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        // Stamps the order code on the row, since no grid column holds it.
        if (rs) rs->SetFieldValue(QStringLiteral("Código da os"), codigoOS);
        return {};
    case RETORNO_GET_COLUMN_VALUE: {
        // Remembers the row's kind for its colour.
        const QString peca = itens_->Status() != 1 && Row == -1
                                 ? CodigoCelula(Columns.value(0))
                                 : ItemGravadoOrd_servGrades(rs, codigoOS).codigoPeca;
        tipoDaLinha_.insert(Row, ItensOrdemServico(BancoOrd_servGrades()).LePeca(peca).tipo);
        return {};
    }
    case RETORNO_CANCEL_EDIT:
        DevolveSeq(0, kItensOrd_servGrades);
        return {};
    case RETORNO_DEFAULT_VALUE: {
        ItensOrdemServico regras(BancoOrd_servGrades());
        const ItemOS i = editado();
        // Column is 1-based here and Columns is 0-based: column 2 is Referência, 3 Quantidade, 4
        // the unit price, 5 Subtotal and 6 Seq.
        switch (Column) {
        case 2:
            // The reference is filled from the part only while the cursor is on grid column 2.
            return itens_->Col() == 2 ? QVariant(regras.LePeca(i.codigoPeca).referencia) : QVariant();
        case 3:
            return 1;
        case 4:
            // From the quantity on: a quantity typed again (after a refusal, or to mend it) takes
            // the price back from the same part, instead of leaving the cell empty.
            return itens_->Col() == 3 || itens_->Col() == 4
                       ? QVariant(regras.LePeca(i.codigoPeca).precoVenda.ParaDouble())
                       : QVariant();
        case 5:
            // The subtotal uses the order's discount settings held in v_. For example, quantity 2
            // at 10,00 with no discount gives 20,00, assuming SubtotalItem simply multiplies when
            // there is no discount.
            return SubtotalItem(i.quantidade, i.preco, {v_.descPerc, v_.desconto}).ParaDouble();
        case 6:
            return SeqPadrao(0, kItensOrd_servGrades, Columns.value(5));
        default:
            return {};
        }
    }
    case RETORNO_COLUMN_FILTER:
        return QString();
    case RETORNO_SQL_DETALHE:
        // Loads only the current order's items; the code is quoted by LiteralTexto.
        return QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = ") + LiteralTexto(codigoOS);
    case RETORNO_SQL_SEARCH:
        // Only column 1 offers the parts lookup.
        return Column == 1 ? QVariant(kPesquisaPecaOrd_servGrades) : QVariant();
    default:
        return {};
    }
}

QVariant frmOrd_serv::TrataGradePagamentos(const QVariantList& Columns, int op, int Row, int Column, bool& ok,
                                           int& coluna, QString& mensagem) {
    (void)Row;
    GRecordSet* rs = RecordsetDaGrade(1);
    const QString codigoOS = TextoDaLinha(QStringLiteral("Código da os"));
    const auto editado = [&] {
        PagamentoOrdem p;
        p.codigoOS = codigoOS;
        p.forma = CodigoCelula(Columns.value(0));
        p.vencimento = DataCelula(Columns.value(1));
        p.valor = NumeroCelula(Columns.value(2));
        p.seq = Columns.value(3).toInt();
        return p;
    };
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        const RecusaLinha r =
            PagamentosOrdemServico(BancoOrd_servGrades()).Valida(editado(), Column < 1 ? -1 : Column);
        if (!r.Aceita()) {
            ok = false;
            mensagem = r.mensagem;
            coluna = r.coluna;
        }
        return {};
    }
    case RETORNO_BEFORE_DELETE:
    case RETORNO_BEFORE_EDIT: {
        PagamentosOrdemServico regras(BancoOrd_servGrades());
        const PagamentoOrdem gravado = PagamentoGravado(rs, codigoOS);
        // Delete and edit share one path. A non-empty text from the rules refuses the action and
        // is shown as the message. The edit check also receives the newly chosen payment method.
        const QString recusa = op == RETORNO_BEFORE_DELETE ? regras.AntesDeExcluir(gravado)
                                                           : regras.AntesDeEditar(gravado, editado().forma);
        if (!recusa.isEmpty()) {
            ok = false;
            mensagem = recusa;
        }
        return {};
    }
    case RETORNO_AFTER_UPDATE: {
        const bool novo = pagamentos_->Status() == kStatusIncluindoOrd_servGrades;
        // Applies the stored payment and confirms a new row's reserved Seq, as for items.
        PagamentosOrdemServico(BancoOrd_servGrades()).Aplica(PagamentoGravado(rs, codigoOS), novo);
        if (novo && ChaveReservada()) ConfirmaChaveGrade(kPagamentos, QStringLiteral("Seq"), {codigoOS});
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        if (rs) rs->SetFieldValue(QStringLiteral("Código da os"), codigoOS);
        return {};
    case RETORNO_CANCEL_EDIT:
        DevolveSeq(1, kPagamentos);
        return {};
    case RETORNO_DEFAULT_VALUE:
        // A new payment's due date defaults to today, and its Seq (column 4) comes from the Seq
        // cell Columns.value(3).
        if (Column == 2) return QVariant::fromValue(VbDate::DeData(Hoje()));
        if (Column == 4) return SeqPadrao(1, kPagamentos, Columns.value(3));
        return {};
    case RETORNO_SQL_DETALHE:
        // Loads only the current order's payments.
        return QStringLiteral("SELECT * FROM Pagamentos WHERE [Código da os] = ") + LiteralTexto(codigoOS);
    default:
        return {};
    }
}

void frmOrd_serv::CorDaGrade(int indice, int Row, int Column, CoresCelula& cores) {
    (void)Column;
    if (indice != 0) return;
    // Item rows whose part kind is SERVIÇO, ignoring spaces and case, use the service colour. The
    // payments grid and other kinds keep their default colours.
    if (tipoDaLinha_.value(Row).trimmed().compare(QStringLiteral("SERVIÇO"), Qt::CaseInsensitive) == 0)
        cores.Fundo = kCorServico;
}

} // namespace zorv
