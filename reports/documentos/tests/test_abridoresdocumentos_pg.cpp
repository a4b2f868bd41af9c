// The main window's openers of the document reports, as a document form calls them: the form
// loads the report window, sets its one-document condition built with the literal function
// (for a code holding an apostrophe), and calls the opener; only that document prints, also
// when the window is brought back from the menu afterwards.
#include <QPrinter>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "Abridores.h"
#include "DocumentosTeste.h"
#include "JanelaCadastroTeste.h"
#include "LiteralSQL.h"
#include "RegistroDocumentos.h"
#include "RegistroForms.h"
#include "ReportEngine.h"
#include "ReportForm.h"
#include "TextoPdf.h"

using namespace zorv;
using namespace zorv::teste;
using C = CodigosDocumentos;

namespace {

class AbridoresDocumentos : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_sep_decimal = QStringLiteral(",");
        PreencheDocumentos(*banco);
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        RegistraRelatoriosDocumentos();
        pdf = casa.Dir() + QStringLiteral("abridor.pdf");
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
    }
    void TearDown() override {
        janela.reset();
        sessao().g_parametros.reset();
        JanelaCadastroTeste::TearDown();
    }
    QStringList Imprime(ReportForm& f) {
        QFile::remove(pdf);
        f.opcFrame0Cp[DestImpressora]->click();
        f.botOk_Click();
        return PaginasDoPdf(pdf);
    }
    QString pdf;
};

} // namespace

TEST_P(AbridoresDocumentos, SoODocumentoDaCondicaoSaiPeloAbridor) {
    const struct {
        const char* form;
        void (mdiZORV::*abridor)();
        const char* coluna;
        QString codigo;
        int paginas;
    } casos[] = {
        {"frmRel00313", &mdiZORV::MRel00313, "Código da os", C::kOrdemApostrofo, 1},
        {"frmRel00639", &mdiZORV::MRel00639, "Código da os", C::kOrdemApostrofo, 1},
        {"frmRel00618", &mdiZORV::MRel00618, "Código do orçamento", C::kOrcamentoApostrofo, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.form);
        const QString nome = QString::fromUtf8(c.form);
        auto* f = dynamic_cast<ReportForm*>(janela->Abre().Carrega(nome, true));
        ASSERT_NE(f, nullptr) << textosErro.join(u'\n').toStdString();
        // As the document forms do it: by the property's name, on the widget they loaded.
        f->setProperty("vgFiltraSoUm",
                       QStringLiteral("[") + QString::fromUtf8(c.coluna) + QStringLiteral("] = ") + LiteralTexto(c.codigo));
        (janela.get()->*c.abridor)();
        QApplication::processEvents();
        QStringList paginas = Imprime(*f);
        ASSERT_EQ(paginas.size(), c.paginas);
        EXPECT_TRUE(paginas[0].contains(c.codigo));
        EXPECT_FALSE(paginas[0].contains(QStringLiteral("FILTRO 001"))) << "outro documento";
        // Brought back by the opener of the menu, the window keeps its condition.
        (janela.get()->*c.abridor)();
        QApplication::processEvents();
        paginas = Imprime(*f);
        ASSERT_EQ(paginas.size(), c.paginas);
        EXPECT_TRUE(paginas[0].contains(c.codigo));
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, AbridoresDocumentos, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);
