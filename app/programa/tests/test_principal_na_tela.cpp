// The main window on the screens it runs on (offscreen at 1600 x 1000, 1024 x 768 and 800 x
// 600, the platform framing each window with 2 pixels all round): its frame, title bar and
// borders included, stands whole within the screen's available area from the moment it shows,
// the first time on this screen and at the place and size kept from a larger one, and again
// when it shows after a change of user. On a screen under 768 pixels tall the frame takes the
// whole area.
#include <QScreen>

#include "ArranjoTeste.h"
#include "EstadoForm.h"
#include "Ini.h"
#include "ProgramaTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class PrincipalNaTela : public ProgramaTeste {
protected:
    // The main window made and shown as the program does it at start, with what the INI keeps.
    void AbrePrincipal(bool guardado) {
        const QString secao = SecaoEstadoForm(janela.get());
        janela.reset();
        GravaIni(secao, std::nullopt, std::nullopt, ctx().g_ini);
        if (guardado)
            for (const auto& [chave, pixels] :
                 {std::pair{"Left", 300}, {"Top", 200}, {"Width", 1880}, {"Height", 1160}})
                GravaIni(secao, QString::fromLatin1(chave), QString::number(pixels * 15), ctx().g_ini);
        janela = std::make_unique<mdiZORV>();
        janela->Exibe();
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, PrincipalNaTela, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(PrincipalNaTela, MolduraInteiraNaAreaDesdeQueAbre) {
    const QRect area = janela->screen()->availableGeometry();
    for (const bool guardado : {false, true}) {
        SCOPED_TRACE(guardado ? "kept from a larger screen" : "first time");
        {
            const VigiaAberturas aberturas;
            AbrePrincipal(guardado);
            QApplication::processEvents();
            EXPECT_EQ(aberturas.Fora(), QStringList());
        }
        EXPECT_EQ(ForaDaTela(janela.get()), QString());
        if (area.height() < 768) EXPECT_EQ(janela->frameGeometry(), area);
        // Hidden for a change of user and shown again.
        janela->Oculta();
        QApplication::processEvents();
        const VigiaAberturas aberturas;
        janela->Exibe();
        QApplication::processEvents();
        EXPECT_EQ(aberturas.Fora(), QStringList());
        EXPECT_EQ(ForaDaTela(janela.get()), QString());
    }
}

} // namespace
