// A form's state in ZORV.INI: the bytes written for a record form in grid view with a child
// grid, read back into a new form, and the cases at the edges.
#include <QFile>
#include <gtest/gtest.h>

#include "Contexto.h"
#include "EstadoForm.h"
#include "FichaTeste.h"
#include "GListVAparencia.h"
#include "Ini.h"
#include "Recursos.h"
#include "frmBrowse.h"
#include "frmFiltra.h"

namespace zorv::teste {
namespace {

// Fixture for saving and restoring a form's state in ZORV.INI. Each test writes and reads keys
// under `secao`, the station prefix set in SetUp followed by the form's class and its title.
class EstadoForm : public PrincipalComBanco {
protected:
    void SetUp() override {
        PrincipalComBanco::SetUp();
        // Section names begin with this station text, so each workstation keeps its own keys in
        // the shared INI.
        ctx().g_estacao = QStringLiteral("PC1 - ");
        // Collects the warnings frmFiltra raises so a test can compare them. TearDown sets the
        // hook back to nullptr so it does not keep pointing at this fixture's list after the test
        // ends.
        frmFiltra::Aviso = [this](const QString& texto) { avisos << texto; };
    }
    void TearDown() override {
        frmFiltra::Aviso = nullptr;
        ctx().g_estacao.clear();
        PrincipalComBanco::TearDown();
    }
    // Gives the raw bytes, or an empty array if the file cannot be opened, so a comparison with it
    // also checks the encoding and the CRLF line ends.
    QByteArray Ini() {
        QFile f(ctx().g_ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    const QString secao = QStringLiteral("PC1 - frmFicha - Peças");
    QStringList avisos;
};

TEST_F(EstadoForm, FichaEmGradeComGradeFilhaIdaEVolta) {
    InserePecas(3);
    // Starting without a file makes the expected text below the whole file, not just one section
    // of it.
    QFile::remove(ctx().g_ini);
    FichaTeste* f = AbreFicha();
    QWidget* moldura = f->parentWidget();
    moldura->move(30, 20);
    moldura->resize(500, 300);
    janela->ExecutaComando(CmdBrowse);
    f->filtro = QStringLiteral("[Grupo] = 'G'");
    f->filtroTit = QStringLiteral("Grupo = 'G'");
    f->ordem = QStringLiteral("[Descrição] DESC");
    f->ordemTit = QStringLiteral("Descrição DESC");
    // Written as Indice=2 and read back into indEmUso.
    f->indEmUso = 2;
    AbreRecordsetForm(f, false); // the caption now shows the filter after a no-break space
    f->grade->SetRecordSet(f->vgTb());
    GListVLista* g = f->grade->Lista();
    g->Define(PropGrade::RowHeight, 300);
    g->Define(PropGrade::SaveGridBars, true);
    g->Define(PropGrade::ShowSumBar, true);
    g->Define(PropGrade::Stripes, true);
    // The child grid needs its two columns before widths and sums are set on columns 1 and 2.
    f->itens->SetColumnCount(2);
    GListVLista* filha = f->itens->Lista();
    filha->Define(PropGrade::SaveGridCols, true);
    filha->Define(PropGrade::RowHeight, 255);
    filha->SetColumnWidth(1, 1500);
    filha->SetColumnWidth(2, 900);
    // Only column 2 gets a sum, so the file shows SumCol grd 0 2=-1 and SumCol grd 0 1=0.
    f->itens->SetShowSumCol(2, true);
    SalvaEstadoForm(f);

    // Positions are written at 15 per pixel (frame at 30,20 sized 500×300 gives 450, 300, 7500,
    // 4500). True is written as -1 and false as 0. Keys for the child grid carry its index 0, and
    // its column keys add the column number.
    const QString esperado = QStringLiteral(
        "[PC1 - frmFicha - Peças]\r\n"
        "Left=450\r\nTop=300\r\nWidth=7500\r\nHeight=4500\r\n"
        "Ultimo filtro=[Grupo] = 'G'\r\nUltimo filtro Com Titulo=Grupo = 'G'\r\n"
        "Ultima ordem=[Descrição] DESC\r\nUltima ordem Com Titulo=Descrição DESC\r\n"
        "Em browse=-1\r\nCoord ant=7500|4500\r\n"
        "Alt grdBrowse=300\r\nSave Bars=-1\r\nSave Cols=0\r\nSave Stripes=-1\r\n"
        "Show filter bar grdBrowse=0\r\nShow status bar grdBrowse=-1\r\nShow left bar grdBrowse=-1\r\n"
        "Show sum bar grdBrowse=-1\r\nShow min bar grdBrowse=0\r\nShow max bar grdBrowse=0\r\n"
        "Show avg bar grdBrowse=0\r\nStripes grdBrowse=-1\r\n"
        "Indice=2\r\n"
        "Alt grd 0=255\r\nSave Bars 0=0\r\nSave Cols 0=-1\r\nSave Stripes 0=-1\r\n"
        "Larg grd 0 1=1500\r\nSumCol grd 0 1=0\r\nAvgCol grd 0 1=0\r\nMaxCol grd 0 1=0\r\nMinCol grd 0 1=0\r\n"
        "Larg grd 0 2=900\r\nSumCol grd 0 2=-1\r\nAvgCol grd 0 2=0\r\nMaxCol grd 0 2=0\r\nMinCol grd 0 2=0\r\n"
        "Stripes grd 0=0\r\n");
    EXPECT_EQ(Ini(), esperado.toLatin1());

    // The new form is given the saved form's two child columns before restoring, and it is put in
    // the MDI area so its parent frame exists to take the restored geometry.
    auto* criado = new FichaTeste;
    FichaTeste& novo = *criado;
    novo.itens->SetColumnCount(2);
    janela->AreaMDI()->addSubWindow(criado);
    RestauraEstadoForm(criado);
    EXPECT_EQ(novo.parentWidget()->geometry(), QRect(30, 20, 500, 300));
    EXPECT_EQ(novo.filtro, f->filtro);
    EXPECT_EQ(novo.filtroTit, f->filtroTit);
    EXPECT_EQ(novo.ordem, f->ordem);
    EXPECT_EQ(novo.ordemTit, f->ordemTit);
    EXPECT_TRUE(novo.vgEmBrowse());
    // The "Coord ant" value comes back as the Tag property.
    EXPECT_EQ(novo.property("Tag").toString(), QStringLiteral("7500|4500"));
    EXPECT_EQ(novo.indEmUso, 2);
    // No filter entry is stored, so this stays 0.
    EXPECT_EQ(novo.filtroEmUso, 0);
    const GListVAparencia& a = novo.grade->Lista()->Aparencia();
    EXPECT_EQ(a.RowHeight, 300);
    EXPECT_TRUE(a.SaveGridBars && a.ShowSumBar && a.Stripes);
    EXPECT_EQ(novo.itens->Lista()->Aparencia().RowHeight, 255);
    EXPECT_EQ(novo.itens->Lista()->ColumnWidth(1), 1500);
    EXPECT_EQ(novo.itens->Lista()->ColumnWidth(2), 900);
    EXPECT_TRUE(novo.itens->ShowSumCol(2));
    EXPECT_FALSE(novo.itens->ShowSumCol(1));
}

// For both a maximized and a minimized frame, the second save keeps the normal geometry: Left
// stays 450 and Width stays 7500.
TEST_F(EstadoForm, JanelaMaximizadaOuMinimizadaGuardaAPosicaoAnterior) {
    for (bool maximiza : {true, false}) {
        SCOPED_TRACE(maximiza);
        QFile::remove(ctx().g_ini);
        FichaTeste* f = AbreFicha();
        QWidget* moldura = f->parentWidget();
        moldura->setGeometry(30, 20, 500, 300);
        SalvaEstadoForm(f);
        maximiza ? moldura->showMaximized() : moldura->showMinimized();
        SalvaEstadoForm(f);
        EXPECT_EQ(LeIni(secao, QStringLiteral("Left"), ctx().g_ini), QStringLiteral("450"));
        EXPECT_EQ(LeIni(secao, QStringLiteral("Width"), ctx().g_ini), QStringLiteral("7500"));
        // Closing every window lets the next pass open a fresh form.
        janela->AreaMDI()->closeAllSubWindows();
    }
}

// A 280-character filter comes back whole. A filter that does not parse is dropped with resource
// text 6172, an order that does not parse with 6173, and a filter dropped this way also loses its
// title.
TEST_F(EstadoForm, TextosRestauradosInteirosESoQuandoValidos) {
    const QString longo = QStringLiteral("[Descrição] = '") + QString(280, u'A') + QStringLiteral("'");
    struct Caso {
        QString filtro, ordem;
        bool filtroFica, ordemFica;
        QStringList avisos;
    };
    const Caso casos[] = {
        {longo, QStringLiteral("[Grupo], [Descrição] DESC"), true, true, {}},
        {QStringLiteral("[Grupo] = 'G' OR 1=1; DELETE FROM [Grupo]"), QStringLiteral("[Grupo]"), false, true,
         {CarregaResString(6172)}},
        {QStringLiteral("[Grupo] = 'G'"), QStringLiteral("(SELECT 1)"), true, false, {CarregaResString(6173)}},
        {QStringLiteral("[Nada] = 1"), QStringLiteral("[Nada]"), false, false,
         {CarregaResString(6172), CarregaResString(6173)}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro.left(40).toStdString());
        GravaIni(secao, QStringLiteral("Ultimo filtro"), c.filtro, ctx().g_ini);
        GravaIni(secao, QStringLiteral("Ultimo filtro Com Titulo"), QStringLiteral("título"), ctx().g_ini);
        GravaIni(secao, QStringLiteral("Ultima ordem"), c.ordem, ctx().g_ini);
        // Warnings are counted per case, so a case's list holds only what opening that form
        // raised.
        avisos.clear();
        FichaTeste* f = AbreFicha();
        EXPECT_EQ(f->filtro, c.filtroFica ? c.filtro : QString());
        EXPECT_EQ(f->filtroTit, c.filtroFica ? QStringLiteral("título") : QString());
        EXPECT_EQ(f->ordem, c.ordemFica ? c.ordem : QString());
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_NO_THROW(f->tb->RecordCount()); // what runs is only what parsed
        janela->AreaMDI()->closeAllSubWindows();
    }
}

// A title that carries a filter after a no-break space maps to the same section as the bare title.
TEST_F(EstadoForm, SecoesDasJanelas) {
    FichaTeste a, b;
    b.setWindowTitle(QStringLiteral("Peças") + QChar(0xA0) + QStringLiteral(" - Grupo = 'G'"));
    EXPECT_EQ(SecaoEstadoForm(&a), secao);
    EXPECT_EQ(SecaoEstadoForm(&b), secao);

    frmBrowse consulta1, consulta2;
    consulta1.vgTitConsulta = QStringLiteral("Estoque");
    consulta1.vgFromFormID = 308;
    consulta2.vgTitConsulta = QStringLiteral("Vendas");
    consulta2.vgFromFormID = 308;
    // A browse grid's section appends the query title and the form ID, so two queries from the
    // same form are kept apart.
    EXPECT_EQ(SecaoGradeBrowse(&consulta1), SecaoEstadoForm(&consulta1) + QStringLiteral("Estoque 308"));
    EXPECT_NE(SecaoGradeBrowse(&consulta1), SecaoGradeBrowse(&consulta2));
}

// EntradaDoIndice gives an index's place in the selector list. Both the hidden index and an
// unknown name give 0.
TEST_F(EstadoForm, PrimeiraAberturaEscolheOIndicePadraoNaListaDoSeletor) {
    struct Caso {
        const char* indice;
        int entrada;
    };
    // The selector lists the primary key first and leaves the hidden "Int~lan" out.
    const Caso casos[] = {{"DESCRIÇÃO DA PEÇA", 3}, {"descrição grupo", 4}, {"Código da peça", 1},
                          {"Int~lan", 0}, {"NENHUM", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.indice);
        EXPECT_EQ(EntradaDoIndice(kTabelaPecas, QString::fromUtf8(c.indice)), c.entrada);
    }
    // A stored entry of 0 is used even though the default index would give another place in the
    // list.
    GravaIni(secao, QStringLiteral("Indice"), QStringLiteral("0"), ctx().g_ini);
    EXPECT_EQ(AbreFicha()->indEmUso, 0); // a stored entry wins over the default index
}

// "Em browse=-1" is stored, yet a form with temBrowse off opens in form view: its grid is hidden
// and its panel is shown.
TEST_F(EstadoForm, FormSemModoGradeAbreEmFormulario) {
    GravaIni(secao, QStringLiteral("Em browse"), QStringLiteral("-1"), ctx().g_ini);
    for (bool permite : {true, false}) {
        SCOPED_TRACE(permite);
        FichaTeste* f = AbreFicha([permite](FichaTeste& f) { f.temBrowse = permite; });
        EXPECT_EQ(f->vgEmBrowse(), permite);
        EXPECT_EQ(f->grade->isVisibleTo(f), permite);
        EXPECT_EQ(f->painel->isVisibleTo(f), !permite);
        janela->AreaMDI()->closeAllSubWindows();
    }
}

} // namespace
} // namespace zorv::teste
