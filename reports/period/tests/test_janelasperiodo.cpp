// The four period report windows in the real main window, offscreen: opened from their menu
// entries, the load defaults, the period's defaults on focus with the clock pinned, the checks
// in their order with the focus where they put it, OK ignored while a run is under way, and
// the load defaults again after closing and reopening.
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "Abridores.h"
#include "GBotao.h"
#include "JanelaCadastroTeste.h"
#include "OutraJanela.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "RegistroPeriodo.h"
#include "RelatorioPeriodo.h"
#include "RelogioFixo.h"
#include "TextoPdf.h"
#include "frmGauge.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

struct Janela {
    const char* menu;
    const char* form;
    int recurso;
    int id;
    bool inicialHoje;
};
const Janela kJanelas[] = {
    {"Menu_573(2)", "frmRel00607", 19770, 607, false},
    {"Menu_614(0)", "frmRel00614", 24320, 614, true},
    {"Menu_573(3)", "frmRel00622", 20150, 622, false},
    {"Menu_573(4)", "frmRel00623", 20530, 623, false},
};

class JanelasPeriodo : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        RegistraRelatoriosPeriodo();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        janela->AtualizaEntradasRegistradas();
        pdf = casa.Dir() + QStringLiteral("periodo.pdf");
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
    }
    void TearDown() override {
        JanelaCadastroTeste::TearDown();
        for (const Janela& j : kJanelas)
            RegistroForms::Instancia().Remove(QString::fromLatin1(j.form));
    }
    RelatorioPeriodo* Abre(const Janela& j) {
        auto* f = AbrePeloMenu<RelatorioPeriodo>(j.menu);
        if (f) EXPECT_EQ(f->objectName(), QString::fromLatin1(j.form));
        return f;
    }
    static void Clica(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        QApplication::processEvents();
    }
    // Clicks into a date field and types the digits of a date, as a person does.
    static void DigitaData(RelatorioPeriodo& f, int indice, const char* digitos) {
        QLineEdit* e = f.TextoData(indice);
        Clica(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromLatin1(digitos));
        QApplication::processEvents();
    }
    static void Fecha(RelatorioPeriodo* f) {
        QTest::keyClick(f, Qt::Key_Escape);
        QApplication::processEvents();
    }
    QString pdf;
    RelogioFixo hoje{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
};

TEST_P(JanelasPeriodo, AbremDoMenuComOsPadroesDaCarga) {
    for (const Janela& j : kJanelas) {
        SCOPED_TRACE(j.form);
        RelatorioPeriodo* f = Abre(j);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->vgFormID(), j.id);
        EXPECT_EQ(f->windowTitle(), CarregaResString(j.recurso));
        EXPECT_EQ(f->Frame4->title(), CarregaResString(j.recurso + 25));
        EXPECT_TRUE(f->opcFrame0Cp[0]->isChecked());
        EXPECT_TRUE(f->opcFrame1Cp[0]->isChecked());
        EXPECT_TRUE(f->opcFrame3Cp[0]->isChecked());
        EXPECT_EQ(f->txtCampo[1]->text(), QStringLiteral("1"));
        EXPECT_TRUE(f->txtCriterio->toPlainText().isEmpty());
        EXPECT_TRUE(f->TextoData(RelatorioPeriodo::CpInicial)->text().remove(u'/').trimmed().isEmpty());
        EXPECT_TRUE(f->vgDataInicial.isNull());
        EXPECT_TRUE(f->vgDataFinal.isNull());
        // The period stands above the options.
        EXPECT_LT(f->Frame4->mapTo(f, QPoint(0, f->Frame4->height())).y(),
                  f->Frame[0]->mapTo(f, QPoint()).y());
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
        Fecha(f);
    }
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
}

TEST_P(JanelasPeriodo, PeriodoPadraoQuandoOCampoRecebeOFoco) {
    for (const Janela& j : kJanelas) {
        SCOPED_TRACE(j.form);
        RelatorioPeriodo* f = Abre(j);
        ASSERT_TRUE(f);
        Clica(f->TextoData(RelatorioPeriodo::CpInicial));
        EXPECT_EQ(f->vgDataInicial, j.inicialHoje ? QVariant(QDate(2026, 3, 10)) : QVariant());
        Clica(f->TextoData(RelatorioPeriodo::CpFinal));
        EXPECT_EQ(f->TextoData(RelatorioPeriodo::CpFinal)->text(), QStringLiteral("10/03/2026"));
        EXPECT_EQ(f->vgDataFinal, QVariant(QDate(2026, 3, 10)));
        // A field that holds a date keeps it.
        DigitaData(*f, RelatorioPeriodo::CpFinal, "05012026");
        Clica(f->TextoData(RelatorioPeriodo::CpInicial));
        Clica(f->TextoData(RelatorioPeriodo::CpFinal));
        EXPECT_EQ(f->vgDataFinal, QVariant(QDate(2026, 1, 5)));
        Fecha(f);
    }
}

// A field that fills itself as the person enters it, emptied by the person: the keyboard coming
// back to it from another program's window leaves it empty, and OK refuses it there, leaving it
// as the person left it; the next entry fills it. The period's dates and the template's copies and
// output file.
TEST_P(JanelasPeriodo, CampoEsvaziadoFicaQuandoOTecladoVolta) {
    const QString arquivo = ctx().g_dir_app + QStringLiteral("Temp.html");
    const struct {
        const char* nome;
        int data;   // the period's field, or 0 for the template's
        int modelo; // the template's field
        int destino;
        QString padrao;
        QString mensagem;
    } casos[] = {
        {"Inicial", RelatorioPeriodo::CpInicial, 0, DestJanela, QStringLiteral("10/03/2026"),
         QStringLiteral("Data inicial não pode ser vazio!")},
        {"Final", RelatorioPeriodo::CpFinal, 0, DestJanela, QStringLiteral("10/03/2026"),
         QStringLiteral("Data final não pode ser vazio!")},
        {"Cópias", 0, 1, DestImpressora, QStringLiteral("1"),
         QStringLiteral("Número de cópias tem que ser maior que ZERO!")},
        {"Arquivo", 0, 3, DestArquivo, arquivo, QStringLiteral("Nome do arquivo não pode ser vazio!")},
    };
    for (const Janela& j : kJanelas) {
        for (const auto& c : casos) {
            if (c.data == RelatorioPeriodo::CpInicial && !j.inicialHoje) continue;
            SCOPED_TRACE(std::string(j.form) + " " + c.nome);
            RelatorioPeriodo* f = Abre(j);
            ASSERT_TRUE(f);
            if (c.data != RelatorioPeriodo::CpInicial)
                DigitaData(*f, RelatorioPeriodo::CpInicial, "01022026");
            if (c.data == 0) DigitaData(*f, RelatorioPeriodo::CpFinal, "28022026");
            // The destination option clicked on its mark.
            QTest::mouseClick(f->opcFrame0Cp[c.destino], Qt::LeftButton, {},
                              QPoint(6, f->opcFrame0Cp[c.destino]->height() / 2));
            ASSERT_TRUE(f->opcFrame0Cp[c.destino]->isChecked());
            // The format entered first takes "Html", whose extension the file takes.
            if (c.destino == DestArquivo) Clica(f->txtCampo[2]);
            QLineEdit* e = c.data ? f->TextoData(c.data) : f->txtCampo[size_t(c.modelo)];
            Clica(e);
            ASSERT_EQ(QApplication::focusWidget(), e);
            ASSERT_EQ(e->text(), c.padrao);
            // Emptied; the copies show the 0 the empty count reads as.
            TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
            TeclaNoFoco(Qt::Key_Delete);
            const QString deixado = e->text();
            ASSERT_TRUE(QString(deixado).remove(u'/').remove(u'0').trimmed().isEmpty())
                << deixado.toStdString();
            // The person goes to another program's window and back.
            OutraJanelaEVolta(janela.get());
            EXPECT_EQ(QApplication::focusWidget(), e);
            EXPECT_EQ(e->text(), deixado) << "the field filled itself again";
            caixas.clear();
            Clica(f->botOk);
            EXPECT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
            EXPECT_TRUE(caixas.value(0).endsWith(u' ' + c.mensagem)) << caixas.value(0).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), e);
            EXPECT_EQ(e->text(), deixado) << "the refusal undid what the person left";
            // The person's next entry into the field fills it.
            Clica(f->opcFrame1Cp[0]);
            Clica(e);
            EXPECT_EQ(e->text(), c.padrao);
            Fecha(f);
        }
    }
}

// A date typed that is no date stays as typed when the person enters the field again, and OK
// refuses it as empty, with the keyboard in it and the text as typed.
TEST_P(JanelasPeriodo, DataQueNaoEDataFicaComoDigitada) {
    for (const Janela& j : kJanelas) {
        for (const int indice : {int(RelatorioPeriodo::CpInicial), int(RelatorioPeriodo::CpFinal)}) {
            SCOPED_TRACE(std::string(j.form) + " " + std::to_string(indice));
            RelatorioPeriodo* f = Abre(j);
            ASSERT_TRUE(f);
            if (indice == RelatorioPeriodo::CpFinal) DigitaData(*f, RelatorioPeriodo::CpInicial, "01022026");
            DigitaData(*f, indice, "31022026");
            // Left and entered again: a field holding text keeps it.
            Clica(f->opcFrame1Cp[0]);
            Clica(f->TextoData(indice));
            EXPECT_EQ(f->TextoData(indice)->text(), QStringLiteral("31/02/2026"))
                << "the entry replaced what was typed";
            caixas.clear();
            Clica(f->botOk);
            EXPECT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
            EXPECT_TRUE(caixas.value(0).endsWith(indice == RelatorioPeriodo::CpInicial
                                                     ? QStringLiteral(" Data inicial não pode ser vazio!")
                                                     : QStringLiteral(" Data final não pode ser vazio!")))
                << caixas.value(0).toStdString();
            EXPECT_EQ(QApplication::focusWidget(), f->TextoData(indice));
            EXPECT_EQ(f->TextoData(indice)->text(), QStringLiteral("31/02/2026"))
                << "what was typed was replaced";
            Fecha(f);
        }
    }
}

TEST_P(JanelasPeriodo, ChecagensNaOrdemComOFocoNoCampo) {
    const QString semDados = CarregaResString(92);
    const struct {
        const char* inicial;
        const char* final;
        bool paginas;
        QString mensagem;
        int foco; // the field that gets the focus: 5, 6, or 0 for the page text
    } casos[] = {
        {"", "", false, QStringLiteral("Data inicial não pode ser vazio!"), 5},
        {"", "", true, QStringLiteral("Data inicial não pode ser vazio!"), 5},
        {"01022026", "", false, QStringLiteral("Data final não pode ser vazio!"), 6},
        {"31022026", "28022026", false, QStringLiteral("Data inicial não pode ser vazio!"), 5},
        {"01022026", "31022026", false, QStringLiteral("Data final não pode ser vazio!"), 6},
        {"01022026", "28022026", true, QStringLiteral("Esta informação é necessária"), 0},
        // A reversed period is accepted: it simply lists nothing.
        {"28022026", "01022026", false, semDados, -1},
    };
    for (const Janela& j : kJanelas) {
        SCOPED_TRACE(j.form);
        RelatorioPeriodo* f = Abre(j);
        ASSERT_TRUE(f);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.inicial) + " " + c.final);
            DigitaData(*f, RelatorioPeriodo::CpInicial, c.inicial);
            DigitaData(*f, RelatorioPeriodo::CpFinal, c.final);
            Clica(f->opcFrame1Cp[c.paginas ? 1 : 0]);
            if (c.paginas) f->txtCampo[0]->clear();
            caixas.clear();
            Clica(f->botOk);
            ASSERT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
            EXPECT_TRUE(caixas[0].endsWith(u' ' + c.mensagem)) << caixas[0].toStdString();
            QWidget* foco = c.foco == 0  ? static_cast<QWidget*>(f->txtCampo[0])
                            : c.foco > 0 ? f->TextoData(c.foco)
                                         : nullptr;
            if (foco) EXPECT_TRUE(foco->hasFocus());
        }
        Clica(f->opcFrame1Cp[0]);
        Fecha(f);
    }
}

TEST_P(JanelasPeriodo, SegundoOkIgnoradoEJanelaFicaDuranteAExecucao) {
    for (int i = 1; i <= 60; ++i)
        Sql(QStringLiteral(
                "INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Nº da nota\", \"Data\", "
                "\"Total da nota\") VALUES (?, ?, ?, ?)"),
            {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QString::number(i),
             VbDate::DeData(QDate(2026, 2, 1 + i % 28)).TextoDataHora(), i * 10.0});
    RelatorioPeriodo* f = Abre(kJanelas[1]);
    ASSERT_TRUE(f);
    DigitaData(*f, RelatorioPeriodo::CpInicial, "01022026");
    DigitaData(*f, RelatorioPeriodo::CpFinal, "28022026");
    Clica(f->opcFrame0Cp[DestImpressora]);
    int durante = 0;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(f->vgFG);
        Clica(f->botOk);
        EXPECT_FALSE(Abridores::Moldura(f)->close()) << "a janela não fecha durante a execução";
        ++durante;
    });
    Clica(f->botOk);
    EXPECT_EQ(durante, 1);
    const QStringList paginas = PaginasDoPdf(pdf);
    ASSERT_EQ(paginas.size(), 2) << "uma só execução";
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("60"))) << paginas[1].toStdString();
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    Fecha(f);
}

TEST_P(JanelasPeriodo, FecharEReabrirVoltaAosPadroesDaCarga) {
    for (const Janela& j : kJanelas) {
        SCOPED_TRACE(j.form);
        RelatorioPeriodo* f = Abre(j);
        ASSERT_TRUE(f);
        DigitaData(*f, RelatorioPeriodo::CpInicial, "01022026");
        DigitaData(*f, RelatorioPeriodo::CpFinal, "28022026");
        Clica(f->opcFrame0Cp[DestImpressora]);
        Clica(f->opcFrame1Cp[1]);
        Clica(f->opcFrame3Cp[1]);
        f->txtCampo[1]->setText(QStringLiteral("3"));
        Fecha(f);
        f = Abre(j);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->opcFrame0Cp[0]->isChecked());
        EXPECT_TRUE(f->opcFrame1Cp[0]->isChecked());
        EXPECT_TRUE(f->opcFrame3Cp[0]->isChecked());
        EXPECT_EQ(f->txtCampo[1]->text(), QStringLiteral("1"));
        EXPECT_TRUE(f->vgDataInicial.isNull());
        EXPECT_TRUE(f->vgDataFinal.isNull());
        Fecha(f);
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, JanelasPeriodo, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
