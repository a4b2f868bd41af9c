#pragma once
// The financial reports' data on a database created from the real ZORV.XML (SQLite or the
// private PostgreSQL server): a parameters row, suppliers (one named with an apostrophe, one
// with SQL text, one in small letters) and payables of every situation around March 2026 (the
// first and last day of the month, the days just outside, a Null situation, a settlement with
// a time of day), customers, receivables and their settlements, and, on request, a bulk of
// payables or of receivables from May 2026 long enough to run over several pages in every
// listing. Then the listings' fixture: a listing asked from its window, printed, exported,
// drawn page by page in the preview, and the element stream the engine receives.
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <span>

#include "BancoFormTeste.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "OrdemServicoTeste.h"
#include "RelatorioFormTeste.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "Sessao.h"
#include "TextoPdf.h"
#include "VbDate.h"
#include "frmPreview.h"
#include "frmRelcp1.h"
#include "frmRelcp2.h"
#include "frmRelcp3.h"
#include "frmRelcp4.h"
#include "frmRelcr1.h"
#include "frmRelcr2.h"
#include "frmRelcr3.h"
#include "frmRelcr4.h"
#include "frmRelcr5.h"

namespace zorv::teste {

struct FinanceirosTeste {
    // "Today" of the overdue payables: accounts due before it are late.
    static inline const QDate kHoje = QDate(2026, 3, 20);
    static inline const QDate kInicioMarco = QDate(2026, 3, 1);
    static inline const QDate kFimMarco = QDate(2026, 3, 31);
    static inline const QString kAlfa = QStringLiteral("AUTO PEÇAS ALFA");
    static inline const QString kDavila = QStringLiteral("D'ÁVILA DISTRIBUIDORA");
    static inline const QString kSql = QStringLiteral("X' OR '1'='1");
    static inline const QString kMinusculo = QStringLiteral("bateria brasil");
    static inline const QString kZeta = QStringLiteral("ZETA FERRAGENS");
    // The bulk: due dates from this day on, in groups of growing size.
    static inline const QDate kInicioMassa = QDate(2026, 5, 1);
    static inline const QString kEmpresa = QStringLiteral("OFICINA FINANCEIRA LTDA");
    static inline const QString kFantasia = QStringLiteral("AUTO CENTER FINANÇAS");
};

// One payable of the fixture; an invalid date or a null situation is stored as Null.
struct PagavelTeste {
    QString codigo;
    QVariant situacao;
    QString fornecedor; // code of the supplier
    QString nome;       // the name stored on the payable
    QDate vencimento;
    double valor;
    QDateTime baixa = {};
    double pago = 0;
    QString descricao = QStringLiteral("PEÇAS DE REPOSIÇÃO");
};

inline QVariant DataTeste(const QDate& d) {
    return d.isValid() ? QVariant(VbDate::DeData(d).TextoDataHora()) : QVariant();
}

inline QVariant DataHoraTeste(const QDateTime& d) {
    return d.isValid() ? QVariant(VbDate::DeDateTime(d).TextoDataHora()) : QVariant();
}

inline void InserePagavel(GDataBase& b, const PagavelTeste& p) {
    SqlNativo(
        b,
        QStringLiteral(
            "INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Número conta pagar\", "
            "\"Situação pg\", \"Código do fornecedor\", \"Nome fantasia/nome\", \"Descrição da conta\", "
            "\"Data emissão\", \"Data vencimento\", \"Valor\", \"Data da baixa\", \"Valor pago\", "
            "\"Juros pagos\", \"Outras despesas\", \"Descontos\", \"Outros créditos\", "
            "\"Forma de pagamento cp\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {p.codigo, QStringLiteral("NF-") + p.codigo.right(4), p.situacao, p.fornecedor, p.nome, p.descricao,
         DataTeste(p.vencimento.addDays(-20)), DataTeste(p.vencimento), p.valor, DataHoraTeste(p.baixa),
         p.pago, p.baixa.isValid() ? 1.5 : 0.0, p.baixa.isValid() ? 2.25 : 0.0,
         p.baixa.isValid() ? 0.75 : 0.0, p.baixa.isValid() ? 0.5 : 0.0,
         p.baixa.isValid() ? QVariant(QStringLiteral("DINHEIRO")) : QVariant()});
}

inline void PreencheParametrosFinanceiros(GDataBase& b) {
    using F = FinanceirosTeste;
    SqlNativo(b, QStringLiteral("DELETE FROM \"Parâmetros\""));
    SqlNativo(
        b,
        QStringLiteral(
            "INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Nome fantasia\", \"Controlar estoque\") "
            "VALUES (?, ?, 0)"),
        {F::kEmpresa, F::kFantasia});
}

inline void InsereFornecedorTeste(GDataBase& b, const QString& codigo, const QString& nome) {
    SqlNativo(
        b,
        QStringLiteral(
            "INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") VALUES (?, ?)"),
        {codigo, nome});
}

// The March payables. Codes 00000001 to 00000016; every situation, both ends of the month.
inline void PreenchePagaveis(GDataBase& b) {
    using F = FinanceirosTeste;
    PreencheParametrosFinanceiros(b);
    const struct {
        const char* codigo;
        const QString& nome;
    } fornecedores[] = {{"0000001", F::kAlfa},
                        {"0000002", F::kDavila},
                        {"0000003", F::kSql},
                        {"0000004", F::kMinusculo},
                        {"0000006", F::kZeta}};
    for (const auto& f : fornecedores)
        InsereFornecedorTeste(b, QString::fromLatin1(f.codigo), f.nome);
    const QString aberto = QStringLiteral("ABERTO"), pago = QStringLiteral("PAGO");
    auto dia = [](int m, int d) { return QDate(2026, m, d); };
    auto baixa = [](int m, int d, int h = 0, int min = 0) {
        return QDateTime(QDate(2026, m, d), QTime(h, min));
    };
    const PagavelTeste contas[] = {
        {QStringLiteral("00000001"), aberto, QStringLiteral("0000001"), F::kAlfa, dia(3, 1), 100},
        {QStringLiteral("00000002"), pago, QStringLiteral("0000002"), F::kDavila, dia(3, 1), 250.5,
         baixa(3, 1), 250.5},
        {QStringLiteral("00000003"), QStringLiteral("PAGO PARCIAL"), QStringLiteral("0000003"), F::kSql,
         dia(3, 10), 300, baixa(3, 31), 150},
        {QStringLiteral("00000004"), QStringLiteral("CANCELADO"), QStringLiteral("0000004"), F::kMinusculo,
         dia(3, 15), 75.25},
        {QStringLiteral("00000005"), QVariant(), QStringLiteral("0000001"), F::kAlfa, dia(3, 15), 999},
        {QStringLiteral("00000006"), aberto, QStringLiteral("0000002"), F::kDavila, dia(3, 31), 40.1},
        {QStringLiteral("00000007"), aberto, QStringLiteral("0000006"), F::kZeta, dia(2, 28), 11},
        {QStringLiteral("00000008"), aberto, QStringLiteral("0000006"), F::kZeta, dia(4, 1), 12},
        {QStringLiteral("00000009"), pago, QStringLiteral("0000001"), F::kAlfa, dia(2, 10), 60, baixa(2, 28),
         60},
        {QStringLiteral("00000010"), pago, QStringLiteral("0000004"), F::kMinusculo, dia(3, 20), 80,
         baixa(4, 1), 80},
        {QStringLiteral("00000011"), QStringLiteral("TODOS"), QStringLiteral("0000006"), F::kZeta, dia(3, 20),
         5},
        {QStringLiteral("00000012"), aberto, QStringLiteral("0000003"), F::kSql, dia(3, 19), 19.99},
        {QStringLiteral("00000013"), aberto, QStringLiteral("0000001"), F::kAlfa, dia(3, 20), 20},
        {QStringLiteral("00000014"), pago, QStringLiteral("0000002"), F::kDavila, dia(3, 25), 33,
         baixa(3, 31, 10, 30), 33},
        {QStringLiteral("00000015"), aberto, QStringLiteral("0000006"), F::kZeta, dia(3, 1), 0.01},
        {QStringLiteral("00000016"), pago, QStringLiteral("0000004"), F::kMinusculo, dia(3, 5), 45,
         baixa(3, 2), 44},
    };
    for (const PagavelTeste& p : contas)
        InserePagavel(b, p);
}

// The bulks' rows in one transaction: row i (from 0) falls due on the k-th date from
// kInicioMassa on, each date holding one row more than the one before.
inline void EmMassa(GDataBase& b, int quantos, const std::function<void(int i, const QDate& venc)>& insere) {
    b.BeginTrans();
    int grupo = 0, noGrupo = 0;
    for (int i = 0; i < quantos; ++i) {
        if (noGrupo > grupo) {
            ++grupo;
            noGrupo = 0;
        }
        ++noGrupo;
        insere(i, FinanceirosTeste::kInicioMassa.addDays(grupo));
    }
    b.CommitTrans();
}

// `quantos` payables due from kInicioMassa on, the k-th due date holding k + 1 accounts (so
// groups of every size, some longer than a page), of five suppliers, two in three open and
// the rest paid on their due date. Codes from 10000001 on.
inline void PreenchePagaveisEmMassa(GDataBase& b, int quantos) {
    for (int f = 1; f <= 5; ++f)
        InsereFornecedorTeste(b, QStringLiteral("00001%1").arg(f, 2, 10, QLatin1Char('0')),
                              QStringLiteral("FORNECEDOR EM MASSA %1").arg(f));
    EmMassa(b, quantos, [&](int i, const QDate& venc) {
        const int f = 1 + i % 5;
        const bool paga = i % 3 == 2;
        PagavelTeste p{QStringLiteral("1%1").arg(i + 1, 7, 10, QLatin1Char('0')),
                       paga ? QStringLiteral("PAGO") : QStringLiteral("ABERTO"),
                       QStringLiteral("00001%1").arg(f, 2, 10, QLatin1Char('0')),
                       QStringLiteral("FORNECEDOR EM MASSA %1").arg(f),
                       venc,
                       10 + (i % 97) * 1.37};
        if (paga) {
            p.baixa = QDateTime(venc, QTime(0, 0));
            p.pago = p.valor;
        }
        InserePagavel(b, p);
    });
}

// The receivables side: customers (one named with an apostrophe, one with SQL text, two of
// one name, one whose name begins with another's, one in small letters), receivables of every
// situation around March 2026, settled in part before and after their due date, one with
// nothing owed, and their settlements in "Dados da baixa cr".
struct ReceberTeste {
    static inline const QString kJoao = QStringLiteral("JOÃO DA SILVA");
    static inline const QString kJoaoSauro = QStringLiteral("JOÃO DA SILVA SAURO");
    static inline const QString kMaria = QStringLiteral("MARIA D'ÁVILA");
    static inline const QString kSql = QStringLiteral("X' OR '1'='1");
    static inline const QString kZelia = QStringLiteral("zélia souza");
};

struct ReceberLinhaTeste {
    const char* codigo;
    QVariant situacao;
    const char* cliente;
    const QString& nome;
    QDate vencimento;
    double valor, divida;
    QDate ultimaBaixa = {};
};

inline void InsereClienteTeste(GDataBase& b, const QString& codigo, const QString& nome) {
    SqlNativo(
        b,
        QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, ?)"),
        {codigo, nome});
}

// One receivable, issued 28 days before its due date; an invalid date or a null situation is
// stored as Null.
inline void InsereReceber(GDataBase& b, const QString& codigo, const QVariant& situacao,
                          const QString& cliente, const QString& nome, const QDate& vencimento, double valor,
                          double divida, const QDate& ultimaBaixa = {}) {
    SqlNativo(
        b,
        QStringLiteral(
            "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Número conta receber\", "
            "\"Situação da conta\", \"Código do cliente\", \"Nome do cliente\", \"Descrição da conta\", "
            "\"Data emissão\", \"Data vencimento\", \"Valor\", \"Dívida da conta\", \"Data última "
            "baixa\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {codigo, QStringLiteral("CR-") + codigo.right(3), situacao, cliente, nome, QStringLiteral("SERVIÇOS"),
         DataTeste(vencimento.addDays(-28)), DataTeste(vencimento), valor, divida, DataTeste(ultimaBaixa)});
}

// One settlement of a receivable, with 1,25 of interest and 0,50 of discount.
inline void InsereBaixaReceber(GDataBase& b, const QString& conta, int lancamento, const QDate& data,
                               const QString& forma, double pago) {
    SqlNativo(
        b,
        QStringLiteral("INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", "
                       "\"Data da baixa\", \"Forma de pg cr\", \"Juros\", \"Descontos\", \"Valor pago\") "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {conta, lancamento, DataTeste(data), forma, 1.25, 0.5, pago});
}

// The company's interest: `modo` 0 percentage a month, else a fixed amount per 30 days.
inline void DefineJurosTeste(GDataBase& b, int modo, const QVariant& taxa, int carencia) {
    SqlNativo(b,
              QStringLiteral(
                  "UPDATE \"Parâmetros\" SET \"Forma de cobrança do juros\" = ?, \"Juros por atrazo\" = ?, "
                  "\"Carência\" = ?"),
              {modo, taxa, carencia});
}

inline void PreencheReceber(GDataBase& b) {
    using R = ReceberTeste;
    const struct {
        const char* codigo;
        const QString& nome;
    } clientes[] = {{"00000001", R::kJoao}, {"00000002", R::kMaria},     {"00000003", R::kSql},
                    {"00000004", R::kJoao}, {"00000005", R::kJoaoSauro}, {"00000006", R::kZelia}};
    for (const auto& c : clientes)
        InsereClienteTeste(b, QString::fromLatin1(c.codigo), c.nome);
    auto dia = [](int m, int d) { return QDate(2026, m, d); };
    const QString aberto = QStringLiteral("ABERTO"), recebido = QStringLiteral("RECEBIDO");
    const ReceberLinhaTeste contas[] = {
        {"00000001", aberto, "00000001", R::kJoao, dia(3, 1), 100, 100},
        {"00000002", recebido, "00000002", R::kMaria, dia(3, 10), 200, 0, dia(3, 8)},
        {"00000003", QStringLiteral("PREJUIZO"), "00000003", R::kSql, dia(3, 15), 50, 50},
        {"00000004", aberto, "00000004", R::kJoao, dia(3, 5), 80, 30, dia(3, 10)},
        {"00000005", aberto, "00000005", R::kJoaoSauro, dia(2, 28), 60, 60},
        {"00000006", QVariant(), "00000001", R::kJoao, dia(3, 15), 999, 999},
        {"00000007", aberto, "00000006", R::kZelia, dia(3, 31), 45, 45},
        {"00000008", aberto, "00000002", R::kMaria, dia(3, 12), 120, 70, dia(3, 1)},
        {"00000009", QStringLiteral("EXECUÇÃO"), "00000001", R::kJoao, dia(1, 10), 300, 300},
        {"00000010", aberto, "00000002", R::kMaria, dia(3, 20), 10, 10},
        {"00000011", recebido, "00000006", R::kZelia, dia(2, 1), 80, 0, dia(2, 15)},
    };
    for (const ReceberLinhaTeste& c : contas)
        InsereReceber(b, QString::fromLatin1(c.codigo), c.situacao, QString::fromLatin1(c.cliente), c.nome,
                      c.vencimento, c.valor, c.divida, c.ultimaBaixa);
    const struct {
        const char* conta;
        int lancamento;
        QDate data;
        const char* forma;
        double pago;
    } baixas[] = {{"00000002", 1, dia(3, 8), "DINHEIRO", 200},
                  {"00000004", 1, dia(3, 10), "CHEQUE", 50},
                  {"00000008", 2, dia(3, 1), "CARTÃO", 30},
                  {"00000008", 1, dia(2, 20), "DINHEIRO", 20},
                  {"00000011", 1, dia(2, 15), "DEP. BANCÁRIO", 80}};
    for (const auto& x : baixas)
        InsereBaixaReceber(b, QString::fromLatin1(x.conta), x.lancamento, x.data, QString::fromUtf8(x.forma),
                           x.pago);
    DefineJurosTeste(b, 0, 3, 5);
}

// The receivables' bulk: `quantos` receivables due from kInicioMassa on, the k-th due date
// holding k + 1 of them (so groups of every size), of five customers in turn; every third one
// "RECEBIDO" with nothing owed, the others "ABERTO". One in five has two settlements and one in
// fifteen twelve (a sub-band longer than what is left of most pages), entered in reverse order
// of "Lançamento"; the last settlement is the receivable's "Data última baixa". Codes from
// 20000001 on.
inline void PreencheReceberEmMassa(GDataBase& b, int quantos) {
    for (int c = 1; c <= 5; ++c)
        InsereClienteTeste(b, QStringLiteral("000001%1").arg(c, 2, 10, QLatin1Char('0')),
                           QStringLiteral("CLIENTE EM MASSA %1").arg(c));
    EmMassa(b, quantos, [&](int i, const QDate& venc) {
        const int c = 1 + i % 5;
        const QString codigo = QStringLiteral("2%1").arg(i + 1, 7, 10, QLatin1Char('0'));
        const int baixas = i % 15 == 0 ? 12 : i % 5 == 0 ? 2 : 0;
        const double valor = 100 + (i % 97) * 1.37;
        const bool recebido = i % 3 == 2;
        const QDate ultima = baixas ? venc.addDays(baixas) : recebido ? venc : QDate();
        InsereReceber(b, codigo, recebido ? QStringLiteral("RECEBIDO") : QStringLiteral("ABERTO"),
                      QStringLiteral("000001%1").arg(c, 2, 10, QLatin1Char('0')),
                      QStringLiteral("CLIENTE EM MASSA %1").arg(c), venc, valor,
                      recebido ? 0 : valor - baixas * 2.5, ultima);
        for (int k = baixas; k >= 1; --k)
            InsereBaixaReceber(b, codigo, k, venc.addDays(k),
                               k % 2 ? QStringLiteral("DINHEIRO") : QStringLiteral("CHEQUE"), 2.5);
    });
}

// The form-test set-up with the March payables written and the parameters row open as the
// program keeps it.
class BancoFinanceirosTeste : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_sep_decimal = QStringLiteral(",");
        PreenchePagaveis(*banco);
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
    }
    void TearDown() override {
        sessao().g_parametros.reset();
        BancoFormTeste::TearDown();
    }
};

// The listings run from their windows: a request, printing, exporting, the preview's pages
// and the element stream the engine receives, with stored files to compare against.

// What a listing is asked: the window and its filter values by field index.
struct Pedido {
    const char* form;
    QList<QPair<int, QVariant>> campos;
    QString filtro = {};
    QString ordem = {}; // the user's order, within the listing's own
};

inline QVariant Data(int m, int d) {
    return QVariant::fromValue(VbDate::DeData(QDate(2026, m, d)));
}

class ListagensFinanceirasTeste : public BancoFinanceirosTeste {
protected:
    void SetUp() override {
        BancoFinanceirosTeste::SetUp();
        if (IsSkipped()) return;
        pdf = casa.Dir() + QStringLiteral("saida.pdf");
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
    }

    static std::unique_ptr<RelatorioFinanceiro> Cria(const char* form) {
        const QString n = QString::fromLatin1(form);
        if (n == QLatin1String("frmRelcp1")) return std::make_unique<frmRelcp1>();
        if (n == QLatin1String("frmRelcp2")) return std::make_unique<frmRelcp2>();
        if (n == QLatin1String("frmRelcp3")) return std::make_unique<frmRelcp3>();
        if (n == QLatin1String("frmRelcr1")) return std::make_unique<frmRelcr1>();
        if (n == QLatin1String("frmRelcr2")) return std::make_unique<frmRelcr2>();
        if (n == QLatin1String("frmRelcr3")) return std::make_unique<frmRelcr3>();
        if (n == QLatin1String("frmRelcr4")) return std::make_unique<frmRelcr4>();
        if (n == QLatin1String("frmRelcr5")) return std::make_unique<frmRelcr5>();
        return std::make_unique<frmRelcp4>();
    }
    static std::unique_ptr<RelatorioFinanceiro> Prepara(const Pedido& p) {
        auto f = Cria(p.form);
        for (const auto& [indice, valor] : p.campos)
            f->Campo(indice)->controlador->SetValue(valor);
        f->SetVgUltimoFiltro(p.filtro);
        f->SetVgUltimaOrdem(p.ordem);
        return f;
    }
    // The whole report to the printer; its pages as pdftotext reads them.
    QStringList Imprime(ReportForm& f) {
        QFile::remove(pdf);
        f.opcFrame1Cp[0]->click();
        f.opcFrame0Cp[DestImpressora]->click();
        caixas.clear();
        f.botOk_Click();
        if (const QString pasta = qEnvironmentVariable("ZORV_CAPTURA_PDF"); !pasta.isEmpty())
            QFile::copy(pdf, pasta + QLatin1Char('/') + f.objectName() + QStringLiteral(".pdf"));
        return QFile::exists(pdf) ? PaginasDoPdf(pdf) : QStringList();
    }
    // The payables' codes a printed run lists, in order.
    QStringList Codigos(ReportForm& f) {
        static const QRegularExpression kCodigo(QStringLiteral("\\b(0000\\d{4}|1\\d{7})\\b"));
        QStringList r;
        for (const QString& pagina : Imprime(f))
            for (auto m = kCodigo.globalMatch(pagina); m.hasNext();)
                r << m.next().captured(1);
        return r;
    }
    QByteArray Exporta(ReportForm& f, const QString& formato, const QString& nome) {
        return ExportaRelatorio(f, casa.Dir() + nome, formato);
    }
    static QImage Pagina(ReportForm& f) { return PaginaRelatorio(f); }

    // Every page in sequence in the preview, then each drawn alone (by number downwards and
    // upwards, and by previous): the pages that differ (empty when all are the same).
    void ConfereFluxos(std::span<const Pedido> pedidos);

    QList<int> SaltosDiferentes(ReportForm& f, int* paginas) {
        const QList<QImage> sequencia = PaginasEmSequencia(f);
        *paginas = int(sequencia.size());
        QList<int> diferentes;
        f.ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
        if (f.vgFP()->vgContaPg != *paginas || !(Pagina(f) == sequencia.last())) diferentes << -1;
        for (int k = *paginas - 1; k >= 1; --k) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, PgAnterior);
            if (f.vgFP()->vgContaPg != k || !(Pagina(f) == sequencia[k - 1])) diferentes << -k - 100;
        }
        f.SetVgVisivel(true);
        f.botOk_Click();
        for (int k = *paginas; k >= 1; --k) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, k);
            if (f.vgFP()->vgContaPg != k || !(Pagina(f) == sequencia[k - 1])) diferentes << k;
        }
        f.SetVgVisivel(true);
        f.botOk_Click();
        f.opcFrame1Cp[1]->click();
        f.txtCampo[0]->setText(QStringLiteral("%1-1").arg(*paginas));
        f.SetVgVisivel(true);
        f.botOk_Click();
        for (int k = *paginas; k >= 1; --k) {
            if (!(Pagina(f) == sequencia[k - 1])) diferentes << 1000 + k;
            if (k > 1) f.ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
        }
        f.opcFrame1Cp[0]->click();
        return diferentes;
    }

    RelogioFixo hoje{QDateTime(FinanceirosTeste::kHoje, QTime(9, 30))};
    QString pdf;
};

// An element as the engine received it, in one line: value (money with two decimals, dates
// day first), x, y, attributes, mask. Commands and the measuring of a page search are left out.
inline QString LinhaElemento(const ElementoRecebido& e) {
    QString valor;
    if (e.mascara.startsWith(QLatin1String("99/99"))) {
        const std::optional<VbDate> d = DataDoVariant(e.valor);
        valor = d ? d->Data().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    } else if (e.mascara.contains(QLatin1Char(','))) {
        valor = e.valor.isNull() ? QString() : QString::number(e.valor.toDouble(), 'f', 2);
    } else if (!e.valor.isNull() && e.valor.isValid()) {
        valor = e.valor.toString();
    }
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(valor, QString::number(e.x, 'f', 2), QString::number(e.y, 'f', 2), e.atributos, e.mascara);
}

// The element stream of everything the engine draws while it lives.
class Fluxo {
public:
    Fluxo() {
        MotorRelatorio().DefineObservador([this](const ElementoRecebido& e) {
            if (e.procura || e.atributos.startsWith(QLatin1String("EXPORTA"), Qt::CaseInsensitive)) return;
            // The print date is the pinned clock's; the page picture keeps the stream.
            linhas << LinhaElemento(e);
            elementos.push_back(e);
        });
    }
    ~Fluxo() { MotorRelatorio().DefineObservador(nullptr); }
    QStringList linhas;
    std::vector<ElementoRecebido> elementos;
};

inline void ComparaGolden(const QByteArray& obtido, const QString& nome) {
    ComparaGoldenEm(QStringLiteral("reports/finance/tests/golden"), obtido, nome);
}

inline void ComparaGolden(const QString& obtido, const QString& nome) {
    ComparaGolden(obtido.toUtf8(), nome);
}

// Each listing asked for one account, in the preview in both print types: one page, and the
// element stream the engine received equal to the stored one.
inline void ListagensFinanceirasTeste::ConfereFluxos(std::span<const Pedido> pedidos) {
    for (const Pedido& p : pedidos) {
        for (int tipo : {0, 1}) {
            SCOPED_TRACE(std::string(p.form) + (tipo ? " texto" : " grafico"));
            auto f = Prepara(p);
            f->opcFrame0Cp[DestJanela]->click();
            f->opcFrame3Cp[tipo]->click();
            Fluxo fluxo;
            f->botOk_Click();
            ASSERT_EQ(f->vgFP()->vgContaPg, 1);
            EXPECT_FALSE(f->vgFP()->botMais->Enabled());
            ComparaGolden(fluxo.linhas.join(u'\n') + u'\n',
                          QString::fromLatin1(p.form) +
                              (tipo ? QStringLiteral("_texto.txt") : QStringLiteral("_grafico.txt")));
        }
    }
}

// A click on a listing's window as the pointer gives it: an option on its mark, anything else in
// its middle.
inline void ClicaNaListagem(QWidget* w) {
    const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
    QApplication::processEvents();
}

// A box of the window clicked into and its text typed over.
inline void DigitaNaListagem(QLineEdit* caixa, const QString& texto) {
    ClicaNaListagem(caixa);
    ASSERT_EQ(QApplication::focusWidget(), caixa);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), texto);
}

// A listing's window open, its own fields "txtCp(i)" typed in the order given.
template <class Janela>
std::unique_ptr<Janela> AbreListagem(std::initializer_list<std::pair<int, const char*>> campos) {
    auto f = std::make_unique<Janela>();
    f->show();
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    for (const auto& [i, texto] : campos)
        DigitaNaListagem(f->template findChild<QLineEdit*>(QStringLiteral("txtCp(%1)").arg(i)),
                         QString::fromUtf8(texto));
    return f;
}

inline QStringList Lista(std::initializer_list<const char*> codigos) {
    QStringList r;
    for (const char* c : codigos)
        r << QString::fromLatin1(c);
    return r;
}

} // namespace zorv::teste
