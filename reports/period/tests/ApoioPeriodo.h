#pragma once
// The period listings' test set-up: a database made from the real structure (SQLite or the
// private PostgreSQL server) with the company's parameters row, the clock pinned, the program's
// printer writing a PDF, the element stream the engine receives, and the ways a test drives a
// period window (the period typed into its fields, to the printer, to a file, in the preview).
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>

#include "BancoFormTeste.h"
#include "GBotao.h"
#include "LinguagemRelatorio.h"
#include "PaginasContinuas.h"
#include "RawPrintSink.h"
#include "RelatorioPeriodo.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "Sessao.h"
#include "TextoPdf.h"
#include "VbDate.h"

namespace zorv::teste {

class Periodo : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_sep_decimal = QStringLiteral(",");
        Sql(QStringLiteral("DELETE FROM \"Parâmetros\""));
        Sql(QStringLiteral(
                "INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Nome fantasia\", \"Controlar estoque\") "
                "VALUES (?, ?, 0)"),
            {QStringLiteral("OFICINA TESTE LTDA"), QStringLiteral("AUTO CENTER TESTE")});
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        pdf = casa.Dir() + QStringLiteral("periodo.pdf");
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
    }
    void TearDown() override {
        MotorRelatorio().DefineObservador(nullptr);
        MotorRelatorio().DefineImpressoraTexto(nullptr);
        sessao().g_parametros.reset();
        BancoFormTeste::TearDown();
    }

    static QString Data(int a, int m, int d) { return VbDate::DeData(QDate(a, m, d)).TextoDataHora(); }

    // The period typed into the window's fields, digits only, as a person types it.
    static void Periodo_(RelatorioPeriodo& f, const QString& inicial, const QString& final) {
        for (const auto& [indice, texto] : {std::pair(int(RelatorioPeriodo::CpInicial), inicial),
                                            std::pair(int(RelatorioPeriodo::CpFinal), final)}) {
            QLineEdit* e = f.TextoData(indice);
            e->setFocus();
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, QString(texto).remove(u'/'));
        }
    }
    static void Destino(ReportForm& f, int destino) { f.opcFrame0Cp[destino]->click(); }
    static void Tipo(ReportForm& f, bool texto) { f.opcFrame3Cp[texto ? 1 : 0]->click(); }

    // The whole listing to the printer; its pages as pdftotext reads them.
    QStringList Imprime(ReportForm& f) {
        QFile::remove(pdf);
        f.opcFrame1Cp[0]->click();
        Destino(f, DestImpressora);
        f.botOk_Click();
        return PaginasDoPdf(pdf);
    }

    // What the engine received during a call, one line per element: value, x, y, attributes,
    // mask; only what went out (not what a search measured).
    QStringList Fluxo(const std::function<void()>& chamada) {
        QStringList linhas;
        MotorRelatorio().DefineObservador([&](const ElementoRecebido& e) {
            if (e.procura) return;
            QString valor;
            if (e.valor.typeId() == QMetaType::Double)
                valor = NumeroLinguagem(e.valor.toDouble());
            else if (e.valor.typeId() == QMetaType::QDate)
                valor = e.valor.toDate().toString(Qt::ISODate);
            else if (e.valor.typeId() == QMetaType::QDateTime)
                valor = e.valor.toDateTime().toString(Qt::ISODate);
            else
                valor = e.valor.toString();
            linhas << valor + u'|' + NumeroLinguagem(e.x) + u'|' + NumeroLinguagem(e.y) + u'|' + e.atributos +
                          u'|' + e.mascara;
        });
        chamada();
        MotorRelatorio().DefineObservador(nullptr);
        return linhas;
    }
    // The element stream of a whole run to the printer, in the print type given ("Texto" pages
    // go to a file instead of a queue).
    QStringList FluxoImpresso(ReportForm& f, bool texto) {
        const QString prn = casa.Dir() + QStringLiteral("texto.prn");
        MotorRelatorio().DefineImpressoraTexto([prn] { return RawPrintSink::Arquivo(prn); });
        Tipo(f, texto);
        const QStringList linhas = Fluxo([&] { Imprime(f); });
        Tipo(f, false);
        MotorRelatorio().DefineImpressoraTexto(nullptr);
        return linhas;
    }
    // The elements of a stream whose value is the text given.
    static QStringList Com(const QStringList& fluxo, const QString& valor) {
        QStringList r;
        for (const QString& l : fluxo)
            if (l.section(u'|', 0, 0) == valor) r << l;
        return r;
    }
    // The y of the first element of a stream whose value is the text given; -1 when none.
    static double Y(const QStringList& fluxo, const QString& valor) {
        const QStringList c = Com(fluxo, valor);
        return c.isEmpty() ? -1 : c[0].section(u'|', 2, 2).toDouble();
    }

    // Every page drawn alone in the preview (by its number) against the same page of a
    // continuous run; answers the pages that differ, and the count.
    QList<int> PaginasSozinhasDiferentes(ReportForm& f, int* paginas) {
        int largura = 0, altura = 0;
        Destino(f, DestJanela);
        f.opcFrame1Cp[0]->click();
        const QList<QImage> continua =
            PaginasContinuas(f, casa.Dir() + QStringLiteral("continua%1").arg(++continuas_), largura, altura);
        *paginas = int(continua.size());
        QList<int> diferentes;
        f.SetVgVisivel(true);
        f.botOk_Click();
        auto confere = [&](int k) {
            if (f.vgFP()->vgContaPg != k ||
                !(RecortePagina(*f.vgFP()->picAux()->Imagem(), largura, altura) == continua[k - 1]))
                diferentes << k;
        };
        for (int k = *paginas; k >= 1; --k) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, k);
            confere(k);
        }
        f.ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
        confere(*paginas);
        return diferentes;
    }

    RelogioFixo hoje{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
    QString pdf;

private:
    int continuas_ = 0;
};

} // namespace zorv::teste
