#pragma once
// A report window driven from a test: a run to a file, the preview's page, the whole run page
// after page in the preview, and the comparison with a stored file (header-only; a test that
// includes it links the report engine).
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "GBotao.h"
#include "ReportForm.h"
#include "frmPreview.h"

namespace zorv::teste {

// A run to `arquivo` in a format of the options window; `tipo` 0 or 1 also picks the print
// type (graphic or text). Answers what the run wrote.
inline QByteArray ExportaRelatorio(ReportForm& f, const QString& arquivo, const QString& formato, int tipo = -1) {
    f.opcFrame0Cp[DestArquivo]->click();
    f.txtCampo[2]->setText(formato);
    f.txtCampo[3]->setText(arquivo);
    if (tipo >= 0) f.opcFrame3Cp[tipo]->click();
    f.botOk_Click();
    QFile a(arquivo);
    return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
}

// The page the preview shows.
inline QImage PaginaRelatorio(ReportForm& f) { return f.vgFP()->picAux()->Imagem()->copy(); }

// The whole run in the preview, page after page from the first.
inline QList<QImage> PaginasEmSequencia(ReportForm& f) {
    f.opcFrame0Cp[DestJanela]->click();
    f.SetVgVisivel(true);
    f.botOk_Click();
    QList<QImage> sequencia{PaginaRelatorio(f)};
    while (f.vgFP()->botMais->Enabled()) {
        f.ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
        sequencia << PaginaRelatorio(f);
    }
    return sequencia;
}

// `obtido` against the stored file `nome` of the tree's folder `pasta`; with
// ZORV_GRAVA_GOLDEN=1 the file is written instead.
inline void ComparaGoldenEm(const QString& pasta, const QByteArray& obtido, const QString& nome) {
    const QString caminho = qEnvironmentVariable("ZORV_SOURCE_DIR") + QLatin1Char('/') + pasta + QLatin1Char('/') + nome;
    QFile f(caminho);
    if (qEnvironmentVariable("ZORV_GRAVA_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(obtido);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    EXPECT_EQ(obtido.toStdString(), f.readAll().toStdString()) << nome.toStdString();
}

} // namespace zorv::teste
