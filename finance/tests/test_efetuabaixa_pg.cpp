// The payables settlement as a plain class on SQLite and PostgreSQL: the suggestions, the
// columns each form of payment writes, the refusals, the rollback of a broken partial
// settlement and two connections settling the same payable.
#include "ContasPagarTeste.h"
#include "EfetuaBaixa.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

Dinheiro Reais(double v) {
    return Dinheiro::DeDouble(v);
}

// Builds a payable with its value and its due date as a VbDate. Interest and fine each carry a
// flag telling whether the number is a percent or an amount.
ContaPagar Conta(double valor, QDate vencimento, double juros, bool jurosPerc, double multa = 0,
                 bool multaPerc = false) {
    ContaPagar c;
    c.valor = Reais(valor);
    c.vencimento = QVariant::fromValue(VbDate::DeData(vencimento));
    c.juros = Reais(juros);
    c.jurosPercentual = jurosPerc;
    c.multa = Reais(multa);
    c.multaPercentual = multaPerc;
    return c;
}

TEST(SugestoesBaixa, JurosEMultaPelosDiasDeAtraso) {
    const QDate venc(2024, 3, 15);
    // Worked cases: 0,50 a day × 10 days = 5; 1% of 200 × 3 days = 6. The 2% fine of 200 = 4 is
    // charged once even after 30 days. A fixed fine of 10 applies from the first late day. Nothing
    // is charged on or before the due date.
    struct Caso {
        const char* nome;
        ContaPagar conta;
        QDate pagamento;
        double juros, multa;
    } casos[] = {
        {"antes do vencimento", Conta(200, venc, 1, true, 2, true), venc.addDays(-3), 0, 0},
        {"no vencimento", Conta(200, venc, 1, true, 10, false), venc, 0, 0},
        {"um dia de atraso", Conta(200, venc, 0.5, false, 10, false), venc.addDays(1), 0.5, 10},
        {"0,50 por dia, 10 dias", Conta(200, venc, 0.5, false), venc.addDays(10), 5, 0},
        {"1% ao dia de 200,00, 3 dias", Conta(200, venc, 1, true), venc.addDays(3), 6, 0},
        {"multa 2% de 200,00, uma vez", Conta(200, venc, 0, false, 2, true), venc.addDays(30), 0, 4},
        // 10 × 0,0125 = 0,125: half away from zero gives 0,13 (half to even would give 0,12).
        {"meio centavo sobe", Conta(100, venc, 0.0125, false), venc.addDays(10), 0.13, 0},
        // 1,5% of 100,33 = 1,50495 → 1,50; the fine 1,5% of 100,33 keeps its four places.
        {"percentual arredondado", Conta(100.33, venc, 1.5, true, 1.5, true), venc.addDays(1), 1.5, 1.505},
    };
    for (const Caso& c : casos) {
        const std::optional<Dinheiro> juros = CalculaJuros(c.conta, c.pagamento);
        ASSERT_TRUE(juros) << c.nome;
        EXPECT_EQ(*juros, Reais(c.juros)) << c.nome << " " << juros->ParaDouble();
        EXPECT_EQ(CalculaMulta(c.conta, c.pagamento), Reais(c.multa)) << c.nome;
    }
    // CalculaJuros returns an empty optional when either the payment date or the due date is
    // missing.
    EXPECT_FALSE(CalculaJuros(Conta(200, venc, 1, true), QDate())) << "no payment date";
    ContaPagar semVencimento = Conta(200, venc, 1, true);
    semVencimento.vencimento = QVariant();
    EXPECT_FALSE(CalculaJuros(semVencimento, venc));
    // The first two amounts are added and the last two taken off: 100 + 5 + 2 − 3 − 1 = 103.
    EXPECT_EQ(ValorDevido(Conta(100, venc, 0, false), Reais(5), Reais(2), Reais(3), Reais(1)), Reais(103));
}

class Baixa : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        // Nothing is set when the base SetUp skipped the test, for example when the engine is
        // unavailable.
        if (IsSkipped()) return;
        ctx().g_estacao = QStringLiteral("ESTACAO A - ");
    }
    // Defaults are a TOTAL settlement in DINHEIRO of 100, paid on 2024-03-15.
    DadosBaixa Dados(const char* codigo, const char* forma = "DINHEIRO", const char* tipo = "TOTAL") {
        DadosBaixa d;
        d.codigo = QString::fromUtf8(codigo);
        d.forma = QString::fromUtf8(forma);
        d.tipo = QString::fromUtf8(tipo);
        d.dataPagamento = QVariant::fromValue(VbDate::DeData(QDate(2024, 3, 15)));
        d.valorPago = Reais(100);
        return d;
    }
    // A statement in the program's dialect (bracketed names), rewritten for the engine.
    void Ex(const QString& sql, const QVariantList& valores = {}) { banco->Execute(sql, valores).finish(); }
    RecusaBaixa Baixar(const DadosBaixa& d) { return EfetuaBaixa(*banco).Executa(d); }
    QString Linha(const char* codigo, const char* colunas) {
        return LinhaConta(*banco, QString::fromUtf8(codigo), QString::fromUtf8(colunas));
    }
};
INSTANTIATE_TEST_SUITE_P(Motores, Baixa, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);

// Columns read back by Linha. The expectations show them pipe-joined, money with two decimals,
// dates as yyyy-mm-dd and null as "<null>".
constexpr const char* kPagamento = "[Situação pg], [Última ocorrência], [Data da baixa], [Valor pago], "
                                   "[Juros pagos], [Outras despesas], Descontos, "
                                   "[Outros créditos], [Forma de pagamento cp]";
constexpr const char* kCheque =
    "[Número do cheque], [Número do banco], Agência, [Conta corrente], [Data do cheque], Favorecido, Titular";

// Every form writes the same payment columns. The cheque columns start with old values: cash, card
// and debit leave them all. CHEQUE writes number, bank, agency, account, date and Favorecido but
// keeps Titular. CHEQUE TERCEIROS writes Titular and keeps Favorecido.
TEST_P(Baixa, TotalPorCadaFormaGravaSoAsColunasDela) {
    struct Caso {
        const char* forma;
        const char* cheque; // the cheque columns afterwards
    } casos[] = {
        {"DINHEIRO", "11111111|001|AG-VELHA|CC-VELHA|2020-01-02|FAV VELHO|TIT VELHO"},
        {"CARTÃO", "11111111|001|AG-VELHA|CC-VELHA|2020-01-02|FAV VELHO|TIT VELHO"},
        {"DÉBITO EM CONTA", "11111111|001|AG-VELHA|CC-VELHA|2020-01-02|FAV VELHO|TIT VELHO"},
        {"CHEQUE", "00001234|237|0456|98765-4|2024-03-20|JOSÉ D'ÁVILA|TIT VELHO"},
        {"CHEQUE TERCEIROS", "00001234|237|0456|98765-4|2024-03-20|FAV VELHO|JOSÉ D'ÁVILA"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        // Codes run 00000001 to 00000005, one fresh payable per case.
        const QByteArray codigo = QByteArray::number(++n).rightJustified(8, '0');
        InsereConta(*banco, {codigo.constData()});
        Ex(QStringLiteral(
               "UPDATE [Contas a pagar] SET [Número do cheque] = '11111111', [Número do banco] = '001', "
               "Agência = 'AG-VELHA', [Conta corrente] = 'CC-VELHA', Favorecido = 'FAV VELHO', "
               "Titular = 'TIT VELHO', [Data do cheque] = ? WHERE [Código conta pagar] = ?"),
           {QVariant::fromValue(VbDate::DeData(QDate(2020, 1, 2))), QString::fromLatin1(codigo)});
        DadosBaixa d = Dados(codigo.constData(), c.forma);
        d.juros = Reais(1.25);
        d.outrasDespesas = Reais(2);
        d.desconto = Reais(3.5);
        d.outrosCreditos = Reais(0.75);
        d.valorPago = Reais(99);
        d.cheque = QStringLiteral("00001234");
        d.banco = QStringLiteral("237");
        d.agencia = QStringLiteral("0456");
        d.contaCorrente = QStringLiteral("98765-4");
        d.dataCheque = QVariant::fromValue(VbDate::DeData(QDate(2024, 3, 20)));
        // The same name goes into both fields, so the expected text shows which of the two the
        // form wrote.
        d.favorecido = d.titular = QStringLiteral("JOSÉ D'ÁVILA");
        const RecusaBaixa r = Baixar(d);
        EXPECT_TRUE(r.Aceita()) << c.forma << ": " << r.mensagem.toStdString();
        EXPECT_EQ(Linha(codigo.constData(), kPagamento),
                  QStringLiteral("PAGO|BAIXA TOTAL|2024-03-15|99.00|1.25|2.00|3.50|0.75|") +
                      QString::fromUtf8(c.forma))
            << c.forma;
        EXPECT_EQ(Linha(codigo.constData(), kCheque), QString::fromUtf8(c.cheque)) << c.forma;
    }
    EXPECT_EQ(ContaLinhas(*banco), 5) << "a total settlement adds no row";
}

// Paying 60 of 100 marks the payable PAGO PARCIAL and adds one ABERTO payable under a new
// eight-character code. That payable copies the supplier, description, dates and charge terms and
// holds the 40 left, with no settlement date and 0 paid. The true percent flag reads back as −1.
TEST_P(Baixa, ParcialCriaORestoEmAbertoComNovaChave) {
    InsereConta(*banco, {"00000007", "ABERTO", 100, QDate(2024, 3, 15), 2, true, 0.5, false});
    DadosBaixa d = Dados("00000007", "CHEQUE", "PARCIAL");
    d.valorPago = Reais(60);
    d.favorecido = QStringLiteral("X'; DROP TABLE [Contas a pagar]; --");
    ASSERT_TRUE(Baixar(d).Aceita());
    EXPECT_EQ(Linha("00000007", kPagamento),
              QStringLiteral("PAGO PARCIAL|BAIXA PARCIAL|2024-03-15|60.00|0.00|0.00|0.00|0.00|CHEQUE"));
    // The quote and SQL text are stored as typed. "Data do cheque" stays null because this request
    // sets no cheque date.
    EXPECT_EQ(Linha("00000007", "Favorecido, [Data do cheque]"),
              QStringLiteral("X'; DROP TABLE [Contas a pagar]; --|<null>"));
    ASSERT_EQ(ContaLinhas(*banco, QStringLiteral("[Situação pg] = 'ABERTO'")), 1);
    QSqlQuery q = banco->Execute(
        QStringLiteral("SELECT [Código conta pagar] FROM [Contas a pagar] WHERE [Situação pg] = 'ABERTO'"));
    ASSERT_TRUE(q.next());
    const QString resto = q.value(0).toString();
    EXPECT_EQ(resto.size(), 8);
    EXPECT_NE(resto, QStringLiteral("00000007"));
    EXPECT_EQ(LinhaConta(*banco, resto,
                         QStringLiteral(
                             "[Número conta pagar], [Código do fornecedor], [Nome fantasia/nome], "
                             "[Descrição da conta], [Data emissão], [Data vencimento], Valor, [Mora/multa], "
                             "[Mora/multa em percentual], Juros, [Juros em percentual], [Data da baixa], "
                             "[Valor pago]")),
              QStringLiteral("NF-1|0000001|FORNECEDOR "
                             "UM|PEÇAS|2024-03-01|2024-03-15|40.00|2.00|-1.00|0.50|0.00|<null>|0.00"));
    EXPECT_EQ(
        ContaLinhas(*banco,
                    QStringLiteral("([Cod~lan] IS NULL OR [Cod~lan] = '') AND [Código conta pagar] = ?"),
                    {resto}),
        1)
        << "no link key";
    EXPECT_TRUE(ContadorContas(*banco).endsWith(QStringLiteral("/1")))
        << "the rest's key is neither confirmed nor given back";
}

// Paying 100 leaves a rest of 0 and paying 130 leaves −30. Both are refused at BxTipo with a
// message naming TOTAL. No row is added and the counter stays empty.
TEST_P(Baixa, ParcialComRestoDeZeroOuMenosERecusada) {
    InsereConta(*banco, {"00000001"});
    for (double pago : {100.0, 130.0}) {
        DadosBaixa d = Dados("00000001", "DINHEIRO", "PARCIAL");
        d.valorPago = Reais(pago);
        const RecusaBaixa r = Baixar(d);
        EXPECT_EQ(r.campo, BxTipo) << pago;
        EXPECT_TRUE(r.mensagem.contains(QStringLiteral("TOTAL"))) << r.mensagem.toStdString();
    }
    EXPECT_EQ(Linha("00000001", "[Situação pg], [Data da baixa]"), QStringLiteral("ABERTO|<null>"));
    EXPECT_EQ(ContaLinhas(*banco), 1);
    EXPECT_EQ(ContadorContas(*banco), QString()) << "no key reserved";
}

TEST_P(Baixa, SoContasEmAbertoSaoBaixadas) {
    int n = 0;
    // Each status is refused at BxConta for both settlement types, with the status named in the
    // message. The payable keeps its status and 0 paid. An unknown code gets the exact "not
    // registered" message.
    for (const char* situacao : {"PAGO", "PAGO PARCIAL", "CANCELADO"}) {
        const QByteArray codigo = QByteArray::number(++n).rightJustified(8, '0');
        InsereConta(*banco, {codigo.constData(), situacao});
        for (const char* tipo : {"TOTAL", "PARCIAL"}) {
            DadosBaixa d = Dados(codigo.constData(), "DINHEIRO", tipo);
            d.valorPago = Reais(10);
            const RecusaBaixa r = Baixar(d);
            EXPECT_EQ(r.campo, BxConta) << situacao << tipo;
            EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(situacao))) << r.mensagem.toStdString();
        }
        EXPECT_EQ(Linha(codigo.constData(), "[Situação pg], [Valor pago]"),
                  QString::fromUtf8(situacao) + QStringLiteral("|0.00"));
    }
    EXPECT_EQ(ContaLinhas(*banco), 3);
    EXPECT_EQ(Baixar(Dados("00000099")).mensagem, QStringLiteral("Contas a pagar não cadastrado"));
}

TEST_P(Baixa, RecusasAntesDaTransacao) {
    InsereConta(*banco, {"00000001"});
    struct Caso {
        const char* nome;
        std::function<void(DadosBaixa&)> muda;
        int campo;
        // Rights default to 4 | 8 | 16. Cases that drop a bit expect field −1. Dropping 8 refuses
        // a TOTAL settlement and dropping 4 refuses a PARCIAL one.
        int direitos = 4 | 8 | 16;
    } casos[] = {
        {"data vazia", [](DadosBaixa& d) { d.dataPagamento = QVariant(); }, BxDataPg},
        {"data em branco", [](DadosBaixa& d) { d.dataPagamento = QStringLiteral("  /  /    "); }, BxDataPg},
        {"data inválida", [](DadosBaixa& d) { d.dataPagamento = QStringLiteral("31/02/2024"); }, BxDataPg},
        {"data do cheque inválida", [](DadosBaixa& d) { d.dataCheque = QStringLiteral("99/99/2024"); },
         BxDataCheque},
        {"forma fora da lista", [](DadosBaixa& d) { d.forma = QStringLiteral("PIX"); }, BxForma},
        {"forma vazia", [](DadosBaixa& d) { d.forma.clear(); }, BxForma},
        {"sem direito de alterar", [](DadosBaixa&) {}, -1, 2 | 4 | 16},
        {"parcial sem direito de incluir",
         [](DadosBaixa& d) {
             d.tipo = QStringLiteral("PARCIAL");
             d.valorPago = Reais(10);
         },
         -1, 2 | 8 | 16},
    };
    for (const Caso& c : casos) {
        cadastro->direitos = c.direitos;
        DadosBaixa d = Dados("00000001");
        c.muda(d);
        const RecusaBaixa r = Baixar(d);
        EXPECT_FALSE(r.Aceita()) << c.nome;
        EXPECT_EQ(r.campo, c.campo) << c.nome << " " << r.mensagem.toStdString();
    }
    // After all the refusals the payable is still ABERTO and no row was added.
    EXPECT_EQ(Linha("00000001", "[Situação pg]"), QStringLiteral("ABERTO"));
    EXPECT_EQ(ContaLinhas(*banco), 1);
    cadastro->direitos = 2 | 8;
    EXPECT_TRUE(Baixar(Dados("00000001")).Aceita()) << "a total settlement needs only the change right";
}

TEST_P(Baixa, DiaDePagamentoDe1A12FicaComoDia) {
    int n = 0;
    // Days 1 to 12 could be read as months. The expected text puts them in the day place of both
    // dates, and 13 is the control that can only be a day.
    for (int dia : {1, 5, 12, 13}) {
        const QByteArray codigo = QByteArray::number(++n).rightJustified(8, '0');
        InsereConta(*banco, {codigo.constData()});
        DadosBaixa d = Dados(codigo.constData(), "CHEQUE");
        d.dataPagamento = QVariant::fromValue(VbDate::DeData(QDate(2024, 3, dia)));
        d.dataCheque = QVariant::fromValue(VbDate::DeData(QDate(2024, 4, dia)));
        ASSERT_TRUE(Baixar(d).Aceita());
        EXPECT_EQ(Linha(codigo.constData(), "[Data da baixa], [Data do cheque]"),
                  QStringLiteral("2024-03-%1|2024-04-%1").arg(dia, 2, 10, QLatin1Char('0')));
    }
}

// The first partial settlement gives the counter a value to compare with. The hook then throws
// between the insert of the rest and the update of the payable. Afterwards no transaction is open,
// the row count and the counter are as before, and the payable is still ABERTO with 0 paid.
TEST_P(Baixa, FalhaEntreInclusaoEAtualizacaoNaoDeixaNada) {
    InsereConta(*banco, {"00000501"});
    // A first settlement leaves the counter with a value to compare against.
    InsereConta(*banco, {"00000502"});
    DadosBaixa d = Dados("00000502", "DINHEIRO", "PARCIAL");
    d.valorPago = Reais(30);
    ASSERT_TRUE(Baixar(d).Aceita());
    const QString contador = ContadorContas(*banco);
    const int linhas = ContaLinhas(*banco);

    EfetuaBaixa baixa(*banco);
    baixa.antesDaAtualizacao = [] { throw GErro(3218, QStringLiteral("teste"), QStringLiteral("travado")); };
    d = Dados("00000501", "DINHEIRO", "PARCIAL");
    d.valorPago = Reais(30);
    EXPECT_THROW(baixa.Executa(d), GErro);
    EXPECT_EQ(banco->TransactionCount(), 0);
    EXPECT_EQ(ContaLinhas(*banco), linhas) << "the rest is gone";
    EXPECT_EQ(Linha("00000501", "[Situação pg], [Valor pago]"), QStringLiteral("ABERTO|0.00"));
    EXPECT_EQ(ContadorContas(*banco), contador) << "the counter is as it was";
}

TEST_P(Baixa, NomesComApostrofoESqlFicamComoDigitados) {
    const QString nome = QStringLiteral("D'AMICO'); DELETE FROM [Contas a pagar]");
    InsereConta(*banco, {"00000501"});
    // Bound values put quotes and SQL text into the name and description.
    Ex(QStringLiteral("UPDATE [Contas a pagar] SET [Nome fantasia/nome] = ?, [Descrição da conta] = ? WHERE "
                      "[Código conta pagar] = '00000501'"),
       {nome, QStringLiteral("O'REILLY")});
    DadosBaixa d = Dados("00000501", "CHEQUE TERCEIROS", "PARCIAL");
    d.valorPago = Reais(50);
    d.titular = QStringLiteral("ANA D'ARC");
    d.agencia = QStringLiteral("1' OR '1'");
    ASSERT_TRUE(Baixar(d).Aceita());
    EXPECT_EQ(Linha("00000501", "Titular, Agência"), QStringLiteral("ANA D'ARC|1' OR '1'"));
    // A partial settlement copies the name and description into the rest, so both rows match the
    // typed text: the count is 2.
    EXPECT_EQ(ContaLinhas(*banco, QStringLiteral("[Nome fantasia/nome] = ? AND [Descrição da conta] = ?"),
                          {nome, QStringLiteral("O'REILLY")}),
              2);
}

// The first settlement is stopped after its first write while a second connection settles the
// same payable; whichever comes second is refused or fails, and the payable is settled once.
TEST_P(Baixa, DuasConexoesBaixamAMesmaConta) {
    // Each round empties the table and opens a second connection to the same database. Through the
    // hook, the other settlement runs between the first one's first write and its update. Either
    // side may refuse or throw, so both are caught. Exactly one must be accepted, and a PARCIAL
    // round leaves one rest row.
    for (const char* tipo : {"TOTAL", "PARCIAL"}) {
        Ex(QStringLiteral("DELETE FROM [Contas a pagar]"));
        InsereConta(*banco, {"00000501"});
        GConnection outra;
        // SQLite reaches the same file through the test folder and database name; PostgreSQL
        // through the database name alone.
        GDataBase* banco2 = GetParam() == Motor::SQLite ? BancoSQLite(outra, casa.Dir(), nomeBanco)
                                                        : BancoPostgreSQL(outra, nomeBanco);
        banco2->OpenConnection(false);
        DadosBaixa d = Dados("00000501", "DINHEIRO", tipo);
        d.valorPago = Reais(40);
        EfetuaBaixa primeira(*banco);
        int gravadas = 0;
        QString segunda;
        // `segunda` records the outcome of the second settlement (accepted, its refusal message or
        // its error number) for the failure output.
        const auto baixaDaOutra = [&] {
            try {
                const RecusaBaixa r = EfetuaBaixa(*banco2).Executa(d);
                segunda = r.Aceita() ? QStringLiteral("gravada") : r.mensagem;
                if (r.Aceita()) ++gravadas;
            } catch (const GErro& e) {
                segunda = QStringLiteral("erro %1").arg(e.Numero());
            }
        };
        primeira.antesDaAtualizacao = baixaDaOutra;
        try {
            const RecusaBaixa r = primeira.Executa(d);
            // Only accepted settlements are counted; a thrown error counts as not written.
            if (r.Aceita()) ++gravadas;
        } catch (const GErro&) {
        }
        EXPECT_EQ(gravadas, 1) << tipo << " / second: " << segunda.toStdString();
        EXPECT_EQ(ContaLinhas(*banco, QStringLiteral("[Situação pg] IN ('PAGO', 'PAGO PARCIAL')")), 1)
            << tipo;
        EXPECT_EQ(ContaLinhas(*banco), QLatin1String(tipo) == QLatin1String("PARCIAL") ? 2 : 1)
            << tipo << ": never two rest rows";
        // The second connection is cleared before the next round opens a new one.
        outra.Clear();
    }
}

} // namespace
