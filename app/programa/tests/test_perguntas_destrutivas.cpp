// A question whose yes destroys something defaults to No: Enter pressed in the real message box
// keeps what was there. The rows of a record's grid, picked in its side bar and deleted by the
// Delete key.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "GListVBarras.h"
#include "GListVLista.h"
#include "ModeloCadastro.h"
#include "ProgramaTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class PerguntasDestrutivas : public ProgramaTeste {
protected:
    // Answers the next message box with Enter; its text and its default button are kept.
    void AtendeComEnter() {
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible()) return;
            vigia.stop();
            pergunta = caixa->text();
            padrao = caixa->defaultButton() ? caixa->standardButton(caixa->defaultButton())
                                            : QMessageBox::NoButton;
            QTest::keyClick(caixa, Qt::Key_Return);
        });
        vigia.start();
    }

    QTimer vigia;
    QString pergunta;
    QMessageBox::StandardButton padrao = QMessageBox::NoButton;
};
INSTANTIATE_TEST_SUITE_P(SQLite, PerguntasDestrutivas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(PerguntasDestrutivas, EnterNaExclusaoDeLinhasDaGradeMantemAsLinhas) {
    Sql(QStringLiteral(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00090001', 'ANA')"));
    Sql(QStringLiteral(
        "INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\") VALUES "
        "('00090001', 'AAA1111')"));
    GListV* veiculos = GradeDeVeiculos();
    ASSERT_NE(veiculos, nullptr);
    ASSERT_EQ(veiculos->ListCount(), 1);
    GListVBarraLateral* barra = veiculos->Lista()->BarraLateral();
    QTest::mouseClick(barra, Qt::LeftButton, {}, QPoint(10, barra->TopoLinha(0) + 5));
    ASSERT_EQ(veiculos->SelectedRowsCount(), 1);
    AtendeComEnter();
    veiculos->Lista()->CaixaSelecao()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(pergunta, QString::fromUtf8("Confirma a exclusão da linha selecionada?"));
    EXPECT_EQ(padrao, QMessageBox::No);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Veiculos do cliente\"")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(veiculos->ListCount(), 1);
}

} // namespace
