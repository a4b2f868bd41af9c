/*
 * Tests the window helpers. FormCarregado finds forms by exact object name, CentralizaForm centres
 * a window according to its kind, and PressionaTecla moves focus within a form. Espera waits on a
 * replaceable clock, and ConfiguraImpressora shows the program's printer. Principal builds an MDI
 * main window holding two Campos forms, and RelogioFalso stands in for the wait clock through
 * DefineRelogioEspera. Each test puts back what it replaced (clock, shell or print dialog) before
 * it ends.
 */
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "ServicosShell.h"
#include "Janelas.h"
#include "Recursos.h"

using namespace zorv;

namespace {

// A form of four edit boxes, the third disabled.
struct Campos {
    explicit Campos(QWidget* form) {
        auto* layout = new QVBoxLayout(form);
        for (auto*& e : edits)
            layout->addWidget(e = new QLineEdit(form));
        // Focus moves skip the disabled third box, so 9 goes 0, 1, 3 and then back to 0.
        edits[2]->setEnabled(false);
    }
    QLineEdit* edits[4];
};

// Returns the top-left that centres tamanho in area; for area 0,0 700x500 and size 300x200 it
// gives (200, 150).
QPoint Centro(const QRect& area, QSize tamanho) {
    return {area.x() + (area.width() - tamanho.width()) / 2,
            area.y() + (area.height() - tamanho.height()) / 2};
}

class ShellTeste : public ServicosShell {
public:
    QWidget* principal = nullptr;
    // Lets a test name any widget as the program's main window through ctx().shell.
    QWidget* JanelaPrincipal() const override { return principal; }
};

// An MDI main window with two child forms.
struct Principal {
    Principal() {
        janela.setCentralWidget(area);
        janela.resize(700, 500);
        for (int i = 0; i < 2; ++i) {
            auto* form = new QWidget;
            form->setObjectName(i == 0 ? "frmClientes" : "frmOS");
            campos[i] = std::make_unique<Campos>(form);
            sub[i] = area->addSubWindow(form);
            sub[i]->resize(300, 200);
        }
        janela.show();
    }
    QMainWindow janela;
    // janela owns the area once it is set as the central widget, and each form is owned by its
    // subwindow.
    QMdiArea* area = new QMdiArea;
    QMdiSubWindow* sub[2];
    std::unique_ptr<Campos> campos[2];
};

class RelogioFalso : public RelogioEspera {
public:
    qint64 agora = 1000;
    QList<std::pair<qint64, bool>> pedidos; // (ms, comEventos)
    std::function<void()> durante;          // runs inside the first wait, as an event would
    qint64 Milissegundos() override { return agora; }
    void Aguarda(qint64 ms, bool comEventos) override {
        pedidos << std::make_pair(ms, comEventos);
        // std::exchange clears durante before calling it, so a wait nested inside it does not run
        // it again.
        if (durante) std::exchange(durante, nullptr)();
        // Each wait moves the clock on by at most 700 ms, which makes Espera wait again for the
        // time that remains.
        agora += std::min<qint64>(ms, 700);
    }
};

} // namespace

TEST(Janelas, FormCarregadoPorNomeExato) {
    Principal p;
    QWidget solta;
    solta.setObjectName("frmSobre");
    QWidget dentro(&solta);
    dentro.setObjectName("frmDentro");
    EXPECT_TRUE(FormCarregado("frmClientes"));
    EXPECT_TRUE(FormCarregado("frmOS"));
    EXPECT_TRUE(FormCarregado("frmSobre"));
    // The test expects names to match exactly, case included; top-level widgets and MDI forms
    // count, but a widget inside another does not.
    EXPECT_FALSE(FormCarregado("frmclientes"));
    EXPECT_FALSE(FormCarregado("frmDentro"));
    delete p.sub[1];
    EXPECT_FALSE(FormCarregado("frmOS"));
}

TEST(Janelas, CentralizaFormPorTipoDeJanela) {
    Principal p;
    QWidget* filho = p.sub[0]->widget();
    CentralizaForm(filho);
    // An MDI child is centred in the area's viewport.
    EXPECT_EQ(p.sub[0]->pos(), Centro(p.area->viewport()->rect(), p.sub[0]->size()));

    p.sub[1]->move(5, 7);
    p.sub[1]->showMaximized();
    CentralizaForm(p.sub[1]->widget());
    // A maximized subwindow stays maximized.
    EXPECT_TRUE(p.sub[1]->isMaximized());

    QScreen* tela = QGuiApplication::primaryScreen();
    p.janela.resize(400, 300);
    CentralizaForm(&p.janela);
    // The main window is centred by its frame on the screen's available area, while the dialog
    // below is centred on the full screen geometry.
    EXPECT_EQ(p.janela.frameGeometry().topLeft(),
              Centro(tela->availableGeometry(), p.janela.frameGeometry().size()));

    QDialog dialogo;
    dialogo.resize(200, 100);
    CentralizaForm(&dialogo);
    EXPECT_EQ(dialogo.frameGeometry().topLeft(), Centro(tela->geometry(), dialogo.frameGeometry().size()));

    // A plain widget is the main window when the shell says so.
    ShellTeste shell;
    QWidget outra;
    outra.resize(120, 80);
    shell.principal = &outra;
    ctx().shell = &shell;
    CentralizaForm(&outra);
    // Cleared right away, so no later code sees the test shell.
    ctx().shell = nullptr;
    EXPECT_EQ(outra.frameGeometry().topLeft(),
              Centro(tela->availableGeometry(), outra.frameGeometry().size()));

    QWidget minimizada;
    minimizada.move(3, 4);
    minimizada.setWindowState(Qt::WindowMinimized);
    CentralizaForm(&minimizada);
    // A minimized window is left where it was.
    EXPECT_EQ(minimizada.pos(), QPoint(3, 4));
}

TEST(Janelas, PressionaTabAndaPelosCamposDoForm) {
    QWidget form;
    Campos c(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    c.edits[0]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c.edits[0]);

    const struct {
        int tecla;
        bool shift;
        int destino;
    } passos[] = {{9, false, 1}, {9, false, 3},  {9, false, 0}, {9, true, 3},
                  {9, true, 1},  {13, false, 1}, {46, true, 1}};
    for (const auto& p : passos) {
        PressionaTecla(p.tecla, p.shift);
        EXPECT_EQ(QApplication::focusWidget(), c.edits[p.destino]) << p.tecla << " " << p.shift;
    }
}

TEST(Janelas, PressionaTabNaoSaiDoFormFilho) {
    Principal p;
    QApplication::setActiveWindow(&p.janela);
    p.area->setActiveSubWindow(p.sub[0]);
    p.campos[0]->edits[3]->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), p.campos[0]->edits[3]);
    PressionaTecla(9);
    // From the last box of frmClientes, 9 wraps to its first box instead of moving into the other
    // subwindow, and shift with 9 wraps back.
    EXPECT_EQ(QApplication::focusWidget(), p.campos[0]->edits[0]);
    PressionaTecla(9, true);
    EXPECT_EQ(QApplication::focusWidget(), p.campos[0]->edits[3]);
}

TEST(Janelas, EsperaNoRelogioMonotonico) {
    RelogioFalso relogio;
    RelogioEspera* anterior = DefineRelogioEspera(&relogio);

    Espera(0);
    Espera(-1);
    // Zero and negative seconds ask for no wait at all.
    EXPECT_TRUE(relogio.pedidos.isEmpty());

    Espera(2);
    EXPECT_EQ(relogio.agora, 3000);
    // Worked example: the clock starts at 1000, so the deadline is 3000. Espera asks 2000 and the
    // clock reaches 1700, asks 1300 and reaches 2400, then asks 600, reaches 3000 and stops.
    EXPECT_EQ(relogio.pedidos, (QList<std::pair<qint64, bool>>{{2000, true}, {1300, true}, {600, true}}));

    // A wait that starts while another one runs events lets the time pass without running
    // events again; the guard is released afterwards.
    relogio.pedidos.clear();
    relogio.durante = [] { Espera(0.5); };
    Espera(0.3);
    // The inner 0.5 s wait runs inside the outer wait's event run, so it waits 500 ms without
    // events; those 500 ms pass the outer deadline, so the outer wait asks for no second wait.
    EXPECT_EQ(relogio.pedidos, (QList<std::pair<qint64, bool>>{{300, true}, {500, false}}));
    relogio.pedidos.clear();
    Espera(0.001);
    // The next wait runs events again, so the guard was released.
    EXPECT_EQ(relogio.pedidos, (QList<std::pair<qint64, bool>>{{1, true}}));

    DefineRelogioEspera(anterior);
}

TEST(Janelas, ConfiguraImpressoraUsaAImpressoraDoPrograma) {
    // The dialog's title and button come from the resource file.
    teste::CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    QPrinter& impressora = ImpressoraPrograma();
    EXPECT_EQ(&impressora, &ImpressoraPrograma());
    impressora.setPageOrientation(QPageLayout::Landscape);
    // Static so the lambda, which captures nothing, can write it.
    static QPrinter* vista = nullptr;
    // Replaces the dialog run with one that records the printer and rejects; the previous runner
    // it returns is put back after the call.
    const auto anterior = DefineDialogoImpressora([](QPrintDialog& d) {
        vista = d.printer();
        d.reject();
        return false;
    });
    ConfiguraImpressora();
    DefineDialogoImpressora(anterior);
    EXPECT_EQ(vista, &impressora);
    // The rejected dialog leaves the printer's orientation as it was.
    EXPECT_EQ(impressora.pageLayout().orientation(), QPageLayout::Landscape);
    FechaArquivoRecursos();
}
