// Seven-figure amounts in the preview of the financial listings whose rows hold two or more
// amounts: each amount of a row drawn at the size of the others.
#include <QColor>
#include <QImage>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "RelatoriosFinanceirosTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr double kGrande = 1234567.89;

class ValoresGrandesNaPrevia : public ListagensFinanceirasTeste {
protected:
    void SetUp() override {
        ListagensFinanceirasTeste::SetUp();
        if (IsSkipped()) return;
        PreencheReceber(*banco);
        Sql(QStringLiteral("UPDATE \"Contas a receber\" SET \"Valor\" = 1234567.89, \"Dívida da conta\" = "
                           "1234567.89 WHERE \"Código conta receber\" = '00000001'"));
        Sql(QStringLiteral(
            "UPDATE \"Contas a pagar\" SET \"Valor\" = 1234567.89, \"Valor pago\" = 1234567.89 "
            "WHERE \"Código conta pagar\" = '00000002'"));
    }
};

// The ink of the text right-aligned at x mm on the line from y mm, from its right edge leftwards
// to a gap of a blank wider than any between its characters, no further than its limit allows:
// its width and height in pixels of the page picture.
QSize Tinta(const QImage& img, double x, double y, double limite) {
    const double pxmm = img.dotsPerMeterX() / 1000.0;
    const int direita = int(std::lround(x * pxmm)) + 1, esquerda = int(std::lround((x - limite) * pxmm));
    const int topo = int(std::lround(y * pxmm)), base = int(std::lround((y + 4.2) * pxmm));
    const int lacuna = int(std::lround(1 * pxmm));
    int x0 = INT_MAX, x1 = -1, y0 = INT_MAX, y1 = -1;
    for (int px = std::min(direita, img.width() - 1); px >= std::max(0, esquerda); --px) {
        if (x1 >= 0 && x0 - px > lacuna) break;
        for (int py = std::max(0, topo); py <= base && py < img.height(); ++py)
            if (QColor(img.pixel(px, py)).lightness() < 128) {
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
            }
    }
    return x1 < 0 ? QSize() : QSize(x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace

// Each listing in the preview, "Gráfico": the amounts of the receivable's (or the payable's)
// row, in every column, drawn as wide and as high as each other.
TEST_P(ValoresGrandesNaPrevia, MesmoTamanhoNaLinha) {
    const struct {
        const char* nome;
        std::function<std::unique_ptr<RelatorioFinanceiro>()> abre;
    } listagens[] = {
        {"frmRelcr1",
         [] {
             return AbreListagem<frmRelcr1>({{5, "01032026"}, {6, "01032026"}, {7, "TODOS"}});
         }},
        {"frmRelcr2",
         [] {
             return AbreListagem<frmRelcr2>({{5, "01022026"}, {6, "01022026"}, {7, "TODOS"}});
         }},
        {"frmRelcr3",
         [] {
             return AbreListagem<frmRelcr3>({{6, "TODOS"}, {5, "A"}, {7, "ZZZ"}});
         }},
        {"frmRelcr4",
         [] {
             return AbreListagem<frmRelcr4>({{5, "TODOS"}});
         }},
        {"frmRelcp3",
         [] {
             return AbreListagem<frmRelcp3>({{5, "01032026"}, {6, "01032026"}});
         }},
    };
    for (const auto& [nome, abre] : listagens) {
        SCOPED_TRACE(nome);
        const std::unique_ptr<RelatorioFinanceiro> f = abre();
        // "Janela", "Gráfico", OK.
        ClicaNaListagem(f->opcFrame0Cp[DestJanela]);
        ClicaNaListagem(f->opcFrame3Cp[0]);
        Fluxo fluxo;
        ClicaNaListagem(f->botOk);
        ASSERT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        const QImage pagina = Pagina(*f);
        // The account's amounts (its sums are bold).
        QStringList tintas;
        for (const ElementoRecebido& e : fluxo.elementos) {
            const QStringList atributos = e.atributos.split(u'|');
            if (e.valor.typeId() != QMetaType::Double || std::abs(e.valor.toDouble() - kGrande) > 0.001 ||
                atributos.contains(QStringLiteral("W=700")))
                continue;
            double limite = 0;
            for (const QString& a : atributos)
                if (a.startsWith(QLatin1String("L="))) limite = a.mid(2).toDouble();
            const QSize t = Tinta(pagina, e.x, e.y, limite);
            tintas << QStringLiteral("%1 x %2 em %3 mm (%4)")
                          .arg(t.width())
                          .arg(t.height())
                          .arg(e.x)
                          .arg(e.atributos);
        }
        ASSERT_GE(tintas.size(), 2) << tintas.join(u'\n').toStdString();
        for (const QString& t : tintas)
            EXPECT_EQ(t.section(u' ', 0, 2), tintas.front().section(u' ', 0, 2))
                << tintas.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ValoresGrandesNaPrevia, ::testing::Values(Motor::SQLite), NomeMotorTeste);
