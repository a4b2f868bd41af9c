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
        f->SetVgUltimoFiltro(QStringLiteral("[Descrição] Like 'A*'"));
        Fecha(f);
        f = Abre(j);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->opcFrame0Cp[0]->isChecked());
        EXPECT_TRUE(f->opcFrame1Cp[0]->isChecked());
        EXPECT_TRUE(f->opcFrame3Cp[0]->isChecked());
        EXPECT_EQ(f->txtCampo[1]->text(), QStringLiteral("1"));
        EXPECT_TRUE(f->vgUltimoFiltro().isEmpty());
        EXPECT_TRUE(f->vgDataInicial.isNull());
        EXPECT_TRUE(f->vgDataFinal.isNull());
        Fecha(f);
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, JanelasPeriodo, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
