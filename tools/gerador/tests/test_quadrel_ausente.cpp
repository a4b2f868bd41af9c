// Without the report-generator library on the loader's path, each of the four menu entries
// shows its message with error 53 and the error icon, in Portuguese, with the loader's own words
// only in the box's details; the program goes on.
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "GeradorTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

TEST_F(GeradorTeste, SemABibliotecaCadaEntradaAvisaEOProgramaSegue) {
    for (int i = 0; i < 4; ++i) {
        caixas.clear();
        Entrada(i);
        ASSERT_EQ(caixas.size(), 1) << kWrappers[i];
        EXPECT_EQ(caixas[0], QString::fromUtf8("16 ZORV Erro 53 (Arquivo não encontrado) na função ") + kWrappers[i] +
                                 QString::fromUtf8(" de Módulo Quadrel"));
    }
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(GeradorTeste, CaixaDoErroTemIconeETextoDoCarregadorSoNosDetalhes) {
    DefineRespostaCaixa(nullptr);
    QString texto, detalhes;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) return;
        vigia.stop();
        texto = caixa->text();
        detalhes = caixa->detailedText();
        icone = caixa->icon();
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    vigia.start();
    Entrada(2);
    EXPECT_EQ(icone, QMessageBox::Critical);
    EXPECT_EQ(texto, QString::fromUtf8("Erro 53 (Arquivo não encontrado) na função TR_AbreGerador de Módulo Quadrel"));
    EXPECT_TRUE(detalhes.contains(QStringLiteral("Quadrel"))) << detalhes.toStdString();
    EXPECT_FALSE(texto.contains(detalhes.left(20))) << "the loader's words stay in the details";
}

} // namespace
