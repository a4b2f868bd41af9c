// The main window's print command by the active form's kind: a record form's picture after
// its question, a chart through its stand-in, the structure listing of the real ZORV.XML, and
// the grid dialog for a browse window.
#include <QPainter>
#include <QVBoxLayout>

#include "ApoioImpCons.h"
#include "ApoioTeste.h"
#include "GTable.h"
#include "GTables.h"
#include "ImprimeForm.h"
#include "JanelaGrafico.h"
#include "LimiteDeArquivo.h"
#include "Textos.h"

#include <functional>

using namespace zorv;
using namespace zorv::teste;

namespace {

// A form of any kind with a caption, a child grid and, for kind 3, a chart.
class FormQualquer : public QWidget, public FormContract, public JanelaGrafico {
public:
    FormQualquer(int tipo, bool emBrowse = false) : tipo_(tipo), emBrowse_(emBrowse) {
        setWindowTitle(QStringLiteral("Clientes"));
        auto* l = new QVBoxLayout(this);
        grade = new GListV(this);
        l->addWidget(grade);
        resize(400, 300);
    }
    int vgTipo() const override { return tipo_; }
    bool vgEmBrowse() const override { return emBrowse_; }
    QList<GListV*> Grid() const override { return {grade}; }
    JanelaGrafico* gra() const override { return const_cast<FormQualquer*>(this); }
    bool GravaArquivo(const QString&, Formato) override { return false; }
    void Desenha(QPainter& p, const QRectF& r) override {
        ++desenhos;
        p.fillRect(r, Qt::black);
        if (aoDesenhar) aoDesenhar();
    }
    GListV* grade = nullptr;
    int desenhos = 0;
    std::function<void()> aoDesenhar; // runs while the page is drawn

private:
    int tipo_;
    bool emBrowse_;
};

class Imprime : public ImpConsTeste {
protected:
    QString Pdf() const { return Arquivo(QStringLiteral("saida.pdf")); }
};

} // namespace

// Record form (kinds 1 and 2) and chart (3): the question of text 85 with the caption in
// capitals; No prints nothing, Yes one page; a file the printer cannot make is named, with the
// reason, before anything is drawn.
TEST_F(Imprime, FormDeRegistroEGraficoPerguntamAntes) {
    for (int tipo : {TipoRegistro, TipoParametros, TipoGrafico}) {
        SCOPED_TRACE(tipo);
        FormQualquer form(tipo);
        form.show();
        QFile::remove(Pdf());
        mensagens.clear();
        resposta = RESPOSTA_NAO;
        ImprimeForm(&form);
        EXPECT_EQ(mensagens, QStringList(CarregaResString(85) + QStringLiteral("CLIENTES?")));
        EXPECT_FALSE(QFile::exists(Pdf()));

        resposta = RESPOSTA_SIM;
        ImprimeForm(&form);
        EXPECT_EQ(PaginasDoPdf(Pdf()).size(), 1);
        EXPECT_EQ(form.desenhos, tipo == TipoGrafico ? 1 : 0);
        EXPECT_TRUE(form.grade->isVisible()) << "the grids are restored";

        mensagens.clear();
        const QString semPasta = Arquivo(QStringLiteral("nao/existe/saida.pdf"));
        ImpressoraPrograma().setOutputFileName(semPasta);
        ImprimeForm(&form);
        EXPECT_EQ(
            mensagens.value(1),
            QStringLiteral("Não foi possível criar o arquivo %1: a pasta do arquivo não existe ou foi movida")
                .arg(semPasta));
        EXPECT_EQ(form.desenhos, tipo == TipoGrafico ? 1 : 0) << "nothing drawn";
        ImpressoraPrograma().setOutputFileName(Pdf());
    }
}

// A print to a PDF file that the disk cannot hold whole (a file-size limit) says why, naming the
// file, and leaves none: record form, chart and structure listing.
TEST_F(Imprime, PdfQueODiscoNaoComportaDizPorqueENaoFica) {
    for (int tipo : {TipoRegistro, TipoGrafico, TipoEstrutura}) {
        SCOPED_TRACE(tipo);
        FormQualquer form(tipo);
        form.show();
        resposta = RESPOSTA_SIM;
        // The same print's file varies by some bytes from job to job (the picture's compression,
        // the fonts' subsets): the cuts stay below nine tenths of it.
        QFile::remove(Pdf());
        ImprimeForm(&form);
        const qint64 tamanho = QFileInfo(Pdf()).size() * 9 / 10;
        ASSERT_GT(tamanho, 1);
        for (const qint64 limite : LimiteDeArquivo::Cortes(tamanho)) {
            SCOPED_TRACE(limite);
            QFile::remove(Pdf());
            mensagens.clear();
            {
                const LimiteDeArquivo disco(limite);
                ImprimeForm(&form);
            }
            EXPECT_FALSE(QFile::exists(Pdf()));
            EXPECT_TRUE(mensagens.join(u'\n').contains(QFileInfo(Pdf()).fileName()))
                << mensagens.join(u'\n').toStdString();
        }
        // Room again: the next print is whole.
        QFile::remove(Pdf());
        ImprimeForm(&form);
        QFile pdf(Pdf());
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.readAll().endsWith("%%EOF\n"));
    }
}

// A print to a PDF whose folder is moved while the page is drawn fails, saying which file and
// why, and leaves nothing in the moved folder but its older file, byte for byte; nor anything at
// the name the person gave.
TEST_F(Imprime, PdfNumaPastaMovidaNaoDeixaNadaParaTras) {
    const QString pasta = Arquivo(QStringLiteral("impressos"));
    const QString movida = Arquivo(QStringLiteral("movida"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString pdf = pasta + QStringLiteral("/saida.pdf");
    ASSERT_TRUE(GravaBytes(pdf, "anterior"));
    FormQualquer form(TipoGrafico);
    form.aoDesenhar = [&] { ASSERT_TRUE(QDir().rename(pasta, movida)); };
    form.show();
    resposta = RESPOSTA_SIM;
    ImpressoraPrograma().setOutputFileName(pdf);
    ImprimeForm(&form);
    ImpressoraPrograma().setOutputFileName(Pdf());
    EXPECT_EQ(form.desenhos, 1);
    EXPECT_EQ(mensagens.value(1),
              CarregaResString(90) + QStringLiteral("\n\nNão foi possível gravar o arquivo %1: a "
                                                    "pasta do arquivo não existe ou foi movida")
                                         .arg(pdf));
    EXPECT_EQ(ConteudoDaPasta(movida), "saida.pdf");
    EXPECT_EQ(LeBytes(movida + QStringLiteral("/saida.pdf")), "anterior");
    EXPECT_FALSE(QFileInfo::exists(pasta));
}

// Kind 6: every visible table of the real structure file, with its visible columns.
TEST_F(Imprime, EstruturaListaCadaTabelaVisivelDoZorvXml) {
    FormQualquer form(TipoEstrutura);
    ImprimeForm(&form);
    const QString texto = TextoDoPdf(Pdf()).simplified();
    ASSERT_FALSE(texto.isEmpty());
    EXPECT_TRUE(texto.contains(CarregaResString(110)));
    int tabelas = 0;
    for (GTable* t : banco->Tables()) {
        if (t->Hidden() || t->System()) {
            EXPECT_FALSE(texto.contains(CarregaResString(95) + t->Name() + QLatin1Char(' ')))
                << t->Name().toStdString();
            continue;
        }
        ++tabelas;
        EXPECT_TRUE(texto.contains(CarregaResString(95) + t->Name())) << t->Name().toStdString();
    }
    EXPECT_GE(tabelas, 20);
    EXPECT_TRUE(texto.contains(QStringLiteral("Dívida da conta")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Cod~lan"))) << "hidden columns stay out";
    EXPECT_GT(PaginasDoPdf(Pdf()).size(), 3);
}

// Kinds 5, and 1 in grid view, open the grid dialog over the form, no question asked; the
// browse window keeps it and the same one comes back.
TEST_F(Imprime, BrowseEGradeAbremODialogoSemPergunta) {
    Contas();
    ctx().g_query_atual = QStringLiteral("SELECT * FROM [Contas a receber]");
    browse = new frmBrowse;
    browse->Carrega();
    browse->show();
    ImprimeForm(browse);
    EXPECT_TRUE(mensagens.isEmpty());
    dialogo = qobject_cast<frmImpCons*>(browse->vgFrmImpCons.data());
    ASSERT_TRUE(dialogo);
    EXPECT_EQ(dialogo->objectName(), QStringLiteral("frmImpCons"));
    EXPECT_EQ(dialogo->vgFrmOrigem, browse.data());
    EXPECT_TRUE(dialogo->isVisible());
    ImprimeForm(browse);
    EXPECT_EQ(browse->vgFrmImpCons.data(), dialogo.data()) << "one dialog per origin";

    FormQualquer grade(TipoRegistro, true);
    ImprimeForm(&grade);
    EXPECT_TRUE(mensagens.isEmpty());
    auto* outro = qobject_cast<frmImpCons*>(grade.vgFrmImpCons());
    EXPECT_EQ(outro, nullptr) << "the stand-in keeps no dialog of its own";
    // Deleting a dialog deletes its preview too, so the windows are held by guarded pointers.
    QList<QPointer<frmImpCons>> dialogos;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmImpCons*>(w); d && d->vgFrmOrigem == &grade) dialogos << d;
    EXPECT_EQ(dialogos.size(), 1);
    for (const QPointer<frmImpCons>& d : dialogos)
        delete d.data();
}
