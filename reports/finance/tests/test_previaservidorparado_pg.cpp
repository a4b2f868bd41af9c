// A report's preview over PostgreSQL whose server goes down while the person pages through it:
// "A Receber - Cliente" reads the company's interest rules at every receivable it draws, so every
// page it lays out reads the database. A page that cannot be read is said as the failure it is,
// in the error window, and the preview keeps the page it showed, with its number and buttons;
// no page of headings and empty totals stands in for the report.
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "RelatoriosFinanceirosTeste.h"
#include "ServidorPgPrivado.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class PreviaServidorParado : public ListagensFinanceirasTeste {
protected:
    void SetUp() override {
        // The database of this test on its own server.
        servidor = std::make_unique<ServidorPgPrivado>();
        ASSERT_TRUE(servidor->Erro().isEmpty()) << servidor->Erro().toStdString();
        ListagensFinanceirasTeste::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PreencheReceber(*banco);
        PreencheReceberEmMassa(*banco, 600);
        hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    }
    void TearDown() override {
        ListagensFinanceirasTeste::TearDown();
        servidor.reset();
    }

    static void Clica(QWidget* w) {
        const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
        QApplication::processEvents();
    }

    std::unique_ptr<ServidorPgPrivado> servidor;
};

} // namespace

TEST_P(PreviaServidorParado, PaginaQueNaoSeLeEDitaEAMostradaFica) {
    auto f = Prepara({"frmRelcr3",
                      {{6, QStringLiteral("TODOS")},
                       {5, QStringLiteral("CLIENTE EM MASSA 1")},
                       {7, QStringLiteral("CLIENTE EM MASSA 5")}}});
    f->show();
    QApplication::setActiveWindow(f.get());
    Clica(f->opcFrame0Cp[DestJanela]);
    Clica(f->botOk);
    frmPreview* previa = f->vgFP();
    ASSERT_TRUE(previa && previa->isVisible()) << caixas.join(u'\n').toStdString();
    // The person goes on to the second page.
    Clica(previa->botMais);
    ASSERT_EQ(previa->vgContaPg, 2);
    ASSERT_TRUE(previa->botUltimo->Enabled());
    ASSERT_TRUE(erros.isEmpty()) << textosErro.join(u'\n').toStdString();
    const QImage mostrada = previa->PaginaMostrada();
    const QImage pagina = previa->picAux()->Imagem()->copy();

    servidor->Para();
    for (GBotao* botao : {previa->botUltimo, previa->botMais, previa->botVolta, previa->botPrimeiro}) {
        SCOPED_TRACE(botao->objectName().toStdString());
        erros.clear();
        textosErro.clear();
        Clica(botao);
        // Said once, as the program says a database failure.
        ASSERT_EQ(erros.size(), 1) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro[0].startsWith(
            QStringLiteral("ProssegueExecucao: Os dados desta página do relatório não puderam ser lidos")))
            << textosErro[0].toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        // The page shown stays, whole, with its number and the ways on from it.
        EXPECT_EQ(previa->vgContaPg, 2);
        EXPECT_EQ(previa->txtPag->text(), QStringLiteral("2"));
        EXPECT_TRUE(previa->PaginaMostrada() == mostrada);
        EXPECT_TRUE(*previa->picAux()->Imagem() == pagina);
        EXPECT_FALSE(previa->botPara->Enabled());
        EXPECT_TRUE(previa->botMais->Enabled());
        EXPECT_TRUE(previa->botUltimo->Enabled());
        EXPECT_TRUE(previa->botVolta->Enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(PostgreSQL, PreviaServidorParado, ::testing::Values(Motor::PostgreSQL),
                         NomeMotorTeste);
