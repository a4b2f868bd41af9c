// A graph window on a real X display, whose desktop key scheme is the program's own on Linux:
// Ctrl+F4 and Esc, typed where the keyboard is, close it, also after its print from the
// toolbar: the question and the PDF file's dialog hand the keyboard back to the graph.
#include <QTest>

#include "BarraFerramentas.h"
#include "CaixaMensagem.h"
#include "Comandos.h"
#include "GBotao.h"
#include "GraficoTeste.h"
#include "ImprimeForm.h"
#include "PessoaNosDialogos.h"
#include "TeclasFechamentoTeste.h"
#include "TextoPdf.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class FechaGrafico : public GraficoTeste {};

TEST_P(FechaGrafico, FechaComCtrlF4EEsc) {
    InsereItens(QStringLiteral("00000001"), {{"PASTILHA", 2, 45.5}, {"ÓLEO", 4, 32.9}, {"FILTRO", 1, 58}});
    RegistraImprimeForm();
    // The print's question is the program's real message box.
    DefineRespostaCaixa(nullptr);
    ASSERT_TRUE(AtivaNoDesktop(janela.get()));
    const struct {
        const char* nome;
        bool imprime;
        Qt::Key resposta; // to the print's question: Return prints, Esc declines
    } antes[] = {
        {"at once", false, Qt::Key_unknown},
        {"after a print to a PDF", true, Qt::Key_Return},
        {"after the print declined", true, Qt::Key_Escape},
    };
    int impressao = 0;
    for (const auto& a : antes)
        for (const auto& [tecla, modificador] : kTeclasFechamento) {
            SCOPED_TRACE(std::string(a.nome) + ", " + NomeDaTecla(tecla, modificador));
            FormGradeTeste* f = AbreForm(QStringLiteral("00000001"));
            Seleciona(f, {QStringLiteral("Descrição"), QStringLiteral("Subtotal")});
            frmGrafico* g = GrafaSelecao(f);
            ASSERT_NE(g, nullptr);
            // The chart takes the keyboard as a click on it gives it.
            QTest::mouseClick(g->Chart(), Qt::LeftButton, {}, g->Chart()->rect().center());
            ASSERT_TRUE(Ate([g] { return QApplication::focusWidget() == g->Chart(); }, 10000));
            if (a.imprime) {
                const QString pdf = casa.Arquivo(QStringLiteral("grafico%1.pdf").arg(++impressao));
                RoteiroModal pessoa;
                TeclaNaCaixa(pessoa, a.resposta);
                if (a.resposta == Qt::Key_Return) NomeiaArquivo(pessoa, pdf);
                GBotao* imprime = janela->Barra()->Botao(CmdImprime);
                QTest::mouseClick(imprime, Qt::LeftButton, {}, imprime->rect().center());
                EXPECT_EQ(pessoa.Faltam(), QStringList());
                EXPECT_EQ(QFile::exists(pdf) ? PaginasDoPdf(pdf).size() : 0,
                          a.resposta == Qt::Key_Return ? 1 : 0);
                EXPECT_TRUE(Ate([g] { return QApplication::focusWidget() == g->Chart(); }, 10000))
                    << "the keyboard is on "
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                    : "nothing");
            }
            if (QWidget* foco = QApplication::focusWidget()) QTest::keyClick(foco, tecla, modificador);
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(Graficos().isEmpty());
            for (frmGrafico* resto : Graficos())
                resto->parentWidget()->close();
            f->parentWidget()->close();
            QApplication::processEvents();
        }
}

INSTANTIATE_TEST_SUITE_P(Motores, FechaGrafico, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
