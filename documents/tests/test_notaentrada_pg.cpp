// An invoice item's stock, prices and totals, its installments' payables and Gerar, on SQLite and
// PostgreSQL.
#include <QDate>
#include <QRegularExpression>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "DocumentosEntradaTeste.h"
#include "GuardaTransacao.h"
#include "ItensNotaEntrada.h"
#include "MotorBanco.h"
#include "ParcelasNotaEntrada.h"
#include "RecordsetEscrita.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelogioFixo.h"
#include "TipoColuna.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const QString kNota = QStringLiteral("00000005");
const QString kPeca = QStringLiteral("00000001");

class NotaEntrada : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        AbreArquivoRecursos();
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        PreparaCenarioNota(B());
        InsereNota(B(), kNota, QStringLiteral("0000001"), QStringLiteral("00004567"), QDate(2024, 1, 31));
    }
    // Connection every helper uses; the second connection in
    // DuasConexoesSomamAsEntradasDaMesmaPeca comes from b_->OutraConexao instead.
    GDataBase& B() { return b_->Banco(); }

    // Builds an item from plain numbers: the quantity is kept in thousandths (3 gives 3000) and
    // money goes through Dinheiro; intLan starts at 0 and Grava fills it in.
    static ItemNota Item(int n, double q, double u, double d, const QString& peca = kPeca, const QString& nota = kNota) {
        return {nota, n, peca, qint64(q * 1000), Dinheiro::DeDouble(u), Dinheiro::DeDouble(d), 0};
    }
    // The grid's save of a row on the connection given: the row, then the rules, in one transaction.
    ItemNota Grava(GDataBase& banco, ItemNota i, const ItemNota* antes = nullptr) {
        ItensNotaEntrada regras(banco);
        GuardaTransacao g(banco);
        // An edit first undoes the stored row's effects with Desfaz, while the row still holds the
        // old values, and only then overwrites it; the quantity is divided back, so 3000 is
        // written as 3.0.
        if (antes) {
            regras.Desfaz(*antes);
            SqlNativo(banco, QStringLiteral("UPDATE \"Itens da nota de entrada\" SET \"Código da peça\" = ?, \"Quantidade\" "
                                            "= ?, \"Valor unitário\" = ?, \"Valor do desconto\" = ? WHERE \"Código da "
                                            "entrada\" = ? AND \"Item\" = ?"),
                      {i.codigoPeca, i.quantidade / 1000.0, i.unitario.ParaDouble(), i.desconto.ParaDouble(),
                       i.codigoEntrada, i.item});
            // An edited row keeps its key, so ChaveLigacao of intLan, and with it the linked stock
            // movement, stays the same.
            i.intLan = antes->intLan;
        } else {
            // A new row takes its intLan from the inserted record, and the rules use it as the
            // link key.
            i.intLan = IntLanInserido(RecordsetEscrita(banco, QStringLiteral("Itens da nota de entrada"))
                                          .Insere({{QStringLiteral("Código da entrada"), i.codigoEntrada},
                                                   {QStringLiteral("Item"), i.item},
                                                   {QStringLiteral("Código da peça"), i.codigoPeca},
                                                   {QStringLiteral("Quantidade"), i.quantidade / 1000.0},
                                                   {QStringLiteral("Valor unitário"), i.unitario.ParaDouble()},
                                                   {QStringLiteral("Valor do desconto"), i.desconto.ParaDouble()}}));
        }
        // Aplica runs after the row is written and is told whether the row is new; Desfaz, the
        // write and Aplica share one transaction, and Confirma is reached only when none of them
        // threw.
        regras.Aplica(i, antes == nullptr);
        g.Confirma();
        return i;
    }
    // Mirrors Grava: the rules take the item's effects back while the row still exists, then the
    // row is deleted, all in one transaction.
    void Exclui(const ItemNota& i) {
        GuardaTransacao g(B());
        ItensNotaEntrada(B()).Exclui(i);
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Itens da nota de entrada\" WHERE \"Código da entrada\" = ? AND \"Item\" = ?"),
                  {i.codigoEntrada, i.item});
        g.Confirma();
    }
    // Reads only the first row of sql and joins its columns with '|'; when there is no row the
    // result is an empty string, which is how Movimento shows that no movement is left.
    QString Linha(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = B().Execute(sql, valores, true);
        QStringList r;
        if (q.next())
            for (int k = 0; k < q.record().count(); ++k) {
                // Dates as their day, on either engine; other texts whole; numbers as numbers.
                const QVariant v = q.value(k);
                const QString t = v.toString();
                // A value counts as a date when the driver returns a QDateTime or when its text
                // starts with "yyyy-mm-dd" and then a space or T, so both engines print
                // "2024-01-31".
                const bool data = v.typeId() == QMetaType::QDateTime ||
                                  QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d[ T]")).match(t).hasMatch();
                // Texts stay whole, so codes keep their leading zeros; numbers go through double,
                // so 28.50 and 28.5 print alike and 3.0 prints as 3.
                r << (data ? t.left(10) : v.typeId() == QMetaType::QString ? t : QString::number(v.toDouble()));
            }
        return r.join(u'|');
    }
    // Gives "products|discount|total" for invoice kNota.
    QString Totais() {
        return Linha(QStringLiteral("SELECT \"Total dos produtos\", \"Total desconto\", \"Total da nota\" FROM \"Nota de entrada\" "
                                    "WHERE \"Código da entrada\" = ?"),
                     {kNota});
    }
    // "Entradas|Estoque atual|Preço de custo|Preço de venda".
    QString Peca(const QString& peca = kPeca) {
        return Linha(QStringLiteral("SELECT \"Entradas\", \"Estoque atual\", \"Preço de custo\", \"Preço de venda\" FROM "
                                    "\"Peças ou serviços\" WHERE \"Código da peça\" = ?"),
                     {peca});
    }
    // Reads the first row of the whole stock movement table with no filter, so it only fits cases
    // that have a single movement.
    QString Movimento() {
        return Linha(QStringLiteral("SELECT \"Id\", \"Tipo movimento\", \"Descrição\", \"Quantidade\", \"Data\", \"Cod~lan\" FROM "
                                    "\"Movimentação do estoque\""));
    }

    std::unique_ptr<BancoDeTeste> b_;
    // Fixed clock that supplies the movement date: 2024-02-10 09:30, not the invoice's 2024-01-31.
    RelogioFixo relogio_{QDateTime(QDate(2024, 2, 10), QTime(9, 30))};
};

} // namespace

TEST_P(NotaEntrada, ItemMoveEstoqueTotaisEPrecosETomaDeVolta) {
    const ItemNota i = Grava(B(), Item(1, 3, 10, 1.5));
    EXPECT_EQ(Totais(), "30|1.5|28.5");
    EXPECT_EQ(Peca(), "3|6|9.5|13.3");
    const QString chave = ItensNotaEntrada::ChaveLigacao(i.intLan);
    EXPECT_EQ(Movimento(), "1|ENTRADA|ENTRADA Nº: 00000005|3|2024-02-10|" + chave);
    EXPECT_EQ(Linha(QStringLiteral("SELECT \"Descrição\", \"Data\", \"Total\" FROM \"Itens da nota de entrada\"")),
              "FILTRO DE ÓLEO|2024-01-31|28.5");
    // Changed to 2: the same movement row, the prices of the new values.
    relogio_.agora = relogio_.agora.addDays(1);
    // The clock moves on a day, so the reused movement also takes the new date 2024-02-11; 2 units
    // give 20 − 1.5 = 18.5, a cost of 9.25 and a sale price of 12.95.
    const ItemNota dois = Grava(B(), Item(1, 2, 10, 1.5), &i);
    EXPECT_EQ(Totais(), "20|1.5|18.5");
    EXPECT_EQ(Peca(), "2|5|9.25|12.95");
    EXPECT_EQ(Movimento(), "1|ENTRADA|ENTRADA Nº: 00000005|2|2024-02-11|" + chave);
    // The delete takes stock and totals back and leaves the prices as they stand.
    SqlNativo(B(), QStringLiteral("UPDATE \"Peças ou serviços\" SET \"Preço de custo\" = 11, \"Preço de venda\" = 20"));
    // The prices are set by hand beforehand to show that the delete keeps 11 and 20, while entries
    // go back to 0 and stock to 3.
    Exclui(dois);
    EXPECT_EQ(Totais(), "0|0|0");
    EXPECT_EQ(Peca(), "0|3|11|20");
    EXPECT_EQ(Movimento(), "");
}

// With "Atualiza preço" off, part 00000003 bought as 4 at 5 still moves its entries and stock to 4
// and sets its cost to 5, while its sale price stays at 50.
TEST_P(NotaEntrada, SemAtualizaPrecoSoOCustoEServicoTambemMove) {
    SqlNativo(B(), QStringLiteral("UPDATE \"Nota de entrada\" SET \"Atualiza preço\" = 0"));
    Grava(B(), Item(1, 4, 5, 0, QStringLiteral("00000003")));
    EXPECT_EQ(Peca(QStringLiteral("00000003")), "4|4|5|50");
    ItensNotaEntrada regras(B());
    // Column 6 shows the current sale price while the switch is off, and what a save stores while on.
    EXPECT_EQ(regras.PrecoVendaMostrado(Item(2, 3, 10, 1.5), false), Dinheiro::DeDouble(25));
    // With the switch on: (30 − 1.5)/3 = 9.5 cost, shown as 13.3, the same value the first save
    // stored.
    EXPECT_EQ(regras.PrecoVendaMostrado(Item(2, 3, 10, 1.5), true), Dinheiro::DeDouble(13.3));
}

// Each case validates a single item for row -1 and expects the refusal text with the column to
// focus, or empty text and column 0 when the item is accepted.
TEST_P(NotaEntrada, ValidacaoComDescontoDentroDaLinha) {
    const QString desconto = CarregaResString(13041);
    // Without this check an empty resource would make the discount cases expect no refusal at all.
    ASSERT_FALSE(desconto.isEmpty());
    const struct {
        const char* peca;
        double q, u, d;
        QString mensagem;
        int coluna;
    } casos[] = {
        {"", 1, 1, 0, QStringLiteral("Peças ou serviços não cadastrado"), 0},
        {"00000099", 1, 1, 0, QStringLiteral("Peças ou serviços não cadastrado"), 0},
        {"00000001", 0, 1, 0, QStringLiteral("Quantidade inválido!"), 2},
        {"00000001", 1, 0, 0, QStringLiteral("Valor unitário inválido!"), 3},
        {"00000001", 3, 10, 30.01, desconto, 4},
        {"00000001", 3, 10, -0.01, desconto, 4},
        {"00000001", 3, 10, 30, QString(), 0},
        {"00000003", 3, 10, 0, QString(), 0},
    };
    // 3 at 10 makes 30, so a discount of 30 passes while 30.01 and −0.01 fall outside 0..30 and
    // point at column 4; an empty or unknown part points at column 0, a zero quantity at 2 and a
    // zero unit price at 3.
    for (const auto& c : casos) {
        const RecusaLinha r = ItensNotaEntrada(B()).Valida(Item(1, c.q, c.u, c.d, QString::fromUtf8(c.peca)), -1);
        EXPECT_EQ(r.mensagem, c.mensagem) << c.peca << " " << c.d;
        EXPECT_EQ(r.coluna, c.coluna) << c.peca << " " << c.d;
    }
}

// Two items are saved first, then the invoice date changes to 2024-03-01 through AtualizaDataItens
// alone.
TEST_P(NotaEntrada, DataDaNotaReescreveSoOsItens) {
    Grava(B(), Item(1, 1, 10, 0));
    Grava(B(), Item(2, 1, 10, 0, QStringLiteral("00000002")));
    const QVariant nova = QVariant::fromValue(VbDate::DeData(QDate(2024, 3, 1)));
    ItensNotaEntrada(B()).AtualizaDataItens(kNota, nova);
    // Both item rows carry the new date, compared as the stored date-time text.
    EXPECT_EQ(Linha(QStringLiteral("SELECT Count(*) FROM \"Itens da nota de entrada\" WHERE \"Data\" = ?"),
                    {VbDate::DeData(QDate(2024, 3, 1)).TextoDataHora()}),
              "2");
    // Both movements keep the clock's 2024-02-10, so the new invoice date does not reach them.
    EXPECT_EQ(Linha(QStringLiteral("SELECT Count(*) FROM \"Movimentação do estoque\" WHERE \"Data\" = ?"),
                    {VbDate::DeData(QDate(2024, 2, 10)).TextoDataHora()}),
              "2");
    // No transaction is left open once AtualizaDataItens returns.
    EXPECT_EQ(B().TransactionCount(), 0);
}

// Two connections save 3 and 5 of the same part on two invoices; entries must end at 8 and stock
// at 11 (3 + 3 + 5).
TEST_P(NotaEntrada, DuasConexoesSomamAsEntradasDaMesmaPeca) {
    const QString outraNota = QStringLiteral("00000006");
    // Second invoice from the same supplier, dated 2024-02-01, for the other connection to save
    // on.
    InsereNota(B(), outraNota, QStringLiteral("0000001"), QStringLiteral("00009999"), QDate(2024, 2, 1));
    GDataBase& outra = b_->OutraConexao();
    // The other station read the part before this one saved: a written-back value would lose 3.
    const QString lidoAntes = Peca();
    Grava(B(), Item(1, 3, 10, 0));
    Grava(outra, Item(1, 5, 10, 0, kPeca, outraNota));
    // The reading taken before the saves shows entries 0 and stock 3, the values a stale
    // write-back would start from.
    EXPECT_EQ(lidoAntes.section(u'|', 0, 1), "0|3");
    EXPECT_EQ(Peca().section(u'|', 0, 1), "8|11");
}

// Installments and their payables.
class ParcelasNota : public NotaEntrada {
protected:
    void SetUp() override {
        NotaEntrada::SetUp();
        // GTEST_SKIP inside NotaEntrada::SetUp only leaves that function, so without this return
        // the UPDATE would run on a null b_.
        if (IsSkipped()) return;
        // GeraParcelas splits this invoice total of 100, for example into 33.33, 33.33 and 33.34.
        SqlNativo(B(), QStringLiteral("UPDATE \"Nota de entrada\" SET \"Total da nota\" = 100"));
    }
    // Saves a new installment due 2024-03-10: Insere returns its intLan, then Aplica with true
    // creates whatever the form calls for, all in one transaction.
    ParcelaNota Nova(const QString& parcela, const QString& forma, double valor) {
        ParcelasNotaEntrada regras(B());
        ParcelaNota p{kNota, parcela, forma, QDate(2024, 3, 10), Dinheiro::DeDouble(valor), 0};
        GuardaTransacao g(B());
        p.intLan = regras.Insere(p);
        regras.Aplica(p, true);
        g.Confirma();
        return p;
    }
    // Returns the rules' refusal, or empty once the row and its payable are updated; a refusal
    // returns before the UPDATE and without Confirma.
    QString Edita(const ParcelaNota& gravado, const ParcelaNota& novo) {
        ParcelasNotaEntrada regras(B());
        GuardaTransacao g(B());
        // The check gets the stored installment and only the new form.
        const QString recusa = regras.AntesDeEditar(gravado, novo.forma);
        if (!recusa.isEmpty()) return recusa;
        SqlNativo(B(), QStringLiteral("UPDATE \"Pagamentos da entrada\" SET \"Descrição da forma\" = ?, \"Valor\" = ? WHERE "
                                      "\"Código da entrada\" = ? AND \"Parcela\" = ?"),
                  {novo.forma, novo.valor.ParaDouble(), kNota, novo.parcela});
        regras.Aplica(novo, false);
        g.Confirma();
        return {};
    }
    // Follows the same order as Edita: the refusal check first, then the row is deleted, and
    // Confirma runs only when the delete went ahead.
    QString Exclui(const ParcelaNota& gravado) {
        ParcelasNotaEntrada regras(B());
        GuardaTransacao g(B());
        const QString recusa = regras.AntesDeExcluir(gravado);
        if (!recusa.isEmpty()) return recusa;
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Pagamentos da entrada\" WHERE \"Código da entrada\" = ? AND \"Parcela\" = ?"),
                  {kNota, gravado.parcela});
        g.Confirma();
        return {};
    }
    // Each payable as "code|number|status|supplier|name|description|issued|due|value|key".
    QStringList Pagar() {
        QSqlQuery q = B().Execute(
            QStringLiteral("SELECT \"Código conta pagar\", \"Número conta pagar\", \"Situação pg\", \"Código do fornecedor\", "
                           "\"Nome fantasia/nome\", \"Descrição da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", "
                           "\"Cod~lan\" FROM \"Contas a pagar\" ORDER BY \"Código conta pagar\""),
            {}, true);
        QStringList r;
        while (q.next()) {
            QStringList c;
            // Dates (columns 6 and 7) are cut to their day, the value (column 8) is printed as a
            // number, and other texts are cut at 40 characters.
            for (int k = 0; k < 10; ++k)
                c << (k == 8 ? QString::number(q.value(k).toDouble()) : q.value(k).toString().left(k == 6 || k == 7 ? 10 : 40));
            r << c.join(u'|');
        }
        return r;
    }
    // Each installment as "installment|form|due day|value", ordered by installment.
    QStringList Parcelas() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Parcela\", \"Descrição da forma\", \"Data vencimento\", \"Valor\" FROM "
                                                 "\"Pagamentos da entrada\" ORDER BY \"Parcela\""),
                                  {}, true);
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toString(), q.value(1).toString(),
                                                   q.value(2).toString().left(10), QString::number(q.value(3).toDouble()));
        return r;
    }
};

// Installment 01, DUPLICATA, 40: payable 00000001, numbered invoice/installment "00000005/01",
// open, issued on the invoice date and due on the installment's date.
TEST_P(ParcelasNota, ContaAPagarSegueAFormaEMantemSeuCodigo) {
    const ParcelaNota p = Nova(QStringLiteral("01"), QStringLiteral("DUPLICATA"), 40);
    const QString chave = ParcelasNotaEntrada::ChaveLigacao(p.intLan);
    EXPECT_EQ(Pagar(), QStringList{"00000001|00000005/01|ABERTO|0000001|DISTRIBUIDORA SUL|Nº DA NOTA:  00004567|2024-01-31|"
                                   "2024-03-10|40|" + chave});
    // Changing only the value updates the same payable, so its code and key stay.
    ParcelaNota novo = p;
    novo.valor = Dinheiro::DeDouble(45);
    EXPECT_EQ(Edita(p, novo), "");
    EXPECT_EQ(Pagar(), QStringList{"00000001|00000005/01|ABERTO|0000001|DISTRIBUIDORA SUL|Nº DA NOTA:  00004567|2024-01-31|"
                                   "2024-03-10|45|" + chave});
    // A VISTA makes no payable, so this edit deletes it; switching back to DUPLICATA creates a new
    // one under the next code, 00000002, not the old one.
    ParcelaNota avista = novo;
    avista.forma = QStringLiteral("A VISTA");
    EXPECT_EQ(Edita(novo, avista), "");
    EXPECT_TRUE(Pagar().isEmpty());
    EXPECT_EQ(Edita(avista, novo), "");
    ASSERT_EQ(Pagar().size(), 1);
    EXPECT_TRUE(Pagar().first().startsWith("00000002|"));
    // Deleting the installment removes its payable as well.
    EXPECT_EQ(Exclui(novo), "");
    EXPECT_TRUE(Pagar().isEmpty());
}

// Each of four settled states of the payable must block both the edit and the delete of its
// installment and leave the payable untouched.
TEST_P(ParcelasNota, ContaPagaBloqueiaAlteracaoEExclusao) {
    const QString recusa = CarregaResString(13043);
    ASSERT_FALSE(recusa.isEmpty());
    const char* const baixas[] = {
        "UPDATE \"Contas a pagar\" SET \"Situação pg\" = 'PAGO'",
        "UPDATE \"Contas a pagar\" SET \"Situação pg\" = 'CANCELADO'",
        "UPDATE \"Contas a pagar\" SET \"Valor pago\" = 10",
        "UPDATE \"Contas a pagar\" SET \"Data da baixa\" = '2024-02-01 00:00:00'",
    };
    int n = 0;
    for (const char* baixa : baixas) {
        SCOPED_TRACE(baixa);
        // Each round gets a fresh installment, "01", "02" and so on, because the previous round's
        // installment is still stored; its payable is then marked by the statement.
        const ParcelaNota p = Nova(QStringLiteral("0%1").arg(++n), QStringLiteral("DUPLICATA"), 40);
        SqlNativo(B(), QString::fromUtf8(baixa));
        const QStringList antes = Pagar();
        ParcelaNota novo = p;
        novo.valor = Dinheiro::DeDouble(50);
        EXPECT_EQ(Edita(p, novo), recusa);
        EXPECT_EQ(Exclui(p), recusa);
        EXPECT_EQ(Pagar(), antes);
        // Payables are cleared so the next round's comparison sees only its own.
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Contas a pagar\""));
    }
}

// 100 in 3 gives 33.33, 33.33 and a last installment that takes the remainder, 33.34; with the
// flag off, the first falls a month after the 2024-01-31 invoice, on the last day, 2024-02-29,
// then 03-31 and 04-30.
TEST_P(ParcelasNota, GerarMantemODiaSomaOTotalEContinuaANumeracao) {
    ParcelasNotaEntrada regras(B());
    EXPECT_EQ(regras.GeraParcelas(kNota, QStringLiteral("DUPLICATA"), 3, false), "");
    EXPECT_EQ(Parcelas(), (QStringList{"01|DUPLICATA|2024-02-29|33.33", "02|DUPLICATA|2024-03-31|33.33",
                                       "03|DUPLICATA|2024-04-30|33.34"}));
    const QStringList r = Pagar();
    ASSERT_EQ(r.size(), 3);
    // Only the key's prefix is fixed here, since the rest follows the intLan.
    EXPECT_TRUE(r[2].startsWith("00000003|00000005/03|ABERTO|0000001|DISTRIBUIDORA SUL|Nº DA NOTA: 00004567|2024-01-31|"
                                "2024-04-30|33.34|610-"))
        << r[2].toStdString();
    // With the flag on, the first installment is due on the invoice date and numbering continues
    // at 04; A VISTA makes no payables, so there are still 3.
    EXPECT_EQ(regras.GeraParcelas(kNota, QStringLiteral("A VISTA"), 3, true), "");
    EXPECT_EQ(Parcelas().mid(3), (QStringList{"04|A VISTA|2024-01-31|33.33", "05|A VISTA|2024-02-29|33.33",
                                              "06|A VISTA|2024-03-31|33.34"}));
    EXPECT_EQ(Pagar().size(), 3);
}

TEST_P(ParcelasNota, GerarRecusaTotalZeroENotaNaoGravadaEDesfazNaFalha) {
    ParcelasNotaEntrada regras(B());
    const QString recusa = CarregaResString(13042);
    ASSERT_FALSE(recusa.isEmpty());
    SqlNativo(B(), QStringLiteral("UPDATE \"Nota de entrada\" SET \"Total da nota\" = 0"));
    // A zero total and an unknown invoice both get the same refusal, and no installment is
    // written.
    EXPECT_EQ(regras.GeraParcelas(kNota, QStringLiteral("DUPLICATA"), 3, false), recusa);
    EXPECT_EQ(regras.GeraParcelas(QStringLiteral("00000099"), QStringLiteral("DUPLICATA"), 3, false), recusa);
    EXPECT_TRUE(Parcelas().isEmpty());
    SqlNativo(B(), QStringLiteral("UPDATE \"Nota de entrada\" SET \"Total da nota\" = 100"));
    // Payable code 00000002 is taken in advance, so the series' second payable clashes after the
    // first one, 00000001, is made.
    SqlNativo(B(), QStringLiteral("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\") VALUES ('00000002')"));
    // The error leaves GeraParcelas as an exception, which NumeroDoErro catches to return its
    // number.
    EXPECT_NE(NumeroDoErro([&] { regras.GeraParcelas(kNota, QStringLiteral("DUPLICATA"), 3, false); }), 0);
    // The failed series leaves no installment, only the pre-inserted payable, and no open
    // transaction.
    EXPECT_TRUE(Parcelas().isEmpty());
    EXPECT_EQ(Pagar().size(), 1);
    EXPECT_EQ(B().TransactionCount(), 0);
}

// Each suite runs on both engines, with each case named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, NotaEntrada, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
INSTANTIATE_TEST_SUITE_P(Motores, ParcelasNota, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
