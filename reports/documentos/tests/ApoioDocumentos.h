#pragma once
// The document reports' test set-up: the fixture's documents on either engine, the program's
// printer writing a PDF, the clock pinned for the print date, and the ways a test drives a
// report window (to PDF, to a file, page by page in the preview).
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>

#include "DocumentosTeste.h"
#include "GBotao.h"
#include "LiteralSQL.h"
#include "RelatorioFormTeste.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "ReportForm.h"
#include "TextoPdf.h"

namespace zorv::teste {

class Documentos : public BancoDocumentosTeste {
protected:
    void SetUp() override {
        BancoDocumentosTeste::SetUp();
        if (IsSkipped()) return;
        pdf = casa.Dir() + QStringLiteral("saida.pdf");
        QPrinter& impressora = ImpressoraPrograma();
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
    }

    template <typename R> std::unique_ptr<R> Novo(const QString& condicao = QString()) {
        auto r = std::make_unique<R>();
        r->vgFiltraSoUm = condicao;
        return r;
    }
    static QString Condicao(const char* coluna, const QString& codigo) {
        return QStringLiteral("[") + QString::fromUtf8(coluna) + QStringLiteral("] = ") + LiteralTexto(codigo);
    }

    // The whole report to the printer; its pages as pdftotext reads them.
    QStringList Imprime(ReportForm& f) {
        QFile::remove(pdf);
        f.opcFrame1Cp[0]->click();
        f.opcFrame0Cp[DestImpressora]->click();
        f.botOk_Click();
        // To look at the pages: the PDF goes where the variable says, named after the report.
        if (const QString pasta = qEnvironmentVariable("ZORV_CAPTURA_PDF"); !pasta.isEmpty())
            QFile::copy(pdf, pasta + QLatin1Char('/') + f.objectName() + QStringLiteral(".pdf"));
        return PaginasDoPdf(pdf);
    }
    // A run to a file in a format of the options window, with a print type.
    QByteArray Exporta(ReportForm& f, const QString& formato, const QString& nome, bool texto = false) {
        return ExportaRelatorio(f, casa.Dir() + nome, formato, texto ? 1 : 0);
    }
    static QImage Pagina(ReportForm& f) { return PaginaRelatorio(f); }

    // Every page in sequence in the preview, then each reached by a jump in a fresh run:
    // answers the pages that differ (empty when all are the same) and the page count.
    QList<int> SaltosDiferentes(ReportForm& f, int* paginas) {
        const QList<QImage> sequencia = PaginasEmSequencia(f);
        *paginas = int(sequencia.size());
        f.SetVgVisivel(true);
        f.botOk_Click();
        QList<int> diferentes;
        for (int k = *paginas; k >= 1; k -= (k > 2 ? 2 : 1)) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, k);
            if (f.vgFP()->vgContaPg != k || !(Pagina(f) == sequencia[k - 1])) diferentes << k;
        }
        for (int k = 1; k <= *paginas; ++k) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, k);
            if (!(Pagina(f) == sequencia[k - 1])) diferentes << k;
        }
        return diferentes;
    }

    RelogioFixo relogio{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0))};
    QString pdf;
};

} // namespace zorv::teste
