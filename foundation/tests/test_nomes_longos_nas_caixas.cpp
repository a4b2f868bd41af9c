// A print to a PDF file named as a person names it, over a name that is there already: the
// question before writing over it shows its title whole ("Imprimir em arquivo PDF"), and the
// question and the writer's refusal show the whole name however long, broken where the line is
// full; so does the error window.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CaminhosLongos.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "DBox.h"
#include "Janelas.h"
#include "PessoaNosDialogos.h"
#include "Recursos.h"
#include "RoteiroModal.h"
#include "TextoQuebravel.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr int kTituloArquivoPdf = 1087;

// What a plain-text label with word wrap draws, line by line at its width: the lines wider than
// the label (the text past its right edge is not seen) and the height the lines take.
struct Linhas {
    QStringList cortadas;
    qreal altura = 0;
};
Linhas LinhasVistas(const QLabel& rotulo) {
    const int largura = rotulo.contentsRect().width();
    Linhas r;
    for (const LinhaDoRotulo& linha : LinhasDoRotulo(rotulo.text(), rotulo.font(), largura)) {
        if (linha.largura > largura + 0.5) r.cortadas << SemQuebrasInvisiveis(linha.texto);
        r.altura += linha.altura;
    }
    return r;
}

// The box's text whole on screen: no line past the label's edge, every line within the label's
// height, the label within the box and the box within the screen.
void TextoInteiroNaCaixa(QMessageBox* caixa) {
    auto* rotulo = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(rotulo, nullptr);
    const Linhas linhas = LinhasVistas(*rotulo);
    EXPECT_TRUE(linhas.cortadas.isEmpty())
        << "cut at the label's " << rotulo->width() << " px: " << linhas.cortadas.join(u'\n').toStdString();
    EXPECT_LE(linhas.altura, rotulo->contentsRect().height() + 1);
    EXPECT_TRUE(caixa->rect().contains(rotulo->geometry())) << rotulo->geometry().width();
    EXPECT_TRUE(caixa->screen()->availableGeometry().contains(caixa->frameGeometry()))
        << caixa->frameGeometry().width() << "x" << caixa->frameGeometry().height();
}

class NomesLongosNasCaixas : public ::testing::Test {
protected:
    void SetUp() override {
        AbreArquivoRecursos();
        DefineRespostaCaixa(nullptr);
    }
    void TearDown() override { FechaArquivoRecursos(); }
    CasaTemporaria casa;
};

// A print over a file of a short name, answered No, and over each long name with a FIFO at it,
// answered Yes, which the writer then refuses. The question before writing over it is as wide
// as its title; it and the refusal show the name whole. Answered by the keys, as a person does.
TEST_F(NomesLongosNasCaixas, ImpressaoEmPdfPorCimaDeUmNome) {
    const QString titulo = CarregaResString(kTituloArquivoPdf);
    const QString curto = casa.Dir() + QStringLiteral("Cores.pdf");
    QFile anterior(curto);
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly) && anterior.write("%PDF-1.4 anterior\n") > 0);
    anterior.close();
    std::vector<CaminhoLongo> casos{{"nome curto", curto, true}};
    for (const CaminhoLongo& c : CaminhosLongos(casa.Dir() + QStringLiteral("saidas/"), QStringLiteral(".pdf")))
        if (c.cabe) casos.push_back(c);
    for (const CaminhoLongo& c : casos) {
        SCOPED_TRACE(c.caso);
        const bool fifo = c.caminho != curto;
        if (fifo) ASSERT_EQ(::mkfifo(QFile::encodeName(c.caminho).constData(), 0600), 0);
        RoteiroModal pessoa;
        NomeiaArquivo(pessoa, c.caminho);
        QString tituloDaPergunta;
        int larguraDaPergunta = 0;
        pessoa.Quando<QMessageBox>(
            QStringLiteral("responde a pergunta"), [](QMessageBox* m) { return m->isActiveWindow(); },
            [&](QMessageBox* m) {
                tituloDaPergunta = m->windowTitle();
                larguraDaPergunta = m->frameGeometry().width();
                const QString pergunta = SemQuebrasInvisiveis(m->text());
                TextoInteiroNaCaixa(m);
                EXPECT_TRUE(pergunta.contains(QFileInfo(c.caminho).fileName())) << pergunta.toStdString();
                // No is the default: Return keeps the file; Left and Space press Yes.
                if (fifo) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                }
            });
        QString recusa;
        if (fifo)
            pessoa.Quando<QMessageBox>(
                QStringLiteral("lê a recusa"), [](QMessageBox* m) { return m->isActiveWindow(); },
                [&](QMessageBox* m) {
                    recusa = SemQuebrasInvisiveis(m->text());
                    TextoInteiroNaCaixa(m);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
        else
            pessoa.Quando<QFileDialog>(
                QStringLiteral("desiste"), [](QFileDialog* d) { return d->isActiveWindow(); },
                [](QFileDialog*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
        {
            const TrabalhoImpressao trabalho(QStringLiteral("Cores"));
            EXPECT_FALSE(trabalho.Iniciado());
        }
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        EXPECT_EQ(tituloDaPergunta, titulo);
        EXPECT_GE(larguraDaPergunta, LarguraDoTitulo(titulo));
        if (fifo) EXPECT_TRUE(recusa.contains(c.caminho)) << recusa.right(80).toStdString();
    }
    ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
    EXPECT_EQ(anterior.readAll(), QByteArray("%PDF-1.4 anterior\n"));
}

// The error window says the same refusal: its message whole within its scrolled area's width.
TEST_F(NomesLongosNasCaixas, JanelaDeErroMostraONomeInteiro) {
    for (const CaminhoLongo& c : CaminhosLongos(casa.Dir() + QStringLiteral("erros/"), QStringLiteral(".html"))) {
        SCOPED_TRACE(c.caso);
        const QString descricao = QStringLiteral("Não foi possível gravar ") + c.caminho + QStringLiteral(": não é um arquivo comum");
        QString lida;
        DBox& caixa = DBox::Instancia();
        caixa.ExibeJanela = nullptr;
        RoteiroModal pessoa;
        pessoa.Quando<frmMsgErros>(
            QStringLiteral("lê o erro"), [](frmMsgErros* m) { return m->isActiveWindow(); },
            [&](frmMsgErros* m) {
                lida = SemQuebrasInvisiveis(m->labMsg->text());
                const Linhas linhas = LinhasVistas(*m->labMsg);
                EXPECT_TRUE(linhas.cortadas.isEmpty()) << linhas.cortadas.join(u'\n').toStdString();
                auto* area = m->findChild<QScrollArea*>();
                ASSERT_NE(area, nullptr);
                EXPECT_LE(m->labMsg->width(), area->viewport()->width());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        caixa.Description = descricao;
        caixa.Mensagem.clear();
        caixa.NumErro(75);
        caixa.Show();
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        EXPECT_TRUE(lida.contains(c.caminho));
    }
}

} // namespace
