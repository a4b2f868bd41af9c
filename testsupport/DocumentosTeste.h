/*
 * Writes the document rows in a fixed order: the parameters row, customers, vehicles, parts,
 * service orders, their items, payments, quotations and quotation items. CodigosDocumentos holds
 * the codes the tests look those documents up by. LogoTeste and RodapeTeste build the logo and
 * footer stored in the parameters row. BancoDocumentosTeste runs the form set-up, sets the comma
 * as decimal separator, writes the rows and opens the parameters row into the session. It drops
 * that recordset before the base tear-down.
 */
#pragma once
// The shop's documents as the reports and document forms read them, on a database created
// from the real ZORV.XML (SQLite or the private PostgreSQL server): customers, vehicles,
// parts, service orders with their items and payments, quotations with their items, and a
// parameters row with a logo and a long service-order footer. It holds documents long enough
// to run over several pages at every level, and documents without items or payments.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "BancoFormTeste.h"
#include "GDataBase.h"
#include "MidiaArmazenada.h"
#include "OrdemServicoTeste.h"
#include "Sessao.h"
#include "VbDate.h"

namespace zorv::teste {

// The codes of the fixture's documents.
struct CodigosDocumentos {
    // Three items, two payments, a 10% discount on 250,00 and labour 100,00.
    static inline const QString kOrdemSimples = QStringLiteral("00000001");
    // Forty items, thirty payments: every level of the orders runs over a page.
    static inline const QString kOrdemLonga = QStringLiteral("00000002");
    // No items, no payments, a plate without vehicle; items and payments of a later order follow.
    static inline const QString kOrdemVazia = QStringLiteral("00000003");
    // A code holding an apostrophe, one item of its own.
    static inline const QString kOrdemApostrofo = QStringLiteral("12'45678");
    // Two items, 20,50 + 116,50 = 137,00, matching the stored total.
    static inline const QString kOrcamentoSimples = QStringLiteral("00000001");
    // Seventy items: the list runs over two pages.
    static inline const QString kOrcamentoLongo = QStringLiteral("00000002");
    // No items and a NULL date.
    static inline const QString kOrcamentoVazio = QStringLiteral("00000003");
    // One item of 8,50, which is also its total.
    static inline const QString kOrcamentoApostrofo = QStringLiteral("12'45678");
    // Products of "FILTROS" with stock: a group that runs over two pages of the price list.
    static constexpr int kFiltros = 80;
};

// A 40 x 20 bitmap, red over blue, as the parameters form stores a logo.
inline QByteArray LogoTeste() {
    // The top 8 of the 20 rows are painted red; the remaining 12 stay blue.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    // The painter is a temporary, so it ends before the save and the red band is in the image that
    // gets saved.
    QPainter(&img).fillRect(0, 0, 40, 8, QColor(255, 0, 0));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    // Only the BMP bytes, not the QImage, go to CodificaMidia, under the file name logo.bmp.
    return CodificaMidia(QStringLiteral("logo.bmp"), bmp);
}

inline const QString& RodapeTeste() {
    // The static lambda builds the 40 clauses once per process. trimmed drops the space after the
    // last clause.
    static const QString texto = [] {
        QString t;
        for (int i = 1; i <= 40; ++i)
            t += QStringLiteral("Garantia de noventa dias para peças e serviços, cláusula %1 do contrato. ").arg(i);
        return t.trimmed();
    }();
    return texto;
}

inline void PreencheDocumentos(GDataBase& b) {
    using C = CodigosDocumentos;
    // This one counter feeds "Int~lan" for parts, order items and payments alike. Each row so gets
    // a distinct, rising value: the 86 parts take 1–86, and order items continue from 87.
    int lan = 0;
    auto sql = [&](const QString& s, const QVariantList& v) { SqlNativo(b, s, v); };
    auto data = [](int a, int m, int d) { return VbDate::DeData(QDate(a, m, d)).TextoDataHora(); };

    // Any existing parameters rows are deleted first, so the recordset opened in SetUp holds only
    // this one. Stock control is written off (0).
    sql(QStringLiteral("DELETE FROM \"Parâmetros\""), {});
    sql(QStringLiteral("INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Nome fantasia\", \"Endereço\", \"Bairro\", "
                       "\"Cidade\", \"Uf\", \"Fone\", \"Rodapé da os\", \"Logo\", \"Controlar estoque\") "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {QStringLiteral("OFICINA TESTE LTDA"), QStringLiteral("AUTO CENTER TESTE"), QStringLiteral("RUA DAS OFICINAS, 100"),
         QStringLiteral("CENTRO"), QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), QStringLiteral("1133334444"),
         RodapeTeste(), LogoTeste()});

    const QString cliente = QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", "
                                           "\"Endereço\", \"Bairro\", \"Cidade\", \"Uf\", \"Fone\", \"Celular\") "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sql(cliente, {QStringLiteral("00000001"), QStringLiteral("João da Silva"), QStringLiteral("Rua das Flores, 10"),
                  QStringLiteral("Jardim"), QStringLiteral("Campinas"), QStringLiteral("sp"), QStringLiteral("1932221111"),
                  QStringLiteral("19988887777")});
    // This name holds an apostrophe, and phone and mobile are NULL.
    sql(cliente, {QStringLiteral("00000002"), QStringLiteral("MARIA D'ÁVILA"), QStringLiteral("AV. BRASIL, 2000"),
                  QStringLiteral("CENTRO"), QStringLiteral("SANTOS"), QStringLiteral("SP"), QString(), QString()});
    const QString veiculo = QStringLiteral("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", "
                                           "\"Marca\", \"Modelo\", \"Ano\", \"Cor\", \"Combustível\") VALUES (?, ?, ?, ?, ?, ?, ?)");
    sql(veiculo, {QStringLiteral("00000001"), QStringLiteral("ABC1234"), QStringLiteral("fiat"), QStringLiteral("uno mille"),
                  2010, QStringLiteral("Branco"), QStringLiteral("GASOLINA")});
    sql(veiculo, {QStringLiteral("00000002"), QStringLiteral("XYZ9876"), QStringLiteral("VW"), QStringLiteral("GOL"), 2015,
                  QStringLiteral("PRATA"), QStringLiteral("FLEX")});

    const QString peca = QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", "
                                        "\"Código de barras\", \"Preço de venda\", \"Grupo\", \"Subgrupo\", \"Estoque atual\", "
                                        "\"Inativo\", \"Int~lan\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto inserePeca = [&](const QString& codigo, const QString& descricao, double preco, const QVariant& grupo,
                          const QVariant& estoque, bool inativo = false) {
        sql(peca, {codigo, QStringLiteral("PEÇA"), descricao, QStringLiteral("789") + codigo, preco, grupo,
                   QStringLiteral("GERAL"), estoque, inativo ? -1 : 0, ++lan});
    };
    // Codes are "1" plus i padded to 7 digits, and prices are 10 + i * 0.25. For example, i = 1
    // gives 10000001, FILTRO 001 at 10,25, and i = 80 gives 10000080 at 30,00. Each has stock 5.
    for (int i = 1; i <= C::kFiltros; ++i)
        inserePeca(QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("FILTRO %1").arg(i, 3, 10, QLatin1Char('0')),
                   10 + i * 0.25, QStringLiteral("FILTROS"), 5);
    // Stocks of 0, -2 and NULL cover zero, negative and missing stock within one group.
    inserePeca(QStringLiteral("20000001"), QStringLiteral("VELA COMUM"), 12, QStringLiteral("IGNIÇÃO"), 0);
    inserePeca(QStringLiteral("20000002"), QStringLiteral("VELA IRIDIUM"), 45.9, QStringLiteral("IGNIÇÃO"), -2);
    inserePeca(QStringLiteral("20000003"), QStringLiteral("CABO DE VELA"), 80, QStringLiteral("IGNIÇÃO"), QVariant());
    // The only inactive part.
    inserePeca(QStringLiteral("30000001"), QStringLiteral("PALHETA"), 25, QStringLiteral("LIMPEZA"), 3, true);
    inserePeca(QStringLiteral("30000002"), QStringLiteral("FLUIDO"), 8.5, QStringLiteral("LIMPEZA"), 0);
    // The only part with a NULL group.
    inserePeca(QStringLiteral("40000001"), QStringLiteral("AVULSO"), 1, QVariant(), 1);
    inserePeca(QStringLiteral("50000001"), QStringLiteral("MÃO DE OBRA"), 100, QStringLiteral("SERVIÇOS"), 999);

    const QString ordem = QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Placa ou chassi\", "
                                         "\"Código do cliente\", \"Nome do cliente\", \"Km atual\", \"Data entrada\", "
                                         "\"Desc por perc\", \"Desconto\", \"Valor total peças\", \"Valor total\", "
                                         "\"Valor total liq\", \"Informações adicionais\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Percentage discount (-1) of 10 on 250 gives 225 net. The parts total of 150 is the two parts
    // items (100 + 50) without the 100 of labour. The payments 125 + 100 also make 225.
    sql(ordem, {C::kOrdemSimples, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("João da Silva"),
                123456, data(2026, 3, 2), -1, 10, 150, 250, 225, QStringLiteral("Cliente pediu revisão dos freios.")});
    QString longa;
    for (int i = 1; i <= 30; ++i) longa += QStringLiteral("Observação %1 sobre o veículo e o serviço feito. ").arg(i);
    // A flat discount (percentage flag 0) of 10. The 40 items at 25 give the parts total of 1000,
    // and the long text fills the additional-information field.
    sql(ordem, {C::kOrdemLonga, QStringLiteral("XYZ9876"), QStringLiteral("00000002"), QStringLiteral("MARIA D'ÁVILA"), 80000,
                data(2026, 3, 5), 0, 10, 1000, 1400, 1390, longa.trimmed()});
    // Customer 00000009 and plate SEM0000 have no rows. The entry date and additional information
    // are NULL, and every amount is 0.
    sql(ordem, {C::kOrdemVazia, QStringLiteral("SEM0000"), QStringLiteral("00000009"), QStringLiteral("SEM CADASTRO"), 0,
                QVariant(), 0, 0, 0, 0, 0, QVariant()});
    // Totals of 12 match its one item and its PIX payment.
    sql(ordem, {C::kOrdemApostrofo, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("João da Silva"), 1,
                data(2026, 3, 9), 0, 0, 12, 12, 12, QVariant()});

    const QString item = QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", "
                                        "\"Descrição\", \"Quantidade\", \"Valor unitário\", \"Subtotal\", \"Int~lan\") "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    sql(item, {C::kOrdemSimples, 1, QStringLiteral("10000001"), QStringLiteral("FILTRO 001"), 2, 50, 100, ++lan});
    sql(item, {C::kOrdemSimples, 2, QStringLiteral("20000001"), QStringLiteral("VELA COMUM"), 1, 50, 50, ++lan});
    sql(item, {C::kOrdemSimples, 3, QStringLiteral("50000001"), QStringLiteral("MÃO DE OBRA"), 1, 100, 100, ++lan});
    // Items use the first 40 filter codes, one each at 25.
    for (int i = 1; i <= 40; ++i)
        sql(item, {C::kOrdemLonga, i, QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                   QStringLiteral("FILTRO %1").arg(i, 3, 10, QLatin1Char('0')), 1, 25, 25, ++lan});
    sql(item, {C::kOrdemApostrofo, 1, QStringLiteral("20000001"), QStringLiteral("VELA COMUM"), 1, 12, 12, ++lan});

    const QString pagamento = QStringLiteral("INSERT INTO \"Pagamentos\" (\"Código da os\", \"Seq\", \"Descrição da forma\", "
                                             "\"Data vencimento\", \"Valor\", \"Int~lan\") VALUES (?, ?, ?, ?, ?, ?)");
    sql(pagamento, {C::kOrdemSimples, 1, QStringLiteral("Dinheiro"), data(2026, 3, 2), 125, ++lan});
    sql(pagamento, {C::kOrdemSimples, 2, QStringLiteral("CHEQUE"), data(2026, 4, 2), 100, ++lan});
    // Due dates run 1–28 in a month and then roll over: i = 1 is 2026-03-01, i = 28 is 03-28, i =
    // 29 is 04-01 and i = 30 is 04-02. Days never pass 28, so every date is valid. The last
    // payment is 43 and the others are 46.
    for (int i = 1; i <= 30; ++i)
        sql(pagamento, {C::kOrdemLonga, i, QStringLiteral("BOLETO"), data(2026, 3 + (i - 1) / 28, 1 + (i - 1) % 28),
                        i == 30 ? 43.0 : 46.0, ++lan});
    sql(pagamento, {C::kOrdemApostrofo, 1, QStringLiteral("PIX"), data(2026, 3, 9), 12, ++lan});

    const QString orcamento = QStringLiteral("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Nome do cliente\", "
                                             "\"Data\", \"Total\") VALUES (?, ?, ?, ?)");
    sql(orcamento, {C::kOrcamentoSimples, QStringLiteral("JOÃO DA SILVA"), data(2026, 2, 20), 137});
    sql(orcamento, {C::kOrcamentoLongo, QStringLiteral("MARIA D'ÁVILA"), data(2026, 2, 21), 0});
    // No date (NULL).
    sql(orcamento, {C::kOrcamentoVazio, QStringLiteral("SEM ITENS"), QVariant(), 0});
    sql(orcamento, {C::kOrcamentoApostrofo, QStringLiteral("JOÃO DA SILVA"), data(2026, 2, 23), 8.5});
    const QString itemOrc = QStringLiteral("INSERT INTO \"Itens do orçamento\" (\"Código do orçamento\", \"Seq\", "
                                           "\"Código da peça\", \"Descrição\", \"Quantidade\", \"Valor unitário\", \"Total\") "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)");
    sql(itemOrc, {C::kOrcamentoSimples, 1, QStringLiteral("10000001"), QStringLiteral("FILTRO 001"), 2, 10.25, 20.5});
    // A fractional quantity: 2.5 × 46.6 = 116.5.
    sql(itemOrc, {C::kOrcamentoSimples, 2, QStringLiteral("20000002"), QStringLiteral("VELA IRIDIUM"), 2.5, 46.6, 116.5});
    // Items use the first 70 filter codes, each 1 × 1,50.
    for (int i = 1; i <= 70; ++i)
        sql(itemOrc, {C::kOrcamentoLongo, i, QStringLiteral("1%1").arg(i, 7, 10, QLatin1Char('0')),
                      QStringLiteral("FILTRO %1").arg(i, 3, 10, QLatin1Char('0')), 1, 1.5, 1.5});
    sql(itemOrc, {C::kOrcamentoApostrofo, 1, QStringLiteral("30000002"), QStringLiteral("FLUIDO"), 1, 8.5, 8.5});
}

// The form-test set-up with the documents written and the parameters row open as the
// program keeps it.
class BancoDocumentosTeste : public BancoFormTeste {
protected:
    // When the base set-up skipped the test, nothing is written or opened.
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        // The context's decimal separator is set before any rows are written or the recordset is
        // opened.
        ctx().g_sep_decimal = QStringLiteral(",");
        PreencheDocumentos(*banco);
        // The recordset is opened only after PreencheDocumentos, so it holds the parameters row
        // written there.
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
    }
    void TearDown() override {
        // The session's recordset is released before the base tear-down runs.
        sessao().g_parametros.reset();
        BancoFormTeste::TearDown();
    }
};

} // namespace zorv::teste
