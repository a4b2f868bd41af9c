// "Configuração impressora" sets the printer up: the dialog it opens says so in its title and on
// its button, neither of which says "Imprimir".
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include "Janelas.h"
#include "ProgramaTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ConfiguraImpressora : public ProgramaTeste {};
INSTANTIATE_TEST_SUITE_P(SQLite, ConfiguraImpressora, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(ConfiguraImpressora, DialogoDizQueConfiguraENaoQueImprime) {
    QString titulo, botao;
    int largura = 0;
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialogo) return;
        vigia.stop();
        titulo = dialogo->windowTitle();
        largura = dialogo->width();
        if (auto* botoes = dialogo->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = botoes->button(QDialogButtonBox::Ok)) botao = ok->text();
        QTest::keyClick(dialogo, Qt::Key_Escape);
    });
    vigia.start();
    janela->Menu(QStringLiteral("Menu_ConfImp"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(titulo, QString::fromUtf8("Configuração da impressora"));
    EXPECT_EQ(botao, QStringLiteral("&Confirma"));
    // The title bar shows its title whole beside its icon and buttons.
    EXPECT_GE(largura, LarguraDoTitulo(titulo));
    EXPECT_FALSE(titulo.contains(QStringLiteral("Imprimir")) || botao.contains(QStringLiteral("Imprimir")));
}

} // namespace
